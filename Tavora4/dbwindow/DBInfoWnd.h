#pragma once

#include "TQEngine.h"
#include "TQWnd.h"

#include <QString>
#include <cstdint>
#include <memory>

class CTQGUIHTMLWnd;
class CTQWinEngine;
class TQView;
struct CDocHint;

// The HTML page the database view shows in place of its thumbnail windows when no folder is
// selected: the statistics of the open database (mode 0) or the explanation of drive nodes
// (any other mode). Both pages carry command links, and their pictures come from the
// program's resource folder through "{APPRES}". Summing the sizes of all files takes a walk
// over the whole catalog, so a page is only built while the window can be seen: a refresh
// of a hidden window waits until it is shown, and a window hidden again in the same turn of
// the event loop builds nothing.
class CDBInfoWnd : public CTQWnd {
public:
    static constexpr uint32_t HtmlWindowId = 1000;
    static constexpr uint32_t IdToggleDriveNodes = 35407;
    static constexpr uint32_t IdRelocateFolders = 35408;

    CDBInfoWnd();
    ~CDBInfoWnd() override;

    // Stores the engine; the page stays as it is until the next refresh.
    void SetEngine(CTQWinEngine* engine) { m_engine = engine; }
    void SetMode(int32_t mode, int32_t drive);
    int32_t GetMode() const { return m_mode; }
    int32_t GetDrive() const { return m_drive; }
    // Repaints the visible window; the page itself is not built again.
    void OnDocumentUpdate(TQView* sender, intptr_t hint, const CDocHint* object);
    // Builds the page of the mode (an empty one without an engine) and shows it, at once
    // when the window is visible, else when it is next shown.
    void Refresh();

    CTQGUIHTMLWnd& HtmlWindow() { return *m_html; }
    QString BuildDatabasePage();
    static QString BuildDriveNodePage();

protected:
    int OnCreate() override;
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // Hands the built page to the HTML window.
    virtual void SetPage(const QString& html);
    // What the database page reads of the engine.
    virtual bool IsDatabaseOpen() const;
    virtual uint32_t GetStats(CTQEngine::STQStats& stats);
    virtual QString GetNameAndPath();

private:
    void BuildWhenShown();

    int32_t m_mode = 0;
    std::unique_ptr<CTQGUIHTMLWnd> m_html;
    CTQWinEngine* m_engine = nullptr;
    int32_t m_drive = 0;
    bool m_stale = false;
    bool m_buildQueued = false;
};
