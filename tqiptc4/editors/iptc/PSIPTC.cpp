/*
 * Runs a modal sheet that edits the IPTC record of one file on three pages and steps through a
 * list of files. DoModal adds the pages and reads the stored modes; the first show event then
 * builds the toolbar, finds the current file in the list and loads it. The pages read and write
 * the shared record through the sheet's field methods and report edits through SetModified.
 * Navigate relies on that flag to ask about saving before it loads another file. Setup and
 * teardown are paired by m_bInitialised, so a sheet that was never shown stores no window
 * placement.
 */
#include "PSIPTC.h"

#include "DlgPrompt.h"
#include "PPIPTCCaption.h"
#include "PPIPTCExtended.h"
#include "PPIPTCKeywords.h"
#include "editors/common/DlgWaitModal.h"
#include "IPTCEditorResources.h"
#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "TQFormat.h"
#include "TQIPTCEditor.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQStringTable.h"
#include "TQToolBarDefs.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "TQWnd.h"
#include "WaitCursor.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <algorithm>

namespace tqeditors {

namespace {

const QString kSection = QStringLiteral("Settings\\IPTCEdit");
const QString kModule = QStringLiteral("tqiptc4");
constexpr uint32_t RebarId = 21000;
constexpr uint32_t ToolBarWindowId = 0xE800;
constexpr uint32_t TBSTYLE_WRAPABLE = 0x0200;
constexpr int MaxTipLength = 80;
constexpr int ExtendedIndex = 2;

// An id without a string gives an empty text, so callers need no test of their own.
QString ModuleString(uint32_t id) {
    return TQStringTable::Lookup(kModule, id).value_or(QString());
}

} // namespace

// The sheet creates and owns a default set of pages, while the working pointers can later be
// turned to other pages by SetPages. The timer is merely prepared here and starts once the first
// file is loaded.
CPSIPTC::CPSIPTC(CIPTC* record, CTQWinEngine* engine, const std::vector<uint32_t>& files,
                 uint32_t currentOid, uint32_t captionId, QWidget* owner)
    : TQPropertySheet(ModuleString(captionId), owner, 0), m_pRecord(record), m_pEngine(engine),
      m_ownDescription(std::make_unique<CPPIPTCCaption>(engine)), m_ownInformation(std::make_unique<CPPIPTCKeywords>()),
      m_ownExtended(std::make_unique<CPPIPTCExtended>()), m_pDescription(m_ownDescription.get()),
      m_pInformation(m_ownInformation.get()), m_pExtended(m_ownExtended.get()),
      m_rebar(this), m_nCurrentOid(currentOid), m_fileList(files), m_pOwner(owner) {
    SetPages(m_pDescription, m_pInformation, m_pExtended);
    MakeShortcuts();
    m_idleTimer.setInterval(1000);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] { ForcedUpdate(); });
    qApp->installEventFilter(this);
}

CPSIPTC::~CPSIPTC() {
    // Stops application events from reaching the sheet before its members begin to go.
    qApp->removeEventFilter(this);
    // The toolbar lives in the rebar: it leaves before the rebar goes.
    m_toolBar.setParent(nullptr);
}

// Replaces the working pages without taking ownership: the sheet's own pages stay alive in their
// unique pointers. It has to be called before DoModal, which adds whatever pages are set at that
// time.
void CPSIPTC::SetPages(CPPIPTCBase* description, CPPIPTCBase* information, CPPIPTCBase* extended) {
    // The old pages are removed while the pointers still name them. The constructor passes the
    // current pointers themselves, which works because the parameters are copies.
    for (CPPIPTCBase* page : {m_pDescription, m_pInformation, m_pExtended})
        RemovePage(page);
    m_pDescription = description;
    m_pInformation = information;
    m_pExtended = extended;
    for (CPPIPTCBase* page : {m_pDescription, m_pInformation, m_pExtended}) {
        page->SetIPTCSheet(this);
        page->SetHelpTarget(m_pOwner);
    }
}

int CPSIPTC::DoModal() {
    const TQStringTable::ModuleScope scope(kModule);
    for (CPPIPTCBase* page : {m_pDescription, m_pInformation, m_pExtended})
        AddPage(page);
    LoadRegistryModes();
    const int result = TQPropertySheet::DoModal();
    // Reached however the sheet was closed, as the result is returned but not looked at.
    m_pRecord->SaveChanges();
    StoreRegistryModes();
    return result;
}

// The two modes treat a stored value out of range differently: the write mode keeps the value the
// member already has, the combine mode falls back to CombineReplace.
void CPSIPTC::LoadRegistryModes() {
    const int writeMode = CTQProfile::GetInt(kSection, QStringLiteral("WriteMode"), WriteModified);
    if (writeMode >= WriteReplace && writeMode <= WriteKeepExisting)
        m_nWriteMode = writeMode;
    const int combine = CTQProfile::GetInt(kSection, QStringLiteral("KWMerge"), CombineReplace);
    m_nCombineMode = combine >= CombineKeep && combine <= CombineAdd ? combine : CombineReplace;
}

void CPSIPTC::StoreRegistryModes() const {
    CTQProfile::WriteInt(kSection, QStringLiteral("WriteMode"), m_nWriteMode);
    CTQProfile::WriteInt(kSection, QStringLiteral("KWMerge"), m_nCombineMode);
}

void CPSIPTC::showEvent(QShowEvent* event) {
    TQPropertySheet::showEvent(event);
    // A sheet that is hidden and shown again is not set up twice. OnDestroy clears the flag, so a
    // later modal run starts afresh.
    if (!m_bInitialised)
        OnInitDialog();
}

void CPSIPTC::OnInitDialog() {
    // Set ahead of the work below, because SetModified leaves the caption alone until this flag is
    // on.
    m_bInitialised = true;
    m_bCurrentWritable = false;
    // OnDestroy writes the 4 when the sheet closes. On a first run the value reads as 0, and the
    // window keeps its default place.
    if (CTQProfile::GetInt(kSection, QStringLiteral("Version"), 0) == 4) {
        CWindowPlacement placement;
        placement.Restore(kSection, this, SW_SHOW);
    }
    MakeToolBar();
    UpdateCommandStates();
    const auto found = std::find(m_fileList.begin(), m_fileList.end(), m_nCurrentOid);
    // A file that is not in the list gets the list's size as index, 3 for a list of three. The
    // test below then keeps the owner from being notified.
    m_nCurrentIndex = int(found - m_fileList.begin());
    LoadFile(m_nCurrentOid);
    if (m_pOwner && m_nCurrentIndex < int(m_fileList.size()))
        KSWindowMessageEvent::Post(m_pOwner.data(), CTQIPTCEditor::m_RegMsg, 0, intptr_t(m_nCurrentOid));
    // Saving happens only through the save command; closing never saves.
    for (int id : {IdOK, IdApplyNow}) {
        GetButton(id)->hide();
        GetButton(id)->setEnabled(false);
    }
    GetButton(IdCancel)->setText(String(109));
    m_idleTimer.start();
}

// The teardown comes before the base class ends the dialog, so the placement is saved from a
// window that still stands. The flag keeps a second call from saving again.
void CPSIPTC::done(int result) {
    if (m_bInitialised)
        OnDestroy();
    TQPropertySheet::done(result);
}

void CPSIPTC::OnDestroy() {
    m_bInitialised = false;
    m_idleTimer.stop();
    CTQProfile::WriteInt(kSection, QStringLiteral("Version"), 4);
    CWindowPlacement placement;
    placement.Save(kSection, this);
    CTQProfile::WriteInt(kSection, QStringLiteral("AllMode"), m_bAllMode ? 1 : 0);
}

void CPSIPTC::MakeToolBar() {
    RegisterIPTCToolBarPictures();
    CTQWnd::SetDlgCtrlID(&m_rebar, RebarId);
    m_rebar.setFrameShape(QFrame::NoFrame);
    m_toolBar.CreateEx(&m_rebar, TBSTYLE_FLAT | TBSTYLE_WRAPABLE | TBSTYLE_TOOLTIPS, CBRS_ALIGN_TOP,
                       CRect{}, ToolBarWindowId);
    m_toolBar.SetOwner(this);
    // The buttons have to be loaded before the styles below are set, since those look up each
    // button's index by its command.
    m_toolBar.LoadToolBar(ToolBarId);
    for (uint32_t id : {IdAllMode, IdUpdateModified, IdKeepExisting})
        m_toolBar.SetButtonStyle(m_toolBar.CommandToIndex(id), TBBS_CHECKBOX);
    m_toolBar.SetButtonStyle(m_toolBar.CommandToIndex(IdReplace), TBBS_CHECKGROUP);
    for (QAction* action : m_toolBar.actions())
        action->setToolTip(action->toolTip().left(MaxTipLength));
    m_bAllMode = CTQProfile::GetInt(kSection, QStringLiteral("AllMode"), 0) != 0;
    const int allMode = m_toolBar.CommandToIndex(IdAllMode);
    // Combined with the style read back from the button, so the checkbox style set above is kept
    // when the check is added.
    m_toolBar.SetButtonStyle(allMode, m_toolBar.GetButtonStyle(allMode) | (m_bAllMode ? TBBS_CHECKED : 0));
    const CSize button = m_toolBar.GetButtonSize();
    int buttons = 0;
    // Separators have the id 0 and are not counted. Ten buttons 24 wide and 22 high give a minimum
    // of 240 by 24, whatever separators lie between them.
    for (int i = 0; i < m_toolBar.GetCount(); ++i)
        buttons += m_toolBar.GetItemID(i) != 0;
    m_rebar.setMinimumSize(buttons * button.cx, button.cy + 2);
    m_toolBar.setGeometry(0, 0, m_toolBar.sizeHint().width(), button.cy + 2);
    m_rebar.show();
    // Has to follow show, as PlaceRebar returns early for a strip that is not visible.
    PlaceRebar();
}

// The strip below the tabs, across the sheet, centred where the sheet's buttons are; it
// lies beneath them, so they stay reachable.
void CPSIPTC::PlaceRebar() {
    const auto* stack = findChild<QStackedWidget*>();
    const auto* tabs = findChild<QTabBar*>();
    // Resize events can arrive before the toolbar is made; there is nothing to place then.
    if (!stack || !tabs || !m_rebar.isVisible())
        return;
    const int height = m_rebar.minimumHeight();
    // QRect::bottom is the last row inside the rectangle, so 1 is added to get the first row below
    // it.
    const int tabBottom = stack->geometry().bottom() + 1;
    // With the tabs ending at 400, a sheet 460 high and a strip of 26, top is 400 + 34 / 2 = 417,
    // which leaves 17 above and below.
    const int top = tabBottom + (this->height() - height - tabBottom) / 2;
    m_rebar.setGeometry(tabs->geometry().left(), top, width(), height);
    m_rebar.lower();
}

void CPSIPTC::resizeEvent(QResizeEvent* event) {
    // The base class goes first, so the strip is placed after its own handling of the new size.
    TQPropertySheet::resizeEvent(event);
    PlaceRebar();
}

QString CPSIPTC::String(uint32_t id) const {
    return ModuleString(id);
}

// Null without an engine, which is why the logging methods test the result.
CQDLLogfile* CPSIPTC::Log() const {
    return m_pEngine ? m_pEngine->LogFile() : nullptr;
}

void CPSIPTC::LogInfo(const QString& text) const {
    if (CQDLLogfile* log = Log())
        log->AddInformal(text, 4);
}

// Tells whether information of level 4, the level LogInfo uses, would be logged, so that a caller
// can avoid building a text for nothing.
bool CPSIPTC::LogsInfo() const {
    const CQDLLogfile* log = Log();
    return log && log->Enabled() && log->GetLogLevel() >= 4;
}

void CPSIPTC::LogError(const QString& text) const {
    if (CQDLLogfile* log = Log())
        log->AddError(text);
}

// The flag is kept at any time, the caption only while the sheet is set up. The suffix is tested
// first, so marking the sheet twice adds it once and clearing an unmarked sheet cuts nothing off.
void CPSIPTC::SetModified(bool modified) {
    m_bModified = modified;
    if (!m_bInitialised)
        return;
    const QString suffix = String(110);
    QString caption = windowTitle();
    if (modified && !caption.endsWith(suffix))
        caption += suffix;
    else if (!modified && caption.endsWith(suffix))
        caption.chop(suffix.size());
    setWindowTitle(caption);
}

// The result is true even for a field the record lacks; callers have to look at whether values is
// empty.
bool CPSIPTC::GetFieldValues(uint32_t dataset, QList<CTQProperty>& values) const {
    m_pRecord->GetField(dataset, values);
    return true;
}

bool CPSIPTC::SetFieldText(uint32_t dataset, const QString& text) {
    CTQProperty value;
    value.SetString(text);
    m_pRecord->SetField(dataset, value, true);
    return true;
}

bool CPSIPTC::SetFieldValues(uint32_t dataset, const QList<CTQProperty>& values) {
    m_pRecord->SetField(dataset, values);
    return true;
}

// Fails for a dataset that is not among the record's fields, and then leaves tag untouched because
// the descriptor is not asked for.
bool CPSIPTC::GetTagInfo(uint32_t dataset, CTQIPTCINI::STagInfo& tag) const {
    const auto& fields = m_pRecord->Fields();
    const bool held = std::any_of(fields.begin(), fields.end(),
                                  [dataset](const CIPTC::SIPTCItem& item) { return item.dataset == dataset; });
    return held && m_pRecord->GetDescriptor(dataset, tag);
}

// Returns true for either answer, so the question can't hold the caller back. After a No the
// modified flag stays set, unlike in Navigate.
bool CPSIPTC::QuerySaveChanges() {
    if (m_bModified && TQMessageBox::Show(String(111), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        SaveFiles();
        SetModified(false);
    }
    return true;
}

// The outputs are written only on success. uriText may be null when just the path is wanted.
bool CPSIPTC::ResolvePath(uint32_t oid, QString& path, QString* uriText) const {
    CTQURI uri;
    if (!m_pEngine || m_pEngine->GetFileURI(oid, uri) != TQErr::Ok)
        return false;
    path = uri.WindowsPath();
    if (uriText)
        *uriText = uri.AsString();
    return true;
}

// Builds the whole title anew, so a modified suffix from before is gone afterwards. The position
// counts from 1: index 0 in a list of three shows as 1 and 3. A file whose address can't be
// resolved shows as "*" and is logged as an error.
void CPSIPTC::UpdateCaption() {
    CTQURI uri;
    QString name = QStringLiteral("*");
    if (m_pEngine && m_pEngine->GetFileURI(m_nCurrentOid, uri) == TQErr::Ok)
        name = uri.FileName();
    else
        LogError(TQFormat(u"IPTCEdit: Cannot resolve the address of file %lu", m_nCurrentOid));
    const bool writable = m_pEngine && m_pEngine->FileSys().IsFileMutable(m_nCurrentOid);
    setWindowTitle(TQFormat(String(writable ? 107 : 108), name, m_nCurrentIndex + 1, int(m_fileList.size())));
}

CPPIPTCBase* CPSIPTC::ActivePage() const {
    // The cast holds because the pages DoModal adds are all CPPIPTCBase; with no active page the
    // result is null.
    return static_cast<CPPIPTCBase*>(GetActivePage());
}

// The active page shows the record again: it leaves its controls, then is activated anew.
void CPSIPTC::RefreshActivePage() {
    CPPIPTCBase* page = ActivePage();
    if (page)
        page->Reload();
}

// Moves to another file or reloads the current one. The new index is kept in a local until the
// questions and range checks are done, so a cancelled or pointless move leaves the sheet where it
// was.
void CPSIPTC::Navigate(int mode) {
    const CWaitCursor wait;
    // A QPointer, because the focused widget might be destroyed while the next file loads; it then
    // reads as null and no focus is set.
    const QPointer<QWidget> focus = ActivePage() ? QApplication::focusWidget() : nullptr;
    const int count = int(m_fileList.size());
    int index = m_nCurrentIndex;
    switch (mode) {
    case NavFirst: index = 0; break;
    case NavLast: index = count - 1; break;
    // At the first file this yields the current index again, so the call ends below without a
    // question or a load.
    case NavPrevious: index = std::max(m_nCurrentIndex - 1, 0); break;
    case NavNext: index = std::min(m_nCurrentIndex + 1, count - 1); break;
    default: break;
    }
    // A reload neither asks nor saves; it goes on to load the file again.
    if (m_bModified && index != m_nCurrentIndex && mode != NavReload) {
        const int answer = TQMessageBox::Show(String(111), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES)
            SaveFiles();
        // Yes and No both clear the flag: after a No the edits are given up.
        SetModified(false);
    }
    if (mode != NavReload && index == m_nCurrentIndex)
        return;
    // Guards the list access below. For an empty list, NavLast gives -1 and is turned away here.
    const bool inList = index >= 0 && index < count;
    if (!inList && mode != NavReload)
        return;
    m_nCurrentIndex = index;
    // A current file outside the list (the entry never hands one over) reloads itself.
    LoadFile(inList ? m_fileList[size_t(index)] : m_nCurrentOid);
    // Has to follow the change of index and file, as the title shows both the file's name and its
    // position.
    UpdateCaption();
    if (m_pOwner && inList)
        KSWindowMessageEvent::Post(m_pOwner.data(), CTQIPTCEditor::m_RegMsg, 0, intptr_t(m_nCurrentOid));
    if (focus && focus->isEnabled() && ActivePage())
        focus->setFocus();
}

} // namespace tqeditors
