#pragma once

#include "HTMLDictionary.h"
#include "TQGeometry.h"
#include "TQWnd.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CHTMLEdit;
class CQDLLogfile;
class CQhtmWnd;
class CTQToolBar;
class QFrame;

// A child window showing an HTML text (view mode), its template variables replaced from
// its dictionary, or letting the user edit the HTML source with a tool bar of HTML
// commands (edit mode). "command:" links, requests for a variable and the editor's focus
// changes go to a notifier window as the registered message "TavoraHTMLCtrlWnd" (wParam an
// EMsg, lParam an SMsg or null).
class CTQGUIHTMLWnd : public CTQWnd {
public:
    enum EMsg : int {
        MsgCommandLink = 0,
        MsgInsertVariable = 1,
        MsgEditSetFocus = 2,
        MsgEditKillFocus = 3,
    };
    // The record of the window's and the tool tip's messages.
    struct SMsg {
        QString Text;
        CPoint Point;
        int32_t Value = 0;
        uint32_t ID = 0;
    };

    static constexpr uint32_t kReBarId = 997;
    static constexpr uint32_t kToolBarId = 12001;

    // The dialogs of the commands; tests give their own. An empty function goes back to
    // Qt's dialog. file: for opening or saving, the start folder, the filter in Qt's form
    // and the default suffix; the chosen path or an empty text.
    struct Dialogs {
        std::function<std::optional<QColor>(const QColor& initial)> color;
        std::function<std::optional<QFont>()> font;
        std::function<QString(bool open, const QString& folder, const QString& filter,
                              const QString& defaultSuffix)>
            file;
    };
    static void SetDialogs(Dialogs dialogs);

    CTQGUIHTMLWnd();
    ~CTQGUIHTMLWnd() override;

    void SetLogFile(CQDLLogfile* log) { m_log = log; }
    void SetNotifierWindow(QWidget* window, uint32_t id);
    void SetFileMasks(const QString& filter, const QString& defaultExtension);
    void SetSaveLoadDir(const QString& folder) { m_saveLoadDir = folder; }
    QString GetSaveLoadDir() const { return m_saveLoadDir; }
    // Whether the insert-variable button exists; read at creation.
    void ShowVarButton(bool show) { m_showVarButton = show; }

    virtual void SetEditMode(bool on);
    virtual bool GetEditMode() const { return m_editMode; }

    void SetText(const QString& text, bool keepScroll);
    void LoadFile(const QString& path, bool keepScroll);
    QString GetText() const;

    CHTMLDictionary& HTMLDict() { return m_dictionary; }
    const CHTMLDictionary& HTMLDict() const { return m_dictionary; }

    // Sends the registered message to the notifier; 0 without one.
    intptr_t SendNotifierMessage(EMsg code, SMsg* record);

    // "<a href=\"command:\" id=\"ID\">CAPTION</a>".
    static QString BuildCommandLink(uint32_t id, const QString& caption);

    // The text becomes the editor's text before the start + open + the selection + close
    // + the text after the end; the caret lands after what was inserted.
    void InsertFragment(const QString& open, const QString& close = QString());

    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

    CQhtmWnd& HtmlControl() { return *m_control; }
    CHTMLEdit* Editor() const { return m_editor.get(); }
    CTQToolBar* ToolBar() const { return m_toolBar.get(); }
    QFrame* ReBar() const { return m_reBar.get(); }

protected:
    bool HasSel() const;
    int OnCreate() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool IsEnabled(uint32_t id) const;
    bool RunCommand(uint32_t id);
    void OnLink(const QString& target, const QString& id);
    void OnOrdinaryLink(const QString& target);
    void LogError(const QString& text, int line);
    QString StartFolder() const;
    void RememberFolder(const QString& path);

    void OnFileOpen();
    void OnFileSave();
    void OnHtmlColor();
    void OnHtmlFontselector();
    void OnHtmlInsertimage();
    void OnHtmlInsertvar();

    CQDLLogfile* m_log = nullptr;
    CHTMLDictionary m_dictionary;
    QPointer<QWidget> m_notifier;
    uint32_t m_notifierId = 0;
    std::unique_ptr<CQhtmWnd> m_control;
    std::unique_ptr<CHTMLEdit> m_editor;
    std::unique_ptr<QFrame> m_reBar;
    std::unique_ptr<CTQToolBar> m_toolBar;
    bool m_editMode = false;
    bool m_showVarButton = false;
    QString m_fileFilter;
    QString m_defaultExtension;
    QString m_saveLoadDir;
};
