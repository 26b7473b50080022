#include "Tavora4Pictures.h"

#include "TQResources.h"

#include <QFont>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <mutex>

namespace {

// The program's name over its line, centred in their rectangles, in the painter's pen.
void DrawTitle(QPainter& painter, const QRect& titleRect, int titlePixels, const QRect& lineRect,
               int linePixels) {
    QFont title = painter.font();
    title.setPixelSize(titlePixels);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(titleRect, Qt::AlignCenter, QStringLiteral("Tavora"));
    QFont line = title;
    line.setPixelSize(linePixels);
    line.setBold(false);
    painter.setFont(line);
    painter.drawText(lineRect, Qt::AlignCenter, QStringLiteral("Image cataloguing"));
}

// A thin rule across the picture at height y, 15 pixels from both sides.
void DrawRule(QPainter& painter, int width, int y) {
    painter.setPen(QColor(70, 100, 150));
    painter.drawLine(15, y, width - 15, y);
}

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
    DrawTitle(painter, QRect(0, 70, picture.width(), 90), 56, QRect(0, 160, picture.width(), 30), 16);
    DrawRule(painter, picture.width(), 258);
    return picture;
}

// The About box's picture: the title in deep blue on white, over a thin rule.
QPixmap AboutPicture() {
    QPixmap picture(AboutPictureSize);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QColor(22, 48, 92));
    DrawTitle(painter, QRect(0, 10, picture.width(), 70), 48, QRect(0, 80, picture.width(), 24), 15);
    DrawRule(painter, picture.width(), picture.height() - 8);
    return picture;
}

} // namespace

void RegisterTavora4Pictures() {
    static std::once_flag once;
    std::call_once(once, [] {
        CTQResources::RegisterIcon(IdSplashPicture, QIcon(SplashPicture()));
        CTQResources::RegisterIcon(IdAboutPicture, QIcon(AboutPicture()));
    });
}
