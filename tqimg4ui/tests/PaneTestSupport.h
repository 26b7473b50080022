/*
 * Lets a test see what an image window tells its parent: the test makes CNotifyOwner the parent,
 * clears seen, acts, and reads the notifications back in order of arrival. The image helpers build
 * 32-bit pictures, and Shown turns a widget into pixels to compare.
 */
#pragma once

// An owner window that records the image window's notifications, and pictures to show.

#include "KSWindowMessageEvent.h"
#include "TQImgBaseWindow.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <vector>

struct SSeenNotify {
    uintptr_t code;
    bool painter;
    bool scrolled;
    int percent;
};

class CNotifyOwner : public QWidget {
public:
    std::vector<SSeenNotify> seen;
    // The reply to progress notifications (0 asks the load to stop).
    intptr_t progressReply = 1;

protected:
    bool event(QEvent* event) override {
        if (event->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(event);
        auto* message = static_cast<KSWindowMessageEvent*>(event);
        if (message->Message() == CTQImgBaseWindow::m_RegMsg) {
            // LParam holds an address only for this message, so the check must come first. The
            // values are copied, and of the painter only whether it was set, so seen keeps no
            // pointers.
            const auto* notify = reinterpret_cast<const CTQImgBaseWindow::SDrawNotify*>(message->LParam());
            seen.push_back({message->WParam(), notify->painter != nullptr, notify->scrolled, notify->percent});
            message->SetReply(message->WParam() == CTQImgBaseWindow::NotifyProgress ? progressReply : 1);
        }
        return true;
    }
};

inline QImage SolidImage(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

inline QImage Checkerboard(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

// What the window shows now.
inline QImage Shown(QWidget& window) {
    // Pending resizes and updates must run first, or the grab could show an earlier state.
    QApplication::processEvents();
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}
