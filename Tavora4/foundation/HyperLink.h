#pragma once

#include "TQWinDefs.h"

#include <QCursor>
#include <QLabel>
#include <functional>

// A static text that shows a URL in link colours, opens it with the desktop's handler
// when clicked, turns to the visited colour, and reports a failure in a message box.
// The tool tip shows the URL.
class CHyperLink : public QLabel {
public:
    // Starts the handler of a URL; true when it started.
    using Launcher = std::function<bool(const QString& url)>;

    explicit CHyperLink(QWidget* parent = nullptr);
    ~CHyperLink() override;

    void SetURL(const QString& url);
    QString GetURL() const { return m_strURL; }
    void SetColours(COLORREF link, COLORREF visited);
    void SetVisited(bool visited);
    bool GetVisited() const { return m_bVisited; }
    void SetUnderline(bool underline);
    // The cursor shown over the link in place of the arrow.
    void SetLinkCursor(const QCursor& cursor);
    // Opens the URL; above 32 when the handler started (33), else 31.
    int GotoURL(const QString& url, int showCommand);
    // Takes the control over once its dialog has given it text and URL: an empty URL
    // takes the text, an empty text the URL, and the control fits its text. The first
    // showing does it when the dialog has not.
    void PreSubclassWindow();

    // The text of the failure box for a result code.
    static QString ErrorText(int code);
    // Replaces how URLs are opened (tests); the launcher it replaces. An empty launcher
    // brings back the default, xdg-open with the URL as its one argument.
    static Launcher SetLauncher(Launcher launcher);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnClicked();
    void PositionWindow();
    // The colour and the underlined font of the current state.
    void ApplyLook();
    static void ReportError(int code);

    COLORREF m_crLinkColour = RGB(0, 0, 238);
    COLORREF m_crVisitedColour = RGB(85, 26, 139);
    bool m_bVisited = false;
    bool m_bUnderline = true;
    bool m_bAdjustToFit = true;
    bool m_bSubclassed = false;
    QString m_strURL;
};
