#pragma once

#include "DialogBase.h"
#include "PromptHTMLWnd.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <cstdint>
#include <functional>


// A coach message: a short hint in the colours of a tool tip, with buttons and the box
// "Don't show this message again". Each message shows at most once per run; a ticked box
// closed with OK or Yes switches it off for good ("Settings\<section>", "ID<registry id>"
// = 1; never with No, which a switched-off question could not answer), and every message
// is off while "Settings\DlgPrompt" "Disabled" is 1. The show functions below make and run
// the dialog.
class CDlgPrompt : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 6325;
    enum EButtons { ButtonsOk = 0, ButtonsOkCancel = 1, ButtonsYesNoCancel = 3, ButtonsYesNo = 4 };
    enum EIcon { IconInformation = 0, IconError = 1, IconWarning = 2, IconQuestion = 3 };
    // Control ids of the template.
    enum EControl : uint32_t {
        IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7,
        IdDontShow = 1000, IdText = 1001, IdIcon = 1002, IdSeparator = 8046,
    };

    // Runs a made dialog and gives its result; the default shows it modally. Tests install
    // their own to press its buttons; a new runner stands for a new run of the program, so
    // the messages shown "once per run" so far are forgotten.
    using Runner = std::function<int(CDlgPrompt& dialog)>;
    static Runner SetRunner(Runner runner);

    // text: shown instead of the string with messageId when not empty. registryId 0 stores
    // under messageId; an empty section is "DlgPrompt".
    CDlgPrompt(uint32_t messageId, int buttons, int icon, uint32_t registryId,
               const QString& section, const QString& text, QWidget* parent);
    ~CDlgPrompt() override;

    void SetShowCheckBox(bool show) { m_bShowCheckBox = show; }
    // Lays the text out and shows the buttons of the mode.
    void OnInitDialog() override;
    int Run();

    // The control of an id of the template, null for another.
    QWidget* Control(uint32_t id);
    QCheckBox* CheckBox() { return &m_checkBox; }
    CPromptHTMLWnd* TextWindow() { return &m_html; }
    QString GetText() const { return m_text; }
    // "Settings\<section>".
    QString RegistrySection() const { return m_section; }

    void done(int result) override;
    void reject() override;

private:
    void BuildControls();
    void LayOutText();
    void ShowButtons();
    QPushButton* Button(uint32_t id);

    bool m_bDontShow = false;
    uint32_t m_messageId;
    int m_buttons;
    uint32_t m_registryId;
    int m_icon;
    QString m_section;
    QString m_text;
    bool m_bShowCheckBox = true;
    // The controls of the template, children of the dialog.
    QCheckBox m_checkBox;
    QFrame m_separator;
    QLabel m_iconLabel;
    QWidget m_placeholder;
    CPromptHTMLWnd m_html;
    QPushButton m_ok;
    QPushButton m_cancel;
    QPushButton m_yes;
    QPushButton m_no;
};

// The show functions: when the message is switched off or was shown in this run they
// return their default answer (IDOK, or IDYES for the Yes/No kinds) without a window.
int ShowCoachMessage(uint32_t messageId, int icon = CDlgPrompt::IconInformation,
                     uint32_t registryId = 0, const QString& section = QString(),
                     QWidget* parent = nullptr);
int ShowCoachMessageText(uint32_t messageId, const QString& text, QWidget* parent = nullptr);
int ShowCoachMessageOkCancel(uint32_t messageId, int icon, uint32_t registryId,
                             const QString& section, QWidget* parent = nullptr);
int ShowCoachMessageYesNo(uint32_t messageId, int icon, uint32_t registryId, const QString& section,
                          QWidget* parent = nullptr);
int ShowCoachMessageYesNoCancel(uint32_t messageId, int icon, uint32_t registryId,
                                const QString& section, QWidget* parent = nullptr);
// Always shown, without the check box.
int ShowCoachMessagePlain(uint32_t messageId, QWidget* parent = nullptr);
int ShowCoachMessagePlain(const QString& text, QWidget* parent = nullptr);

// True when the message is not to show now; false marks it shown for this run.
bool IsCoachMessageSuppressed(uint32_t registryId, const QString& section = QString());
// Switches the message on again (a message shown in this run still stays away).
void EnableCoachMessage(uint32_t registryId, const QString& section = QString());
