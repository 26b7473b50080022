/*
 * Fills a two-column grid with the non-standard datasets and keeps the write and combine modes in
 * step with the sheet. The constructor builds the fixed controls, OnInitDialog places the grid,
 * and OnSetActive rebuilds the grid's rows from the sheet at each activation. The sheet holds the
 * real state: edits go to it through OnEndEdit, the write mode through OnWriteMode as soon as a
 * radio button is clicked, and both modes again when the page's data is saved. The two mode
 * members only carry values between sheet and controls.
 */
#include "PPIPTCExtended.h"

#include "DataExchange.h"
#include "DialogLayout.h"
#include "PSIPTC.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQIPTC.h"
#include "TQIPTCINI.h"
#include "TQStringTable.h"
#include "WaitCursor.h"

#include <algorithm>

namespace tqeditors {

namespace {

// Shared by the hidden placeholder and the grid, so both occupy the same area in dialog units.
constexpr QRect GridPlace(7, 35, 316, 60);

} // namespace

CPPIPTCExtended::CPPIPTCExtended()
    : CPPIPTCBase(TemplateId, TQStringTable::Lookup(QStringLiteral("tqiptc4"), TemplateId).value_or(QString())) {
    m_bUpdateControls = true;
    BuildControls();
}

CPPIPTCExtended::~CPPIPTCExtended() = default;

void CPPIPTCExtended::BuildControls() {
    DialogLayout::SizeDialog(this, 330, 196);
    m_intro.setText(QStringLiteral("This table shows all fields described in the Tavora IPTC configuration files "
                                   "that are not part of the normal IPTC standard set."));
    m_warning.setText(QStringLiteral(
        "You may edit the information in these fields, but be aware that Tavora is unable to validate the field "
        "contents. It is up to you to enter only valid information to stay compatible with other applications "
        "that may process these fields."));
    for (QLabel* label : {&m_intro, &m_warning})
        label->setWordWrap(true);
    DialogLayout::PlaceControl(this, &m_intro, IdIntro, QRect(7, 4, 316, 10));
    DialogLayout::PlaceControl(this, &m_warning, IdWarning, QRect(7, 15, 316, 18));
    // The placeholder only marks the grid's area; it is hidden and disabled so that it neither
    // covers the grid nor takes the focus.
    DialogLayout::PlaceControl(this, &m_placeholder, IdPlaceholder, GridPlace);
    m_placeholder.setVisible(false);
    m_placeholder.setEnabled(false);
    m_options.setText(QStringLiteral(
        "These options allow you to control how the information in the editor is combined with the information "
        "in the image file."));
    DialogLayout::PlaceControl(this, &m_options, -1, QRect(7, 98, 316, 10));
    m_modeBox.setTitle(QStringLiteral(" Write &Options (when working with multiple images): "));
    // Placed before the radio buttons it frames: all of them are laid out on the page itself, not
    // inside the box, and later siblings are stacked above earlier ones.
    DialogLayout::PlaceControl(this, &m_modeBox, -1, QRect(7, 109, 190, 44));
    const std::tuple<uint32_t, const char16_t*> modes[] = {
        {IdReplace, u"&Replace existing IPTC information"},
        {IdUpdateModified, u"Update only &modified fields"},
        {IdKeepExisting, u"Always &keep existing information (in non-empty fields) "},
    };
    // The index i is the write mode: 0 replaces, 1 updates modified fields, 2 keeps existing data.
    // Rows are 11 units apart, so the third button sits at 119 + 11 * 2 = 141.
    for (size_t i = 0; i < m_modes.size(); ++i) {
        const auto& [id, text] = modes[i];
        m_modes[i].setText(QString::fromUtf16(text));
        DialogLayout::PlaceControl(this, &m_modes[i], int32_t(id), QRect(13, 119 + 11 * int(i), 180, 10));
        // The id is given explicitly because QButtonGroup otherwise hands out negative ids, which
        // would not match the mode numbers.
        m_modeGroup.addButton(&m_modes[i], int(i));
        connect(&m_modes[i], &QAbstractButton::clicked, this, [this, i] { OnWriteMode(int(i)); });
    }
    const char16_t* explanations[] = {
        u"If you choose to replace the existing information, Tavora will overwrite all IPTC fields in the image "
        u"with the information in the editor.",
        u"The second option will only update the information that is different in the editor compared to the "
        u"information contained in the image. All other information remains unchanged.",
        u"The third option always keeps existing information in the image. Only empty fields will be overwritten.",
        u"These options are also available on the toolbar below",
    };
    for (size_t i = 0; i < m_explanations.size(); ++i) {
        m_explanations[i].setText(QString::fromUtf16(explanations[i]));
        DialogLayout::PlaceControl(this, &m_explanations[i], -1, QRect(7, 155 + 9 * int(i), 316, 8));
    }
    m_combineLabel.setText(QStringLiteral("&What to do with keywords and categories: "));
    m_combineLabel.setBuddy(&m_combine);
    DialogLayout::PlaceControl(this, &m_combineLabel, -1, QRect(202, 111, 122, 8));
    // The position in the list is the combine mode exchanged by DDX_CBIndex, so reordering the
    // entries would change the meaning of the stored number.
    m_combine.addItems({QStringLiteral("No modifications"), QStringLiteral("Replace existing items"),
                        QStringLiteral("Merge items from template image")});
    DialogLayout::PlaceControl(this, &m_combine, IdCombine, QRect(202, 121, 122, 12));
    m_modes[0].setToolTip(QStringLiteral("How to write/combine the information here with what's in the file"));
    m_grid.SetEndEditHandler([this](int row, int column, const QString* text) { return OnEndEdit(row, column, text); });
}

// The two DDX calls serve both directions. On loading, the sheet's modes must reach the members
// before the calls; on saving, the members are only current after them. Without a sheet, values
// move just between members and controls.
void CPPIPTCExtended::DoDataExchange(CDataExchange& dx) {
    CPSIPTC* sheet = GetSheet();
    if (!dx.m_bSaveAndValidate && sheet) {
        m_nWriteMode = sheet->WriteMode();
        m_nCombineMode = sheet->CombineMode();
    }
    DDX_Radio(dx, m_modeGroup, m_nWriteMode);
    DDX_CBIndex(dx, IdCombine, m_nCombineMode);
    if (dx.m_bSaveAndValidate && sheet) {
        sheet->SetWriteMode(m_nWriteMode);
        sheet->SetCombineMode(m_nCombineMode);
    }
}

bool CPPIPTCExtended::OnInitDialog() {
    CPPIPTCBase::OnInitDialog();
    DialogLayout::PlaceControl(this, &m_grid, IdGrid, GridPlace);
    m_grid.show();
    UpdateData(false);
    // Mode 0 overwrites all fields, which leaves nothing to combine, so the list is only usable
    // with modes 1 and 2.
    m_combine.setEnabled(m_nWriteMode != 0);
    return true;
}

bool CPPIPTCExtended::OnSetActive() {
    const CWaitCursor wait;
    // The rows are dropped and built anew, so a second activation neither duplicates them nor
    // shows values that have since changed in the sheet.
    SetUpGrid();
    if (CPSIPTC* sheet = GetSheet()) {
        // The modes are read again because, as the page's own text says, they can also be changed
        // on the toolbar.
        m_nWriteMode = sheet->WriteMode();
        m_nCombineMode = sheet->CombineMode();
    }
    m_combine.setEnabled(m_nWriteMode != 0);
    FillGrid();
    // Has to follow FillGrid, since the width of column 0 depends on the dataset names in it.
    m_grid.AutoSizeColumn(0);
    m_grid.ExpandColumnsToFit(false);
    return CPPIPTCBase::OnSetActive();
}

void CPPIPTCExtended::SetUpGrid() {
    m_grid.SetColumnCount(2);
    m_grid.SetRowCount(0);
    // Row 0 and column 0 are fixed, which is why OnEndEdit turns away edits in either of them.
    m_grid.SetFixedRowCount(1);
    m_grid.SetFixedColumnCount(1);
    m_grid.EnableTitleTips(false);
    m_grid.SetFixedBkColor(GetSysColor(COLOR_BTNFACE));
    m_grid.SetFixedTextColor(GetSysColor(COLOR_BTNTEXT));
}

// One row per dataset outside the standard set, as high as its descriptor asks, its value
// cell wrapping words and knowing its dataset.
void CPPIPTCExtended::FillGrid() {
    CPSIPTC* sheet = GetSheet();
    std::vector<CTQIPTCINI::STagInfo> tags;
    // With no sheet or no descriptors the grid keeps only what SetUpGrid left.
    if (!sheet || !sheet->Record()->GetDescriptors(tags))
        return;
    for (const CTQIPTCINI::STagInfo& tag : tags) {
        if (tag.STANDARD)
            continue;
        const int row = m_grid.InsertRow(tag.NAME);
        // The descriptor's height is a factor on the default row height, held between 1 and
        // MaxDisplayHeight. With a 20 pixel row, a height of 3 gives 60 pixels, 0 still gives 20,
        // and 50 is cut to 20 rows, or 400 pixels.
        m_grid.SetRowHeight(row, m_grid.GetRowHeight(row) * std::clamp(tag.DISPLAYHEIGHT, 1, MaxDisplayHeight));
        // OnEndEdit reads this dataset number back from the edited cell to know which field to
        // write; without it the text could not be assigned.
        m_grid.SetItemData(row, 1, intptr_t(tag.ID));
        const uint32_t format = m_grid.GetItemFormat(row, 1);
        // DT_SINGLELINE has to go because it would keep the text on one line despite DT_WORDBREAK,
        // and DT_VCENTER only works together with it.
        m_grid.SetItemFormat(row, 1, (format & ~(DT_VCENTER | DT_SINGLELINE)) | DT_WORDBREAK | DT_TABSTOP);
        QList<CTQProperty> values;
        // Just the first value of a dataset is shown. A dataset without a value keeps its row with
        // an empty cell, so that one can be entered.
        if (sheet->GetFieldValues(tag.ID, values) && !values.isEmpty())
            m_grid.SetItemText(row, 1, values.front().String());
    }
}

void CPPIPTCExtended::OnWriteMode(int mode) {
    if (CPSIPTC* sheet = GetSheet())
        sheet->SetWriteMode(mode);
}

// The write modes need more than one file, and the combine list also needs a mode other than
// replace. With three files and the first button checked, the radio buttons are enabled and the
// list is not. Ids other than these four return false, leaving them to the caller.
bool CPPIPTCExtended::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    CPSIPTC* sheet = GetSheet();
    const bool several = sheet && sheet->FileList().size() > 1;
    bool enabled = false;
    switch (id) {
    case IdReplace:
    case IdUpdateModified:
    case IdKeepExisting: enabled = several; break;
    case IdCombine: enabled = several && !m_modes[0].isChecked(); break;
    default: return false;
    }
    if (code == CN_UPDATE_COMMAND_UI && ui)
        ui->Enable(enabled);
    return true;
}

int CPPIPTCExtended::OnEndEdit(int row, int column, const QString* text) {
    CPSIPTC* sheet = GetSheet();
    if (!sheet)
        return CGridCtrl::RejectEdit;
    // Done before the checks below, so a rejected edit counts as a change too.
    sheet->SetModified(true);
    if (row == 0 || column == 0 || !m_grid.IsValid(row, column) || !text)
        return CGridCtrl::RejectEdit;
    sheet->SetFieldText(uint32_t(m_grid.GetItemData(row, column)), *text);
    return CGridCtrl::KeepEdit;
}

} // namespace tqeditors
