/*
 * Shows messages that the user can switch off, and answers for them once they are off. The
 * ShowCoachMessage functions, except the Plain ones, go through ShowPrompt, which asks
 * IsCoachMessageSuppressed first and returns a default answer without building a dialog if the
 * message is silenced. Otherwise a CDlgPrompt is built, and its text, height and buttons are
 * settled in OnInitDialog on first show. A button's click notes the check box and calls done,
 * which writes the choice to the profile, where the next suppression check finds it. The lists of
 * shown messages, the hint flag and the runner are statics shared by all prompts.
 */
#include "DlgPrompt.h"

#include "TQGUIHTMLRenderer.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQStringTable.h"

#include <QStyle>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t ReenableHintId = 12983;

const TQStringTable::Registrar Texts(u"tqsharedui"_qs, {
    {ReenableHintId, u"You can re-enable all coach messages via the Help menu in the main menu bar."},
});

// The template's places in dialog units.
constexpr QRect DialogSize(0, 0, 300, 65);
// OK and No share a place because no mode shows both. ShowButtons moves buttons for the modes with
// one or two.
constexpr QRect OkPlace(192, 44, 48, 14);
constexpr QRect CancelPlace(244, 44, 48, 14);
constexpr QRect YesPlace(140, 44, 48, 14);
constexpr QRect NoPlace(192, 44, 48, 14);
constexpr QRect CheckBoxPlace(8, 40, 130, 10);
constexpr QRect SeparatorPlace(4, 32, 291, 1);
constexpr QRect TextPlace(40, 8, 252, 20);
constexpr QRect IconPlace(4, 8, 21, 20);

// The messages shown in this run, one list per resource module: a component's message
// and the program's own with the same registry id do not silence each other.
std::map<QString, std::set<uint32_t>>& ShownLists() {
    static std::map<QString, std::set<uint32_t>> shown;
    return shown;
}

// The first use in a module creates an empty list for it.
std::set<uint32_t>& ShownList() {
    return ShownLists()[TQStringTable::ModuleScope::Current()];
}

bool& ReenableHintShown() {
    static bool shown = false;
    return shown;
}

CDlgPrompt::Runner& CurrentRunner() {
    static CDlgPrompt::Runner runner;
    return runner;
}

// An empty name gives Settings\DlgPrompt, and "Foo" gives Settings\Foo.
QString Section(const QString& name) {
    return u"Settings\\"_qs + (name.isEmpty() ? u"DlgPrompt"_qs : name);
}

// Registry id 42 is stored as "ID42". Reading and writing both go through here, so the names
// agree.
QString ValueName(uint32_t registryId) {
    return u"ID"_qs + QString::number(registryId);
}

COLORREF ToColorRef(const QColor& colour) {
    return RGB(colour.red(), colour.green(), colour.blue());
}

QStyle::StandardPixmap IconOf(int icon) {
    switch (icon) {
    case CDlgPrompt::IconError:
        return QStyle::SP_MessageBoxCritical;
    case CDlgPrompt::IconWarning:
        return QStyle::SP_MessageBoxWarning;
    case CDlgPrompt::IconQuestion:
        return QStyle::SP_MessageBoxQuestion;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

int ShowPrompt(uint32_t messageId, int buttons, int icon, uint32_t registryId,
               const QString& section, const QString& text, QWidget* parent, int defaultAnswer) {
    // Must come before the check, so that the message is looked up under the same id that the
    // dialog later stores.
    if (registryId == 0)
        registryId = messageId;
    if (IsCoachMessageSuppressed(registryId, section))
        return defaultAnswer;
    CDlgPrompt dialog(messageId, buttons, icon, registryId, section, text, parent);
    return dialog.Run();
}

// Skips the suppression check and hides the check box, so such a message appears on each call and
// stores nothing.
int ShowPlain(uint32_t messageId, const QString& text, QWidget* parent) {
    CDlgPrompt dialog(messageId, CDlgPrompt::ButtonsOk, CDlgPrompt::IconInformation, messageId,
                      QString(), text, parent);
    dialog.SetShowCheckBox(false);
    return dialog.Run();
}

} // namespace

CDlgPrompt::Runner CDlgPrompt::SetRunner(Runner runner) {
    // A new runner starts with no message shown and the hint still due, so earlier prompts do not
    // affect it. The previous runner is returned for restoring.
    ShownLists().clear();
    ReenableHintShown() = false;
    return std::exchange(CurrentRunner(), std::move(runner));
}

// The section arrives as a bare name and is kept as the full profile path, ready for done to write
// to.
CDlgPrompt::CDlgPrompt(uint32_t messageId, int buttons, int icon, uint32_t registryId,
                       const QString& section, const QString& text, QWidget* parent)
    // The message is the dialog's help topic: F1 asks for the message id's help.
    : CDialogBase(messageId, parent), m_messageId(messageId), m_buttons(buttons),
      m_registryId(registryId ? registryId : messageId), m_icon(icon), m_section(Section(section)),
      m_text(text), m_checkBox(this), m_separator(this), m_iconLabel(this), m_placeholder(this),
      m_html(this), m_ok(this), m_cancel(this), m_yes(this), m_no(this) {
    // Set here because CDialogBase reads it at the first show.
    m_bAutoToolTips = false;
    setWindowTitle(u"Coach Message"_qs);
    // The whole dialog wears the colours of a tool tip.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    colours.setColor(QPalette::Text, colours.color(QPalette::ToolTipText));
    setPalette(colours);
    setAutoFillBackground(true);
    BuildControls();
}

CDlgPrompt::~CDlgPrompt() = default;

void CDlgPrompt::BuildControls() {
    setFixedSize(MapDialogRect(DialogSize).size());
    m_checkBox.setText(u"&Don't show this message again"_qs);
    m_checkBox.setGeometry(MapDialogRect(CheckBoxPlace));
    m_separator.setFrameShape(QFrame::HLine);
    m_separator.setFrameShadow(QFrame::Sunken);
    m_separator.setGeometry(MapDialogRect(SeparatorPlace).adjusted(0, 0, 0, 1));
    m_placeholder.setGeometry(MapDialogRect(TextPlace));
    m_iconLabel.setGeometry(MapDialogRect(IconPlace));
    const struct {
        QPushButton* button;
        const char16_t* text;
        QRect place;
        int result;
    } buttons[] = {{&m_ok, u"OK", OkPlace, IDOK},
                   {&m_cancel, u"Cancel", CancelPlace, IDCANCEL},
                   {&m_yes, u"&Yes", YesPlace, IDYES},
                   {&m_no, u"&No", NoPlace, IDNO}};
    for (const auto& b : buttons) {
        b.button->setText(QString::fromUtf16(b.text));
        b.button->setGeometry(MapDialogRect(b.place));
        // With auto default on, a focused button would take over the Enter key from the one
        // ShowButtons chooses.
        b.button->setAutoDefault(false);
        // All four start hidden and disabled; ShowButtons brings back those the mode needs.
        b.button->hide();
        b.button->setEnabled(false);
        // Copied for the lambda, since the table is a local that is gone by the time of a click.
        const int result = b.result;
        connect(b.button, &QPushButton::clicked, this, [this, result] {
            // Cancel goes through reject, which knows the modes that allow it. The check box is
            // not read, as a cancelled prompt is never stored.
            if (result == IDCANCEL) {
                reject();
                return;
            }
            // Has to be set before done, which decides by it whether to store.
            m_bDontShow = m_checkBox.isChecked();
            done(result);
        });
    }
}

QWidget* CDlgPrompt::Control(uint32_t id) {
    switch (id) {
    case IdDontShow:
        return &m_checkBox;
    case IdText:
        return &m_html;
    case IdIcon:
        return &m_iconLabel;
    case IdSeparator:
        return &m_separator;
    default:
        return Button(id);
    }
}

QPushButton* CDlgPrompt::Button(uint32_t id) {
    switch (id) {
    case IdOk:
        return &m_ok;
    case IdCancel:
        return &m_cancel;
    case IdYes:
        return &m_yes;
    case IdNo:
        return &m_no;
    default:
        return nullptr;
    }
}

void CDlgPrompt::OnInitDialog() {
    CDialogBase::OnInitDialog();
    // A text from the caller wins over the string table; an id without an entry leaves the text
    // empty.
    if (m_text.isEmpty())
        m_text = TQStringTable::Lookup(m_messageId).value_or(QString());
    // The pair goes first: "a\r\nb" becomes "a<br>b", while replacing "\n" first would leave the
    // "\r" behind.
    m_text.replace(u"\r\n"_qs, u"<br>"_qs);
    m_text.replace(u"\n"_qs, u"<br>"_qs);
    m_html.SetText(m_text);
    LayOutText();
    m_iconLabel.setPixmap(style()->standardIcon(IconOf(m_icon)).pixmap(m_iconLabel.size()));
    ShowButtons();
    if (!m_bShowCheckBox) {
        m_checkBox.setEnabled(false);
        m_checkBox.hide();
    }
}

// A text taller than the template's place makes the dialog taller and moves what lies
// below the text down by the same amount.
void CDlgPrompt::LayOutText() {
    // The placeholder only lends its geometry; m_html takes its place.
    const QRect place = m_placeholder.geometry();
    m_placeholder.setEnabled(false);
    m_placeholder.hide();
    m_html.Renderer().SetTextColor(ToColorRef(palette().color(QPalette::ToolTipText)));
    m_html.Renderer().SetBgColor(ToColorRef(palette().color(QPalette::ToolTipBase)));
    m_html.setGeometry(0, 0, place.width(), 0);
    // Needs the text set beforehand, as OnInitDialog does.
    const int h = m_html.TextHeight(place.width());
    const int height = place.height();
    // For a place 40 pixels high, a text of 60 gives grow = 52, more than 40: the dialog gains 52
    // and the text gets 92. A text of 30 gives 22, so the dialog keeps its size and the text gets
    // 40.
    const int grow = h + 32 - height;
    if (grow > height) {
        setFixedSize(width(), this->height() + grow);
        m_html.setGeometry(place.adjusted(0, 0, 0, grow));
        // Hidden buttons move as well, because ShowButtons afterwards puts some buttons at the
        // positions of others.
        for (QWidget* below : std::initializer_list<QWidget*>{&m_separator, &m_yes, &m_ok, &m_no,
                                                              &m_cancel, &m_checkBox})
            below->move(below->pos() + QPoint(0, grow));
    } else {
        m_html.setGeometry(QRect(place.topLeft(), QSize(place.width(), std::max(height, h))));
    }
}

void CDlgPrompt::ShowButtons() {
    std::vector<QPushButton*> shown;
    // With a No button on show, Enter answers No, whereas a silenced question answers Yes.
    QPushButton* byDefault = &m_no;
    switch (m_buttons) {
    case ButtonsOkCancel:
        shown = {&m_ok, &m_cancel};
        byDefault = &m_ok;
        break;
    case ButtonsYesNoCancel:
        shown = {&m_yes, &m_no, &m_cancel};
        break;
    case ButtonsYesNo:
        // Two buttons stand at the right: Yes takes the place of OK and No that of Cancel.
        m_yes.move(m_ok.pos());
        m_no.move(m_cancel.pos());
        shown = {&m_yes, &m_no};
        break;
    default:
        m_ok.move(m_cancel.pos());
        shown = {&m_ok};
        byDefault = &m_ok;
        break;
    }
    for (QPushButton* button : shown) {
        button->show();
        button->setEnabled(true);
    }
    // Comes after the loop, as a hidden or disabled button cannot take the focus.
    byDefault->setDefault(true);
    byDefault->setFocus();
}

// A runner gets the dialog before its first show, so OnInitDialog has not run yet, and what it
// returns is the answer. The choice is stored only if done is reached.
int CDlgPrompt::Run() {
    const Runner& runner = CurrentRunner();
    return runner ? runner(*this) : exec();
}

// Only the modes with a Cancel button can be left without choosing.
void CDlgPrompt::reject() {
    // Escape and the window's close button end here too; in the other modes they do nothing and
    // the prompt stays open.
    if (m_buttons == ButtonsOkCancel || m_buttons == ButtonsYesNoCancel)
        done(IDCANCEL);
}

void CDlgPrompt::done(int result) {
    // Closes the prompt first, so the hint below does not appear on top of it.
    CDialogBase::done(result);
    // A switched-off question answers Yes ever after, so a No is never stored: it would
    // later answer Yes for a user who said No.
    if (!m_bShowCheckBox || !m_bDontShow || (result != IDOK && result != IDYES))
        return;
    // The flag is set as it is tested, so the hint comes with the first message switched off and
    // not again until SetRunner resets it.
    if (!std::exchange(ReenableHintShown(), true))
        TQMessageBox::Show(TQStringTable::Lookup(ReenableHintId).value_or(QString()),
                           MB_OK | MB_ICONINFORMATION, ReenableHintId);
    CTQProfile::WriteInt(m_section, ValueName(m_registryId), 1);
}

// Asking has an effect: an answer of false marks the id as shown, so a second call in the same run
// and module returns true. Call it only when the message is about to be shown.
bool IsCoachMessageSuppressed(uint32_t registryId, const QString& section) {
    if (ShownList().count(registryId))
        return true;
    // One value silences all messages, whatever their section; only exactly 1 counts.
    if (CTQProfile::GetInt(u"Settings\\DlgPrompt"_qs, u"Disabled"_qs, 0) == 1)
        return true;
    if (CTQProfile::GetInt(Section(section), ValueName(registryId), 0) != 0)
        return true;
    // Reached only if the profile allows the message, so one silenced there is not marked and can
    // still appear in this run after EnableCoachMessage.
    ShownList().insert(registryId);
    return false;
}

// Clears the stored choice but not the list of this run: a message already shown stays quiet until
// the next run or SetRunner.
void EnableCoachMessage(uint32_t registryId, const QString& section) {
    CTQProfile::WriteInt(Section(section), ValueName(registryId), 0);
}

int ShowCoachMessage(uint32_t messageId, int icon, uint32_t registryId, const QString& section,
                     QWidget* parent) {
    return ShowPrompt(messageId, CDlgPrompt::ButtonsOk, icon, registryId, section, QString(),
                      parent, IDOK);
}

// The message id is also the registry id, so different texts under one id are silenced together.
int ShowCoachMessageText(uint32_t messageId, const QString& text, QWidget* parent) {
    return ShowPrompt(messageId, CDlgPrompt::ButtonsOk, CDlgPrompt::IconInformation, messageId,
                      QString(), text, parent, IDOK);
}

// Once switched off, this returns IDOK without asking, so callers go ahead as if the user had
// agreed.
int ShowCoachMessageOkCancel(uint32_t messageId, int icon, uint32_t registryId,
                             const QString& section, QWidget* parent) {
    return ShowPrompt(messageId, CDlgPrompt::ButtonsOkCancel, icon, registryId, section, QString(),
                      parent, IDOK);
}

int ShowCoachMessageYesNo(uint32_t messageId, int icon, uint32_t registryId, const QString& section,
                          QWidget* parent) {
    return ShowPrompt(messageId, CDlgPrompt::ButtonsYesNo, icon, registryId, section, QString(),
                      parent, IDYES);
}

// A silenced question returns IDYES, never IDNO or IDCANCEL.
int ShowCoachMessageYesNoCancel(uint32_t messageId, int icon, uint32_t registryId,
                                const QString& section, QWidget* parent) {
    return ShowPrompt(messageId, CDlgPrompt::ButtonsYesNoCancel, icon, registryId, section,
                      QString(), parent, IDYES);
}

int ShowCoachMessagePlain(uint32_t messageId, QWidget* parent) {
    return ShowPlain(messageId, QString(), parent);
}

// Id 0 goes to the string table only if the text is empty.
int ShowCoachMessagePlain(const QString& text, QWidget* parent) {
    return ShowPlain(0, text, parent);
}
