/*
 * Runs a thumbnail window: the grid control on top, an optional property panel below it, and the
 * filters and sort preset that belong to its content kind. A changed selection restarts a short
 * timer, and when that expires the selected files go to the document's category assignment. The
 * panel is made on first use and is fed from the same selection. StoreSettings and ApplySettings
 * exchange the view settings with the layout record through a table indexed by content kind. The
 * engine and document should be attached before the panel is needed, since Panel hands both on.
 */
#include "thumbs/ThumbWindow.h"

#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "TQFilterContainer.h"
#include "TQGUIWinDefs.h"
#include "TQSortDefinition.h"
#include "TQWinEngine.h"
#include "document/TQDatabaseDocument.h"
#include "shell/TQWorkspace.h"
#include "thumbs/ThumbDocHost.h"
#include "thumbs/ThumbLog.h"
#include "thumbs/ThumbWindowMessage.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QResizeEvent>
#include <algorithm>

namespace {

// The layout record's blocks of the four content kinds.
struct SKindBlock {
    // Pointers to members let StoreSettings and ApplySettings share one table instead of switching
    // over the kind twice.
    int32_t CTQWorkspace::*Mode;
    int32_t CTQWorkspace::*Value;
    QString CTQWorkspace::*Preset;
    QStringList CTQWorkspace::*Filters;
    // The position in m_bContentFlags, which differs from the kind for the last two kinds: kind 2
    // uses flag 3, and kind 3 uses flag 2.
    size_t FlagIndex;
};

const SKindBlock* BlockOf(int32_t kind) {
    // The record keeps the kinds in the order 0, 1, 3, 2.
    static const SKindBlock blocks[] = {
        {&CTQWorkspace::m_nDisplayMode0, &CTQWorkspace::m_nDisplayValue0,
         &CTQWorkspace::m_strSortPreset0, &CTQWorkspace::m_Filters0, 0},
        {&CTQWorkspace::m_nDisplayMode1, &CTQWorkspace::m_nDisplayValue1,
         &CTQWorkspace::m_strSortPreset1, &CTQWorkspace::m_Filters1, 1},
        {&CTQWorkspace::m_nDisplayMode2, &CTQWorkspace::m_nDisplayValue2,
         &CTQWorkspace::m_strSortPreset2, &CTQWorkspace::m_Filters2, 3},
        {&CTQWorkspace::m_nDisplayMode3, &CTQWorkspace::m_nDisplayValue3,
         &CTQWorkspace::m_strSortPreset3, &CTQWorkspace::m_Filters3, 2},
    };
    // A kind outside 0 to 3 gives null, and the callers then leave the record's blocks alone.
    return kind >= 0 && kind < int32_t(std::size(blocks)) ? &blocks[kind] : nullptr;
}

} // namespace

CThumbWindow::CThumbWindow() {
    m_selectionTimer.setParent(this);
    m_selectionTimer.setObjectName(u"ThumbSelectionTimer"_qs);
    // The timer fires once per burst, because each start begins the delay anew.
    m_selectionTimer.setSingleShot(true);
    m_selectionTimer.setInterval(SelectionDelayMs);
    QObject::connect(&m_selectionTimer, &QTimer::timeout, this, [this] { OnSelectionTimer(); });
}

CThumbWindow::~CThumbWindow() {
    m_selectionTimer.stop();
    m_filters.reset();
    m_panel.reset();
}

uint32_t CThumbWindow::Message() {
    // The name is registered on the first call only; later calls return the stored number.
    static const uint32_t message = KSWindowMessage::Register(u"TQThumbWindowMessage_001"_qs);
    return message;
}

uint32_t CThumbWindow::FileOperationMessage() {
    static const uint32_t message = KSWindowMessage::Register(u"TQFPMsg"_qs);
    return message;
}

uint32_t CThumbWindow::MetadataEditorMessage() {
    static const uint32_t message = KSWindowMessage::Register(u"Tavora.IPTCEXIF.Msg"_qs);
    return message;
}

QString CThumbWindow::WindowName(int32_t kind) {
    switch (kind) {
    case ContentFolder: return u"FolderWindow"_qs;
    case ContentCategory: return u"GroupWindow"_qs;
    case ContentResultSet: return u"Thumbs"_qs;
    case ContentBookmarks: return u"Bookmarks"_qs;
    default: return QString();
    }
}

uint32_t CThumbWindow::WindowId(int32_t kind) {
    switch (kind) {
    case ContentFolder: return 1700;
    case ContentCategory: return 1701;
    case ContentResultSet: return 3301;
    case ContentBookmarks: return 1704;
    default: return 0;
    }
}

// An unknown kind is not refused here: the window is then created with an empty object name and
// the id 0.
bool CThumbWindow::CreateFor(int32_t kind, QWidget* parent, const CRect& rect) {
    setObjectName(WindowName(kind));
    m_contentKind = kind;
    return Create(WS_CHILD | WS_VISIBLE, rect, parent, WindowId(kind));
}

int CThumbWindow::OnCreate() {
    m_control.setObjectName(u"TQTCTRL"_qs);
    // A result of -1 makes the creation fail. m_created then stays false, so LayOut does not touch
    // the control.
    if (!m_control.Create(WS_CHILD | WS_VISIBLE, {0, 0, 0, 0}, this, ControlId))
        return -1;
    m_created = true;
    return 0;
}

// Makes the panel on the first call and returns the same one afterwards. Engine, document, page
// and files are handed over here, so a panel made late starts with the current selection.
CThumbPropWnd& CThumbWindow::Panel() {
    if (m_panel)
        return *m_panel;
    // Its creation selects its first page, which the host would take as the user's choice.
    const int32_t page = m_panelValue;
    // m_panel is set before Create runs, so messages the panel sends during its creation already
    // find it in place. The page saved above is put back by SelectPage below.
    m_panel = std::make_unique<CThumbPropWnd>();
    m_panel->setObjectName(u"Props"_qs);
    if (!m_panel->Create(WS_CHILD, {0, 0, 0, 0}, this, PanelId))
        LogThumbException(__LINE__, u"ThumbWindow", u"property panel");
    // The panel starts hidden; SetPanelOptions decides whether it is shown.
    m_panel->hide();
    m_panel->AttachEngine(m_engine, m_document);
    m_panel->SelectPage(page);
    std::vector<uint32_t> files;
    GetSelectedFiles(files);
    m_panel->SetFiles(files, GetFocusedFile(), false);
    return *m_panel;
}

void CThumbWindow::SetDocument(TQDatabaseDocument* document) {
    m_document = document;
    // Null when the document is null or does not implement the host interface. The category
    // assignment is then skipped wherever m_docHost is tested.
    m_docHost = dynamic_cast<CThumbDocHost*>(document);
    m_control.SetDocument(document);
}

bool CThumbWindow::AttachEngine(CTQWinEngine* engine) {
    m_engine = engine;
    // The filters are bound to their engine, so a new engine gets a new container, and the filters
    // enabled in the old one are gone until ApplySettings enables them again.
    m_filters = std::make_unique<CTQFilterContainer>(engine);
    m_filters->Enable(true);
    m_filterIndex = -1;
    m_control.AttachEngine(engine);
    // A panel that does not exist yet needs nothing here, as Panel attaches the current engine
    // when it makes one.
    if (m_panel)
        m_panel->AttachEngine(engine, m_document);
    SetDisplayMode(0, 1.0);
    return true;
}

void CThumbWindow::SetMatches(const std::vector<uint32_t>& matches, const CTQCatFile& reference) {
    m_matchFiles = matches;
    m_referenceFile = reference;
}

uint32_t CThumbWindow::GetFocusedFile() {
    return ShowsThumbnails() ? m_control.GetFocusedFile() : 0;
}

// With nothing selected, the focused file stands in for the selection. For example, focus on file
// 42 and no selection gives {42} and true; without a focused file the list stays empty and the
// result is false.
bool CThumbWindow::GetSelectedFiles(std::vector<uint32_t>& files) {
    files.clear();
    if (ShowsThumbnails())
        m_control.GetSelectedFiles(files);
    if (files.empty())
        if (const uint32_t focused = GetFocusedFile())
            files.push_back(focused);
    return !files.empty();
}

bool CThumbWindow::GetShownFiles(std::vector<uint32_t>& files) {
    return m_control.GetAllFiles(files);
}

int CThumbWindow::GetItemCount() const {
    return m_control.GetItemCount();
}

int CThumbWindow::GetFocusIndex() const {
    return m_control.GetFocusIndex();
}

bool CThumbWindow::SelectIndex(int index) {
    // The old states are cleared first, so the given item ends up as the only one selected.
    m_control.ClearItemStates();
    m_control.SetItemSelected(index, true);
    m_control.SetFocusItem(index, true);
    m_control.EnsureVisible(index);
    return true;
}

// Adds the file to the selection, or makes it the whole selection when exclusive is set. File 0
// means none and is ignored.
void CThumbWindow::FocusFile(uint32_t file, bool exclusive) {
    if (file == 0)
        return;
    if (ShowsThumbnails()) {
        if (exclusive)
            m_control.ClearItemStates();
        int index = m_control.FindFileIndex(file);
        // An exclusive request for a file that is not shown falls back to the first item, as the
        // selection has just been cleared. Without exclusive the index stays -1 and the selection
        // is left as it was.
        if (index < 0 && exclusive)
            index = 0;
        // The upper bound matters for an empty control, where the fallback index 0 names no item.
        if (index >= 0 && index < m_control.GetItemCount()) {
            m_control.SetItemSelected(index, true);
            // One item carries the focus mark.
            m_control.ClearFocusMarks();
            m_control.SetFocusItem(index, true);
            m_control.EnsureVisibleLater(index);
        }
    }
    if (m_panel) {
        std::vector<uint32_t> files;
        GetSelectedFiles(files);
        m_panel->SetFiles(files, GetFocusedFile(), false);
    }
    StartSelectionTimer();
}

void CThumbWindow::SelectFiles(const std::vector<uint32_t>& files) {
    if (ShowsThumbnails())
        m_control.SelectFiles(files);
    StartSelectionTimer();
}

// Callers must expect null whenever the window is not showing thumbnails.
CThumbControlEx* CThumbWindow::GetThumbControl() {
    return ShowsThumbnails() ? &m_control : nullptr;
}

bool CThumbWindow::IsFilterActive() const {
    return m_filters && m_filters->HasEnabledFilter(true);
}

void CThumbWindow::SetSortPreset(const QString& name) {
    // Cleared first, so an empty name, a missing engine or an unknown preset leaves it false. Only
    // the first item of the definition decides; a light table item further down does not count.
    m_lightTableSort = false;
    m_sortPreset = name;
    if (name.isEmpty() || !m_engine)
        return;
    CTQSortDefinition definition;
    if (m_engine->GetSortDefinition(name, definition) && !definition.Items().empty())
        m_lightTableSort = definition.Items().front().IsLightTableSort();
}

void CThumbWindow::GetPanelOptions(int32_t& height, bool& shown, int32_t& value,
                                   uint32_t& flags) const {
    height = m_panelHeight;
    shown = m_panelShown;
    value = m_panelValue;
    // Before the panel exists, the stored page number answers in its place, so asking for the
    // options does not create a panel.
    const bool categories = m_panel ? m_panel->IsCategoryPageActive() : m_panelValue == CThumbPropTabCtrl::PageCategories;
    flags = categories ? 1u : 0u;
}

void CThumbWindow::SetPanelOptions(int32_t panelHeight, int32_t mode, int32_t value) {
    m_panelShown = mode == 1;
    // A height below SmallestStoredPanel is not raised to that limit but replaced by
    // DefaultPanelHeight.
    m_panelHeight = panelHeight < SmallestStoredPanel ? DefaultPanelHeight : panelHeight;
    m_panelValue = value;
    // A panel that is to stay hidden is not created just for this. One that already exists is
    // updated either way, so it can be hidden again.
    if (m_created && (m_panel || m_panelShown)) {
        CThumbPropWnd& panel = Panel();
        panel.setEnabled(m_panelShown);
        panel.setVisible(m_panelShown);
        panel.SelectPage(value);
    }
    LayOut(width(), height());
}

void CThumbWindow::StoreSettings(CTQWorkspace& workspace) const {
    const SKindBlock* block = BlockOf(m_contentKind);
    if (!block)
        return;
    workspace.*block->Mode = m_displayMode;
    // The display value is always written as 0, and ApplySettings does not read it back.
    workspace.*block->Value = 0;
    workspace.*block->Preset = m_sortPreset;
    workspace.m_bContentFlags[block->FlagIndex] = m_keepFlag;
    std::vector<QString> names;
    if (m_filters)
        m_filters->GetEnabledFilters(names);
    // Without a filter container the names are empty, and the record's earlier list is replaced by
    // an empty one.
    workspace.*block->Filters = QStringList(names.begin(), names.end());
}

void CThumbWindow::ApplySettings(const CTQWorkspace& workspace) {
    if (const SKindBlock* block = BlockOf(m_contentKind)) {
        SetDisplayMode(workspace.*block->Mode, 1.0);
        m_sortPreset = workspace.*block->Preset;
        m_keepFlag = workspace.m_bContentFlags[block->FlagIndex];
        if (m_filters) {
            const QStringList& names = workspace.*block->Filters;
            // Everything is switched off before the recorded names are switched on, so filters
            // enabled earlier do not remain beside them.
            m_filters->EnableFilter(false);
            m_filters->EnableFilter(std::vector<QString>(names.begin(), names.end()), true);
        }
    }
    // This also runs when the kind has no block. It works out the light table flag anew, which
    // assigning m_sortPreset alone would not do.
    SetSortPreset(m_sortPreset);
}

// The panel takes its height from the bottom and the control gets the rest. With a panel height p
// of 150, a window 500 high gives the control 350 and puts the panel at 350. In a window only 100
// high the control shrinks to 0 and the panel starts at 0, its lower part cut off.
void CThumbWindow::LayOut(int width, int height) {
    const bool panel = m_panel && m_created && m_panelShown;
    const int p = panel ? std::max(m_panelHeight, MinPanelHeight) : 0;
    if (m_created)
        m_control.setGeometry(0, 0, width, std::max(height - p, 0));
    if (panel)
        m_panel->setGeometry(0, std::max(height - p, 0), width, p);
}

void CThumbWindow::resizeEvent(QResizeEvent* event) {
    LayOut(event->size().width(), event->size().height());
}

void CThumbWindow::focusInEvent(QFocusEvent*) {
    if (!ShowsThumbnails())
        return;
    // The window passes the keyboard focus on to the grid, where the user works.
    m_control.setFocus();
    if (!m_docHost)
        return;
    // Immediate assignment is switched off for a category window and on for the other kinds. This
    // is set before the files are handed over, so they arrive under the right mode.
    m_docHost->SetCategoryAssignmentImmediate(m_contentKind != ContentCategory);
    HandToAssignment();
}

void CThumbWindow::closeEvent(QCloseEvent* event) {
    // Closing a widget need not destroy it, so a timer left running could still hand over the
    // selection afterwards.
    m_selectionTimer.stop();
    CTQWnd::closeEvent(event);
}

void CThumbWindow::StartSelectionTimer() {
    // Starting a running timer restarts it, so the delay counts from the latest change and a quick
    // series of changes ends in one handover.
    m_selectionTimer.start();
}

void CThumbWindow::OnSelectionTimer() {
    HandToAssignment();
}

void CThumbWindow::HandToAssignment() {
    if (!m_docHost)
        return;
    std::vector<uint32_t> files;
    GetSelectedFiles(files);
    // An empty list is passed on as well, so the assignment learns that nothing is selected any
    // more.
    m_docHost->UpdateCategoryAssignment(files, true);
}

void CThumbWindow::UpdatePropertyPanel() {
    m_panelUpdatePending = false;
    // The timer is started even when the panel is hidden or missing, because the category
    // assignment also depends on the selection.
    StartSelectionTimer();
    UpdatePanelWithSelection();
}

void CThumbWindow::UpdatePanelWithSelection() {
    // Tested before the selection is collected, which spares that work when there is no visible
    // panel to receive it.
    if (!m_panel || !m_panel->isVisible())
        return;
    std::vector<uint32_t> files;
    GetSelectedFiles(files);
    PanelShows(files, GetFocusedFile());
}

void CThumbWindow::PanelShows(const std::vector<uint32_t>& files, uint32_t focused) {
    if (m_panel && m_panel->isVisible())
        m_panel->SetFiles(files, focused, false);
}

void CThumbWindow::NotifyParent(uintptr_t code, intptr_t lParam) {
    KSWindowMessageEvent::Send(parentWidget(), Message(), code, lParam);
}

void CThumbWindow::NotifyFocusTo(uint32_t file) {
    // The record lives on the stack for this one call, so the parent must copy what it wants to
    // keep.
    SThumbWindowMessage record{this, file};
    NotifyParent(NotifyFocus, reinterpret_cast<intptr_t>(&record));
}
