// Window animation of the paint manager: Qt animations played in a local event loop.
#include "TQPaintManager.h"

#include "TQGUIWinDefs.h"

#include <QEventLoop>
#include <QPointer>
#include <QRegion>
#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>
#include <cstdint>

namespace {

// The part of a window of this size that shows at progress t (0 to 1).
QRect VisiblePart(const QSize& size, uint32_t flags, double t) {
    const int w = size.width();
    const int h = size.height();
    const int shownW = int(w * t + 0.5);
    const int shownH = int(h * t + 0.5);
    if (flags & AW_CENTER)
        return QRect((w - shownW) / 2, (h - shownH) / 2, shownW, shownH);
    QRect part(0, 0, w, h);
    if (flags & AW_HOR_POSITIVE)
        part.setWidth(shownW);
    else if (flags & AW_HOR_NEGATIVE)
        part.setLeft(w - shownW);
    if (flags & AW_VER_POSITIVE)
        part.setHeight(shownH);
    else if (flags & AW_VER_NEGATIVE)
        part.setTop(h - shownH);
    return part;
}

void ApplyProgress(QWidget* window, uint32_t flags, double t) {
    if (flags & AW_BLEND) {
        window->setWindowOpacity(t);
        return;
    }
    const QRect part = VisiblePart(window->size(), flags, t);
    // An empty mask would mean "no mask": one pixel outside the window hides it all.
    window->setMask(part.isEmpty() ? QRegion(-1, -1, 1, 1) : QRegion(part));
}

bool Animates(uint32_t flags) {
    return flags & (AW_BLEND | AW_CENTER | AW_HOR_POSITIVE | AW_HOR_NEGATIVE |
                    AW_VER_POSITIVE | AW_VER_NEGATIVE);
}

} // namespace

bool CTQPaintManager::AnimateWindow(QWidget* window, uint32_t time, uint32_t flags) {
    if (!window)
        return false;
    const bool hide = flags & AW_HIDE;
    if (Animates(flags) && time > 0) {
        if (!hide)
            ApplyProgress(window, flags, 0);
        window->show();
        QVariantAnimation animation;
        animation.setDuration(int(std::min<uint32_t>(time, INT32_MAX)));
        animation.setStartValue(hide ? 1.0 : 0.0);
        animation.setEndValue(hide ? 0.0 : 1.0);
        QObject::connect(&animation, &QVariantAnimation::valueChanged, window,
                         [=](const QVariant& t) { ApplyProgress(window, flags, t.toDouble()); });
        QEventLoop loop;
        QObject::connect(&animation, &QVariantAnimation::finished, &loop, &QEventLoop::quit);
        animation.start();
        const QPointer<QWidget> alive(window);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        // The window may have been destroyed by an event handled in the loop.
        if (!alive)
            return false;
        window->clearMask();
        window->setWindowOpacity(1.0);
    }
    window->setVisible(!hide);
    return true;
}
