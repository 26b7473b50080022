/*
 * Lets the user pick files by name and keeps that choice in a record that follows the base's own
 * data in a memory file. Values travel between the record, plain members and controls through
 * UpdateData and DoDataExchange, except for the pattern, which is read from and written to its
 * edit directly. The expression is checked during validation and again at the start of a store, so
 * m_refused and m_emptyAccepted carry the outcome from one run to the next. StoresUnchanged
 * answers without a page whether a load and store would alter the bytes, and therefore has to
 * mirror the rules of both.
 */
#include "pages/PPSelFileName.h"

#include "DataExchange.h"
#include "DialogBase.h"
#include "DialogLayout.h"
#include "TQCmdUI.h"
#include "TQFormat.h"
#include "TQMemFile.h"
#include "TQMessageBox.h"
#include "TQRegExp.h"
#include "TQResultCodes.h"
#include "builder/DlgHelp.h"
#include "builder/SelPageTable.h"
#include "builder/SelectStrings.h"

#include <algorithm>
#include <limits>

namespace {

// Runs during static initialisation, so the page is registered under its key before it is asked
// for; the variable just gives the call a place to run.
[[maybe_unused]] const CSelPageTable::SFixedMaker g_previous =
    CSelPageTable::SetMaker(QString::fromUtf16(SSelFileName::Key), {&CPPSelFileName::Make, &CPPSelFileName::StoresUnchanged});

} // namespace

CPPSelFileName::CPPSelFileName(QWidget* parent)
    : CPPSelBase(TemplateId, parent), m_interactive(QStringLiteral("&Interactive Mode ")),
      m_prompt(QStringLiteral("Choose the type of match you want to perform: ")),
      m_invert(QStringLiteral("In&vert Result (NOT)")), m_help(QStringLiteral("&Regular Expression Help...")) {
    // The row number is what the record stores as Mode, so the rows must keep the order of EType.
    m_type.addItems({QStringLiteral("Smart File Name"), QStringLiteral("Partitial File Name (Substring Scan)"),
                     QStringLiteral("Regular Expression Search"), QStringLiteral("Search Engine like")});
    PlaceControls();
    // The user's choice alone; reset and load call it themselves.
    connect(&m_type, &QComboBox::activated, this, [this] { OnTypeChanged(); });
    connect(&m_help, &QPushButton::clicked, this, [this] { OnHelp(); });
    connect(&m_pattern, &QLineEdit::textChanged, this, [this] { m_emptyAccepted = false; });
    // Needs the controls and connections above. In a constructor this virtual call reaches this
    // class's own version.
    OnInitDialog();
}

CPPSelFileName::~CPPSelFileName() = default;

void CPPSelFileName::PlaceControls() {
    resize(CDialogBase::MapDialogRect(QRect(0, 0, 252, 110), font()).size());
    const auto place = [this](QWidget& control, int32_t id, QRect units) {
        DialogLayout::PlaceControl(this, &control, id, units);
    };
    place(m_interactive, InteractiveId, {7, 7, 238, 10});
    place(m_prompt, -1, {7, 24, 238, 8});
    place(m_type, TypeId, {7, 35, 238, 60});
    place(m_pattern, PatternId, {7, 53, 238, 12});
    place(m_invert, InvertId, {7, 70, 238, 10});
    place(m_help, HelpId, {7, 86, 110, 14});
    // Dialog units count a combo box with its open list, hence the 60 above; the closed box is
    // held at 12.
    m_type.setFixedHeight(CDialogBase::MapDialogRect(QRect(0, 0, 1, 12), font()).height());
    // A stored pattern comes back whole, however long.
    m_pattern.setMaxLength(std::numeric_limits<int>::max());
    m_help.hide();
}

std::unique_ptr<CPPSelBase> CPPSelFileName::Make(QWidget* parent) {
    return std::make_unique<CPPSelFileName>(parent);
}

QString CPPSelFileName::GetTitle() const {
    return SelectStrings::Load(TemplateId);
}

QString CPPSelFileName::GetKey() const {
    return QString::fromUtf16(SSelFileName::Key);
}

void CPPSelFileName::OnInitDialog() {
    CPPSelBase::OnInitDialog();
    Reset();
}

uint32_t CPPSelFileName::HelpTextId() const {
    switch (m_type.currentIndex()) {
    case RegExp:
        return RegExpHelpText;
    case Words:
        return WordsHelpText;
    default:
        return 0;
    }
}

void CPPSelFileName::OnTypeChanged() {
    m_help.setVisible(HelpTextId() != 0);
}

void CPPSelFileName::OnHelp() {
    if (const uint32_t text = HelpTextId()) {
        CDlgHelp help(text, nullptr);
        help.exec();
    }
}

// OnTypeChanged reads the combo box, which gets its row from m_typeIndex in UpdateData, so it has
// to come after the exchange.
uint32_t CPPSelFileName::Reset() {
    const uint32_t code = CPPSelBase::Reset();
    m_record.Reset();
    m_typeIndex = m_record.Mode;
    m_pattern.setText(m_record.Pattern);
    m_interactiveCheck = IsInterActive() ? 1 : 0;
    m_invertCheck = 0;
    UpdateData(false);
    OnTypeChanged();
    m_refused = false;
    m_emptyAccepted = false;
    return code;
}

void CPPSelFileName::Load(CTQMemFile& file) {
    LoadRecord(file, m_record, u"PPSelFileName"_qs);
    m_typeIndex = m_record.Mode;
    m_pattern.setText(m_record.Pattern);
    m_interactiveCheck = IsInterActive() ? 1 : 0;
    m_refused = false;
    m_emptyAccepted = false;
    m_invertCheck = m_record.Negate != 0 ? 1 : 0;
    UpdateData(false);
    OnTypeChanged();
}

// The exchange may end in a refusal, which leaves m_refused set. If the expression "(abc" does not
// compile, the file gets RefusedPattern while the edit keeps what was typed. The base's data goes
// first, the order in which StoresUnchanged reads it back.
void CPPSelFileName::Store(CTQMemFile& file) {
    UpdateData(true);
    CPPSelBase::Store(file);
    m_record.Mode = m_typeIndex;
    // As typed, blanks and all; a refused pattern is not written.
    m_record.Pattern = m_refused ? QString::fromUtf16(RefusedPattern) : m_pattern.text();
    m_record.Negate = m_invertCheck == 1 ? 1 : 0;
    m_record.Store(&file, false);
    m_refused = false;
}

// Reads the base data into common, which keeps it for the caller, and then the record behind it.
bool CPPSelFileName::StoresUnchanged(CTQMemFile& feature, SSelCoreData& common) {
    feature.Rewind();
    common.Load(&feature, false);
    SSelFileName record;
    record.Reset();
    record.Load(&feature, false);
    // Load shows a Negate of 2 as a checked box, which is stored as 1, so only 0 and 1 survive the
    // trip.
    if (record.Mode < Smart || record.Mode > Words || (record.Negate != 0 && record.Negate != 1))
        return false;
    if (std::any_of(record.Pattern.begin(), record.Pattern.end(),
                    [](QChar c) { return c.unicode() < 0x20 || c.isSurrogate(); }))
        return false;
    // An inactive page leaves the exchange before it sets flags or checks the expression, so these
    // tests apply to active ones alone. A substring record (Mode 1) with NeedsOriginals false
    // would come back with it true.
    if (common.Active) {
        if (common.NeedsOriginals != (record.Mode < RegExp))
            return false;
        if (record.Mode == RegExp && !AcceptsRegExp(record.Pattern, common.InterActive))
            return false;
    }
    // The tests above cover what the controls would change; writing both parts again also catches
    // bytes that the records themselves do not reproduce.
    CTQMemFile out(false, 4096, 4096);
    common.Store(&out, false);
    record.Store(&out, false);
    return SameData(feature, out);
}

// Mirrors CheckRegExp for the state right after a load, when m_refused and m_emptyAccepted are
// both false. A change to either method needs the same change in the other.
bool CPPSelFileName::AcceptsRegExp(const QString& pattern, bool interActive) {
    const QString text = pattern.trimmed();
    CTQRegExp expression;
    QString error;
    return (interActive || !text.isEmpty()) && expression.SetPattern(text, &error) != CTQRegExp::Invalid;
}

// Fail does not return, so the flag that Store reads and the message must come before it.
void CPPSelFileName::Refuse(CDataExchange& dx, const QString& text, uint32_t helpId) {
    dx.PrepareEditCtrl(&m_pattern);
    SetErrorControl(&m_pattern);
    m_refused = true;
    TQMessageBox::Show(text, MB_ICONWARNING, helpId);
    dx.Fail();
}

// With an empty pattern on a page that is not interactive, the first check warns and sets
// m_refused. The next check skips the warning because of that flag and sets m_emptyAccepted, which
// lets the store's own check pass. Trimming serves the check alone; Store writes the text
// untrimmed.
void CPPSelFileName::CheckRegExp(CDataExchange& dx) {
    const QString text = m_pattern.text().trimmed();
    if (text.isEmpty() && !IsInterActive() && !m_refused && !m_emptyAccepted)
        Refuse(dx, SelectStrings::Load(EmptyRefusal), EmptyRefusal);
    // An empty pattern the user kept after the warning stays accepted until it is edited:
    // the store after a passing validation checks again, and would warn a second time and
    // write a pattern the user never typed.
    m_emptyAccepted = text.isEmpty();
    m_refused = false;
    CTQRegExp expression;
    QString error;
    const int result = expression.SetPattern(text, &error);
    SetErrorControl(&m_pattern);
    if (result == CTQRegExp::Invalid)
        Refuse(dx, TQFormat(SelectStrings::Load(PatternRefusal), error), PatternRefusal);
}

void CPPSelFileName::DoDataExchange(CDataExchange& dx) {
    DDX_CBIndex(dx, TypeId, m_typeIndex);
    DDX_Check(dx, m_interactive, m_interactiveCheck);
    DDX_Check(dx, m_invert, m_invertCheck);
    if (!dx.m_bSaveAndValidate || !IsActive())
        return;
    SetInterActive(m_interactiveCheck == 1);
    // The smart and substring matches compare with the original images' names.
    SetNeedsOriginals(m_typeIndex < RegExp);
    if (m_typeIndex == RegExp)
        CheckRegExp(dx);
}

bool CPPSelFileName::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code == CN_UPDATE_COMMAND_UI && ui && id == PatternId) {
        // Rows 2 and 3 take a typed pattern. The box is asked directly because m_typeIndex lags
        // behind the user until the next exchange.
        ui->Enable(IsActive() && m_type.currentIndex() > Substring);
        return true;
    }
    return CPPSelBase::OnCmdMsg(id, code, ui);
}
