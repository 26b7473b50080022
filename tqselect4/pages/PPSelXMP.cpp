/*
 * Builds the XMP criterion page and carries its record between the file and the controls. The
 * interactive, mode and invert states pass through members and DoDataExchange, whereas the field,
 * pattern and regular expression controls are read and written directly. Load and Reset therefore
 * end by pushing the members out, and Store begins by fetching them. A saving exchange on an
 * active page also validates the input, and the list of field names is read from the engine only
 * when the user opens it.
 */
#include "pages/PPSelXMP.h"

#include "DataExchange.h"
#include "DialogBase.h"
#include "DialogLayout.h"
#include "TQCmdUI.h"
#include "TQMemFile.h"
#include "TQMessageBox.h"
#include "TQWinEngine.h"
#include "TQXMPDB.h"
#include "WaitCursor.h"
#include "builder/DlgHelp.h"
#include "builder/SelPageTable.h"
#include "builder/SelectStrings.h"

#include <QAbstractItemView>
#include <QSet>

namespace {

// Enters this page's maker during static initialisation under the record's key, the same string
// that GetKey answers.
[[maybe_unused]] const CSelPageTable::SFixedMaker g_previous =
    CSelPageTable::SetMaker(QString::fromUtf16(SSelXMP::Key), {&CPPSelXMP::Make, &CSelPageTable::KeepNone});

const QString kHint = QStringLiteral(
    "By default, only precise matches are returned. Use the percent sign % at the beginning, end or both "
    "of the pattern as a wildcard.\nUse OR or AND to combine several search patterns. Enclose patterns "
    "with spaces in double quotes, e.g. \"the beach\" AND sunset");
const QString kExamples = QStringLiteral(
    "<table cellpadding=1>"
    "<tr><td>beach</td><td>only records which exactly match beach</td></tr>"
    "<tr><td>%beach%</td><td>records containing beach</td></tr>"
    "<tr><td>beach%</td><td>records starting with beach</td></tr>"
    "<tr><td>\"\"%the beach\"\"</td><td>records ending in the beach</td></tr>"
    "<tr><td>%beach% OR %bar%</td><td>records containing beach or bar</td></tr></table>");

} // namespace

CPPSelXMP::CPPSelXMP(QWidget* parent)
    : CPPSelBase(TemplateId, parent), m_interactive(QStringLiteral("&Interactive Mode ")),
      m_allFields(QStringLiteral("Search in &all XMP fields ")),
      m_fieldMode(QStringLiteral("Search only in fields containing this pattern:")),
      m_prompt(QStringLiteral("Enter the pattern you want to &search for: ")),
      m_regExp(QStringLiteral("Use &regular expression ")), m_invert(QStringLiteral("In&vert Result (NOT)")),
      m_hint(kHint), m_examples(kExamples), m_help(QStringLiteral("&Regular Expression Help...")) {
    PlaceControls();
    m_modeGroup.addButton(&m_allFields);
    m_modeGroup.addButton(&m_fieldMode);
    m_field.SetBeforeDrop([this] { OnFieldDropDown(); });
    connect(&m_help, &QPushButton::clicked, this, [this] { OnRegExpHelp(); });
    // Comes last because Reset exchanges data with controls that must already be placed and
    // grouped. Called from a constructor, it runs this class's version even if a derived class
    // overrides it.
    OnInitDialog();
}

CPPSelXMP::~CPPSelXMP() = default;

void CPPSelXMP::PlaceControls() {
    // The size and all rectangles below are in dialog units, which scale with the page's font.
    resize(CDialogBase::MapDialogRect(QRect(0, 0, 252, 200), font()).size());
    const auto place = [this](QWidget& control, int32_t id, QRect units) {
        DialogLayout::PlaceControl(this, &control, id, units);
    };
    place(m_interactive, InteractiveId, {7, 7, 238, 10});
    place(m_allFields, AllFieldsId, {7, 22, 238, 10});
    place(m_fieldMode, FieldModeId, {7, 35, 238, 10});
    place(m_field, FieldId, {19, 48, 226, 80});
    place(m_prompt, -1, {7, 66, 238, 8});
    place(m_pattern, PatternId, {7, 77, 238, 80});
    place(m_regExp, RegExpId, {7, 94, 120, 10});
    place(m_invert, InvertId, {130, 94, 115, 10});
    place(m_hint, -1, {7, 108, 238, 34});
    place(m_examples, -1, {7, 142, 238, 40});
    place(m_help, HelpId, {7, 182, 110, 14});
    // At a height of 80 units the field box would reach from 48 down to 128 and cover the pattern
    // at 77, so both combo boxes are cut to a row of 12 units.
    const int rowHeight = CDialogBase::MapDialogRect(QRect(0, 0, 1, 12), font()).height();
    m_field.setFixedHeight(rowHeight);
    m_pattern.setFixedHeight(rowHeight);
    m_prompt.setBuddy(&m_pattern);
    m_hint.setWordWrap(true);
    // Both formats are set explicitly so that Qt does not guess: the hint keeps its line break,
    // and the examples are drawn as a table.
    m_hint.setTextFormat(Qt::PlainText);
    m_examples.setTextFormat(Qt::RichText);
}

std::unique_ptr<CPPSelBase> CPPSelXMP::Make(QWidget* parent) {
    return std::make_unique<CPPSelXMP>(parent);
}

QString CPPSelXMP::GetTitle() const {
    return SelectStrings::Load(TemplateId);
}

QString CPPSelXMP::GetKey() const {
    return QString::fromUtf16(SSelXMP::Key);
}

void CPPSelXMP::OnInitDialog() {
    CPPSelBase::OnInitDialog();
    Reset();
}

uint32_t CPPSelXMP::Reset() {
    const uint32_t code = CPPSelBase::Reset();
    m_record.Reset();
    m_interactiveCheck = IsInterActive() ? 1 : 0;
    m_invertCheck = 0;
    // The profile place is set before LoadHistory, which takes no argument and depends on it.
    m_pattern.SetProfile(QStringLiteral("Settings\\MRU"), QStringLiteral("DlgSearchXMPPat"), true, 10);
    m_pattern.LoadHistory();
    m_pattern.view()->setMinimumWidth(DropWidth);
    UpdateData(false);
    return code;
}

void CPPSelXMP::Load(CTQMemFile& file) {
    LoadRecord(file, m_record, u"PPSelXMP"_qs);
    m_interactiveCheck = IsInterActive() ? 1 : 0;
    // The stored flag serves directly as the radio index: 0 searches all fields, 1 only the fields
    // matching the pattern.
    m_mode = m_record.UseTag;
    m_pattern.setEditText(m_record.Query);
    // Only the edit text is set, since the list of names may not be filled yet; OnFieldDropDown
    // looks for the matching entry later.
    m_field.setEditText(m_record.Tag);
    m_regExp.setChecked(m_record.RegularExpression != 0);
    m_invertCheck = m_record.Invert != 0 ? 1 : 0;
    UpdateData(false);
}

void CPPSelXMP::Store(CTQMemFile& file) {
    // Without this exchange m_mode and m_invertCheck would still hold the values of the last one.
    // The base's part then goes into the file ahead of the record, and that order is part of the
    // stored layout.
    UpdateData(true);
    CPPSelBase::Store(file);
    m_record.UseTag = m_mode;
    m_record.Tag = m_field.currentText();
    m_record.TagIndex = 0;
    m_record.Query = m_pattern.currentText();
    // An empty first entry would end the list the next time it is read from the profile,
    // and every older pattern with it.
    if (!m_record.Query.trimmed().isEmpty())
        m_pattern.AddEntry(m_record.Query);
    m_record.RegularExpression = m_regExp.isChecked() ? 1 : 0;
    m_record.Invert = m_invertCheck == 1 ? 1 : 0;
    m_record.Store(&file, false);
}

void CPPSelXMP::OnFieldDropDown() {
    CTQWinEngine* engine = GetEngine();
    // A filled list is not read again, so the engine is asked once per page; if it delivered no
    // names, the next opening asks again.
    if (m_field.count() > 0 || !engine || !engine->IsOpen())
        return;
    m_field.view()->setMinimumWidth(DropWidth);
    const CWaitCursor wait;
    std::vector<SFTITag> tags;
    engine->GetXMPFTITags(tags, true);
    QStringList names;
    QList<QVariant> ids;
    names.reserve(qsizetype(tags.size()));
    ids.reserve(qsizetype(tags.size()));
    QSet<QString> held;
    held.reserve(qsizetype(tags.size()));
    // Tags sharing a name become one entry with the id met first: "title" with ids 5 and 9 is
    // listed once, with 5. The comparison is case-sensitive, so "Title" would be a separate entry.
    // Names and ids grow together, which keeps their positions paired.
    for (const SFTITag& tag : tags) {
        if (held.contains(tag.tag))
            continue;
        held.insert(tag.tag);
        names.push_back(tag.tag);
        ids.push_back(QVariant::fromValue(tag.id));
    }
    m_field.AddSorted(names, ids);
    // Only a full, case-sensitive match is selected. A stored pattern such as %description% that
    // names no listed field leaves the current entry alone.
    if (!m_record.Tag.isEmpty())
        if (const int found = m_field.findText(m_record.Tag, Qt::MatchExactly | Qt::MatchCaseSensitive); found >= 0)
            m_field.setCurrentIndex(found);
}

void CPPSelXMP::OnRegExpHelp() {
    CDlgHelp help(CDlgHelp::eXMPSearch, nullptr);
    help.exec();
}

// Fail does not return, so the message, the placeholder and the error control all have to be dealt
// with before it. The placeholder shows the wildcard form and is ordinary text that the user can
// edit.
void CPPSelXMP::Refuse(CDataExchange& dx, QComboBox& list, uint32_t stringId, const QString& placeholder) {
    TQMessageBox::Show(SelectStrings::Load(stringId), MB_ICONWARNING, stringId);
    list.setEditText(placeholder);
    dx.PrepareCtrl(&list);
    SetErrorControl(&list);
    dx.Fail();
}

void CPPSelXMP::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, m_interactive, m_interactiveCheck);
    DDX_Radio(dx, m_modeGroup, m_mode);
    DDX_Check(dx, m_invert, m_invertCheck);
    // The three states above are exchanged in both directions and on inactive pages too; the
    // interactive setting and the checks below concern only an active page being saved.
    if (!IsActive() || !dx.m_bSaveAndValidate)
        return;
    // Has to precede the IsInterActive test below, which would otherwise judge by the previous
    // setting.
    SetInterActive(m_interactiveCheck == 1);
    SetNeedsOriginals(false);
    // An interactive page asks for its patterns when the selection runs.
    if (IsInterActive())
        return;
    // The pattern is checked first, and a refusal ends the exchange, so with both boxes empty the
    // user sees only the pattern's warning. The field is required only when not all fields are
    // searched.
    if (m_pattern.currentText().trimmed().isEmpty())
        Refuse(dx, m_pattern, PatternRefusal, QStringLiteral("%pattern%"));
    if (!m_allFields.isChecked() && m_field.currentText().trimmed().isEmpty())
        Refuse(dx, m_field, FieldRefusal, QStringLiteral("%description%"));
}

bool CPPSelXMP::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code == CN_UPDATE_COMMAND_UI && ui && id == FieldId) {
        // The radio button is read directly because m_mode does not change with a click.
        ui->Enable(IsActive() && !m_allFields.isChecked());
        return true;
    }
    return CPPSelBase::OnCmdMsg(id, code, ui);
}
