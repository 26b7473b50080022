/*
 * Adds a message overlay, tool tips, hand cursors and a context menu to the image window it
 * derives from. InitVova sets the display options from the program's settings. ShowMessage only
 * stores the text and repaints; the drawing happens in OnImgMessage on the draw notification,
 * which InitVova enables. Settings and resource cache are fetched through the application at each
 * use, and each use copes with their absence.
 */
#include "foundation/VovaWindow.h"

#include "TQGUIMessages.h"
#include "TQURI.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Menus.h"
#include "shell/RessourceCache.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace {

// A COLORREF keeps red in its lowest byte and blue in its third: 0xFF8000 gives red 0, green 128,
// blue 255.
QColor ColorOf(COLORREF color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// Null without an application or without its settings, so callers must bring their own default.
const SSettingsData* SettingsData() {
    const CTavoraApp* app = TavoraApp();
    return app && app->GetSettings() ? &app->GetSettings()->Data : nullptr;
}

CRessourceCache* ResourceCache() {
    CTavoraApp* app = TavoraApp();
    return app ? &app->GetResourceCache() : nullptr;
}

// The items take the main frame's icons of their commands.
void AddMenuIcons(QMenu& menu) {
    for (QAction* action : menu.actions())
        if (action->icon().isNull())
            action->setIcon(CTQResources::Icon(CTQResources::CommandOf(action)));
}

} // namespace

CVovaWindow::CVovaWindow() {
    viewport()->setMouseTracking(true);
}

CVovaWindow::~CVovaWindow() = default;

void CVovaWindow::InitVova() {
    // The base goes first, so that the options set below have the last word.
    CTQImgBaseWindow::InitVova();
    const SSettingsData* settings = SettingsData();
    // A stored gamma of 0 or less is raised to 1 before the conversion to unsigned, which would
    // turn a negative value into a huge one. Without settings it is 100.
    SetDisplayGamma(settings ? unsigned(std::max(1, settings->MonitorGamma)) : 100);
    m_messageColor = 0xFFFFFF;
    EnableKeyBoard(true);
    EnableDragAcceptFiles(false);
    // Both bits are cleared before resampling is added back, so a call after the setting was
    // switched off also removes it. The other mode bits are kept.
    uint32_t mode = DisplayMode() & ~uint32_t(DisplayResample | DisplayMode1024);
    if (settings && settings->HighQualityResampling)
        mode |= DisplayResample;
    SetDisplayMode(mode);
    EnableOnDrawCallback(true);
    m_toolTips = 1;
}

void CVovaWindow::ShowMessage(const QString& text) {
    m_message = text;
    show();
    // Painted at once instead of by a later paint event, so the text appears even when the caller
    // goes on working without returning to the event loop.
    viewport()->repaint();
}

bool CVovaWindow::LoadFromURI(const CTQURI& address, int resolution) {
    // The background colour is set before the address is looked at, so it changes even when the
    // load is refused or fails.
    if (const CRessourceCache* cache = ResourceCache())
        SetBKColor(cache->ThCtrlBkColor);
    if (address.Type() != CTQURI::eLocal)
        return false;
    const SSettingsData* settings = SettingsData();
    // A resolution other than 0 wins over the setting; with neither, 0 is passed on to Load.
    const int used = resolution != 0 ? resolution : settings ? settings->PreviewLoadResolution : 0;
    if (!Load(address.WindowsPath(), used, 32, 4))
        return false;
    // The old message is removed only after a successful load.
    ShowMessage(QString());
    return true;
}

// False makes ShowTip hide the tip; a derived pane overrides this to supply a text.
bool CVovaWindow::GetTipText(QString&) { return false; }

intptr_t CVovaWindow::OnImgMessage(uintptr_t code, SDrawNotify& notify) {
    if (code == NotifyDraw && notify.painter && !m_message.isEmpty()) {
        QPainter& painter = *notify.painter;
        // The painter belongs to the notification's sender, so pen, background mode and font are
        // put back after the text is drawn.
        painter.save();
        painter.setPen(ColorOf(m_messageColor));
        painter.setBackgroundMode(Qt::TransparentMode);
        if (const CRessourceCache* cache = ResourceCache())
            painter.setFont(cache->GUIFont);
        painter.drawText(viewport()->rect(), Qt::TextWordWrap, m_message);
        painter.restore();
    }
    return 1;
}

uint32_t CVovaWindow::TrackPopupMenu(QMenu& menu, const QPoint& screen) {
    // The call to exec blocks in the menu's own event loop until an entry is chosen or the menu is
    // closed.
    return CTQResources::CommandOf(menu.exec(screen));
}

bool CVovaWindow::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Tab is caught here because QWidget::event would use it for moving the focus before any
        // key handler saw it. Without a parent it takes that usual way.
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The parent moves the focus on, as a dialog does with its controls.
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && parentWidget()) {
            QCoreApplication::sendEvent(parentWidget(), event);
            return true;
        }
    }
    return CTQImgBaseWindow::event(event);
}

bool CVovaWindow::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        ShowTip(help->pos(), help->globalPos());
        return true;
    }
    return CTQImgBaseWindow::viewportEvent(event);
}

void CVovaWindow::ShowTip(const QPoint& at, const QPoint& screen) {
    QString text;
    // The order matters: with tips switched off GetTipText is not asked at all. A refusal and an
    // empty text both hide a tip still on screen.
    if (!m_toolTips || !GetTipText(text) || text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // The tip belongs to a 2 x 2 rectangle round the point: any move leaves it, so the
    // tip is asked for again and can follow what lies under the mouse.
    QToolTip::showText(screen, text, viewport(), QRect(at - QPoint(1, 1), QSize(2, 2)));
}

void CVovaWindow::UpdateCursor(const QPoint& at) {
    // The point must be in viewport coordinates, as the mouse events deliver it.
    viewport()->setCursor(GetBitmapVisibleRect().contains(at) ? Qt::PointingHandCursor
                                                              : Qt::ArrowCursor);
}

void CVovaWindow::mousePressEvent(QMouseEvent* event) {
    CTQImgBaseWindow::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        // The open hand stays while the button is held, since mouseMoveEvent leaves the cursor
        // alone during a drag.
        viewport()->setCursor(Qt::OpenHandCursor);
    }
}

void CVovaWindow::mouseReleaseEvent(QMouseEvent* event) {
    CTQImgBaseWindow::mouseReleaseEvent(event);
    // Set wherever the mouse is; the next move without the left button lets UpdateCursor choose by
    // position.
    if (event->button() == Qt::LeftButton)
        viewport()->setCursor(Qt::PointingHandCursor);
}

void CVovaWindow::mouseMoveEvent(QMouseEvent* event) {
    CTQImgBaseWindow::mouseMoveEvent(event);
    // A move event reports held buttons in buttons(); its button() is always NoButton.
    if (!(event->buttons() & Qt::LeftButton))
        UpdateCursor(event->position().toPoint());
}

void CVovaWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (!HasImage())
        return;
    // Registered before the lookup, which is by the menu's id.
    Tavora4Menus::Register();
    std::unique_ptr<QMenu> menu = CTQResources::Menu(Tavora4Menus::ImagePaneMenu);
    if (!menu)
        return;
    AddMenuIcons(*menu);
    if (QWidget* frame = window())
        frame->activateWindow();
    // The menu key gives no point, so its menu never shows, as a click outside the
    // window's client area does not.
    const QPoint screen = event->reason() == QContextMenuEvent::Keyboard ? QPoint(-1, -1)
                                                                         : event->globalPos();
    if (!rect().contains(mapFromGlobal(screen)))
        return;
    // The value 0 means that nothing was chosen, and no command is posted.
    if (const uint32_t command = TrackPopupMenu(*menu, screen))
        CTQGUIMessages::PostCommand(command);
}
