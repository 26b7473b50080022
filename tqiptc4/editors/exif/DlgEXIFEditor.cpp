/*
 * Shows the EXIF fields in a two-column grid, names left and values right, and copies them to the
 * clipboard. The constructor makes the buttons and a placeholder frame; OnInitDialog then creates
 * the grid in the frame's place, fills it, anchors the controls and fits the columns. m_rowFields
 * ties each grid row to an index in the EXIF object's field list and must stay in step with the
 * rows. Buttons act through OnCommand, and Help goes on to the window that opened the dialog.
 */
#include "editors/exif/DlgEXIFEditor.h"

#include "DialogLayout.h"
#include "TQEXIF.h"
#include "TQGUIWinDefs.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQStringTable.h"
#include "TQWnd.h"
#include "editors/common/EditorHelp.h"

#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <utility>

namespace tqeditors {

namespace {

const QString& PlacementSection() {
    static const QString section = QStringLiteral("Settings\\IPTCEdit");
    return section;
}

const QString& PlacementEntry() {
    static const QString entry = QStringLiteral("EXIFDlg");
    return entry;
}

constexpr uint32_t MakerNotesString = 311;

// The replaceable way of running nested dialogs, one for the whole process; while it is empty,
// RunDialog calls exec().
CDlgEXIFEditor::DialogRunner& Runner() {
    static CDlgEXIFEditor::DialogRunner runner;
    return runner;
}

} // namespace

CDlgEXIFEditor::DialogRunner CDlgEXIFEditor::SetDialogRunner(DialogRunner runner) {
    return std::exchange(Runner(), std::move(runner));
}

int CDlgEXIFEditor::RunDialog(QDialog& dialog) {
    return Runner() ? Runner()(dialog) : dialog.exec();
}

// helpTarget serves both as the parent window and as the receiver of help requests. exif must be
// valid by the time OnInitDialog fills the grid.
CDlgEXIFEditor::CDlgEXIFEditor(CTQEXIF* exif, bool readOnly, QWidget* helpTarget)
    : CResizableDialog(helpTarget), m_pEXIF(exif), m_bReadOnly(readOnly), m_pHelpTarget(helpTarget) {
    setWindowTitle(QStringLiteral("Tavora EXIF Viewer"));
    for (const uint32_t tag : {TagDateTime, TagDateTimeOriginal, TagDateTimeDigitized})
        m_dateEdits[size_t(DateEditSlot(tag))].tag = tag;
    BuildControls();
}

CDlgEXIFEditor::~CDlgEXIFEditor() = default;

void CDlgEXIFEditor::BuildControls() {
    DialogLayout::SizeDialog(this, 356, 220);
    m_frame.setFrameShape(QFrame::NoFrame);
    DialogLayout::PlaceControl(this, &m_frame, IdFrame, QRect(4, 4, 348, 168));
    m_hint.setText(QStringLiteral(
        "Double-click to edit the writeable fields. Currently, only date and time fields can be modified."));
    m_hint.setWordWrap(true);
    DialogLayout::PlaceControl(this, &m_hint, IdHint, QRect(80, 176, 272, 16));
    const std::tuple<QPushButton*, uint32_t, const char16_t*, QRect> buttons[] = {
        {&m_copy, IdCopy, u"Copy to Clipboard", QRect(4, 176, 72, 14)},
        {&m_help, IdHelp, u"&Help", QRect(4, 200, 50, 14)},
        {&m_ok, IdOK, u"OK", QRect(248, 200, 50, 14)},
        {&m_close, IdClose, u"Close", QRect(302, 200, 50, 14)},
    };
    for (const auto& [button, id, caption, units] : buttons) {
        button->setText(QString::fromUtf16(caption));
        DialogLayout::PlaceControl(this, button, int32_t(id), units);
        // The id is copied under its own name because C++17 lambdas cannot capture a structured
        // binding directly.
        connect(button, &QPushButton::clicked, this, [this, id = id] { OnCommand(id); });
    }
    // OK starts hidden and disabled; OnInitDialog shows it only when the dialog may write.
    m_ok.setDefault(true);
    m_ok.setVisible(false);
    m_ok.setEnabled(false);
}

QPushButton* CDlgEXIFEditor::Button(uint32_t id) {
    for (QPushButton* button : {&m_copy, &m_help, &m_ok, &m_close})
        if (CTQWnd::GetDlgCtrlID(button) == id)
            return button;
    return nullptr;
}

// Maps the three editable date tags to their places in m_dateEdits; -1 for another tag, which
// DateEdit turns into null.
int CDlgEXIFEditor::DateEditSlot(uint32_t tag) {
    switch (tag) {
    case TagDateTime: return 0;
    case TagDateTimeOriginal: return 1;
    case TagDateTimeDigitized: return 2;
    default: return -1;
    }
}

const CDlgEXIFEditor::SDateEdit* CDlgEXIFEditor::DateEdit(uint32_t tag) const {
    const int slot = DateEditSlot(tag);
    return slot < 0 ? nullptr : &m_dateEdits[size_t(slot)];
}

void CDlgEXIFEditor::OnInitDialog() {
    CResizableDialog::OnInitDialog();
    m_ok.setEnabled(!m_bReadOnly);
    m_ok.setVisible(!m_bReadOnly);
    // The grid has to exist and hold its rows before it is anchored and its columns are fitted.
    CreateGrid();
    FillGrid();
    AddAnchor(&m_grid, ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT);
    AddAnchor(&m_ok, ANCHOR_BOTTOM_RIGHT);
    AddAnchor(&m_close, ANCHOR_BOTTOM_RIGHT);
    AddAnchor(&m_copy, ANCHOR_BOTTOM_LEFT);
    AddAnchor(&m_hint, ANCHOR_BOTTOM_LEFT);
    // Asked before persistence is switched on, so the answer reflects what an earlier session
    // left. Only without a stored placement is the dialog centred below.
    const bool stored = CTQProfile::Contains(PlacementSection(), PlacementEntry());
    EnablePlacementPersistence(PlacementSection(), PlacementEntry());
    if (!stored) {
        const QWidget* owner = parentWidget();
        const QRect around = owner ? owner->geometry() : screen()->availableGeometry();
        // For an 800 x 600 owner at (100, 100) and a 600 x 400 dialog the centres are (499, 399)
        // and (299, 199), so the dialog moves to (200, 200).
        move(around.center() - rect().center());
    }
    FitColumns();
}

void CDlgEXIFEditor::CreateGrid() {
    // Having this dialog as parent is also the sign by which resizeEvent knows that the grid is
    // ready.
    m_grid.setParent(this);
    // The frame only reserves the grid's place from the layout and is hidden once its geometry is
    // taken.
    m_grid.setGeometry(m_frame.geometry());
    m_grid.setFrameShape(QFrame::StyledPanel);
    m_grid.setFocusPolicy(Qt::StrongFocus);
    CTQWnd::SetDlgCtrlID(&m_grid, IdGrid);
    m_frame.hide();
    m_grid.SetColumnCount(2);
    m_grid.SetFixedColumnCount(1);
    m_grid.SetFixedRowCount(0);
    m_grid.EnableTitleTips(false);
    m_grid.SetHeaderSort(false);
    m_grid.EnableDragAndDrop(false);
    m_grid.SetListMode(true);
    m_grid.SetFixedBkColor(GetSysColor(COLOR_BTNFACE));
    m_grid.SetFixedTextColor(GetSysColor(COLOR_BTNTEXT));
    m_grid.SetBeginEditHandler([this](int row, int column) { return OnBeginEdit(row, column); });
    m_grid.SetEndEditHandler([this](int row, int column, const QString* text) { return OnEndEdit(row, column, text); });
    m_grid.show();
}

// Works in two passes. The first counts the present fields, plus one row for a heading if a maker
// note is among them, because the grid needs its row count before cells are set: 40 present
// fields, 5 of them maker notes, give 41 rows. The second fills the rows in field order.
void CDlgEXIFEditor::FillGrid() {
    const QList<CTQEXIF::SField>& fields = m_pEXIF->Fields();
    int rows = 0;
    bool makerNotes = false;
    for (const CTQEXIF::SField& field : fields) {
        rows += field.present;
        makerNotes = makerNotes || (field.present && field.makerNote);
    }
    m_grid.SetRowCount(rows + (makerNotes ? 1 : 0));
    m_grid.SetRedraw(false);
    m_rowFields.clear();
    m_rowFields.reserve(size_t(m_grid.GetRowCount()));
    bool headed = false;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const CTQEXIF::SField& field = fields[i];
        if (!field.present)
            continue;
        // The heading goes in once, before the first present maker note. Its -1 entry keeps
        // m_rowFields aligned with the grid rows. It sets no name in column 0, and OnCopy skips
        // rows without a name.
        if (field.makerNote && !headed) {
            headed = true;
            const int row = int(m_rowFields.size());
            m_rowFields.push_back(-1);
            m_grid.SetItemReadOnly(row, 1, true);
            m_grid.SetItemBkColour(row, 1, HeaderColour);
            m_grid.SetItemFgColour(row, 1, HeaderTextColour);
            m_grid.SetItemText(row, 1, TQStringTable::Lookup(QStringLiteral("tqiptc4"), MakerNotesString).value_or(QString()));
        }
        m_rowFields.push_back(i);
        FillFieldRow(int(m_rowFields.size()) - 1, i);
    }
    m_grid.SetRedraw(true);
}

void CDlgEXIFEditor::FillFieldRow(int row, qsizetype index) {
    const CTQEXIF::SField& field = m_pEXIF->Fields()[index];
    m_grid.SetItemText(row, 0, field.name);
    const bool writable = !m_bReadOnly && field.editable;
    m_grid.SetItemReadOnly(row, 1, !writable);
    // The first match wins: a writable field shows the editable colour even if it is a GPS field
    // or maker note, and in a read-only dialog an editable field falls through to the other
    // colours.
    m_grid.SetItemBkColour(row, 1, writable          ? EditableColour
                                   : field.gps       ? GPSColour
                                   : field.makerNote ? MakerNoteColour
                                                     : PlainColour);
    m_grid.SetItemData(row, 1, intptr_t(field.tag));
    ShowField(row, index);
}

// Formats by index in the field list, not by tag, and touches the value cell alone.
void CDlgEXIFEditor::ShowField(int row, qsizetype index) {
    QString text;
    m_pEXIF->GetFormattedFieldAt(index, text);
    m_grid.SetItemText(row, 1, text);
}

// Gives -1 for the heading as well as for rows outside the grid, so one test by the caller covers
// both.
qsizetype CDlgEXIFEditor::FieldOfRow(int row) const {
    return row >= 0 && size_t(row) < m_rowFields.size() ? m_rowFields[size_t(row)] : -1;
}

// The names never change while the dialog runs: column 0 is measured once, and each
// resize only spreads the rest of the width.
void CDlgEXIFEditor::FitColumns() {
    // Returning before the flag is set matters: a resize that comes before the rows exist would
    // otherwise measure an empty name column and never measure it again.
    if (m_grid.GetRowCount() == 0)
        return;
    if (!m_bNamesMeasured) {
        m_bNamesMeasured = true;
        m_grid.AutoSizeColumn(0);
    }
    m_grid.SpreadNonFixedColumns();
}

void CDlgEXIFEditor::resizeEvent(QResizeEvent* event) {
    CResizableDialog::resizeEvent(event);
    // Resizes that arrive before CreateGrid has run find the grid without this parent and leave it
    // alone.
    if (m_grid.parentWidget() == this)
        FitColumns();
}

bool CDlgEXIFEditor::event(QEvent* event) {
    // The date editor's Help reaches this dialog as the Help command.
    if (CEditorHelp::IsHelpCommand(event)) {
        // Returning true marks the command as handled, so it does not reach the base class.
        OnHelp();
        return true;
    }
    return CResizableDialog::event(event);
}

void CDlgEXIFEditor::OnCommand(uint32_t id) {
    switch (id) {
    case IdOK: accept(); break;
    case IdClose: reject(); break;
    case IdCopy: OnCopy(); break;
    case IdHelp: OnHelp(); break;
    default: break;
    }
}

void CDlgEXIFEditor::OnHelp() {
    // Without a target the request returns false and Help does nothing.
    CEditorHelp::Request(m_pHelpTarget, CEditorHelp::TopicEXIF);
}

// The clipboard carries the text as it is: every value keeps its characters, whatever
// the language of the camera that wrote it.
void CDlgEXIFEditor::OnCopy() {
    // Only the selection's rows count; name and value are both copied whichever cells are
    // selected. Without a valid selection all rows are taken. In an empty grid last is -1, so the
    // loop does not run and the clipboard receives an empty text.
    const CGridCtrl::SCellRange range = m_grid.GetSelectedCellRange();
    const int first = range.IsValid() ? range.minRow : 0;
    const int last = range.IsValid() ? range.maxRow : m_grid.GetRowCount() - 1;
    QString text;
    for (int row = first; row <= last; ++row) {
        const QString name = m_grid.GetItemText(row, 0);
        if (name.isEmpty())
            continue;
        // A row named Orientation with the value 1 becomes "Orientation:", a tab, "1" and a CR LF
        // line end.
        text += name + QStringLiteral(":\t") + m_grid.GetItemText(row, 1) + QStringLiteral("\r\n");
    }
    QApplication::clipboard()->setText(text);
}

} // namespace tqeditors
