/*
 * Makes mouse cursors from PNG resources on first request, with the arrow standing in for a
 * picture that fails to load, and keeps them.
 */
#include "KSPIPWndCursors.h"

#include "KSBlob.h"

#include <QImage>
#include <QPixmap>
#include <map>

namespace {

// The point of each picture that the mouse position names: the palm's centre, the
// lens's centre.
QPoint HotSpot(KSPIPWndCursors::ECursor id) {
    return id == KSPIPWndCursors::Hand ? QPoint(15, 15) : QPoint(12, 12);
}

QCursor Make(KSPIPWndCursors::ECursor id) {
    KSBlob picture;
    QImage image;
    if (!picture.LoadFromResource(QStringLiteral("tqgui4"), id, QStringLiteral("12")) ||
        !image.loadFromData(picture.Buffer(), int(picture.Size()), "PNG"))
        return QCursor(Qt::ArrowCursor);
    const QPoint spot = HotSpot(id);
    return QCursor(QPixmap::fromImage(image), spot.x(), spot.y());
}

} // namespace

const QCursor& KSPIPWndCursors::Get(ECursor id) {
    // Each id is made once, a failed load included; the map never moves its entries, so returned
    // references stay valid.
    static std::map<ECursor, QCursor> cursors;
    auto found = cursors.find(id);
    if (found == cursors.end())
        found = cursors.emplace(id, Make(id)).first;
    return found->second;
}
