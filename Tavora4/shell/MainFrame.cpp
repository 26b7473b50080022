/*
 * Builds the main window, connects it to the application, answers its own commands and takes it
 * down again. LoadFrame makes the bars, restores the placement and sets up scripting and shortcuts
 * before ConnectServices makes the frame the program's main window. A shortcut posts its command
 * id; ids that reach OnFrameCmdMsg are answered there or passed on to the scripting commands.
 * closeEvent closes the documents, then the scripting, and ends in OnDestroy, which the destructor
 * calls again without effect.
 */
#include "shell/MainFrame.h"

#include "CommandIcons.h"
#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQSelectCore.h"
#include "TQStringTable.h"
#include "WidgetCmdUI.h"
#include "WindowPlacement.h"
#include "dbwindow/GlobalCatAssignWnd.h"
#include "dialogs/DocCategoryAssignment.h"
#include "document/TavoraDoc.h"
#include "imageeditor/TQImgEditorResources.h"
#include "match/DlgExternalMatch.h"
#include "match/DlgFolderWatch.h"
#include "res/ProgramIcon.h"
#include "res/Tavora4Strings.h"
#include "shell/MainFrameResources.h"
#include "shell/MenuIcons.h"
#include "shell/Settings.h"
#include "shell/TQDocument.h"
#include "shell/TavoraApp.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QWhatsThis>
#include <QWindow>

namespace {

const QString Settings = QStringLiteral("Settings");
const QString PlacementSection = QStringLiteral("Main");
constexpr uint32_t FrameResourceId = 128;
constexpr uint32_t AFX_IDW_TOOLBAR = 0xE800;
constexpr uint32_t AFX_IDW_STATUS_BAR = 0xE801;
// A frame without a stored placement keeps this much of the work area free on every side.
constexpr int PlacementMargin = 40;

enum : uint32_t {
    IdToggleInfoTips = 32977,
    IdScripts = 33095,
    IdOutputWindow = 33105,
    IdImageToolGroup = 33034,
    IdImageToolCheck1 = 34304,
    IdImageToolCheck2 = 34265,
    IdHelpFinder = 57667,
    IdHelp = 57670,
    IdContextHelp = 57669,
    IdDefaultHelp = 57671,
};

// The frame's accelerator table: the one owner of these keys in the frame (menu entries
// only show them), each an action of the frame carrying its command as "TQCtrlId".
struct SAccelerator {
    const char* keys;
    uint32_t command;
};
// One command may have several keys: Ctrl+Z and Alt+Backspace both send 57643, Ctrl+C and Ctrl+Ins
// both send 57634. Each row becomes an action of its own.
constexpr SAccelerator Accelerators[] = {
    {"Ctrl+Alt+1", 32798},   {"Ctrl+Alt+2", 32799},       {"Ctrl+Alt+3", 32883}, {"Ctrl+Alt+4", 32801},
    {"Ctrl+Alt+5", 35575},   {"Ctrl+Alt+6", 34170},       {"Ctrl+Alt+7", 32936}, {"Ctrl+Alt+8", 32977},
    {"Ctrl+A", 34175},       {"Ctrl+C", 57634},           {"Ctrl+Alt+C", 34239}, {"Ctrl+M", 32828},
    {"Ctrl+O", 33073},       {"Ctrl+Shift+R", 32803},     {"Ctrl+S", 32978},     {"Ctrl+Shift+T", 32827},
    {"Ctrl+V", 57637},       {"Ctrl+Alt+V", 34185},       {"Alt+Backspace", 57643}, {"Shift+Del", 57635},
    {"F1", 57670},           {"Shift+F1", 57669},         {"Ctrl+F12", 32969},   {"Ctrl+Shift+F12", 35409},
    {"F3", 34331},           {"Shift+F3", 34332},         {"F5", 982},           {"F6", 57680},
    {"Shift+F6", 57681},     {"Ctrl+Ins", 57634},         {"Shift+Ins", 57637},  {"Ctrl+W", 32795},
    {"Ctrl+X", 57635},       {"Ctrl+Z", 57643},
};

// The zoom box's entries after "Fit", in percent.
constexpr int ZoomSteps[] = {10,  25,  50,   75,   100,  125,  150,  175,  200,  300,  400,  600,
                             800, 1000, 1200, 1400, 1600, 1800, 2000, 2500, 3000, 3500, 4000};
// The cap of SetZoomFactor, equal to the last entry of ZoomSteps; the two should change together.
constexpr double MaxZoom = 4000.0;

// An id without an entry gives an empty string, so a caller sees no error, only a missing text.
QString String(uint32_t id) { return TQStringTable::Lookup(id).value_or(QString()); }

} // namespace

CMainFrame::CMainFrame() {
    const int xpMenus = CTQProfile::GetInt(Settings, QStringLiteral("DoXPMenus"), 1);
    m_bXPMenus = xpMenus != 0;
    // Written back at once, so the setting exists in the profile after the first start, then with
    // the default 1.
    CTQProfile::WriteInt(Settings, QStringLiteral("DoXPMenus"), xpMenus);
    m_client.SetFrameHandler([this](uint32_t id, int code, CCmdUI* ui) { return OnFrameCmdMsg(id, code, ui); });
    // The zoom box follows its update like a button: enabled only by the view that uses it.
    m_client.SetIdleHandler([this] { CWidgetCmdUI(&m_wndZoom).DoUpdate(this, false); });
}

CMainFrame::~CMainFrame() {
    // Does the work only for a frame that was never closed; after an accepted close the flag in
    // OnDestroy makes this call return at once.
    OnDestroy();
    qApp->removeEventFilter(this);
    // The base widget's destructor clears a focus the frame holds, and the application's
    // signals must not reach the frame that is already gone by then.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    // A frame whose LoadFrame failed never became the main window, so it must not clear the
    // registration or the status handler of another one.
    if (CTQGUIMessages::TQMainWindow() == this) {
        CTQGUIMessages::SetTQMainWindow(nullptr);
        if (CTavoraApp* app = TavoraApp())
            app->SetStatusTextHandler(nullptr);
    }
}

// Null both when there is no main window and when it is a widget of another class.
CMainFrame* CMainFrame::Get() { return dynamic_cast<CMainFrame*>(CTQGUIMessages::TQMainWindow()); }

void CMainFrame::Log(const QString& text) const {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddInformal(text, 2);
}

bool CMainFrame::LoadFrame() {
    // The pictures of the bars and menus come from the icon theme, which must be chosen
    // before the first of them is looked up.
    CCommandIcons::UseInstalledThemeWhenNone();
    CMainFrameResources::Register();
    Log(u"Start creating main window"_qs);
    setWindowIcon(CProgramIcon::Icon());
    // The client and the bars are members and yet become Qt children of the frame. That works
    // because members are destroyed before the QMainWindow base, and a destroyed child leaves its
    // parent, so the base finds none of them left to delete.
    setCentralWidget(&m_client);
    // The title is the frame resource's own string, as the progress title shows it.
    RegisterTavora4Strings();
    setWindowTitle(String(FrameResourceId));
    if (!CreateToolBars())
        return false;
    CreateZoomCombo();
    Log(u"  Rebar"_qs);
    addToolBar(&m_wndToolBar);
    m_wndZoomBand.addWidget(&m_wndZoom);
    addToolBar(&m_wndZoomBand);
    addToolBar(&m_wndImageToolBar);
    // The call below takes the count from 1 to 0, which hides the image tool bar and the zoom box
    // until a first user asks for them.
    m_nImageToolBarCount = 1;
    ShowImageToolBar(false);
    Log(u"  Status Bar"_qs);
    CreateStatusBar();
    Log(u"  Restoring window position"_qs);
    RestorePlacement();
    CreateScripting();
    // The user tools come with the tools menu; until then their step only logs.
    Log(u"  Tool menu"_qs);
    CreateAccelerators();
    ConnectServices();
    // The activation signal comes only with a later change of child, so the state for the start is
    // set by a direct call.
    OnChildActivated();
    return true;
}

// The frame becomes the program's main window: commands, status texts, tips, activation,
// dialog owners, the active child's menu and the mount table reach it from now on.
void CMainFrame::ConnectServices() {
    CTQGUIMessages::SetTQMainWindow(this);
    if (CTavoraApp* app = TavoraApp())
        app->SetStatusTextHandler([this](uint32_t id) { SetStatusTextId(int32_t(id)); });
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { OnApplicationStateChanged(state); });
    // Each change of focus is a chance to see which window is active, so a pop-up is remembered
    // even if it has lost the activation by the time a dialog needs an owner.
    connect(qApp, &QApplication::focusChanged, this, [this] { NoteActivePopup(); });
    connect(GetMdiArea(), &QMdiArea::subWindowActivated, this, [this] { OnChildActivated(); });
    m_mountWatch = std::make_unique<CMountWatch>([this](int, const QString&) { OnDeviceChange(); });
    m_mountWatch->Open();
    // The document code calls these dialogs through function pointers. Only an empty one is
    // filled, so a function put there earlier stays in force.
    STavoraDocServices& documents = CTavoraDoc::Services();
    if (!documents.RunExternalMatch)
        documents.RunExternalMatch = &CDlgExternalMatch::RunForDocument;
    if (!documents.RunFolderWatch)
        documents.RunFolderWatch = &CDlgFolderWatch::RunForDocument;
    if (!documents.RunCategoryPopup)
        documents.RunCategoryPopup = &CGlobalCatAssignWnd::RunForDocument;
    if (!documents.CreateCategoryAssignment)
        documents.CreateCategoryAssignment = &CDocCategoryAssignment::Create;
    if (!documents.RunSelectionBuilder)
        documents.RunSelectionBuilder = [](CTQWinEngine& engine, CTQSelector& selector, QString& startPage,
                                           const QStringList& originals, bool load) {
            return CTQSelectCore(&engine).RunSelectionBuilder(selector, startPage, originals, load);
        };
}

bool CMainFrame::CreateToolBars() {
    const CRect noBorders{};
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, CBRS_ALIGN_TOP, noBorders, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(MainToolBarId)) {
        Log(u"  Failed to create toolbar"_qs);
        return false;
    }
    Log(u"  Creating toolbars"_qs);
    m_wndToolBar.SetOwner(this);
    m_wndToolBar.SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    m_wndToolBar.SetImages(CMainFrameResources::HotStrip, CMainFrameResources::NormalStrip, 16, 15);
    CMenuIcons::AddToolBar(MainToolBarId, CMainFrameResources::HotStrip, CMainFrameResources::NormalStrip);
    // Styles are set by button position, which CommandToIndex finds from the command id, so the
    // buttons must have been loaded before.
    m_wndToolBar.SetButtonStyle(m_wndToolBar.CommandToIndex(IdToggleInfoTips), TBBS_CHECKBOX);
    m_wndToolBar.SetButtonStyle(m_wndToolBar.CommandToIndex(IdOutputWindow), TBBS_CHECKBOX);
    // The drop-down of this button comes back as a WM_NOTIFY message, which event() offers to
    // OnScriptDropDown.
    m_wndToolBar.SetButtonStyle(m_wndToolBar.CommandToIndex(IdScripts), TBBS_DROPDOWN);
    if (!m_wndImageToolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, CBRS_ALIGN_TOP, noBorders, ImageToolBarId)) {
        Log(u"  Failed to create image toolbar"_qs);
        return false;
    }
    m_wndImageToolBar.SetOwner(this);
    // The image editor brings the image tool bar's buttons, pictures and tips.
    CTQImgEditorResources::Register();
    // Unlike the main tool bar, this one may stay without buttons: when its resource cannot be
    // loaded, the bar is left empty and the result is still true.
    if (m_wndImageToolBar.LoadToolBar(ImageToolBarId)) {
        constexpr uint32_t HotImages = CTQImgEditorResources::ToolBarHotStrip;
        constexpr uint32_t NormalImages = CTQImgEditorResources::ToolBarNormalStrip;
        m_wndImageToolBar.SetImages(HotImages, NormalImages, 16, 15);
        CMenuIcons::AddToolBar(ImageToolBarId, HotImages, NormalImages);
        m_wndImageToolBar.SetButtonStyle(m_wndImageToolBar.CommandToIndex(IdImageToolGroup), TBBS_CHECKGROUP);
        m_wndImageToolBar.SetButtonStyle(m_wndImageToolBar.CommandToIndex(IdImageToolCheck1), TBBS_CHECKBOX);
        m_wndImageToolBar.SetButtonStyle(m_wndImageToolBar.CommandToIndex(IdImageToolCheck2), TBBS_CHECKBOX);
    }
    return true;
}

void CMainFrame::CreateZoomCombo() {
    Log(u"  Zoom Combo"_qs);
    m_wndZoom.setEditable(true);
    // A typed value such as 33% is used but does not become a new entry of the list.
    m_wndZoom.setInsertPolicy(QComboBox::NoInsert);
    m_wndZoom.setProperty("TQCtrlId", ZoomComboId);
    m_wndZoom.setFixedWidth(70);
    m_wndZoom.setMaxVisibleItems(8);
    if (TavoraApp())
        m_wndZoom.setFont(TavoraApp()->GetResourceCache().GUIFont);
    // "Fit" must stay the first entry with the data 0: SetZoomFactor selects it by index 0.
    m_wndZoom.addItem(String(304), 0);
    for (const int step : ZoomSteps)
        m_wndZoom.addItem(QString::number(step) + u'%', step);
    // Found by its data, not its text: 100 is the fifth step and so has index 5, behind "Fit" at
    // 0.
    m_wndZoom.setCurrentIndex(m_wndZoom.findData(100));
}

void CMainFrame::CreateStatusBar() {
    m_wndStatusBar.setProperty("TQCtrlId", AFX_IDW_STATUS_BAR);
    m_wndStatusBar.CreatePanes();
    setStatusBar(&m_wndStatusBar);
    // Forced, so the idle text is set whatever the progress lock says.
    SetStatusTextId(57345, true);
}

void CMainFrame::RestorePlacement() {
    CWindowPlacement placement;
    if (placement.Restore(PlacementSection, this, SW_HIDE))
        return;
    // A work area of 1920 x 1040 at the origin gives a window of 1840 x 960 at (40, 40). Without a
    // screen the geometry stays as Qt chose it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry().adjusted(PlacementMargin, PlacementMargin, -PlacementMargin,
                                                         -PlacementMargin));
}

void CMainFrame::CreateProgressBar() {
    m_wndProgress.Create(QString(), 100, 100, true, CTQStatusBar::Progress);
    m_wndProgress.Clear();
}

// The edit text comes before the selected entry, because the user may have typed over it. Only an
// empty text falls back to the entry's data, and with no entry selected the result is 0.
double CMainFrame::GetZoomFactor() const {
    const QString text = m_wndZoom.currentText().trimmed();
    if (text.isEmpty())
        return m_wndZoom.currentIndex() >= 0 ? m_wndZoom.currentData().toDouble() : 0.0;
    // The number the text starts with, as the C library reads one: "Fit" is none.
    qsizetype end = 0;
    while (end < text.size() && (text[end].isDigit() || text[end] == u'.' || (end == 0 && text[end] == u'-')))
        ++end;
    return text.left(end).toDouble();
}

void CMainFrame::SetZoomFactor(double percent) {
    // Drops the old entry first, so that a free value has no unrelated entry selected behind it.
    m_wndZoom.setCurrentIndex(-1);
    // The fraction is cut off, so 0.4 selects "Fit" as 0 does.
    if (int64_t(percent) == 0) {
        m_wndZoom.setCurrentIndex(0);
        return;
    }
    // 33.333 is shown as "33.33%" and 5000 as "4000.00%". GetZoomFactor reads this text back, so
    // the rounded value is the one in use from here on.
    m_wndZoom.setEditText(QString::asprintf("%0.2f%%", std::min(percent, MaxZoom)));
}

void CMainFrame::ShowImageToolBar(bool show) {
    // After two calls with true and one with false the count is 1 and the bars stay. A false too
    // many is held at 0, so that the next true still shows them.
    m_nImageToolBarCount = std::max(0, m_nImageToolBarCount + (show ? 1 : -1));
    const bool visible = m_nImageToolBarCount > 0;
    m_wndImageToolBar.setVisible(visible);
    m_wndZoomBand.setVisible(visible);
}

void CMainFrame::CreateAccelerators() {
    for (const SAccelerator& accelerator : Accelerators) {
        // The vector owns the action although the frame is its Qt parent. As a member the vector
        // goes first, and a deleted action takes itself off the frame.
        auto action = std::make_unique<QAction>(this);
        action->setShortcut(QKeySequence(QString::fromLatin1(accelerator.keys)));
        // The key works whichever widget of the frame has the focus, as long as the frame's window
        // is the active one.
        action->setShortcutContext(Qt::WindowShortcut);
        const uint32_t command = accelerator.command;
        action->setProperty("TQCtrlId", command);
        connect(action.get(), &QAction::triggered, this, [this, command] { CTQGUIMessages::PostCommand(command, this); });
        addAction(action.get());
        m_accelerators.push_back(std::move(action));
    }
}

// The calls are not counted: one true undoes any number of calls with false before it.
void CMainFrame::EnableAccelerators(bool enable) {
    if (!enable) {
        // A second removal keeps the table the first one took.
        if (m_bAcceleratorsRemoved)
            return;
        m_savedShortcuts.clear();
        for (const std::unique_ptr<QAction>& action : m_accelerators) {
            // Saved in the order of m_accelerators, since the restore below pairs the two lists by
            // index. The list of actions must not be reordered in between.
            m_savedShortcuts.push_back(action->shortcut());
            action->setShortcut(QKeySequence());
        }
        m_bAcceleratorsRemoved = true;
        return;
    }
    if (!m_bAcceleratorsRemoved)
        return;
    for (size_t i = 0; i < m_accelerators.size() && i < m_savedShortcuts.size(); ++i)
        m_accelerators[i]->setShortcut(m_savedShortcuts[i]);
    m_bAcceleratorsRemoved = false;
}

// Serves two kinds of call: the query for a command's state, which brings ui, and the command
// itself, which comes without it. true reports the id as dealt with; ids the frame does not know
// go on to the scripting commands.
bool CMainFrame::OnFrameCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    const bool update = code == CN_UPDATE_COMMAND_UI;
    switch (id) {
    case IdToggleInfoTips:
        if (update && ui) {
            ui->Enable(true);
            const CSettings* settings = TavoraApp() ? TavoraApp()->GetSettings() : nullptr;
            ui->SetCheck(settings && settings->Data.ShowInfoTips ? 1 : 0);
        } else if (!ui) {
            OnToggleInfoTips();
        }
        return true;
    case ZoomComboId:
        // The view that uses the zoom box enables it before the frame is asked.
        if (update && ui)
            ui->Enable(false);
        // Only the state query is answered here; any other code of the zoom box is reported as not
        // handled.
        return update;
    case IdHelpFinder:
    case IdHelp:
    case IdDefaultHelp:
        if (!update && !ui && TavoraApp())
            TavoraApp()->WinHelp(0, 11);
        return true;
    case IdContextHelp:
        if (!update && !ui)
            QWhatsThis::enterWhatsThisMode();
        return true;
    default:
        return OnScriptCmdMsg(id, code, ui);
    }
}

void CMainFrame::OnToggleInfoTips() {
    // Any value but 0 counts as on and becomes 0. Without settings the command does nothing.
    if (CSettings* settings = TavoraApp() ? TavoraApp()->GetSettings() : nullptr)
        settings->Data.ShowInfoTips = settings->Data.ShowInfoTips ? 0 : 1;
}

void CMainFrame::OnDeviceChange() {
    // Neither text is forced, so during a forced progress the status bar keeps what it shows,
    // while the documents are told all the same.
    SetStatusTextId(192);
    if (CTavoraApp* app = TavoraApp())
        app->BroadcastDocumentAction(4);
    SetStatusTextId(57345);
}

void CMainFrame::OnApplicationStateChanged(Qt::ApplicationState state) {
    // Every state but active is passed on as 0, so inactive, hidden and suspended look the same to
    // the receiver.
    if (CTavoraApp* app = TavoraApp())
        app->HandleGlobalOptionsChanged(200, state == Qt::ApplicationActive ? 1 : 0, 0, QString());
}

// Dialogs are owned by the window the user last worked in: a pop-up of the frame when one
// was active, else the frame.
void CMainFrame::NoteActivePopup() {
    QWidget* active = QApplication::activeWindow();
    // Returning to the frame does not forget the last pop-up; it stays the choice while it is
    // visible.
    if (active == nullptr || active == this)
        return;
    // The whole chain of parents is searched, so a dialog opened from another dialog of the frame
    // counts as well. A window outside the chain leaves the remembered one unchanged.
    for (QWidget* owner = active->parentWidget(); owner != nullptr; owner = owner->parentWidget())
        if (owner == this) {
            m_lastPopup = active;
            return;
        }
}

QWidget* CMainFrame::GetDialogParent() {
    NoteActivePopup();
    // The QPointer turns null when the pop-up is deleted, and one that is merely hidden is passed
    // over, because a dialog owned by it would hang on an invisible window.
    if (m_lastPopup && m_lastPopup->isVisible())
        return m_lastPopup.data();
    return this;
}

bool CMainFrame::event(QEvent* event) {
    if (event->type() == KSWindowMessageEvent::EventType()) {
        const auto& message = static_cast<const KSWindowMessageEvent&>(*event);
        // The script button has the first look at a notification. Whatever it does not take goes
        // to the client, and in both cases the message ends here.
        if (message.Message() == WM_NOTIFY && OnScriptDropDown(message.LParam()))
            return true;
        QCoreApplication::sendEvent(&m_client, event);
        return true;
    }
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // Qt sends an empty tip when the pointer leaves an entry, which brings back the idle text.
        // Returning true keeps QMainWindow from writing the tip into the status bar itself, past
        // the progress lock.
        if (tip.isEmpty())
            SetStatusTextId(57345);
        else
            SetStatusText(tip);
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Goes on only when the window has become normal, maximized or full screen. Progress shown in
    // the title is taken out again then, and the bar is fitted to its pane.
    if (event->type() != QEvent::WindowStateChange || isMinimized())
        return;
    if (m_bTitleProgress)
        RestoreTitle();
    m_wndProgress.Resize();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    const CTavoraApp* app = TavoraApp();
    // Busy states, script runs and long operations hold idle locks, and closing would pull the
    // documents away from under them. The user gets a message and the window stays.
    if (app && app->IsIdleLocked()) {
        TQMessageBox::Show(String(100), MB_ICONINFORMATION, 100);
        event->ignore();
        return;
    }
    // The documents close before the scripting ends, so that a database's close still
    // reaches its event script and stores its layout.
    if (app && !CloseAllDocuments()) {
        event->ignore();
        return;
    }
    CloseScripting();
    // 1 stands for maximized and -1 for any other state. It is read before the close is accepted,
    // while the window is still on the screen.
    CTQProfile::WriteInt(Settings, QStringLiteral("MFShwCmd"), isMaximized() ? 1 : -1);
    event->accept();
    // An accepted close only hides the widget, and the destructor may come much later, so timers,
    // mount watch and placement are dealt with now.
    OnDestroy();
}

bool CMainFrame::CloseAllDocuments() {
    // Used without a test for null: closeEvent calls this only when there is an application.
    CTavoraApp* app = TavoraApp();
    // The question comes before the first close, so a refusal leaves all documents open.
    if (!app->SaveAllModified())
        return false;
    for (const QPointer<TQDocument>& document : app->GetAllDocuments())
        if (document && !document->IsClosed())
            document->OnCloseDocument();
    return true;
}

void CMainFrame::OnDestroy() {
    if (m_bDestroyed)
        return;
    // Set before the work, so the placement saved at the close is not overwritten from the
    // destructor, when the window is already hidden.
    m_bDestroyed = true;
    // From here on IsEngineAvailable gives false even while the engine object still exists.
    m_bEngineAvailable = false;
    m_outputWindow.reset();
    // The timers and the mount watch call into the frame, so they end before it goes.
    m_scriptTimer.stop();
    m_schedulerTimer.stop();
    m_mountWatch.reset();
    CWindowPlacement placement;
    placement.Save(PlacementSection, this);
}
