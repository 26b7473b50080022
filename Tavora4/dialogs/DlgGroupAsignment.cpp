/*
 * Shows the category tree for the selected files and keeps it in step with the selection, the
 * engine and the dialog's mode. Creation runs through OnInitDialog, which restores the settings,
 * places the window and fills the tree; m_bWindowExists then tells the other methods that controls
 * may be refreshed. SetSelectedFiles first applies toggles still pending for the old files, then
 * shows the states for the new ones. Engine notifications update the tree at once while the dialog
 * is active, or mark it dirty for SetActive to rebuild. A modeless dialog reports to its owner by
 * window message.
 */
#include "dialogs/DlgGroupAsignment.h"

#include "DialogBase.h"
#include "DialogLayout.h"
#include "KSCharConvert.h"
#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "Locale.h"
#include "MultiMonitor.h"
#include "QDLLogfile.h"
#include "TQEngineNotification.h"
#include "TQGUIMessages.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "WindowPlacement.h"
#include "dialogs/DlgGroupAsignmentNew.h"
#include "res/Tavora4Bitmaps.h"
#include "res/Tavora4Strings.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QGuiApplication>

namespace {

const QString FollowSection = u"Settings"_qs;
const QString FollowValue = u"CatAsgnFollowSel"_qs;
const QString PlacementSection = u"DlgCatAssign"_qs;
constexpr QPoint DefaultCorner(20, 20);

// Registered when the program starts, so that the owners' number exists before the dialog.
[[maybe_unused]] const uint32_t g_registeredAtLoad = CDlgGroupAsignment::Message();

// The size the dialog gets beside a window or on a monitor of the given size: a quarter
// of its width and half its height, each less 20, but never below 280 x 180.
QSize DefaultSize(const QSize& around) {
    // Beside a window of 1600 x 1000 this gives 400 and 500, so the dialog becomes 380 x 480. With
    // a width of 1000 the quarter is 250 and the minimum of 280 applies. The limits of 300 and 200
    // are the minimum plus 20, so the size does not jump there.
    const int quarter = around.width() / 4;
    const int half = around.height() / 2;
    return QSize(quarter < 300 ? 280 : quarter - 20, half < 200 ? 180 : half - 20);
}

// The bitmap's greys stand for the 3D colours of the palette.
QRgb MappedColour(QRgb pixel, const QPalette& palette) {
    // The mask ignores alpha, so a matching pixel takes the alpha of the palette colour; GripImage
    // therefore leaves out transparent pixels.
    switch (pixel & 0xFFFFFF) {
    case 0xC0C0C0:
        return palette.color(QPalette::Button).rgba();
    case 0x808080:
        return palette.color(QPalette::Dark).rgba();
    case 0xFFFFFF:
        return palette.color(QPalette::Light).rgba();
    default:
        return pixel;
    }
}

} // namespace

CDlgGroupAsignment::CDlgGroupAsignment(bool modal, CTQWinEngine* engine, QWidget* owner)
    : CResizableDialog(owner), m_bModal(modal), m_engine(engine), m_owner(owner),
      m_grip(LoadTavora4Bitmap(GripBitmapId)), m_timer(this) {
    setWindowTitle(u" Category Assignments"_qs);
    // The modeless dialog floats as a tool window and does not take activation when it is shown.
    if (!m_bModal) {
        setWindowFlag(Qt::Tool);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    m_timer.setObjectName(QString::number(TimerId));
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
    BuildControls();
}

CDlgGroupAsignment::~CDlgGroupAsignment() {
    // Without a finished OnInitDialog the check box and the geometry were never loaded, and saving
    // them would overwrite the stored settings.
    if (!m_bWindowExists)
        return;
    if (m_bRememberPlacement)
        CWindowPlacement().Save(PlacementSection, this);
    CTQProfile::WriteInt(FollowSection, FollowValue, m_follow.isChecked() ? 1 : 0);
}

uint32_t CDlgGroupAsignment::Message() {
    // The static registers the message once; each later call returns the same number.
    static const uint32_t message = KSWindowMessage::Register(u"Tavora_DlgGroupAssign"_qs);
    return message;
}

void CDlgGroupAsignment::BuildControls() {
    resize(CDialogBase::MapDialogRect(QRect(0, 0, 180, 156), font()).size());
    DialogLayout::PlaceControl(this, &m_count, IdCount, QRect(7, 7, 110, 8));
    m_assign.setText(u"&Assign"_qs);
    // A focused button with auto-default would take Enter as a click. With it off here and on the
    // other buttons, the key reaches keyPressEvent.
    m_assign.setAutoDefault(false);
    DialogLayout::PlaceControl(this, &m_assign, IdAssign, QRect(123, 4, 50, 14));
    DialogLayout::PlaceControl(this, &m_tree, IdTree, QRect(7, 22, 166, 96));
    m_findLabel.setText(u"&Find: "_qs);
    m_findLabel.setBuddy(&m_edit);
    DialogLayout::PlaceControl(this, &m_findLabel, IdFindLabel, QRect(7, 124, 22, 8));
    DialogLayout::PlaceControl(this, &m_edit, IdText, QRect(30, 122, 78, 12));
    m_next.setText(u"Ne&xt"_qs);
    m_next.setAutoDefault(false);
    DialogLayout::PlaceControl(this, &m_next, IdNext, QRect(111, 122, 30, 12));
    m_new.setText(u"&New"_qs);
    m_new.setAutoDefault(false);
    DialogLayout::PlaceControl(this, &m_new, IdNew, QRect(143, 122, 30, 12));
    m_follow.setText(u"&Follow Selection"_qs);
    DialogLayout::PlaceControl(this, &m_follow, IdFollowSelection, QRect(7, 140, 110, 10));
    connect(&m_assign, &QPushButton::clicked, this, [this] { ApplyChanges(); });
    connect(&m_new, &QPushButton::clicked, this, [this] { OnNewCategory(); });
    connect(&m_next, &QPushButton::clicked, this, [this] { Request(ActionNext, 0); });
    connect(&m_edit, &QLineEdit::textChanged, this, [this] { OnTextChanged(); });
    connect(&m_tree, &QTreeWidget::currentItemChanged, this, [this] { UpdateAssignButton(); });
}

std::unique_ptr<CDlgGroupAsignment> CDlgGroupAsignment::CreateModeless(CTQWinEngine* engine, QWidget* owner) {
    auto dialog = std::make_unique<CDlgGroupAsignment>(false, engine, owner);
    // A dialog that failed halfway is destroyed here, so the caller gets either a usable one or
    // null.
    if (!dialog->Create())
        return nullptr;
    return dialog;
}

bool CDlgGroupAsignment::Create() {
    // No exception leaves this method: each becomes a log line, if there is a log, and the result
    // false.
    try {
        OnInitDialog();
        return true;
    } catch (...) {
        if (CQDLLogfile* log = m_engine ? m_engine->LogFile() : nullptr)
            log->AddError(u"Failed to create group assignment dialog"_qs, __LINE__, u"DlgCatAssign");
        return false;
    }
}

void CDlgGroupAsignment::OnInitDialog() {
    // The modeless window is made before it is first shown; showing it does not make it again.
    if (m_bWindowExists)
        return;
    CResizableDialog::OnInitDialog();
    ShowImmediateMode();
    // Following the selection is on until a stored value says otherwise.
    m_follow.setChecked(CTQProfile::GetInt(FollowSection, FollowValue, 1) != 0);
    for (QWidget* control : {static_cast<QWidget*>(&m_next), static_cast<QWidget*>(&m_follow),
                             static_cast<QWidget*>(&m_new), static_cast<QWidget*>(&m_edit),
                             static_cast<QWidget*>(&m_findLabel)})
        AddAnchor(control, ANCHOR_BOTTOM_LEFT);
    // The tree is tied to two opposite corners, so it takes up all growth while the row below it
    // moves with the bottom edge.
    AddAnchor(&m_tree, ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT);
    AddAnchor(&m_count, ANCHOR_TOP_LEFT);
    AddAnchor(&m_assign, ANCHOR_TOP_LEFT);
    SetMinTrackSize(CSize{10, 50});
    // SetRememberPlacement has to be called before Create to have an effect here.
    if (m_bRememberPlacement)
        PlaceWindow();
    if (m_engine && !m_engine->IsMutable()) {
        m_edit.setEnabled(false);
        m_new.setEnabled(false);
    }
    // From here on the setters refresh the controls and the destructor saves. Everything above has
    // to be done first.
    m_bWindowExists = true;
    OnTextChanged();
    // The selection stays visible while the focus is in the edit.
    m_tree.setStyleSheet(u"QTreeView::item:selected:!active { background: palette(highlight); "
                         u"color: palette(highlighted-text); }"_qs);
    ShowCount();
    RebuildTree();
    UpdateAssignButton();
}

void CDlgGroupAsignment::OnGetMinMaxInfo(MINMAXINFO* info) {
    CResizableDialog::OnGetMinMaxInfo(info);
    // Set after the base call, so that this minimum is the one that holds.
    info->ptMinTrackSize = {10, 50};
}

void CDlgGroupAsignment::PlaceWindow() {
    QWidget* const main = CTQGUIMessages::TQMainWindow();
    const CMultiMonitor monitors;
    const HMONITOR monitor = main ? monitors.MonitorFromWindow(main) : HMONITOR(0);
    CRect area;
    monitors.GetMonitorWorkArea(area, monitor);
    const QRect monitorRect = area.ToQRect();
    // Without a stored placement the size follows the main window, or the monitor when there is no
    // main window.
    if (!CWindowPlacement().Restore(PlacementSection, this, SW_HIDE)) {
        const QSize around = main ? main->geometry().size() : monitorRect.size();
        setGeometry(QRect(DefaultCorner, DefaultSize(around)));
    }
    const QRect placed = geometry();
    // The sums are used because QRect::right() is one less than x plus width. On a work area
    // ending at 1920, a dialog at 1700 with a width of 380 would reach 2080, so it goes back to
    // the default corner, sized from the monitor.
    if (placed.left() < 0 || placed.top() < 0 || placed.x() + placed.width() > monitorRect.x() + monitorRect.width() ||
        placed.y() + placed.height() > monitorRect.y() + monitorRect.height())
        setGeometry(QRect(DefaultCorner, DefaultSize(monitorRect.size())));
}

void CDlgGroupAsignment::SetImmediateMode(bool immediate) {
    m_bImmediate = immediate;
    // Before the window exists only the flag is kept; OnInitDialog applies it.
    if (m_bWindowExists)
        ShowImmediateMode();
}

void CDlgGroupAsignment::ShowImmediateMode() {
    m_assign.setEnabled(!m_bImmediate);
    m_assign.setVisible(!m_bImmediate);
    // In deferred mode this narrows the plain enabling above to what the selection allows. In
    // immediate mode it returns at once and the hidden button stays disabled.
    UpdateAssignButton();
}

void CDlgGroupAsignment::ShowCount() {
    const QString number = CLocale(KSCharConvert::UserLocale()).FormatNumber(uint64_t(m_files.size()));
    m_count.setText(LoadTavora4String(CountString).replace(u"%s"_qs, number));
}

void CDlgGroupAsignment::UpdateAssignButton() {
    if (m_bImmediate)
        return;
    const uint32_t key = m_tree.GetSelectedKey();
    // Assigning needs a real category, so key 0 and the root are refused, as well as at least one
    // file and a dialog that is not read-only.
    m_assign.setEnabled(!m_bReadOnly && key != 0 && key != CCheckTreeCtrl::RootCategory && !m_files.empty());
}

void CDlgGroupAsignment::SetReadOnly(bool readOnly) {
    m_bReadOnly = readOnly;
    UpdateAssignButton();
}

void CDlgGroupAsignment::EnableSelectionControls(bool enable) {
    m_tree.setEnabled(enable);
    // Repeats the rule of OnInitDialog, so that a new selection does not reopen the edit on an
    // engine that cannot be changed.
    m_edit.setEnabled(enable && (!m_engine || m_engine->IsMutable()));
    m_assign.setEnabled(enable && !m_bImmediate);
    if (enable)
        UpdateAssignButton();
}

void CDlgGroupAsignment::RebuildTree() {
    const CWaitCursor wait;
    m_tree.setUpdatesEnabled(false);
    // The guard turns painting on again on every way out, including an exception.
    const auto redraw = qScopeGuard([this] { m_tree.setUpdatesEnabled(true); });
    try {
        m_tree.ClearItemCache();
        m_tree.Reset();
        std::vector<uint32_t> ids;
        if (m_engine && m_engine->GetGroups(ids) == TQErr::Ok &&
            m_tree.FillCategories(m_engine, ids, true, true, false) == TQErr::Ok) {
            m_tree.CheckCategoriesOfFiles(m_engine, m_files, m_follow.isChecked());
            if (m_tree.topLevelItemCount() > 0)
                m_tree.topLevelItem(0)->setExpanded(true);
        }
        // Cleared last, so that an exception above leaves a dirty tree dirty and SetActive will
        // rebuild it.
        m_bTreeDirty = false;
    } catch (...) {
        // A tree that could not be filled shows what it got; the next rebuild tries again.
    }
}

void CDlgGroupAsignment::SetSelectedFiles(const std::vector<uint32_t>& files) {
    // Pending toggles belong to the files they were made for, whatever the mode is now; the
    // run reads the tree before it shows the new files.
    if (m_bPending) {
        // Cleared before the run, so that a call that comes back here during it does not start
        // another.
        m_bPending = false;
        ApplyRun();
    }
    // Replaced only now, because the run above still needs the old files.
    m_files = files;
    if (m_bWindowExists)
        ShowCount();
    // An empty tree has no boxes to set; RebuildTree sets them from m_files when it fills the
    // tree.
    if (m_tree.topLevelItemCount() > 0)
        m_tree.CheckCategoriesOfFiles(m_engine, m_files, m_follow.isChecked());
    if (!m_bWindowExists)
        return;
    EnableSelectionControls(!m_files.empty());
    // An empty selection hides the dialog, and a later selection does not show it again from here.
    if (m_files.empty())
        hide();
}

void CDlgGroupAsignment::SetActive(bool active) {
    m_bActive = active;
    if (active && m_bTreeDirty)
        RebuildTree();
}

void CDlgGroupAsignment::OnEngineNotification(intptr_t hintCode, const STQEngineNotification* hint) {
    if (hintCode != EngineHint || !hint || hint->Code != CategoryArea)
        return;
    const uint32_t id = hint->Value2;
    switch (hint->Value1) {
    case CTQWinEngine::CBGroupRemoved:
        // A removal is carried out even while the dialog is inactive or busy, unlike the two cases
        // below.
        m_tree.RemoveItem(m_engine, id);
        break;
    case CTQWinEngine::CBGroupChanged:
        // An inactive dialog only notes that the tree is out of date. An active but busy one
        // ignores the change.
        if (!m_bActive) {
            m_bTreeDirty = true;
        } else if (!m_bBusy) {
            m_tree.UpdateCategory(m_engine, id);
            // The entry is updated at once, while the refresh is requested with a delay of 500 ms.
            Request(ActionRefresh, DelayMs);
        }
        break;
    case CTQWinEngine::CBGroupAdded:
        if (!m_bActive) {
            m_bTreeDirty = true;
        } else if (!m_bBusy) {
            m_tree.UpdateCategory(m_engine, id);
            // Setting the same files again rechecks the boxes with the new category in place, and
            // applies pending toggles first. The copy is needed because the parameter is a
            // reference and m_files is assigned inside.
            SetSelectedFiles(std::vector<uint32_t>(m_files));
        }
        break;
    default:
        break;
    }
}

void CDlgGroupAsignment::reject() {
    if (m_bModal) {
        done(IDCANCEL);
        return;
    }
    // The modeless dialog is only hidden and can be used again; SetSelectedFiles enables these
    // controls once there are files.
    m_tree.setEnabled(false);
    m_edit.setEnabled(false);
    m_assign.setEnabled(false);
    hide();
    // Two zeros tell the owner that the dialog was closed.
    SendToOwner(0, 0);
}

void CDlgGroupAsignment::SendToOwner(uintptr_t wParam, intptr_t lParam) {
    if (!m_bModal)
        KSWindowMessageEvent::Send(m_owner, Message(), wParam, lParam);
}

bool CDlgGroupAsignment::event(QEvent* event) {
    if (event->type() == KSWindowMessageEvent::EventType()) {
        auto* message = static_cast<KSWindowMessageEvent*>(event);
        if (message->Message() == CCheckTreeCtrl::Message()) {
            // The tree waits for this reply to its toggle: 0 keeps the new state, 1 refuses it.
            // LParam carries the item as a pointer.
            message->SetReply(OnToggle(message->WParam(), reinterpret_cast<QTreeWidgetItem*>(message->LParam())));
            return true;
        }
    }
    return CResizableDialog::event(event);
}

void CDlgGroupAsignment::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter names a new category; it never closes the dialog.
        event->accept();
        // With the button disabled, as on an engine that cannot be changed, Enter is swallowed
        // without effect.
        if (m_new.isEnabled())
            OnNewCategory();
        return;
    }
    CResizableDialog::keyPressEvent(event);
}

void CDlgGroupAsignment::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (m_grip.isNull() || isMaximized())
        return;
    QPainter painter(this);
    // bottomRight() is the last pixel inside the rectangle, hence the minus 1. In a dialog 400
    // wide, a grip 16 wide starts at 399 - 15 = 384 and covers 384 to 399.
    painter.drawImage(rect().bottomRight() - QPoint(m_grip.width() - 1, m_grip.height() - 1), GripImage());
}

QImage CDlgGroupAsignment::GripImage() const {
    // The conversion gives 32-bit pixels that can be read as QRgb, and a copy: m_grip keeps its
    // greys, so each paint maps them to the palette of the moment.
    QImage image = m_grip.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0)
                line[x] = MappedColour(line[x], palette());
    }
    return image;
}

void CDlgGroupAsignment::ShowError(uint32_t code) {
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, ErrorHelpId);
}

void CDlgGroupAsignment::LogError(uint32_t code, int line, const QString& text) {
    CQDLLogfile* log = m_engine ? m_engine->LogFile() : nullptr;
    if (!log)
        return;
    // An empty text selects the log call that takes the code alone.
    if (text.isEmpty())
        log->AddError(code, line, u"DlgCatAssign");
    else
        log->AddError(code, text, line, u"DlgCatAssign");
}

void CDlgGroupAsignment::LogCaught(int line, const std::exception* e) {
    CQDLLogfile* log = m_engine ? m_engine->LogFile() : nullptr;
    if (!log)
        return;
    // A null pointer stands for something thrown that is not a std::exception, which is logged as
    // an unknown error.
    if (e)
        log->AddError(*e, line, u"DlgCatAssign");
    else
        log->AddError(TQErr::Unknown, line, u"DlgCatAssign");
}
