// The builder's windows, its layout and painting, the caption and the tracker, the formula
// and the builder's commands.
#include "dbwindow/GroupBuilder.h"

#include "KSPIPWndGadget.h"
#include "QDLLogfile.h"
#include "TQCatalog.h"
#include "TQCmdUI.h"
#include "TQGUIWinDefs.h"
#include "TQGroup.h"
#include "TQMessageBox.h"
#include "TQPaintManager.h"
#include "TQResultCodes.h"
#include "TQToolBar.h"
#include "TQToolBarResource.h"
#include "TQWinEngine.h"
#include "TransparentBitmap.h"
#include "WaitCursor.h"
#include "dbwindow/GroupBuilderFormula.h"
#include "dbwindow/GroupBuilderGrid.h"
#include "dbwindow/GroupBuilderHost.h"
#include "dbwindow/GroupTree.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Pictures.h"
#include "res/Tavora4Strings.h"
#include "shell/RessourceCache.h"
#include "shell/TavoraApp.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QToolTip>
#include <exception>

namespace {

const QString EmptyGridText =
    u"Drag and Drop categories to the grid above to define the expression for the @Interactive category."_qs;
const QString RestoreTip = u"Click here to restore the window"_qs;
const QString MinimizeTip = u"Click here to minimize the window"_qs;
constexpr uint32_t HelpContextCommand = 1;
constexpr int32_t CaptionLighten = 100;
constexpr int32_t CaptionDarken = 30;
constexpr int32_t FrameLighten = 120;
constexpr int32_t FrameDarken = 50;

// The registrar is a namespace-scope object, so the button list is filed under ToolBarId without
// any call from the builder; CreateToolBar later loads it by that same id, and the two must keep
// matching.
const CTQToolBarResource::Registrar Buttons(
    u"Tavora4"_qs, CGroupBuilder::ToolBarId, CSize{16, 15},
    {CGroupBuilder::IdGotoInteractive, 0, CGroupBuilderGrid::IdRemoveRow, CGroupBuilderGrid::IdClear, 0,
     CGroupBuilder::IdNewCategory, CGroupBuilder::IdSetCategory});

// The pictures are registered before the lookup by id, since the builder's constructor calls this
// ahead of any other use of them here.
QImage CaptionBitmap(uint32_t id) {
    RegisterTavora4Pictures();
    const int side = CGroupBuilder::CaptionButtonSize;
    return CTQResources::Icon(id).pixmap(QSize(side, side)).toImage();
}

} // namespace

// The bitmaps are stored expanded first, minimized second, which is the index paintEvent picks
// with m_bMinimized. The grid and toolbar objects exist from here on, but their windows are made
// only in OnCreate.
CGroupBuilder::CGroupBuilder(CGroupTree* tree, CTQWinEngine* engine, IGroupBuilderHost& host)
    : m_captionBitmaps{CaptionBitmap(IdBuilderExpandedPicture), CaptionBitmap(IdBuilderMinimizedPicture)},
      m_pTree(tree),
      m_pEngine(engine),
      m_host(host),
      m_pGrid(std::make_unique<CGroupBuilderGrid>(engine, host)),
      m_pToolBar(std::make_unique<CTQToolBar>()) {
    // Without tracking, Qt sends move events only while a button is held, and UpdateCursor would
    // not run when the mouse merely passes over the strips.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, &CGroupBuilder::OnFocusChanged);
}

// The children go before the QWidget part, and a child losing the focus must not reach a
// builder that is half gone; the keys are let go here instead.
CGroupBuilder::~CGroupBuilder() {
    disconnect(m_focusWatch);
    // The table is cleared only if the focus is in here now; otherwise OnFocusChanged has already
    // let it go, and clearing again could take the keys from whichever window holds them.
    if (HasFocusInside(QApplication::focusWidget()))
        m_host.ClearAccelTable();
}

bool CGroupBuilder::HasFocusInside(const QWidget* widget) const {
    return widget && (widget == this || isAncestorOf(widget));
}

// Builds the children in order of need: the grid first, then the box that BuildExpression writes
// to, then the rebar that is the toolbar's parent. A grid or toolbar that cannot be made ends
// creation with -1. BuildExpression is called once by hand, so the box has its text before the
// first change in the grid.
int CGroupBuilder::OnCreate() {
    if (!m_pGrid->CreateAndHook(QString(), WS_CHILD | WS_VISIBLE, CRect(), this, CGroupBuilderGrid::ControlId))
        return -1;
    m_pGrid->SetChanged([this] { BuildExpression(); });
    CreateExpressionBox();
    CTQWnd::Place(&m_rebar, WS_CHILD | WS_VISIBLE, CRect(), this, IdReBar);
    m_rebar.show();
    // The grid starts where the rebar ends, so a new bar height has to move the grid too.
    m_rebar.SetHeightChanged([this](int) { LayOut(); });
    if (!CreateToolBar())
        return -1;
    m_rebar.AddBand(m_pToolBar.get(), QString(), false);
    BuildExpression();
    LayOut();
    return 0;
}

void CGroupBuilder::CreateExpressionBox() {
    CTQWnd::Place(&m_box, WS_CHILD | WS_VISIBLE, CRect(), this, IdExpressionBox);
    m_box.setReadOnly(true);
    m_box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_box.setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    if (CTavoraApp* app = TavoraApp())
        m_box.setFont(app->GetResourceCache().GUIFont);
    m_box.show();
}

bool CGroupBuilder::CreateToolBar() {
    CTQToolBar& bar = *m_pToolBar;
    if (!bar.CreateEx(&m_rebar, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, {},
                      ToolBarId) ||
        !bar.LoadToolBar(ToolBarId))
        return false;
    bar.SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    bar.setIconSize(QSize(16, 15));
    RegisterTavora4Pictures();
    bar.SetImages(IdGroupBuilderToolBarHot, IdGroupBuilderToolBarNormal, 16, 15);
    // With the builder as owner, the buttons' commands and their enabled state are answered by
    // OnCmdMsg here.
    bar.SetOwner(this);
    return true;
}

// The builder's own pointer changes first, so a change reported by the grid while it rebinds would
// already be written through the new engine.
void CGroupBuilder::SetEngine(CTQWinEngine* engine) {
    m_pEngine = engine;
    m_pGrid->SetEngine(engine);
}

// Only changes the state and the layout. The host is told by mousePressEvent, so a caller from
// code gets no StateChanged message.
void CGroupBuilder::SetMinimized(bool minimized) {
    m_bMinimized = minimized;
    LayOut();
}

// Stacks tracker, caption, rebar, grid and box from top to bottom, the grid taking what is left.
// With a height of 300 and a bar of 25, the box gets 100 and the grid 300 - 16 - 25 - 100 - 5 =
// 154, from 46 to 200, where the box begins. In a very low window the grid's height stops at 0.
// While minimized the children keep their places: the rebar starts at 21, just below a builder of
// MinimizedHeight, and is clipped away.
void CGroupBuilder::LayOut() {
    if (!m_bMinimized && m_pGrid->Grid()) {
        const int bar = m_rebar.GetBarHeight();
        m_rebar.setGeometry(0, MinimizedHeight, width() + 1, bar);
        const int box = std::min(height() / 3, MaxBoxHeight);
        m_box.setGeometry(0, height() - box, width(), box);
        const int grid = height() - CaptionHeight - bar - box - TrackerHeight;
        m_pGrid->setGeometry(0, MinimizedHeight + bar, width(), std::max(grid, 0));
    }
    m_rebar.update();
    update();
}

void CGroupBuilder::resizeEvent(QResizeEvent* event) {
    CTQWnd::resizeEvent(event);
    LayOut();
}

void CGroupBuilder::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColorOf(GetSysColor(COLOR_BTNFACE)));
    KSPIPWndGadget::Draw3dRect(painter, TrackerRect(), QColorOf(GetSysColor(COLOR_BTNHIGHLIGHT)),
                               QColorOf(GetSysColor(COLOR_BTNSHADOW)));
    const COLORREF active = GetSysColor(COLOR_ACTIVECAPTION);
    const QRect caption = CaptionRect();
    CTQPaintManager::Instance().GradientFill(&painter, CRect::FromQRect(caption),
                                             CTQPaintManager::LightenColor(active, CaptionLighten),
                                             CTQPaintManager::DarkenColor(active, CaptionDarken), true);
    KSPIPWndGadget::Draw3dRect(painter, caption, QColorOf(CTQPaintManager::LightenColor(active, FrameLighten)),
                               QColorOf(CTQPaintManager::DarkenColor(active, FrameDarken)));
    // QRect::right() is one less than left plus width, hence the + 1: the button starts at width()
    // - 16 and, being 12 wide, leaves 4 pixels at the right. It spans 7 to 19 in a caption from 5
    // to 21, so 2 pixels stay free above and below.
    DrawTransparentBitmap(&painter, m_captionBitmaps[m_bMinimized ? 1 : 0], caption.right() + 1 - CaptionButtonOffset,
                          caption.top() + CaptionButtonTop, ButtonTransparent);
}

QString CGroupBuilder::CaptionTipText() const {
    return m_bMinimized ? RestoreTip : MinimizeTip;
}

bool CGroupBuilder::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return CTQWnd::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    // No tip is shown during a drag. Passing the caption's rectangle lets Qt take the tip down
    // once the mouse leaves the strip.
    if (CaptionRect().contains(help->pos()) && !m_tracker)
        QToolTip::showText(help->globalPos(), CaptionTipText(), this, CaptionRect());
    else
        QToolTip::hideText();
    return true;
}

void CGroupBuilder::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return CTQWnd::mousePressEvent(event);
    QToolTip::hideText();
    const QPoint point = event->position().toPoint();
    // The tracker and the caption do not overlap: rows 0 to 4 start a drag, rows 5 to 20 toggle
    // the builder anywhere along the caption, not just on the button.
    if (TrackerRect().contains(point)) {
        m_tracker.emplace(CRect::FromQRect(rect()), point);
        // The line belongs to the parent because the new edge may lie above the builder, where a
        // child of the builder would be clipped.
        QWidget* clip = parentWidget() ? parentWidget() : this;
        m_trackLine = std::make_unique<QRubberBand>(QRubberBand::Line, clip);
        // Needs both m_tracker and m_trackLine, so it comes after they are set; placing the line
        // before show() keeps it from appearing elsewhere first.
        MoveTrackLine(point);
        m_trackLine->show();
    } else if (CaptionRect().contains(point)) {
        SetMinimized(!m_bMinimized);
        m_host.OnBuilderMessage(IGroupBuilderHost::StateChanged, m_bMinimized ? 1 : 0);
    }
}

void CGroupBuilder::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (m_tracker)
        MoveTrackLine(point);
    else
        UpdateCursor(point);
    CTQWnd::mouseMoveEvent(event);
}

void CGroupBuilder::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_tracker || event->button() != Qt::LeftButton)
        return CTQWnd::mouseReleaseEvent(event);
    // The rectangle is taken before EndTracking destroys the tracker, and tracking ends before the
    // host is told, so a resize made by the host finds no drag in progress. The host gets the
    // address of a local: it must use the rectangle during the call and not keep the pointer.
    CRect tracked = m_tracker->TrackTo(event->position().toPoint());
    EndTracking();
    m_host.OnBuilderMessage(IGroupBuilderHost::TrackedRect, reinterpret_cast<intptr_t>(&tracked));
}

void CGroupBuilder::keyPressEvent(QKeyEvent* event) {
    // Escape drops the drag without a message to the host; the later button release finds no
    // tracker and goes to the base class.
    if (m_tracker && event->key() == Qt::Key_Escape)
        EndTracking();
    else
        CTQWnd::keyPressEvent(event);
}

void CGroupBuilder::EndTracking() {
    m_tracker.reset();
    m_trackLine.reset();
}

// The line shows where the top edge would go, in the window that clips it.
void CGroupBuilder::MoveTrackLine(const QPoint& point) {
    const CRect tracked = m_tracker->TrackTo(point);
    const QWidget* clip = m_trackLine->parentWidget();
    // The tracker works in the builder's coordinates, the line in those of its parent. For a
    // builder at y 300 in that parent, a tracked top of -40 puts the line at 260.
    const QPoint left = clip == this ? QPoint(0, tracked.top) : mapTo(clip, QPoint(0, tracked.top));
    m_trackLine->setGeometry(left.x(), left.y(), width(), 2);
}

void CGroupBuilder::UpdateCursor(const QPoint& point) {
    if (TrackerRect().contains(point))
        setCursor(Qt::SizeVerCursor);
    else if (CaptionRect().contains(point) && point.x() >= width() - CaptionButtonOffset)
        setCursor(Qt::ArrowCursor);
    else
        unsetCursor();
}

void CGroupBuilder::focusInEvent(QFocusEvent* event) {
    CTQWnd::focusInEvent(event);
    // The builder passes the focus on to the grid's view. Both lie inside the builder, so
    // OnFocusChanged leaves the keys as they are.
    if (m_pGrid->Grid())
        m_pGrid->View()->setFocus();
}

// The builder's keys hold while the focus is anywhere inside it.
void CGroupBuilder::OnFocusChanged(QWidget* old, QWidget* now) {
    // Only crossing the builder's border counts: a move from the grid to the box is inside on both
    // sides and does nothing. A null widget counts as outside, so the keys also go when no widget
    // has the focus.
    const bool wasInside = HasFocusInside(old);
    const bool isInside = HasFocusInside(now);
    if (isInside && !wasInside)
        m_host.SetAccelTable(AccelTable);
    else if (wasInside && !isInside)
        m_host.ClearAccelTable();
}

intptr_t CGroupBuilder::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message != CommandHelpMessage)
        return CTQWnd::WindowProc(message, wParam, lParam);
    if (CTavoraApp* app = TavoraApp())
        app->WinHelp(HelpContext, HelpContextCommand);
    return 1;
}

void CGroupBuilder::OnIdleUpdateCmdUI(uintptr_t, intptr_t) {
    m_pToolBar->OnIdleUpdateCmdUI(this, true);
}

bool CGroupBuilder::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    // The grid is asked first, so its own commands, such as removing a row or clearing, never get
    // to the filter below. True means handled: a disabled command of the builder is also claimed
    // here, but does nothing.
    if (m_pGrid->Grid() && m_pGrid->OnCmdMsg(id, code, ui))
        return true;
    if (id != IdGotoInteractive && id != IdNewCategory && id != IdSetCategory)
        return false;
    if (code == CN_UPDATE_COMMAND_UI && ui)
        ui->Enable(IsCommandEnabled(id));
    else if (code == CN_COMMAND && !ui && IsCommandEnabled(id))
        RunCommand(id);
    return true;
}

bool CGroupBuilder::IsCommandEnabled(uint32_t id) const {
    if (id == IdGotoInteractive)
        return true;
    return m_bExpression && m_pEngine && m_pEngine->IsMutable();
}

void CGroupBuilder::RunCommand(uint32_t id) {
    switch (id) {
    case IdGotoInteractive:
        GotoInteractive();
        break;
    case IdNewCategory:
        NewCategory();
        break;
    // OnCmdMsg lets just three ids through, so this is IdSetCategory. A further id needs its own
    // case here, or it would overwrite the selected category's formula.
    default:
        SetCategory();
        break;
    }
}

void CGroupBuilder::GotoInteractive() {
    if (!m_pTree || !m_pEngine)
        return;
    m_pTree->SelectCategory(m_pEngine->Catalog().GetInteractiveGroup());
    m_pTree->setFocus();
}

void CGroupBuilder::NewCategory() {
    m_host.ShowCoachMessage(NewCategoryCoach);
    bool created = false;
    try {
        // An empty grid, a missing tree, a refusal and an exception all leave created false and
        // end in the same error box; only the exception is logged as well.
        created = m_bExpression && m_pTree && m_pTree->CreateCategoryFromExpression(m_expression);
    } catch (const std::exception& e) {
        Log(QString::fromUtf8(e.what()), __LINE__);
    }
    if (!created)
        ShowError(NewCategoryError);
}

void CGroupBuilder::SetCategory() {
    m_host.ShowCoachMessage(SetCategoryCoach);
    // Starts as a failure, so an exception that skips the assignment below still brings up the
    // error box.
    uint32_t code = TQErr::Error;
    try {
        code = WriteSelectedCategory();
    } catch (const std::exception& e) {
        Log(QString::fromUtf8(e.what()), __LINE__);
    }
    if (code != TQErr::Ok)
        ShowError(SetCategoryError);
}

// The selected category with the formula; the first code that is not success.
uint32_t CGroupBuilder::WriteSelectedCategory() {
    const uint32_t selected = m_pTree ? m_pTree->GetSelectedCategory() : 0;
    // A selection of 0 counts as no category.
    if (!m_bExpression || selected == 0 || !m_pEngine)
        return TQErr::Error;
    return WriteFormula(selected);
}

// The parser marks a category whose formula names a category it cannot reach as in error,
// in the catalog too, so that its files would be gone until its next formula; a refused
// formula leaves the mark as it was.
uint32_t CGroupBuilder::WriteFormula(uint32_t category) {
    CTQGroup group;
    if (const uint32_t code = m_pEngine->GetGroup(category, group); code != TQErr::Ok)
        return code;
    CTQCatalog& catalog = m_pEngine->Catalog();
    // The mark has to be read before SetExpression, which may change it. A category not found in
    // the catalog counts as not in error.
    const auto kept = catalog.Groups().find(category);
    const bool inError = kept != catalog.Groups().end() && kept->second.InError();
    if (const CTQGroupParser::SError parsed = group.SetExpression(&catalog, m_expression);
        parsed.Code != TQErr::Ok) {
        catalog.SetGroupError(category, inError);
        return parsed.Code;
    }
    // The formula was set on a local copy of the group; this is the step that hands it to the
    // engine. Every earlier return therefore leaves the category's formula unwritten.
    return m_pEngine->SetGroup(group);
}

// Reads the cells row by row, skipping the fixed rows and columns. A under OR in one row and B
// under NOT in the next give "A" NOT "B". The column number goes to the formula unchanged, so the
// grid's columns must stay in step with CGroupBuilderFormula::EColumn.
void CGroupBuilder::BuildExpression() {
    CGroupBuilderFormula formula;
    const CGroupBuilderGrid& grid = *m_pGrid;
    if (grid.Grid()) {
        for (int32_t row = grid.FixedRows(); row < grid.Rows(); ++row)
            for (int32_t col = grid.FixedCols(); col < grid.Cols(); ++col)
                if (const QString text = grid.TextMatrix(row, col); !text.isEmpty())
                    formula.Add(col, text);
    }
    m_bExpression = !formula.IsEmpty();
    m_expression = formula.Text();
    // For an empty grid the box shows a hint, which is never a formula: m_expression and
    // m_bExpression are what the commands use, not the box's text.
    m_box.setPlainText(m_bExpression ? m_expression : EmptyGridText);
    WriteInteractive();
}

// A formula the parser refuses leaves @Interactive as it was, without a word.
void CGroupBuilder::WriteInteractive() {
    if (!m_pEngine)
        return;
    const CWaitCursor wait;
    try {
        // The returned code is dropped on purpose, as this runs on each change of the grid; only
        // exceptions reach the log.
        WriteFormula(m_pEngine->Catalog().GetInteractiveGroup());
    } catch (const std::exception& e) {
        Log(QString::fromUtf8(e.what()), __LINE__);
    }
}

void CGroupBuilder::ShowError(uint32_t id) const {
    // The one id names both the text to load and the message box.
    TQMessageBox::Show(LoadTavora4String(id), MB_OK | MB_ICONERROR, id);
}

void CGroupBuilder::Log(const QString& text, int line) const {
    if (m_pEngine && m_pEngine->LogFile())
        m_pEngine->LogFile()->AddError(text, line, u"GroupBuilder");
}
