/*
 * Builds a search of XMP data from a pattern and, in mode 1, a text that limits the fields.
 * OnInitDialog() restores the last search from the profile after FillTags() has listed the field
 * names the engine knows. BuildSelector() refuses an empty pattern, otherwise puts everything into
 * a single SSelXMP record and stores the same values for the next opening.
 */
#include "dialogs/DlgSearchXMP.h"

#include "DataExchange.h"
#include "DialogLayout.h"
#include "SelXMP.h"
#include "TQCmdUI.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "TQXMPDB.h"
#include "WaitCursor.h"
#include "WidgetCmdUI.h"
#include "document/TQDatabaseDocument.h"

#include <QAbstractItemView>
#include <unordered_set>

namespace {

const QString ProfileSection = u"Settings\\QuickSearch"_qs;

} // namespace

CDlgSearchXMP::CDlgSearchXMP(TQDatabaseDocument* document, QWidget* parent)
    : CDlgQuickSearch(TemplateId, u"DlgSearchXMP", parent), m_document(document) {
    using DialogLayout::PlaceControl;
    setWindowTitle(u"Search for XMP(tm) Data"_qs);
    DialogLayout::SizeDialog(this, 300, 130);
    m_modeFirst.setText(u"Search in &all XMP fields "_qs);
    PlaceControl(this, &m_modeFirst, IdAllFields, QRect(7, 7, 230, 10));
    m_modeSecond.setText(u"Search only in fields containing this pattern:"_qs);
    PlaceControl(this, &m_modeSecond, IdSomeFields, QRect(7, 20, 230, 10));
    m_tag.setEditable(true);
    // By default Return in the field would add the typed text as an entry, mixing the user's
    // patterns with the engine's field names.
    m_tag.setInsertPolicy(QComboBox::NoInsert);
    PlaceControl(this, &m_tag, IdTag, QRect(17, 33, 220, 14));
    m_pattern.setEditable(true);
    SetUpMRU(m_pattern, u"DlgSearchXMPPat"_qs);
    PlaceControl(this, &m_pattern, IdPattern, QRect(7, 55, 230, 14));
    m_useRegExp.setText(u"Use &regular expression "_qs);
    PlaceControl(this, &m_useRegExp, IdUseRegExp, QRect(7, 73, 110, 10));
    m_invert.setText(u"In&vert Result (NOT)"_qs);
    PlaceControl(this, &m_invert, IdInvert, QRect(120, 73, 110, 10));
    PlaceControl(this, &m_regExpHelp, IdRegExpHelp, QRect(140, 109, 97, 14));
    PlaceButtons(243, 7);
    const auto changed = [this] { CWidgetCmdUI::UpdateDialogControls(this, this, false); };
    connect(&m_modes, &QButtonGroup::idClicked, this, changed);
}

CDlgSearchXMP::~CDlgSearchXMP() = default;

void CDlgSearchXMP::OnInitDialog() {
    CDlgQuickSearch::OnInitDialog();
    m_nMode = CTQProfile::GetInt(ProfileSection, u"XMPTagType"_qs, 0) >= 1 ? 1 : 0;
    const QString tag = CTQProfile::GetString(ProfileSection, u"XMPTag"_qs, QString());
    m_pattern.LoadHistory();
    m_pattern.view()->setMinimumWidth(PatternListWidth);
    // Must come before the stored tag is put back, since FillTags() ends by clearing the selection
    // and with it the field's text.
    FillTags();
    if (const int index = m_tag.findText(tag, Qt::MatchExactly | Qt::MatchCaseSensitive); index >= 0)
        m_tag.setCurrentIndex(index);
    else if (!tag.isEmpty())
        m_tag.setEditText(tag);
    m_pattern.setEditText(CTQProfile::GetString(ProfileSection, u"XMPPattern"_qs, QString()));
    m_nRegExp = CTQProfile::GetInt(ProfileSection, u"XMPRE"_qs, 0);
    m_nInvert = CTQProfile::GetInt(ProfileSection, u"XMPINV"_qs, 0);
    UpdateData(false);
    CWidgetCmdUI::UpdateDialogControls(this, this, false);
}

// Without a document or an engine, or when the tags cannot be read, the list stays empty and no
// message appears; a field pattern can still be typed.
void CDlgSearchXMP::FillTags() {
    const CWaitCursor wait;
    CTQWinEngine* engine = m_document ? m_document->GetWinEngine() : nullptr;
    std::vector<SFTITag> tags;
    if (!engine || engine->GetXMPFTITags(tags, true) != TQErr::Ok)
        return;
    std::unordered_set<QString> listed;
    for (const SFTITag& tag : tags)
        if (listed.insert(tag.tag).second)
            m_tag.addItem(tag.tag, qlonglong(tag.id));
    // The list is sorted, as the field names are looked up by eye.
    m_tag.model()->sort(0);
    // Adding to an empty combo box makes the first entry current; -1 takes that back, so no field
    // is chosen unless the profile names one.
    m_tag.setCurrentIndex(-1);
}

// Carries the regular expression flag between check box and m_nRegExp, which is why OnInitDialog()
// sets the member before UpdateData(false).
void CDlgSearchXMP::Exchange(CDataExchange& dx) {
    DDX_Check(dx, m_useRegExp, m_nRegExp);
}

bool CDlgSearchXMP::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (id != IdTag || code != CN_UPDATE_COMMAND_UI || !ui)
        return CDlgQuickSearch::OnCmdMsg(id, code, ui);
    ui->Enable(!m_modeFirst.isChecked());
    return true;
}

bool CDlgSearchXMP::BuildSelector() {
    const QString pattern = m_pattern.currentText();
    // Tested before anything is changed, so a refused search leaves history, selector and profile
    // as they were.
    if (pattern.isEmpty()) {
        TQMessageBox::Show(u"Please enter a search pattern!"_qs, MB_OK | MB_ICONWARNING);
        return false;
    }
    m_pattern.AddEntry(pattern);
    ResetSelector(100, false);
    SSelXMP record;
    record.UseTag = m_nMode;
    // Filled in even when all fields are searched; UseTag tells whether it counts. The profile
    // thus remembers the field text across a search in which it was disabled.
    record.Tag = m_tag.currentText();
    record.Query = pattern;
    record.RegularExpression = m_nRegExp;
    record.Invert = m_nInvert;
    AddFeature(QString::fromUtf16(SSelXMP::Key), record);
    CTQProfile::WriteInt(ProfileSection, u"XMPTagType"_qs, m_nMode);
    CTQProfile::WriteString(ProfileSection, u"XMPTag"_qs, record.Tag);
    CTQProfile::WriteString(ProfileSection, u"XMPPattern"_qs, pattern);
    CTQProfile::WriteInt(ProfileSection, u"XMPRE"_qs, m_nRegExp);
    CTQProfile::WriteInt(ProfileSection, u"XMPINV"_qs, m_nInvert);
    return true;
}
