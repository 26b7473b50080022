/*
 * Shows a start-up picture with the version drawn on it and takes it down by timer.
 * ShowSplashScreen builds the window and records it in g_splash, a guarded pointer that turns null
 * when the window is destroyed, so a later call can show a new one. The delay is read once, when
 * the timer starts, so it has to be set before showing. The timer ends in Close, which hands over
 * to the main window.
 */
#include "shell/SplashWnd.h"

#include "TQFormat.h"
#include "TQGUIHTMLRenderer.h"
#include "TQGUIMessages.h"
#include "TQVersionInfo.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Pictures.h"
#include "shell/TavoraApp.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <memory>

namespace {

constexpr uint32_t IdGreeting = 26;
constexpr int VersionLeft = 15;
constexpr int VersionTop = 268;

bool g_enabled = false;
QPointer<CSplashWnd> g_splash;
std::chrono::milliseconds g_delay{10000};

} // namespace

void CSplashWnd::EnableSplashScreen(bool enable) {
    g_enabled = enable;
}

CSplashWnd* CSplashWnd::Current() {
    return g_splash;
}

void CSplashWnd::SetCloseDelay(std::chrono::milliseconds delay) {
    g_delay = delay;
}

bool CSplashWnd::ShowSplashScreen(QWidget* parent) {
    if (!g_enabled || g_splash)
        return false;
    // Owned by itself: it deletes itself when it closes, or goes with its parent.
    auto splash = std::make_unique<CSplashWnd>(parent);
    // Until the release below, the unique_ptr frees the window when Create fails.
    if (!splash->Create(parent))
        return false;
    g_splash = splash.release();
    // Paints at once instead of waiting for the event loop.
    g_splash->repaint();
    return true;
}

void CSplashWnd::HideSplashScreen() {
    if (g_enabled && g_splash)
        g_splash->hide();
}

bool CSplashWnd::PreTranslateAppMessage(QEvent*) {
    return false;
}

QString CSplashWnd::VersionText() {
    SFileVersionInfo info;
    if (!GetFileVersionInfoRecord(CTavoraApp::GetProgramFile(), info))
        return QString();
    // Each 32-bit field packs two 16-bit numbers: 0x00040000 and 0x000C0003 give 4.0.12.3.
    const STQFixedFileInfo& fixed = info.fixedInfo;
    return TQFormat(u"Version %d.%d.%d.%d", int(fixed.fileVersionMS >> 16),
                    int(fixed.fileVersionMS & 0xFFFF), int(fixed.fileVersionLS >> 16),
                    int(fixed.fileVersionLS & 0xFFFF));
}

CSplashWnd::CSplashWnd(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CSplashWnd::Close);
}

CSplashWnd::~CSplashWnd() = default;

bool CSplashWnd::Create(QWidget* parent) {
    RegisterTavora4Pictures();
    const QIcon icon = CTQResources::Icon(IdSplashPicture);
    if (icon.isNull() || icon.availableSizes().isEmpty())
        return false;
    m_picture = icon.pixmap(icon.availableSizes().front());
    m_version = VersionText();
    // A frameless splash cannot be resized by the user, so it takes its size without size
    // limits: a platform without window size hints (offscreen) would warn of them.
    resize(m_picture.size());
    // Needs the final size, because the offset comes from rect().
    CenterOver(parent);
    show();
    m_timer.start(g_delay);
    return true;
}

void CSplashWnd::CenterOver(const QWidget* parent) {
    QRect area;
    if (parent && parent->isVisible())
        area = parent->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->geometry();
    // On a 1920x1080 screen at the origin, a 400x300 picture lands at (959 - 199, 539 - 149) =
    // (760, 390).
    move(area.center() - rect().center());
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
    if (m_version.isEmpty())
        return;
    CTQGUIHTMLRenderer renderer;
    renderer.SetTransparentMode(true);
    renderer.SetMargins(CRect());
    renderer.SetTextColor(RGB(255, 255, 255));
    // The shifted rectangle keeps the window's full size, so it reaches past the right and bottom
    // edges, where painting is clipped.
    CRect text = CRect::FromQRect(rect().translated(VersionLeft, VersionTop));
    renderer.RenderText(&painter, m_version, &text, nullptr);
}

void CSplashWnd::Close() {
    // WA_DeleteOnClose defers the deletion to the event loop, so the rest of this method still
    // runs on a live object.
    close();
    if (QWidget* main = CTQGUIMessages::TQMainWindow()) {
        main->update();
        CTQGUIMessages::PostCommand(IdGreeting, main);
    }
}
