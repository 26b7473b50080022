#include "thumbs/OCCItem.h"

#include "TQFile.h"
#include "TQGUIWinDefs.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// Fixed fields are checked before they are read: a memory stream reads zeros past its
// data, so a short record would otherwise pass as a record of empty items.
uint32_t ReadUInt32(CTQFile& file) {
    file.CheckLength(sizeof(uint32_t));
    uint32_t value = 0;
    file >> value;
    return value;
}

constexpr uint32_t kWideMarker = 0xFFFFFFFF;

// The text's marker, and after the wide marker its length, must be there before the
// reader takes them (see ReadUInt32); the reader checks the text against what is left.
QString ReadText(CTQFile& file) {
    if (ReadUInt32(file) == kWideMarker)
        file.CheckLength(sizeof(uint32_t));
    file.Seek(-int64_t(sizeof(uint32_t)), CTQFile::SeekCurrent);
    QString text;
    file >> text;
    return text;
}

} // namespace

SOCCItem::SOCCItem() : Background(DefaultBackground()), TextColor(DefaultTextColor()) {}

SOCCItem::SOCCItem(const QString& name, uint32_t id, const QString& target)
    : Name(name), Id(id), Target(target), Background(DefaultBackground()),
      TextColor(DefaultTextColor()) {}

void SOCCItem::Read(CTQFile& file, uint16_t version) {
    Name = ReadText(file);
    Id = ReadUInt32(file);
    if (version < 2) {
        Background = DefaultBackground();
        TextColor = DefaultTextColor();
        Target.clear();
        return;
    }
    Background = ReadUInt32(file);
    TextColor = ReadUInt32(file);
    Target = ReadText(file);
}

void SOCCItem::Write(CTQFile& file) const {
    file << Name << Id << uint32_t(Background) << uint32_t(TextColor) << Target;
}

COLORREF SOCCItem::DefaultBackground() {
    return ColorRefOf(QGuiApplication::palette().color(QPalette::Button));
}

COLORREF SOCCItem::DefaultTextColor() {
    return ColorRefOf(QGuiApplication::palette().color(QPalette::WindowText));
}
