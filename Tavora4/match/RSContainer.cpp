/*
 * Shows one result entry's matches as thumbnails under a caption and a tool band, with an optional
 * one-click bar at the right. CreateContent builds the inner windows once a result window is set,
 * since document, engine and result record are all reached through that window. ShowOriginal then
 * finds the record, ShowEntry sorts the matches and hands them to the thumbnail window, and the
 * caption is filled from what that window reports back. A change of sort definition, sort
 * direction or thumbnail size goes through ShowOriginal again with the remembered entry. Bar width
 * and visibility are read from the profile at construction and written back at destruction.
 */
#include "match/RSContainer.h"

#include "CalcToolBarSize.h"
#include "CommandIcons.h"
#include "KSWindowMessage.h"
#include "Locale.h"
#include "QDLLogfile.h"
#include "TQException.h"
#include "TQFormat.h"
#include "TQGUIWinDefs.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQSorter.h"
#include "TQStringTable.h"
#include "TQToolBar.h"
#include "TQToolBarResource.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "document/TavoraDoc.h"
#include "match/ResultPaneFactory.h"
#include "match/ResultWnd.h"
#include "match/ThumbOCContainerPane.h"
#include "shell/MainFrame.h"
#include "shell/ResultEntry.h"
#include "shell/TQWorkspace.h"
#include "shell/TavoraApp.h"
#include "thumbs/TIIconSupport.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

namespace {

const QString Section = QStringLiteral("RSOCC");
// The row of the workspace's thumbnail size table that belongs to this pane; the column is the
// display mode, 0 to 2.
constexpr int ResultWindowSizes = 3;
constexpr int32_t SortingText = 8;
constexpr int32_t IdleText = 0;
// The bar draws over its parent's background.
constexpr uint32_t TBSTYLE_TRANSPARENT = 0x8000;

// SetButtonStyles finds the buttons by these command ids, so a command taken off this list simply
// gets no style there.
const CTQToolBarResource::Registrar Buttons(
    u"Tavora4"_qs, CRSContainer::IdToolBar, CSize{16, 15},
    {32779, 32949, 0, 32897, 32785, 32814, 32816, 35580, 32936, 0, 32884, 32794, 32960, 35351, 0, 32828, 32908,
     32907, 32941, 0, 34124, 34122, 34170, 0, 32826, 0, 32969, 34165, 34173, 34333});

// The counts are inserted as %s because they arrive already formatted for the locale; 6103 takes a
// plain number instead.
const TQStringTable::Registrar Texts(u"Tavora4"_qs, {
    {8, u"Sorting %s image records..."},
    {800, u"Sort:"},
    {6100, u"%s images"},
    {6101, u"1 image"},
    {6102, u"An persistant selection with the name %s already exists.\n\nDo you want to replace the "
           u"contents of the existing persistant selection?"},
    {6103, u"%s (%lu results)"},
    {6105, u"%s (No Originals)"},
    {6106, u"%s images (filtered)"},
    {6107, u"1 image (filtered)"},
});

// An id without a text gives an empty string, so callers need no check.
QString Text(uint32_t id) {
    return TQStringTable::Lookup(u"Tavora4"_qs, id).value_or(QString());
}

QString Formatted(uint32_t id, const QString& value) {
    return TQFormat(Text(id), value);
}

// Writes two records, a warning that names the failure and an error that carries the sorter's
// code. The line is the caller's, so that the log points at the sort and not at this helper.
void LogSorter(uint32_t code, int line) {
    CQDLLogfile* log = CTavoraApp::GetLogFile();
    if (!log)
        return;
    log->AddWarning(u"Sorter failed", 1, line, u"CRSContainer");
    log->AddError(code, line, u"CRSContainer");
}

// Keeps the pane from repainting while it changes, on every way out.
class CUpdateLock {
public:
    // The former state is remembered instead of assuming true, so a lock inside another one leaves
    // updates off until the outer one ends.
    explicit CUpdateLock(QWidget& widget) : m_widget(widget), m_was(widget.updatesEnabled()) {
        m_widget.setUpdatesEnabled(false);
    }
    ~CUpdateLock() { m_widget.setUpdatesEnabled(m_was); }
    CUpdateLock(const CUpdateLock&) = delete;
    CUpdateLock& operator=(const CUpdateLock&) = delete;

private:
    QWidget& m_widget;
    bool m_was;
};

} // namespace

CRSContainer::CRSContainer() {
    const int32_t width = CTQProfile::GetInt(Section, u"Width"_qs, DefaultOneClickWidth);
    // A stored width outside 50 to 1024 is replaced by the default and not clamped: 49 and 2000
    // both give 100.
    m_nOneClickWidth = width < SmallestOneClickWidth || width > LargestOneClickWidth ? DefaultOneClickWidth : width;
    m_bOneClickVisible = CTQProfile::GetInt(Section, u"Visible"_qs, 0) == 1;
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer erases the background with this attribute, so paintEvent has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The width and the visibility are written even when no bar was ever created, so the user's choice
// survives a session without one.
CRSContainer::~CRSContainer() {
    CTQProfile::WriteInt(Section, u"Width"_qs, m_nOneClickWidth);
    CTQProfile::WriteInt(Section, u"Visible"_qs, m_bOneClickVisible ? 1 : 0);
    m_pOneClick.reset();
}

// The name is registered on the first call and the number kept. It is a runtime value, which is
// why WindowProc compares it with if and not in a switch.
uint32_t CRSContainer::OneClickMessage() {
    static const uint32_t message = KSWindowMessage::Register(u"Tavora_ThumbOCCMsg"_qs);
    return message;
}

// Null until SetResultWnd has been called; everything that goes through here or Engine has to
// allow for that.
CTavoraDoc* CRSContainer::Document() const {
    return m_pResultWnd ? m_pResultWnd->GetDocument() : nullptr;
}

CTQWinEngine* CRSContainer::Engine() const {
    CTavoraDoc* document = Document();
    return document ? document->GetWinEngine() : nullptr;
}

uint32_t CRSContainer::GetResultNumber() const {
    return m_pResultWnd ? m_pResultWnd->GetResultNumber() : 0;
}

// The record is looked up anew on each call and not kept in a member, so a record that has since
// left the document is seen as null.
SResultEntry* CRSContainer::FindRecord() const {
    CTavoraDoc* document = Document();
    return document ? document->FindResultEntry(int32_t(GetResultNumber())) : nullptr;
}

// SetResultWnd must come first, because without a document this returns -1. Caption, thumbnail
// window and tool band are required; the one-click bar is optional, and failing to make it still
// returns 0.
int CRSContainer::CreateContent() {
    if (!m_wndCaption.Create(WS_CHILD | WS_VISIBLE, CRect(), this, IdCaption))
        return -1;
    m_wndCaption.setObjectName(u"RSCCaption"_qs);
    CTavoraDoc* document = Document();
    if (!document || !m_wndThumbs.CreateFor(ContentResultSet, this, CRect()))
        return -1;
    m_wndThumbs.SetDocument(document);
    m_wndThumbs.SetContentKind(ContentResultSet);
    m_wndThumbs.SetResultWindow(m_pResultWnd);
    if (!m_wndThumbs.AttachEngine(document->GetWinEngine()))
        return -1;
    m_wndThumbs.SetDisplayMode(0, ModeScale(0));
    if (CreateToolBand() != 0)
        return -1;
    // Has to follow CreateToolBand, which makes the combo; without a combo the call would return
    // with nothing filled.
    FillSortCombo();
    if (const auto& maker = SResultPaneFactory::Get().OneClickBar) {
        std::unique_ptr<IThumbOCContainer> bar = maker(document->GetWinEngine(), document);
        // The bar is kept only when its window could be created; otherwise m_pOneClick stays null,
        // which the other methods check.
        if (bar && bar->Create(this, IdOneClick)) {
            bar->setObjectName(u"OCContainer"_qs);
            m_pOneClick = std::move(bar);
        }
    }
    // OnToggleOneClick flips the flag again, so flipping it here first keeps the stored value. A
    // stored true becomes false and then true, and on the way the bar is enabled, shown and laid
    // out.
    m_bOneClickVisible = !m_bOneClickVisible;
    OnToggleOneClick();
    return 0;
}

int CRSContainer::CreateToolBand() {
    // The toolbar, label and combo are Qt children of this frame but are owned by members declared
    // after it. They are therefore destroyed before the frame, which would otherwise delete them a
    // second time.
    m_pRebar = std::make_unique<QFrame>(this);
    m_pRebar->setFrameShape(QFrame::StyledPanel);
    CTQWnd::SetDlgCtrlID(m_pRebar.get(), IdRebar);
    m_pToolBar = std::make_unique<CTQToolBar>();
    if (!m_pToolBar->CreateEx(m_pRebar.get(), TBSTYLE_FLAT | TBSTYLE_TRANSPARENT | TBSTYLE_TOOLTIPS, CBRS_ALIGN_TOP,
                              CRect{0, 0, 0, 0}, IdToolBar) ||
        !m_pToolBar->LoadToolBar(IdToolBar))
        return -1;
    m_pToolBar->SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    m_pToolBar->setIconSize(QSize(16, 15));
    // The styles are set by button index, so the buttons must have been loaded before.
    SetButtonStyles();
    // When the bitmaps cannot be set, the buttons get their icons from the command icons instead.
    if (!m_pToolBar->SetImages(BitmapHot, BitmapNormal, 16, 15))
        CCommandIcons::Apply(m_pToolBar.get(), "TQCtrlId");
    // The bar's Qt parent is the band frame, while its owner is the pane, whose WindowProc handles
    // the drop-down notifications.
    m_pToolBar->SetOwner(this);
    m_pSortCombo = std::make_unique<QComboBox>(m_pRebar.get());
    CTQWnd::SetDlgCtrlID(m_pSortCombo.get(), IdSortCombo);
    m_pSortCombo->setFont(TIIconResources().GUIFont);
    m_pSortCombo->setMinimumWidth(120);
    m_pSortCombo->view()->setMinimumWidth(SortDropWidth);
    m_pSortLabel = std::make_unique<QLabel>(Text(800), m_pRebar.get());
    m_pSortLabel->setFont(TIIconResources().GUIFont);
    m_pSortLabel->show();
    // The activated signal comes from a choice by the user and not from setCurrentIndex. ShowEntry
    // can therefore move the combo without starting another sort through OnSortSelected.
    connect(m_pSortCombo.get(), &QComboBox::activated, this, [this](int) { OnSortSelected(); });
    m_pRebar->show();
    m_pToolBar->show();
    m_pSortCombo->show();
    return 0;
}

void CRSContainer::SetButtonStyles() {
    // The style is added to the present one, so a button may appear in several lists:
    // IdEditFilters ends up as both a check box and a drop-down. Commands that have no button are
    // skipped.
    const auto add = [this](uint32_t id, uint32_t style) {
        const int index = m_pToolBar->CommandToIndex(id);
        if (index >= 0)
            m_pToolBar->SetButtonStyle(index, m_pToolBar->GetButtonStyle(index) | style);
    };
    add(IdThumbsOnly, TBBS_CHECKGROUP);
    for (uint32_t id : {uint32_t(IdCompactView), uint32_t(IdDetailedView), 32936u, uint32_t(IdEditFilters),
                        uint32_t(IdToggleSortOrder)})
        add(id, TBBS_CHECKBOX);
    for (uint32_t id : {IdRedoCopy, IdRedoMove, IdApplySplasher, IdEditFilters})
        add(id, TBBS_DROPDOWN);
}

// The bar's width is reserved at the right while it shows; the caption, the tool band and
// the thumbnails stack in the rest.
void CRSContainer::RecalcLayout() {
    int w = width();
    const int h = height();
    // Qt reports a widget as not visible while one of its ancestors is hidden, so no width is
    // reserved then either.
    const bool bar = m_pOneClick && m_pOneClick->isVisible();
    if (bar)
        w = w + 2 - m_nOneClickWidth;
    int y = 0;
    if (m_wndCaption.GetHeight() > 0) {
        m_wndCaption.show();
        m_wndCaption.setGeometry(0, 0, w, m_wndCaption.GetHeight());
        y = m_wndCaption.GetHeight();
    }
    if (m_pRebar && m_pToolBar) {
        CSize size;
        CalcToolBarSize(*m_pToolBar, size);
        // The taller of toolbar and combo sets the height, plus one pixel above and below: 22 and
        // 24 give a band of 26 and children of 24.
        const int band = std::max(int(size.cy), m_pSortCombo->sizeHint().height()) + 2;
        m_pRebar->setGeometry(0, y, w + 1, band);
        const int label = m_pSortLabel->sizeHint().width();
        // The 140 pixels are the gap of 12, the combo's 120 and 8 to spare. With w 702 and a label
        // of 30 the toolbar gets at most 532, so the combo starts at 574 and ends at 694. A narrow
        // pane gives the toolbar 0, never a negative width.
        const int barWidth = std::min(int(size.cx), std::max(w - 140 - label, 0));
        m_pToolBar->setGeometry(1, 1, barWidth, band - 2);
        m_pSortLabel->setGeometry(barWidth + 8, 1, label, band - 2);
        m_pSortCombo->setGeometry(barWidth + 12 + label, 1, 120, band - 2);
        y += band + 1;
        m_pRebar->update();
    }
    m_wndThumbs.setGeometry(0, y, w, std::max(h - y, 0));
    if (bar)
        m_pOneClick->setGeometry(w, 0, m_nOneClickWidth, h + 1);
    // Comes last because it needs the combo's final position on the screen.
    FitSortDropDown();
}

// The combo's list may not reach beyond the main window's right edge.
void CRSContainer::FitSortDropDown() {
    QWidget* main = window();
    if (!m_pSortCombo || !main)
        return;
    const int left = m_pSortCombo->mapToGlobal(QPoint(0, 0)).x();
    const int right = main->mapToGlobal(QPoint(main->width(), 0)).x();
    // With the combo at 1000 and the window's edge at 1200, the 260 wanted would reach 1260, so
    // the list's minimum becomes 200. An edge at 1300 leaves it at 260. A combo that lies wholly
    // beyond the edge gives 0.
    m_pSortCombo->view()->setMinimumWidth(right < left + SortDropWidth ? std::max(right - left, 0) : SortDropWidth);
}

void CRSContainer::resizeEvent(QResizeEvent* event) {
    IRSContainer::resizeEvent(event);
    RecalcLayout();
}

// The pane itself has nothing to focus, so the keyboard goes on to the thumbnails.
void CRSContainer::focusInEvent(QFocusEvent* event) {
    IRSContainer::focusInEvent(event);
    m_wndThumbs.setFocus();
}

void CRSContainer::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), palette().color(QPalette::Window));
}

// A mode outside 0 to 2 takes the nearest one. A negative scale means a fixed size in pixels, any
// other a factor, as OnAdjustThumbnailSize reads it. Without a document the default sizes apply.
double CRSContainer::ModeScale(int32_t mode) const {
    CTavoraDoc* document = Document();
    const auto index = size_t(std::clamp(mode, 0, 2));
    return document ? document->Workspace().m_ThumbSizes[ResultWindowSizes][index]
                    : CTQWorkspace::DefaultThumbSizes()[ResultWindowSizes][index];
}

// Writes straight into the document's workspace, without waiting for SaveLayout; without a
// document the size is dropped.
void CRSContainer::SetModeScale(int32_t mode, double scale) {
    if (CTavoraDoc* document = Document())
        document->Workspace().m_ThumbSizes[ResultWindowSizes][size_t(std::clamp(mode, 0, 2))] = scale;
}

void CRSContainer::ApplyLayout(const CTQWorkspace& workspace) {
    m_wndThumbs.ApplySettings(workspace);
    m_wndThumbs.SetPanelOptions(workspace.m_nPanelSize3, workspace.m_bPanelVisible3, workspace.m_nPanelValue3);
}

void CRSContainer::SaveLayout(CTQWorkspace& workspace) {
    m_wndThumbs.StoreSettings(workspace);
    int32_t height = 0;
    bool shown = false;
    int32_t value = 0;
    uint32_t flags = 0;
    m_wndThumbs.GetPanelOptions(height, shown, value, flags);
    workspace.m_nPanelSize3 = height;
    workspace.m_bPanelVisible3 = shown ? 1 : 0;
    workspace.m_nPanelValue3 = value;
    workspace.m_nPanelFlags3 = int32_t(flags);
}

// The entry is remembered before anything can fail or return, because OnSortSelected and
// OnAdjustThumbnailSize show it again later. No exception leaves this method: standard ones are
// shown in a message box, others are swallowed.
void CRSContainer::ShowOriginal(uint32_t entry, bool clear) {
    m_nCurrentEntry = entry;
    CWaitCursor wait;
    CUpdateLock lock(*this);
    try {
        // Clearing comes before the lookup, so it also works when the result record is already
        // gone.
        if (clear) {
            m_wndThumbs.Clear();
            return;
        }
        SResultEntry* record = FindRecord();
        if (!record)
            return;
        const auto& entries = record->ResultSet.Properties().Entries;
        // The number in the title counts the entries of the whole set, not the matches of this
        // entry. ShowEntry may still replace the title.
        m_wndCaption.SetTitle(TQFormat(Text(6103), record->Name, uint32_t(entries.size())));
        m_wndCaption.SetSelectionTotals(0, 0, 0);
        CTQResultSet::Entry at;
        // An entry number that the set does not hold is treated like an empty set: no thumbnails
        // and a count of 0.
        if (record->ResultSet.IsEmpty() || !record->ResultSet.GetEntry(entry, at)) {
            m_wndThumbs.Clear();
            m_wndCaption.SetInfoText(Formatted(6100, u"0"_qs));
            return;
        }
        ShowEntry(*record, at);
    } catch (const std::exception& e) {
        TQMessageBox::ShowException(e);
    } catch (...) {
    }
}

// The order of steps matters: the matches are sorted first, then copied into the list for the
// thumbnail window, and the caption is updated from that window last.
void CRSContainer::ShowEntry(SResultEntry& record, CTQResultSet::Entry entry) {
    CTQSortDefinition definition;
    if (FindSortDefinition(m_wndThumbs.GetSortPreset(), definition)) {
        // FillSortCombo leaves out some definitions, so the one in force may be missing from the
        // combo. The matches are still sorted by it, while combo and preset stay as they are.
        const int index = m_pSortCombo ? m_pSortCombo->findText(definition.Name(), Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
        if (index >= 0) {
            m_pSortCombo->setCurrentIndex(index);
            m_wndThumbs.SetSortPreset(definition.Name());
        }
        SortMatches(definition, entry);
    }
    std::vector<uint32_t> originals;
    record.ResultSet.GetOriginals(originals);
    std::vector<SThumbFileEntry> files;
    files.reserve(entry->Matches.size());
    for (const STQRSEntry& match : entry->Matches)
        files.push_back({match.Oid, 0, match.Score});
    m_wndThumbs.ShowResultSet(entry->File, files, originals, ModeScale(m_wndThumbs.GetDisplayMode()));
    // Replaces the title that ShowOriginal has just set, so a set without originals does not show
    // its number of results.
    if (originals.empty())
        m_wndCaption.SetTitle(Formatted(6105, record.Name));
    UpdateImageCount();
    UpdateSelectionTotals();
}

// Without an engine the result is an error code and not an exception; SortMatches logs it and
// keeps the old order.
uint32_t CRSContainer::RunSorter(const CTQSortDefinition& definition, std::vector<STQRSEntry>& matches,
                                 bool reverse) {
    CTQWinEngine* engine = Engine();
    if (!engine)
        return TQErr::Unknown;
    CTQSorter sorter;
    sorter.Create(&static_cast<CTQEngine&>(*engine), definition);
    return sorter.Sort(matches, reverse);
}

// The matches are sorted as a copy, so that a failed sort leaves their order as it was.
void CRSContainer::SortMatches(const CTQSortDefinition& definition, CTQResultSet::Entry entry) {
    CWaitCursor wait;
    CMainFrame* frame = CMainFrame::Get();
    if (frame)
        frame->SetStatusText(Formatted(SortingText, CLocale().FormatNumber(uint32_t(entry->Matches.size()))));
    try {
        std::vector<STQRSEntry> sorted = entry->Matches;
        // The sorter is told to reverse while the keep flag is clear. IdToggleSortOrder flips that
        // flag and so turns the order round.
        const uint32_t code = RunSorter(definition, sorted, !m_wndThumbs.GetKeepFlag());
        if (code == TQErr::Ok)
            entry->Matches = std::move(sorted);
        else
            LogSorter(code, __LINE__);
    } catch (const std::exception& e) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(e, __LINE__, u"CRSContainer");
    } catch (...) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(u"...", __LINE__, u"CRSContainer");
    }
    // Reached after a failed sort as well, since both handlers above swallow the exception; the
    // sorting text would otherwise stay in the status bar.
    if (frame)
        frame->SetStatusTextId(IdleText);
}

// The name is taken by value because an empty one is replaced by the engine's default. A name that
// is set but unknown does not fall back to the default: the result is false, the output is
// untouched, and ShowEntry then leaves the matches unsorted.
bool CRSContainer::FindSortDefinition(QString name, CTQSortDefinition& definition) const {
    CTQWinEngine* engine = Engine();
    if (!engine)
        return false;
    if (name.isEmpty())
        name = engine->DefaulSortDefinition();
    if (name.isEmpty())
        return false;
    for (const CTQSortDefinition& candidate : engine->SortDefinitions())
        if (candidate.Name() == name) {
            definition = candidate;
            return true;
        }
    return false;
}

void CRSContainer::FillSortCombo() {
    CTQWinEngine* engine = Engine();
    if (!m_pSortCombo || !engine)
        return;
    // Clearing and filling would otherwise report a change of index for intermediate states of the
    // list.
    const QSignalBlocker quiet(m_pSortCombo.get());
    m_pSortCombo->clear();
    for (const CTQSortDefinition& definition : engine->SortDefinitions())
        if (!definition.Items().empty() && !definition.Items().front().IsLightTableSort())
            m_pSortCombo->addItem(definition.Name());
    const int index = m_pSortCombo->findText(m_wndThumbs.GetSortPreset(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        m_pSortCombo->setCurrentIndex(index);
    } else if (m_pSortCombo->count() > 0) {
        m_pSortCombo->setCurrentIndex(0);
        // The preset follows the combo, so that the next ShowEntry sorts by the name the user
        // sees. When the list is empty the old preset stays.
        m_wndThumbs.SetSortPreset(m_pSortCombo->itemText(0));
    }
}

// Also called from code to sort again with the present choice, after the sort direction or the
// list of definitions has changed. A name that the engine no longer knows changes nothing.
void CRSContainer::OnSortSelected() {
    CTQWinEngine* engine = Engine();
    if (!m_pSortCombo || !engine || m_pSortCombo->currentIndex() < 0)
        return;
    const QString name = m_pSortCombo->currentText();
    for (const CTQSortDefinition& definition : engine->SortDefinitions())
        if (definition.Name() == name) {
            engine->SetDefaulSortDefinition(name);
            m_wndThumbs.SetSortPreset(name);
            // The default and the preset are set before this, because ShowEntry reads the preset
            // to choose its definition.
            ShowOriginal(m_nCurrentEntry, false);
            if (m_pResultWnd)
                m_pResultWnd->SaveLayoutToDocument();
            return;
        }
}

void CRSContainer::UpdateImageCount() {
    std::vector<uint32_t> shown;
    m_wndThumbs.GetShownFiles(shown);
    const bool filtered = m_wndThumbs.IsFilterActive();
    const bool one = shown.size() == 1;
    // Only exactly one match takes the singular. One match under a filter gives 6107, while none
    // or two give 6106; without a filter it is 6101 and 6100.
    const uint32_t id = filtered ? (one ? 6107 : 6106) : (one ? 6101 : 6100);
    m_wndCaption.SetInfoText(Formatted(id, CLocale().FormatNumber(uint32_t(shown.size()))));
}

// A file whose record cannot be read adds nothing to the size.
void CRSContainer::UpdateSelectionTotals() {
    std::vector<uint32_t> files;
    m_wndThumbs.GetSelectedFiles(files);
    // Summed in 64 bits, as a selection can exceed 4 GiB, and passed on as low and high halves:
    // 5368709120 bytes become 1073741824 and 1.
    uint64_t total = 0;
    if (CTQWinEngine* engine = Engine()) {
        CTQCatFile record;
        for (const uint32_t oid : files)
            if (engine->GetFile(oid, record) == TQErr::Ok)
                total += record.Properties().FileSize;
    }
    // The count includes the files whose size could not be read.
    m_wndCaption.SetSelectionTotals(uint32_t(files.size()), uint32_t(total), uint32_t(total >> 32));
}

uint32_t CRSContainer::GetFocusedMatch() const {
    // The cast is needed because the thumbnail window's getters are called here from a const
    // method.
    return const_cast<CThumbWindow&>(m_wndThumbs).GetFocusedFile();
}

size_t CRSContainer::GetSelectedMatches(std::vector<uint32_t>& files) const {
    const_cast<CThumbWindow&>(m_wndThumbs).GetSelectedFiles(files);
    return files.size();
}

void CRSContainer::NextMatch() {
    const int index = m_wndThumbs.GetFocusIndex();
    // Stops at the end and does not wrap: with five items and the focus on index 4, 5 < 5 is
    // false. OnUpdateCommand disables the command at the same point.
    if (index + 1 < m_wndThumbs.GetItemCount())
        m_wndThumbs.SelectIndex(index + 1);
}

void CRSContainer::PreviousMatch() {
    const int index = m_wndThumbs.GetFocusIndex();
    if (index > 0)
        m_wndThumbs.SelectIndex(index - 1);
}

// The original is chosen in the window's other pane, so the result window is asked; without a
// window the answer is false.
bool CRSContainer::GetReferenceFile(STQFileDescriptor& file) const {
    return m_pResultWnd && m_pResultWnd->GetCurrentOriginalFile(file);
}

bool CRSContainer::IsResultSetEmpty() const {
    const SResultEntry* record = FindRecord();
    return !record || record->ResultSet.IsEmpty();
}
