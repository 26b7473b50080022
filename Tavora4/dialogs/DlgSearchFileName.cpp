/*
 * Builds a file name search from one of two texts, a simple one or a regular expression, with
 * m_nMode (0 or 1) telling which combo box counts. OnInitDialog() restores mode, inversion and
 * histories from the profile, OnCmdMsg() enables the controls that fit the checked mode, and
 * BuildSelector() turns the chosen text into one SSelFileName record and writes the settings back
 * for the next opening.
 */
#include "dialogs/DlgSearchFileName.h"

#include "DialogLayout.h"
#include "SelFileName.h"
#include "TQCmdUI.h"
#include "TQProfile.h"
#include "WidgetCmdUI.h"

#include <QLineEdit>

namespace {

// The XMP search keeps its values in the same section under keys starting with "XMP", so a key
// added here must not clash with those.
const QString ProfileSection = u"Settings\\QuickSearch"_qs;

} // namespace

CDlgSearchFileName::CDlgSearchFileName(QWidget* parent)
    : CDlgQuickSearch(TemplateId, u"DlgSearchFileName", parent) {
    using DialogLayout::PlaceControl;
    setWindowTitle(u"Search for File Names"_qs);
    DialogLayout::SizeDialog(this, 350, 110);
    m_modeFirst.setText(u"&Simple Search. Just enter a part of the file name you want to find: "_qs);
    PlaceControl(this, &m_modeFirst, IdSimple, QRect(7, 7, 280, 10));
    PlaceControl(this, &m_simple, IdSimpleText, QRect(17, 20, 270, 14));
    m_modeSecond.setText(u"&Regular Expression Search:"_qs);
    PlaceControl(this, &m_modeSecond, IdRegExp, QRect(7, 42, 280, 10));
    PlaceControl(this, &m_regExp, IdRegExpText, QRect(17, 55, 270, 14));
    m_invert.setText(u"In&vert Result (NOT)"_qs);
    PlaceControl(this, &m_invert, IdInvert, QRect(17, 73, 120, 10));
    PlaceControl(this, &m_regExpHelp, IdRegExpHelp, QRect(190, 89, 97, 14));
    PlaceButtons(293, 7);
    // lineEdit() is null for a combo box that is not editable, and OnInitDialog() uses it without
    // a test.
    for (CMRUComboBox* combo : {&m_simple, &m_regExp})
        combo->setEditable(true);
    SetUpMRU(m_simple, u"DlgSearchFN1"_qs);
    SetUpMRU(m_regExp, u"DlgSearchFN2"_qs);
    // idClicked comes only from clicks, not from checking a button in code, which is why
    // OnInitDialog() updates the controls itself.
    const auto changed = [this] { CWidgetCmdUI::UpdateDialogControls(this, this, false); };
    connect(&m_modes, &QButtonGroup::idClicked, this, changed);
}

CDlgSearchFileName::~CDlgSearchFileName() = default;

void CDlgSearchFileName::OnInitDialog() {
    CDlgQuickSearch::OnInitDialog();
    m_simple.LoadHistory();
    m_regExp.LoadHistory();
    const int mode = CTQProfile::GetInt(ProfileSection, u"FNMode"_qs, 0);
    // Whatever is stored other than 1 opens the simple search, so m_nMode can safely choose
    // between the two combo boxes.
    m_nMode = mode == 1 ? 1 : 0;
    CMRUComboBox& combo = m_nMode == 0 ? m_simple : m_regExp;
    if (combo.count() > 0)
        combo.setCurrentIndex(0);
    combo.setFocus();
    combo.lineEdit()->selectAll();
    m_nInvert = CTQProfile::GetInt(ProfileSection, u"INV"_qs, 0);
    UpdateData(false);
    CWidgetCmdUI::UpdateDialogControls(this, this, false);
}

bool CDlgSearchFileName::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code != CN_UPDATE_COMMAND_UI || !ui)
        return CDlgQuickSearch::OnCmdMsg(id, code, ui);
    const bool simple = m_modeFirst.isChecked();
    switch (id) {
    case IdSimpleText:
        ui->Enable(simple);
        return true;
    case IdRegExpText:
    case IdInvert:
        ui->Enable(!simple);
        return true;
    default:
        return CDlgQuickSearch::OnCmdMsg(id, code, ui);
    }
}

QString CDlgSearchFileName::WithoutExtension(const QString& text) {
    // "beach.old.jpg" gives "beach.old"; "beach" and "beach." come back unchanged; ".jpg" gives an
    // empty text.
    const qsizetype dot = text.lastIndexOf(u'.');
    if (dot < 0 || dot == text.size() - 1)
        return text;
    return text.left(dot);
}

bool CDlgSearchFileName::BuildSelector() {
    ResetSelector(75, false);
    SSelFileName record;
    CMRUComboBox& combo = m_nMode == 0 ? m_simple : m_regExp;
    QString text = combo.currentText();
    if (m_nMode == 0) {
        record.Mode = WordPattern;
        // Only the simple text is cut, before it enters the history. A regular expression must
        // stay whole: "\.jpg$" would shrink to a lone backslash.
        text = WithoutExtension(text);
    } else {
        record.Mode = RegularExpression;
    }
    combo.AddEntry(text);
    record.Pattern = text;
    record.Negate = m_nInvert;
    AddFeature(QString::fromUtf16(SSelFileName::Key), record);
    CTQProfile::WriteInt(ProfileSection, u"FNMode"_qs, m_nMode);
    CTQProfile::WriteString(ProfileSection, u"FNExpr"_qs, text);
    CTQProfile::WriteInt(ProfileSection, u"INV"_qs, m_nInvert);
    return true;
}
