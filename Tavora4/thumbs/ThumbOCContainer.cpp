/*
 * Lays out a tool bar band over a tab control, routes commands and help requests, and lets the
 * user drag the left edge to ask for another width. Create builds the children; until then the
 * layout and routing methods get by on null checks. Commands arrive as messages in event and go to
 * the tab through OnCmdMsg. A drag runs from press through move to release, and m_tracker holds a
 * value just for that time. The new rectangle is sent to the parent, and the bar does not resize
 * itself.
 */
#include "thumbs/ThumbOCContainer.h"

#include "CImageList.h"
#include "CommandIcons.h"
#include "KSPIP.h"
#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQToolBar.h"
#include "TQToolBarResource.h"
#include "TQWnd.h"
#include "document/TQDatabaseDocument.h"
#include "res/Tavora4Bitmaps.h"
#include "shell/TavoraApp.h"
#include "thumbs/OCCTab.h"

#include <QAction>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

namespace {

constexpr uint32_t WM_COMMANDHELP = 0x0365;
constexpr uint32_t HelpContextCommand = 1;
constexpr int ImageSize = 16;

// Manage configurations, edit the current item list.
const CTQToolBarResource::Registrar Buttons(u"Tavora4"_qs, CThumbOCContainer::ToolBarId, CSize{16, 16},
                                            {COCCTab::ManageCommand, COCCTab::EditCommand});

} // namespace

// The document is held twice: the raw pointer still tells that one was given after the guarded
// pointer has gone null, and the destructor compares the two.
CThumbOCContainer::CThumbOCContainer(CTQWinEngine* engine, TQDatabaseDocument* document)
    : m_engine(engine), m_document(document), m_documentAlive(document) {
    // Qt no longer clears the background, so paintEvent has to cover the edge itself: it fills
    // columns 0 to 4 and the tab begins at 5.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Brings move events without a pressed button, which the cursor change over the grip needs.
    setMouseTracking(true);
}

// The tabs go first: they save the configuration while the engine is still there.
CThumbOCContainer::~CThumbOCContainer() {
    // A bar that outlived its database has nothing to save into.
    if (m_tab && m_document && !m_documentAlive)
        m_tab->AttachEngine(nullptr);
    m_tab.reset();
    // The tool bar was created with the band as its parent, so it goes first: Qt deletes children
    // with their parent, and m_toolBar would then point to a deleted object.
    m_toolBar.reset();
    m_rebar.reset();
}

bool CThumbOCContainer::Create(QWidget* parent, uint32_t id) {
    setParent(parent);
    CTQWnd::SetDlgCtrlID(this, id);
    m_tab = std::make_unique<COCCTab>(this, m_document);
    m_tab->Create();
    m_tab->AttachEngine(m_engine);
    m_tab->show();
    m_rebar = std::make_unique<QFrame>(this);
    m_rebar->setFrameShape(QFrame::StyledPanel);
    CTQWnd::SetDlgCtrlID(m_rebar.get(), RebarId);
    // On failure the tab and the band already exist and stay until the destructor; the focus proxy
    // and the first layout are skipped.
    if (!CreateToolBar())
        return false;
    m_rebar->show();
    setFocusProxy(m_tab.get());
    RecalcLayout();
    return true;
}

bool CThumbOCContainer::CreateToolBar() {
    // Held locally until its buttons are loaded, so a failure leaves m_toolBar null and
    // RecalcLayout gives the band no height.
    auto bar = std::make_unique<CTQToolBar>();
    if (!bar->CreateEx(m_rebar.get(), TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, CBRS_ALIGN_TOP, CRect{0, 0, 0, 0},
                       ToolBarId) ||
        !bar->LoadToolBar(ToolBarId))
        return false;
    bar->setIconSize(QSize(ImageSize, ImageSize));
    bar->SetOwner(this);
    m_toolBar = std::move(bar);
    SetToolBarImages();
    m_toolBar->show();
    return true;
}

// Row 0 of the picture holds the hot images, row 1 the normal ones.
void CThumbOCContainer::SetToolBarImages() {
    RegisterTavora4Bitmaps();
    KSPIP picture;
    CImageList hot;
    CImageList normal;
    const int count = m_toolBar->GetCount();
    if (!picture.LoadResource(u"Tavora4"_qs, ToolBarPicture, u"10"_qs) ||
        !picture.CreateImageList(&hot, ImageSize, ImageSize, 0, 0, count) ||
        !picture.CreateImageList(&normal, ImageSize, ImageSize, 0, 1, count)) {
        // If the picture or either image list fails, all buttons take their icons from the command
        // icons, so the two sets are not mixed.
        CCommandIcons::Apply(m_toolBar.get(), "TQCtrlId");
        return;
    }
    int index = 0;
    for (QAction* action : m_toolBar->actions()) {
        // Separators have no image and must not advance the index: for button, separator, button
        // the second button takes image 1.
        if (action->isSeparator())
            continue;
        QIcon icon;
        icon.addPixmap(normal.Pixmap(index), QIcon::Normal);
        // Qt uses the Active pixmap while the mouse is over the button.
        icon.addPixmap(hot.Pixmap(index), QIcon::Active);
        action->setIcon(icon);
        ++index;
    }
}

void CThumbOCContainer::RecalcLayout() {
    // The band is as high as its tool bar inside the band's frame.
    const int frame = m_rebar ? m_rebar->frameWidth() : 0;
    // A tool bar 24 high in a frame 1 wide gives a band of 26. Without a tool bar the height is 0
    // and the tabs start at the top.
    const int h = m_rebar && m_toolBar ? m_toolBar->sizeHint().height() + 2 * frame : 0;
    if (m_rebar)
        m_rebar->setGeometry(0, 0, width(), h);
    if (m_toolBar)
        m_toolBar->setGeometry(frame, frame, std::max(0, width() - 2 * frame), std::max(0, h - 2 * frame));
    // In a bar of 200 by 400 with a band of 26, the tabs get 195 by 374 at (5, 26). The lower
    // bound of 0 keeps a very small bar from giving negative sizes.
    if (m_tab)
        m_tab->setGeometry(TabLeft, h, std::max(0, width() - TabLeft), std::max(0, height() - h));
    update();
}

void CThumbOCContainer::resizeEvent(QResizeEvent* event) {
    IThumbOCContainer::resizeEvent(event);
    RecalcLayout();
}

void CThumbOCContainer::focusInEvent(QFocusEvent* event) {
    IThumbOCContainer::focusInEvent(event);
    if (m_tab)
        m_tab->setFocus();
}

void CThumbOCContainer::OnDocumentUpdate(QObject* sender, intptr_t hint, const CDocHint* object) {
    if (m_tab)
        m_tab->OnDocumentUpdate(sender, hint, object);
}

bool CThumbOCContainer::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    // Returns false before Create, so the command counts as not handled.
    return m_tab && m_tab->OnCmdMsg(id, code, ui);
}

bool CThumbOCContainer::event(QEvent* event) {
    if (event->type() == QEvent::WhatsThis) {
        OpenHelp(HelpContext);
        return true;
    }
    if (event->type() != KSWindowMessageEvent::EventType())
        return IThumbOCContainer::event(event);
    auto& message = static_cast<KSWindowMessageEvent&>(*event);
    if (message.Message() == CTQGUIMessages::Command()) {
        message.SetReply(OnCmdMsg(uint32_t(message.WParam()), CN_COMMAND, nullptr));
    } else if (message.Message() == CTQGUIMessages::UpdateCmdUI()) {
        // A non-zero wParam passes CN_COMMAND together with the item; zero passes the code for
        // updating the item's state.
        if (auto* ui = reinterpret_cast<CCmdUI*>(message.LParam()))
            message.SetReply(OnCmdMsg(ui->m_nID, message.WParam() ? CN_COMMAND : CN_UPDATE_COMMAND_UI, ui));
    } else if (message.Message() == WM_COMMANDHELP) {
        // An lParam of 0 names no topic, so the bar's own context is opened.
        OpenHelp(message.LParam() != 0 ? uint32_t(message.LParam()) : HelpContext);
        message.SetReply(1);
    }
    // Messages of this type end here even when no branch matched; their reply is then left as it
    // came.
    return true;
}

void CThumbOCContainer::OpenHelp(uint32_t context) {
    if (CTavoraApp* app = TavoraApp())
        app->WinHelp(context, HelpContextCommand);
}

// The splitter edge: a raised strip with a black line at its right.
void CThumbOCContainer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    const QRect strip(0, 0, EdgeWidth, height());
    painter.fillRect(strip, colours.color(QPalette::Button));
    painter.setPen(colours.color(QPalette::Light));
    painter.drawLine(strip.topLeft(), strip.topRight());
    painter.drawLine(strip.topLeft(), strip.bottomLeft());
    // Drawn after the light lines, so the dark colour wins the corners they share.
    painter.setPen(colours.color(QPalette::Dark));
    painter.drawLine(strip.bottomLeft(), strip.bottomRight());
    painter.drawLine(strip.topRight(), strip.bottomRight());
    painter.setPen(Qt::black);
    painter.drawLine(EdgeWidth, 0, EdgeWidth, height() - 1);
}

void CThumbOCContainer::mousePressEvent(QMouseEvent* event) {
    const int x = int(event->position().x());
    // Columns 0 to 4 start a drag, which takes in the black line as well as the strip.
    if (event->button() != Qt::LeftButton || x < 0 || x >= GripWidth) {
        IThumbOCContainer::mousePressEvent(event);
        return;
    }
    m_tracker.emplace(CRect::FromQRect(rect()));
    // Remembered so that the edge moves by the distance dragged: a press at 3 and a move to 23
    // track by 20.
    m_pressX = x;
    // The band belongs to the parent because a child of the bar would be clipped at the bar's
    // edges when the user drags outwards.
    m_band = std::make_unique<QRubberBand>(QRubberBand::Rectangle, parentWidget() ? parentWidget() : this);
    ShowBand();
}

void CThumbOCContainer::ShowBand() {
    QWidget* over = m_band->parentWidget();
    const QRect tracked = m_tracker->GetTrueRect().ToQRect();
    // The tracker works in the bar's coordinates, the band in those of its parent.
    const QPoint origin = over == this ? tracked.topLeft() : mapTo(over, tracked.topLeft());
    m_band->setGeometry(QRect(origin, tracked.size()));
    m_band->show();
}

void CThumbOCContainer::mouseMoveEvent(QMouseEvent* event) {
    const int x = int(event->position().x());
    // Without a drag, a move just sets the cursor for the grip.
    if (!m_tracker) {
        setCursor(x >= 0 && x < GripWidth ? Qt::SizeHorCursor : Qt::ArrowCursor);
        return;
    }
    m_tracker->TrackTo(x - m_pressX);
    ShowBand();
}

void CThumbOCContainer::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_tracker || event->button() != Qt::LeftButton) {
        IThumbOCContainer::mouseReleaseEvent(event);
        return;
    }
    m_tracker->TrackTo(int(event->position().x()) - m_pressX);
    const bool changed = m_tracker->Changed();
    // Copied out because the tracker is destroyed on the next line; both it and the band are gone
    // before the parent hears of the width.
    CRect tracked = m_tracker->GetTrueRect();
    m_tracker.reset();
    m_band.reset();
    // A drag that ends where it began sends nothing. The message carries the address of a local,
    // so the receiver must copy the rectangle while handling it.
    if (changed && parentWidget())
        KSWindowMessageEvent::Send(parentWidget(), COCCTab::Message(), 0, reinterpret_cast<intptr_t>(&tracked));
}
