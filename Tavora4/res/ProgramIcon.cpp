/*
 * Draws one embedded SVG at a range of sizes to make the program's QIcon, and also hands out the
 * raw document and the path it is installed under.
 */
#include "res/ProgramIcon.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace {

// Two prints of a catalogue, the front one showing a landscape, on a deep blue tile.
const QByteArray Document = R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <rect x="2" y="2" width="60" height="60" rx="12" fill="#16305c"/>
  <rect x="16" y="9" width="38" height="31" rx="3" fill="#8fa9d6"/>
  <rect x="10" y="16" width="40" height="33" rx="3" fill="#ffffff"/>
  <rect x="13" y="19" width="34" height="27" fill="#cfe3f7"/>
  <circle cx="39" cy="26" r="4" fill="#f6b400"/>
  <path d="M13 46 L24 30 L32 40 L37 35 L47 46 Z" fill="#2e7d32"/>
  <rect x="10" y="53" width="44" height="4" rx="2" fill="#8fa9d6"/>
</svg>
)";

constexpr int Sizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

QImage Render(int size) {
    QByteArray bytes = Document;
    QBuffer buffer(&bytes);
    // Naming the format selects Qt's SVG image plugin; without it read() gives a null image, which
    // Icon skips.
    QImageReader reader(&buffer, "svg");
    // Set before reading, so the shapes are drawn at the target size and not scaled as pixels
    // afterwards.
    reader.setScaledSize(QSize(size, size));
    return reader.read();
}

} // namespace

const QByteArray& CProgramIcon::Svg() { return Document; }

QIcon CProgramIcon::Icon() {
    QIcon icon;
    for (const int size : Sizes)
        if (const QImage image = Render(size); !image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

// "/data" gives "/data/icons/hicolor/scalable/apps/tavora4.svg"; dataFolder must come without a
// trailing slash to avoid a doubled one.
QString CProgramIcon::InstallPath(const QString& dataFolder) {
    return dataFolder + u"/icons/hicolor/scalable/apps/"_qs + QString::fromLatin1(Name) + u".svg"_qs;
}
