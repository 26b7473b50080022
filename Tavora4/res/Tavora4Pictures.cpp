#include "Tavora4Pictures.h"

#include "TQResources.h"

#include <QFont>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <mutex>

namespace {

// The start-up picture, 480 by 300: the title on a deep blue gradient, with a free band
// at the bottom where the version is written (from 268 down).
QPixmap SplashPicture() {
    QPixmap picture(480, 300);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, picture.height());
    gradient.setColorAt(0, QColor(22, 48, 92));
    gradient.setColorAt(1, QColor(6, 16, 36));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(QColor(230, 236, 245));
    QFont title = painter.font();
    title.setPixelSize(56);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(0, 70, picture.width(), 90), Qt::AlignCenter, QStringLiteral("Tavora"));
    QFont line = title;
    line.setPixelSize(16);
    line.setBold(false);
    painter.setFont(line);
    painter.drawText(QRect(0, 160, picture.width(), 30), Qt::AlignCenter,
                     QStringLiteral("Image cataloguing"));
    painter.setPen(QColor(70, 100, 150));
    painter.drawLine(15, 258, picture.width() - 15, 258);
    return picture;
}

} // namespace

void RegisterTavora4Pictures() {
    static std::once_flag once;
    std::call_once(once, [] { CTQResources::RegisterIcon(IdSplashPicture, QIcon(SplashPicture())); });
}
