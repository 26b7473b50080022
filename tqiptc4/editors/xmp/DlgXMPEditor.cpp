/*
 * Shows the XMP data in a grid and keeps the filters, check boxes, toolbar and window placement
 * around it working together. OnInitDialog restores the stored settings, creates the grid's window
 * and does the first Refresh; afterwards an edit of a filter or a click on a check box leads to
 * another Refresh. Toolbar, shortcut and message commands meet in OnCmdMsg, whose answers also set
 * the button states, brought up to date by input events and a timer. When the dialog ends, done
 * stores the settings and copies the grid's changed flag to m_bModified.
 */
#include "editors/xmp/DlgXMPEditor.h"

#include "DialogLayout.h"
#include "KSWindowMessageEvent.h"
#include "Locale.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQToolBarDefs.h"
#include "TQWnd.h"
#include "TQXMP.h"
#include "WaitCursor.h"
#include "WidgetCmdUI.h"
#include "WindowPlacement.h"
#include "editors/common/EditorBitmaps.h"
#include "editors/common/EditorHelp.h"
#include "editors/xmp/XMPEditorResources.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <chrono>
#include <exception>

namespace tqeditors {

namespace {

const QString& Section() {
    static const QString section = QString::fromUtf16(CXMPWnd::kSection);
    return section;
}

const QString& PlacementSection() {
    static const QString section = QStringLiteral("Settings\\XMPDlg\\WP");
    return section;
}

// WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_TABSTOP.
constexpr uint32_t GridStyle = 0x56810000;

// One time stamp for every editor dialog: the command states are asked at most once a
// second before input events.
std::chrono::steady_clock::time_point& LastForcedUpdate() {
    static std::chrono::steady_clock::time_point stamp;
    return stamp;
}

} // namespace

const QString& CDlgXMPEditor::SchemaFileName() {
    static const QString name = QStringLiteral("Tavora IPTC Schema.xmp");
    return name;
}

// Only the grid object is made here; its window follows in OnInitDialog, once the placeholder has
// its place.
CDlgXMPEditor::CDlgXMPEditor(const QString& schemaFolder, CTQXMP* xmp, CIPTC* iptc, bool readOnly,
                             const std::vector<uint32_t>& files, uint32_t currentOid, QWidget* parent)
    : CResizableDialog(parent), m_schemaFolder(schemaFolder), m_pXMP(xmp), m_pIPTC(iptc),
      m_bReadOnly(readOnly), m_files(files), m_nCurrentOid(currentOid), m_pParent(parent),
      m_grid(std::make_unique<CXMPWnd>()) {
    setWindowTitle(QStringLiteral("XMP™ Editor"));
    m_grid->SetIPTC(m_pIPTC);
    BuildControls();
    MakeShortcuts();
    // Each keystroke restarts the single-shot timer, so typing "abc" quickly refills the grid
    // once, FilterDelay after the "c".
    m_filterTimer.setSingleShot(true);
    m_filterTimer.setInterval(FilterDelay);
    connect(&m_filterTimer, &QTimer::timeout, this, [this] {
        Refresh();
        m_rebar.update();
    });
    // textEdited, like clicked below, fires for the user's input only, so the setText and
    // setChecked calls of OnInitDialog start no refresh.
    for (QLineEdit* filter : {&m_propertyFilter, &m_valueFilter})
        connect(filter, &QLineEdit::textEdited, this, [this] { m_filterTimer.start(); });
    for (QCheckBox* box : {&m_qualified, &m_aliases})
        connect(box, &QCheckBox::clicked, this, [this] { Refresh(); });
    m_idleTimer.setInterval(1000);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] { ForcedUpdate(); });
}

CDlgXMPEditor::~CDlgXMPEditor() {
    // SaveState normally has removed the filter already; this covers a dialog destroyed without
    // done, and Qt ignores the removal of a filter that is not installed.
    qApp->removeEventFilter(this);
    // The grid goes first, then the controls; the toolbar leaves its rebar before that goes.
    m_grid.reset();
    m_toolBar.setParent(nullptr);
}

void CDlgXMPEditor::BuildControls() {
    DialogLayout::SizeDialog(this, 304, 282);
    m_placeholder.setFrameShape(QFrame::NoFrame);
    // The placeholder stays hidden and disabled: it only holds the rectangle that PlaceGrid gives
    // to the grid.
    DialogLayout::PlaceControl(this, &m_placeholder, IdPlaceholder, QRect(4, 28, 296, 168));
    m_placeholder.hide();
    m_placeholder.setEnabled(false);
    m_propertyLabel.setText(QStringLiteral("Show properties containing: "));
    DialogLayout::PlaceControl(this, &m_propertyLabel, IdPropertyLabel, QRect(4, 204, 128, 8));
    DialogLayout::PlaceControl(this, &m_propertyFilter, IdPropertyFilter, QRect(4, 217, 128, 14));
    m_valueLabel.setText(QStringLiteral("Show values containing: "));
    DialogLayout::PlaceControl(this, &m_valueLabel, IdValueLabel, QRect(136, 204, 164, 8));
    DialogLayout::PlaceControl(this, &m_valueFilter, IdValueFilter, QRect(136, 217, 164, 14));
    m_qualified.setText(QStringLiteral("Show fully qualified &namespaces "));
    DialogLayout::PlaceControl(this, &m_qualified, IdQualified, QRect(4, 236, 160, 10));
    m_aliases.setText(QStringLiteral("Include &aliased properties"));
    DialogLayout::PlaceControl(this, &m_aliases, IdAliases, QRect(4, 248, 100, 10));
    DialogLayout::PlaceControl(this, &m_status, IdStatus, QRect(4, 265, 180, 8));
    m_save.setText(QStringLiteral("&Save"));
    DialogLayout::PlaceControl(this, &m_save, IdSave, QRect(196, 260, 50, 14));
    m_save.setDefault(true);
    m_save.hide();
    m_save.setEnabled(false);
    m_close.setText(QStringLiteral("C&lose"));
    DialogLayout::PlaceControl(this, &m_close, IdClose, QRect(248, 260, 50, 14));
    m_aliasBitmap.setPixmap(QPixmap::fromImage(LoadEditorBitmap(CXMPWnd::kAliasBitmap)));
    DialogLayout::PlaceControl(this, &m_aliasBitmap, IdAliasBitmap, QRect(108, 250, 8, 8));
    connect(&m_save, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_close, &QPushButton::clicked, this, [this] { reject(); });
}

void CDlgXMPEditor::MakeShortcuts() {
    static constexpr std::pair<int, uint32_t> keys[] = {
        {Qt::CTRL | Qt::Key_A, CXMPWnd::IdSelectAll},   {Qt::CTRL | Qt::Key_C, CXMPWnd::IdCopy},
        {Qt::CTRL | Qt::Key_L, CXMPWnd::IdAddLanguage}, {Qt::CTRL | Qt::Key_O, IdLoad},
        {Qt::CTRL | Qt::Key_S, IdSaveAs},
        {Qt::CTRL | Qt::Key_T, CXMPWnd::IdThesaurus},   {Qt::CTRL | Qt::Key_U, CXMPWnd::IdCopyAsVariable},
        {Qt::CTRL | Qt::Key_V, CXMPWnd::IdPaste},       {Qt::Key_Delete, CXMPWnd::IdDelete},
        {Qt::Key_Insert, CXMPWnd::IdAddProperty},
    };
    // Alt+S is the Save button's own mnemonic: it saves while the button shows.
    for (const auto& [key, id] : keys) {
        // A filter edit keeps its own editing keys (Delete, Ctrl+C, Ctrl+V, Ctrl+A): Qt
        // gives them to the focused edit before any window shortcut.
        auto shortcut = std::make_unique<QShortcut>(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        // The init capture gives each lambda its own copy of the id; going through OnCmdMsg lets
        // the grid take the key's command first.
        connect(shortcut.get(), &QShortcut::activated, this, [this, id = id] { OnCmdMsg(id, CN_COMMAND, nullptr); });
        m_shortcuts.push_back(std::move(shortcut));
    }
}

QPushButton* CDlgXMPEditor::Button(uint32_t id) {
    return id == IdSave ? &m_save : id == IdClose ? &m_close : nullptr;
}

void CDlgXMPEditor::OnInitDialog() {
    CResizableDialog::OnInitDialog();
    // The toolbar comes before the geometry below, which takes the rebar's height from the minimum
    // size set there.
    MakeToolBar();
    setWindowTitle(Caption());
    m_propertyFilter.setText(CTQProfile::GetString(Section(), QStringLiteral("FieldFilter"), QString()));
    m_valueFilter.setText(CTQProfile::GetString(Section(), QStringLiteral("ValFilter"), QString()));
    m_status.setText(StatusText());
    m_save.setEnabled(!m_bReadOnly);
    m_save.setVisible(!m_bReadOnly);
    m_rebar.setGeometry(0, 0, width(), m_rebar.minimumHeight());
    const QRect area = m_placeholder.geometry();
    m_grid->Create(QStringLiteral("GRID"), GridStyle, area, this, IdGrid);
    PlaceGrid();
    for (QWidget* control : std::initializer_list<QWidget*>{&m_save, &m_close})
        AddAnchor(control, ANCHOR_BOTTOM_RIGHT);
    for (QWidget* control : std::initializer_list<QWidget*>{&m_qualified, &m_aliases, &m_aliasBitmap})
        AddAnchor(control, ANCHOR_BOTTOM_LEFT);
    AddAnchor(&m_placeholder, ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT);
    AddAnchor(m_grid.get(), ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT);
    for (QWidget* control : std::initializer_list<QWidget*>{&m_status, &m_propertyLabel, &m_propertyFilter,
                                                            &m_valueLabel, &m_valueFilter})
        AddAnchor(control, ANCHOR_BOTTOM_LEFT);
    AddAnchor(&m_rebar, ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT);
    CWindowPlacement placement;
    if (!placement.Restore(PlacementSection(), this, SW_SHOW)) {
        const QWidget* owner = parentWidget();
        const QRect around = owner ? owner->geometry() : screen()->availableGeometry();
        move(around.center() - rect().center());
    }
    m_qualified.setChecked(CTQProfile::GetInt(Section(), QStringLiteral("ShowQualifiedNames"), 0) != 0);
    m_aliases.setChecked(CTQProfile::GetInt(Section(), QStringLiteral("IncludeAliases"), 0) != 0);
    // One fill is enough here, as both filters and both check boxes hold their stored values by
    // now.
    Refresh();
    // Restoring the placement may have resized the dialog, so the grid is fitted again to the
    // placeholder.
    PlaceGrid();
    m_grid->setFocus();
    // From here on eventFilter reacts and done saves; an end before this point must not save, as
    // it could store settings not yet restored.
    m_bInitialised = true;
    qApp->installEventFilter(this);
    UpdateCommandStates();
    m_idleTimer.start();
    update();
}

void CDlgXMPEditor::MakeToolBar() {
    RegisterXMPToolBarPictures();
    CTQWnd::SetDlgCtrlID(&m_rebar, ToolBarId);
    m_rebar.setParent(this);
    m_rebar.setFrameShape(QFrame::NoFrame);
    // If the bar cannot be made, the hidden rebar makes PlaceGrid give the grid the whole
    // placeholder area.
    if (!m_toolBar.CreateEx(&m_rebar, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, CBRS_ALIGN_TOP, CRect{}, ToolBarId) ||
        !m_toolBar.LoadToolBar(ToolBarId)) {
        m_rebar.hide();
        return;
    }
    m_toolBar.SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    m_toolBar.SetOwner(this);
    const CSize button = m_toolBar.GetButtonSize();
    int buttons = 0;
    // Items with id 0 are left out of the width: 12 items, 3 of them with id 0, and buttons 24
    // wide give 9 * 24 = 216.
    for (int i = 0; i < m_toolBar.GetCount(); ++i)
        buttons += m_toolBar.GetItemID(i) != 0;
    m_rebar.setMinimumSize(buttons * button.cx, button.cy + 2);
    m_toolBar.setGeometry(0, 0, m_toolBar.sizeHint().width(), button.cy + 2);
    m_rebar.show();
    m_toolBar.show();
}

void CDlgXMPEditor::PlaceGrid() {
    QRect area = m_placeholder.geometry();
    // QWidget::isVisible is true only while the window itself is shown as well. A rebar at 0 with
    // a height of 24 has its bottom at 23, so the grid's top moves to 25; setTop leaves the lower
    // edge in place.
    if (m_rebar.isVisible())
        area.setTop(m_rebar.geometry().bottom() + 2);
    m_grid->setGeometry(area);
}

// Prefers the loaded file, then a sidecar that exists, then the image: with nothing loaded and no
// sidecar on disk, "/a/photo.jpg" gives "XMP™ Editor - photo.jpg".
QString CDlgXMPEditor::Caption() const {
    // The XMP layer names the sidecar a file would have even when there is none.
    QString file = m_pXMP->LoadedFromFile();
    if (file.isEmpty() && QFileInfo::exists(m_pXMP->XMPFileName()))
        file = m_pXMP->XMPFileName();
    if (file.isEmpty())
        file = m_pXMP->ImageFileName();
    return QStringLiteral("XMP™ Editor - ") + (file.isEmpty() ? QString() : QFileInfo(file).fileName());
}

QString CDlgXMPEditor::StatusText() const {
    if (m_files.size() < 2)
        return QStringLiteral("1 file selected.");
    return CLocale().FormatNumber(uint64_t(m_files.size())) + QStringLiteral(" files selected.");
}

// The fill clears the grid's changed flag; changes already made to the data stay counted.
void CDlgXMPEditor::Refresh() {
    const CWaitCursor wait;
    const bool modified = m_grid->ModifiedFlag();
    try {
        m_grid->Fill(m_pXMP, m_qualified.isChecked(), m_aliases.isChecked(), m_propertyFilter.text(),
                     m_valueFilter.text(), true);
    } catch (const std::exception&) {
        // The grid shows what it has.
    }
    if (modified)
        m_grid->ModifiedFlag() = true;
}

void CDlgXMPEditor::Changed() {
    Refresh();
    // Set after the refresh, since Fill clears the flag and Refresh puts back only one that was
    // already set.
    m_grid->ModifiedFlag() = true;
}

void CDlgXMPEditor::resizeEvent(QResizeEvent* event) {
    CResizableDialog::resizeEvent(event);
    update();
    m_rebar.update();
    m_toolBar.update();
}

// Installed on the application, the filter also sees events meant for other windows, so it first
// narrows them to input in this one. It only watches: returning false lets the event go on to its
// receiver.
bool CDlgXMPEditor::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (m_bInitialised && widget && widget->window() == this && CWidgetCmdUI::IsInputEvent(event->type()))
        ForcedUpdate();
    return false;
}

bool CDlgXMPEditor::event(QEvent* event) {
    // A dialog opened over the editor hands its Help command here.
    if (CEditorHelp::IsHelpCommand(event)) {
        OnHelp();
        return true;
    }
    if (event->type() == KSWindowMessageEvent::EventType() &&
        static_cast<KSWindowMessageEvent*>(event)->Message() == CTQGUIMessages::Command()) {
        OnCmdMsg(uint32_t(static_cast<KSWindowMessageEvent*>(event)->WParam()), CN_COMMAND, nullptr);
        return true;
    }
    // What remains may ask for a command's state; OnCmdMsg answers that, and other events go to
    // the base class.
    const auto handler = [this](uint32_t id, int code, CCmdUI* ui) { return OnCmdMsg(id, code, ui); };
    return CWidgetCmdUI::AnswerUpdateCmdUI(event, handler) || CResizableDialog::event(event);
}

void CDlgXMPEditor::UpdateCommandStates() {
    LastForcedUpdate() = std::chrono::steady_clock::now();
    KSWindowMessageEvent::Send(&m_rebar, WM_IDLEUPDATECMDUI, 1, 0);
    KSWindowMessageEvent::Send(&m_toolBar, WM_IDLEUPDATECMDUI, 1, 0);
    CWidgetCmdUI::UpdateDialogControls(this, this, false);
}

// Updates the bars as well only when more than a second has passed since the last full update:
// after one at 5.0 s, an event at 5.4 s refreshes just the dialog's controls, one at 6.1 s
// everything.
void CDlgXMPEditor::ForcedUpdate() {
    if (std::chrono::steady_clock::now() - LastForcedUpdate() > std::chrono::milliseconds(1000))
        UpdateCommandStates();
    else
        CWidgetCmdUI::UpdateDialogControls(this, this, false);
}

void CDlgXMPEditor::reject() {
    if (!m_grid->ModifiedFlag()) {
        done(Rejected);
        return;
    }
    // Either answer ends the dialog. Yes gives Accepted, on which the caller writes the data; No
    // gives Rejected, though IsModified still reports the change.
    const int answer = TQMessageBox::Show(
        QStringLiteral("You have modified the XMP contents.\r\nDo you want to save these changes?"),
        MB_YESNO | MB_ICONQUESTION);
    done(answer == IDYES ? Accepted : Rejected);
}

void CDlgXMPEditor::done(int result) {
    // SaveState clears m_bInitialised, so a second call of done neither reads the controls nor
    // writes the settings again.
    if (m_bInitialised)
        SaveState();
    CResizableDialog::done(result);
}

void CDlgXMPEditor::SaveState() {
    m_bInitialised = false;
    qApp->removeEventFilter(this);
    m_idleTimer.stop();
    // A filter change still waiting for its refresh is dropped, but its text is stored below.
    m_filterTimer.stop();
    CWindowPlacement placement;
    placement.Save(PlacementSection(), this);
    CTQProfile::WriteInt(Section(), QStringLiteral("ShowQualifiedNames"), m_qualified.isChecked() ? 1 : 0);
    CTQProfile::WriteInt(Section(), QStringLiteral("IncludeAliases"), m_aliases.isChecked() ? 1 : 0);
    CTQProfile::WriteString(Section(), QStringLiteral("FieldFilter"), m_propertyFilter.text());
    CTQProfile::WriteString(Section(), QStringLiteral("ValFilter"), m_valueFilter.text());
    // IsModified relies on this copy; until here it returns false whatever the grid holds.
    m_bModified = m_grid->ModifiedFlag();
}

void CDlgXMPEditor::OnHelp() {
    // m_pParent is a QPointer, so a parent destroyed meanwhile arrives here as null.
    CEditorHelp::Request(m_pParent, CEditorHelp::TopicXMP);
}

} // namespace tqeditors
