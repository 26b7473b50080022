#pragma once

#include <QDialog>
#include <QRect>
#include <cstdint>
#include <functional>

class CCmdUI;

// The base of ordinary dialogs: tool tips from the string table for every control whose
// id is a string id, F1 help for the control or the dialog, and optionally controls kept in
// step with the dialog's update handlers before each input event.
class CDialogBase : public QDialog {
public:
    // Receives the help requests of every dialog: context data and help command.
    using HelpHook = std::function<void(uint32_t data, uint32_t command)>;
    static constexpr uint32_t HelpContext = 1;
    static constexpr uint32_t HelpContextPopup = 8;
    static constexpr uint32_t HelpIdBase = 0x20000;

    CDialogBase(uint32_t templateId, QWidget* parent);
    ~CDialogBase() override;

    // Tool tips, then the controls updated against the main window. Derived dialogs call
    // it once their controls exist (showing the dialog calls it when it was not called).
    virtual void OnInitDialog();
    // A tool tip from the string with id (the widget's control id when id is 0).
    void AddToolTip(QWidget* widget, uint32_t id = 0);
    void AddToolTip(QWidget* widget, const QString& text);
    // The dialog's own command handlers, asked by the update-controls option.
    virtual bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui);
    uint32_t GetTemplateId() const { return m_templateId; }

    // Installs the program's help hook, returning the previous one.
    static HelpHook SetHelpHook(HelpHook hook);
    // Hands a help request to the program's hook; nothing without one.
    static void CallHelpHook(uint32_t data, uint32_t command);
    // Dialog units of the font to pixels: x by a quarter of the average character width,
    // y by an eighth of the line height.
    static QRect MapDialogRect(const QRect& rect, const QFont& font);
    QRect MapDialogRect(const QRect& rect) const { return MapDialogRect(rect, font()); }

    // Whether the dialog's update handlers run before each input event.
    bool m_bUpdateControls = false;
    // Whether OnInitDialog gives the controls their string-table tips.
    bool m_bAutoToolTips = true;

    // The help context id of a control ("TQHelpId"), 0 when it has none.
    static constexpr char HelpIdProperty[] = "TQHelpId";

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnHelp();

    uint32_t m_templateId;
    bool m_initialised = false;
};
