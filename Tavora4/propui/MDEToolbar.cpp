#include "propui/MDEToolbar.h"

#include "KSBlob.h"
#include "KSWindowMessageEvent.h"
#include "TQGUIWinDefs.h"
#include "TQMessageBox.h"
#include "TQToolBarResource.h"
#include "TQWnd.h"
#include "foundation/PropertyPageBase.h"

#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <algorithm>
#include <deque>

namespace {

constexpr int PictureWidth = 16;
constexpr int PictureHeight = 15;

// New, delete | up, down | the two import and export commands | the XML commands.
const CTQToolBarResource::Registrar DesignerButtons(u"Tavora4"_qs, CMDEToolbar::DesignerToolBar,
                                                   CSize{PictureWidth, PictureHeight},
                                                   {32781, 32775, 0, 32783, 34119, 0, 32778, 32774, 0,
                                                    35381, 35382});
const CTQToolBarResource::Registrar DataInputButtons(u"Tavora4"_qs, CMDEToolbar::DataInputToolBar,
                                                     CSize{PictureWidth, PictureHeight},
                                                     {1610, 1611, 0, 34113});

// One picture per button: a sheet with a mark of its own place in the bar, on the
// transparent colour. The same strip serves the normal and the hot pictures.
QByteArray DrawStrip(int buttons) {
    QImage strip(PictureWidth * buttons, PictureHeight, QImage::Format_RGB32);
    strip.fill(qRgb(0, 128, 128));
    QPainter painter(&strip);
    const QColor ink(0x30, 0x30, 0x30);
    for (int i = 0; i < buttons; ++i) {
        const int x = i * PictureWidth;
        painter.fillRect(x + 3, 1, 10, 13, Qt::white);
        painter.setPen(ink);
        painter.drawRect(x + 3, 1, 9, 12);
        for (int line = 0; line <= i % 4; ++line)
            painter.drawLine(x + 5, 4 + 2 * line, x + 10, 4 + 2 * line);
        if (i >= 4)
            painter.fillRect(x + 9, 10, 3, 3, ink);
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    strip.save(&buffer, "PNG");
    return bytes;
}

// The registered bytes must outlive every reader, so they stay for the process.
void RegisterStrips(uint32_t id) {
    static std::deque<QByteArray> kept;
    const std::optional<CTQToolBarResource> resource = CTQToolBarResource::Lookup(id);
    if (!resource)
        return;
    const int buttons = int(std::count_if(resource->commands.begin(), resource->commands.end(),
                                          [](uint32_t command) { return command != 0; }));
    kept.push_back(DrawStrip(buttons));
    KSBlob::RegisterResource(u"Tavora4"_qs, u"2"_qs, id,
                             reinterpret_cast<const unsigned char*>(kept.back().constData()),
                             uint32_t(kept.back().size()));
}

void RegisterPictures() {
    static const bool registered = [] {
        RegisterStrips(CMDEToolbar::DesignerToolBar);
        RegisterStrips(CMDEToolbar::DataInputToolBar);
        return true;
    }();
    (void)registered;
}

} // namespace

CMDEToolbar::CMDEToolbar() = default;

// The bar sits in its band: it leaves it before the band goes.
CMDEToolbar::~CMDEToolbar() {
    setParent(nullptr);
    m_band.reset();
}

void CMDEToolbar::SetOwner(QWidget* owner) {
    m_pOwner = owner;
    CTQToolBar::SetOwner(owner);
}

// The idle pass answers 0 whatever it updated.
bool CMDEToolbar::event(QEvent* event) {
    if (event->type() != KSWindowMessageEvent::EventType())
        return CTQToolBar::event(event);
    auto& message = static_cast<KSWindowMessageEvent&>(*event);
    if (message.Message() != WM_IDLEUPDATECMDUI)
        return CTQToolBar::event(event);
    if (isVisible() && m_pOwner)
        OnIdleUpdateCmdUI(m_pOwner, message.WParam() != 0);
    return true;
}

int CMDEToolbar::CreatePageToolBar(QWidget& page, CMDEToolbar& bar, uint32_t resourceId, uint32_t bandId,
                                   uint32_t placeholderId) {
    RegisterPictures();
    QWidget* placeholder = CTQWnd::GetDlgItem(&page, placeholderId);
    bar.m_band = std::make_unique<QFrame>(&page);
    QFrame& band = *bar.m_band;
    band.setFrameShape(QFrame::NoFrame);
    CTQWnd::SetDlgCtrlID(&band, bandId);
    if (!placeholder ||
        !bar.CreateEx(&band, TBSTYLE_FLAT | TBSTYLE_WRAPABLE | TBSTYLE_TOOLTIPS, CBRS_ALIGN_TOP,
                      CRect{0, 0, 0, 0}, ToolBarId) ||
        !bar.LoadToolBar(resourceId)) {
        if (auto* dialog = qobject_cast<QDialog*>(page.window()))
            dialog->done(IDCANCEL);
        return -1;
    }
    bar.SetOwner(&page);
    // The band: as high as a button and 2 more, wide enough for every button.
    const CSize button = bar.GetButtonSize();
    const int height = button.cy + 2;
    const int width = bar.GetCount() * button.cx;
    bar.setMinimumSize(width, height);
    bar.setGeometry(0, 0, std::max(bar.sizeHint().width(), width), height);
    const QRect place(placeholder->mapTo(&page, QPoint(0, 0)), placeholder->size());
    placeholder->hide();
    band.setGeometry(place.left(), place.top() + place.height() - height, place.width(), height);
    band.show();
    if (auto* base = dynamic_cast<CPropertyPageBase*>(&page))
        base->m_bUpdateControlsOnMessage = true;
    return 0;
}
