#pragma once

#include "TQGUIHTMLWnd.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class CTQImgVarTable;
class CTQURI;
class CTQWinEngine;
class QMenu;
struct SSettingsData;
class TQDatabaseDocument;

// A page of the thumbnail property window that shows one template with the variables of
// the shown file filled in, and lets the user edit the template in place. The template
// lives in the settings record; leaving edit mode asks before it is replaced. Values go
// into an HTML template HTML-encoded (except the category lists that are HTML by design),
// and a template without markup is shown as plain text with its lines and tabs.
class CThumbPropHTMLBase : public CTQGUIHTMLWnd {
public:
    static constexpr uint32_t CopyCommand = 57634;
    static constexpr uint32_t ConfigureCommand = 35400;
    static constexpr uint32_t SaveChangesQuestion = 13971;
    static constexpr uint32_t NotifierId = 1;

    // The variable picker of the insert-variable notification: the chosen name, or an
    // empty text when the user cancelled. Tests give their own; an empty function goes
    // back to the variable list dialog.
    using VarPicker = std::function<QString(QWidget* parent)>;
    static void SetVarPicker(VarPicker picker);

    CThumbPropHTMLBase();
    ~CThumbPropHTMLBase() override;

    virtual void AttachEngine(CTQWinEngine* engine, TQDatabaseDocument* document);
    // Stores the list and the shown file: the focused one, or the first when that is 0.
    virtual void SetFiles(const std::vector<uint32_t>& files, uint32_t focused);
    virtual bool HasData() const { return m_hasData; }
    // The file's path from its address; empty when it has none.
    virtual QString GetFilePath(uint32_t oid);
    virtual QString GetPath(const CTQURI& uri) const;

    void SetEditMode(bool on) override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

    uint32_t GetShownFile() const { return m_shown; }
    bool IsPending() const { return m_pending; }

protected:
    static constexpr int32_t Success = 10001;

    int OnCreate() override;
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Shows the menu at the screen point; the chosen command, 0 for none.
    virtual uint32_t TrackPopupMenu(QMenu& menu, const QPoint& screen);

    virtual void Refresh() = 0;
    // The panel's template in the settings record.
    virtual QString& Template() = 0;
    // What the editor starts with when edit mode is entered.
    virtual QString EditorStartText() { return Template(); }
    // Whether entering edit mode enables the window (the panels that always have data).
    virtual bool EnablesForEditing() const { return true; }

    // The text of the template for the shown file, with a fresh variable table or the
    // given one (defined already when defined is set).
    QString Expand(const QString& text);
    QString Expand(const QString& text, CTQImgVarTable& table, bool defined);
    // Shows the template's expansion, unless in edit mode.
    void Show(const QString& templateText, const QString& expanded);
    // The empty text, unless in edit mode.
    void ShowEmpty(bool keepScroll = true);
    // The "no information" text of the kind ("IPTC", "EXIF"), unless in edit mode.
    void ShowNoInformation(const QString& kind);
    // The file's path; false (logged with the code) when its address cannot be found.
    bool FindFilePath(uint32_t oid, QString& path, int line);
    // Inside a catch block: logs the exception.
    void LogCurrentException(int line);
    // The settings record's options; null without one.
    static SSettingsData* SettingsData();
    // The template field of the settings record (a text of the panel's own without one).
    QString& SettingsTemplate(QString SSettingsData::*field);
    // The template of a panel without a settings record.
    QString& DetachedTemplate() { return m_detachedTemplate; }
    // The stored template; when it is empty, the default preset file or else the string.
    QString DefaultTemplate(const QString& presetFile, uint32_t stringId);
    // The file to read the shown file's metadata from: its path when it is on line, else
    // its off-line cache image; empty when there is neither. Needs the engine.
    QString ReadablePath(const QString& path);
    // The IPTC and EXIF panels' SetFiles: with one file, whether its format can carry
    // the kind's data, else the "no information" text; then a refresh now or when shown.
    void SetFilesWithFormatCheck(const std::vector<uint32_t>& files, uint32_t focused,
                                 bool (*supported)(const QString& path), const QString& kind);
    // The XMP and user panels' SetFiles tail.
    void RefreshOrWait();
    // Whether the window shows now: a refresh waits for this.
    bool IsShowing() const { return isVisible() && isEnabled(); }

    CTQWinEngine* m_engine = nullptr;
    TQDatabaseDocument* m_document = nullptr;
    std::vector<uint32_t> m_files;
    uint32_t m_shown = 0;
    bool m_hasData = true;
    bool m_pending = false;

private:
    void UseLog(CQDLLogfile* log);
    intptr_t OnHTMLNotify(int code, SMsg* record);
    intptr_t OnInsertVariable(SMsg* record);
    void SetFrameAccelTable(uint32_t id);
    void ClearFrameAccelTable();
    void LeaveEditMode();
    void CopyShownHTML();

    CQDLLogfile* m_panelLog = nullptr;
    QString m_detachedTemplate;
};
