/*
 * Offers registry-style reads, writes and deletes on top of the program's profile store. SectionOf
 * maps a root and sub-key to a profile section and refuses foreign keys; the reads go through
 * StoredValue, which builds on it. RegReadBinary and RegGetValueSize both measure with BytesOf, so
 * their sizes agree for an unchanged value.
 */
#include "foundation/RegistryHelpers.h"

#include "TQProfile.h"

#include <QByteArray>
#include <QVariant>
#include <cstring>
#include <optional>

namespace {

// The profile section that stands for a key; none for a key outside the program's own.
std::optional<QString> SectionOf(HKEY root, const QString& subKey) {
    static const QString ownKey = QStringLiteral("Software\\Kestrane\\Tavora\\4");
    if (root != HKEY_CURRENT_USER && root != HKEY_LOCAL_MACHINE)
        return std::nullopt;
    if (!subKey.startsWith(ownKey, Qt::CaseInsensitive))
        return std::nullopt;
    QString rest = subKey.mid(ownKey.size());
    // The prefix must end at a separator, or a sibling key ending in 40 instead of 4 would pass as
    // the program's own.
    if (!rest.isEmpty() && !rest.startsWith(QLatin1Char('\\')))
        return std::nullopt;
    rest = rest.mid(1);
    // For the own key followed by \View, the user root gives View and the machine root
    // Machine\View. The own key alone gives an empty section or Machine.
    if (root == HKEY_CURRENT_USER)
        return rest;
    return rest.isEmpty() ? QStringLiteral("Machine") : QStringLiteral("Machine\\") + rest;
}

// A stored value and its section; none when the key is foreign or the value missing.
std::optional<QVariant> StoredValue(HKEY root, const QString& subKey, const QString& valueName) {
    const std::optional<QString> section = SectionOf(root, subKey);
    if (!section || valueName.isEmpty())
        return std::nullopt;
    QVariant value = CTQProfile::GetValue(*section, valueName);
    if (!value.isValid())
        return std::nullopt;
    return value;
}

// The bytes a value occupies: raw bytes as they are, text as UTF-16LE with its zero.
QByteArray BytesOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    const QString text = value.toString();
    // The text AB becomes 41 00 42 00 00 00, six bytes. A value that is not raw bytes is turned
    // into text first, so it is measured by its written form.
    QByteArray bytes;
    bytes.reserve((text.size() + 1) * 2);
    for (const QChar unit : text) {
        bytes.append(char(unit.unicode() & 0xFF));
        bytes.append(char(unit.unicode() >> 8));
    }
    bytes.append(2, '\0');
    return bytes;
}

} // namespace

bool RegReadString(HKEY root, const QString& subKey, const QString& valueName, QString& value,
                   const QString& defaultValue) {
    // Set ahead of the checks, so a failed read leaves the default in value. A value stored as raw
    // bytes counts as a failure here.
    value = defaultValue;
    const std::optional<QVariant> stored = StoredValue(root, subKey, valueName);
    if (!stored || stored->typeId() == QMetaType::QByteArray)
        return false;
    value = stored->toString();
    return true;
}

bool RegWriteBinary(HKEY root, const QString& subKey, const QString& valueName,
                    const void* data, uint32_t size) {
    const std::optional<QString> section = SectionOf(root, subKey);
    // Null data is accepted only together with size 0, which writes an empty value.
    if (!section || valueName.isEmpty() || (data == nullptr && size != 0))
        return false;
    CTQProfile::WriteBinary(*section, valueName,
                            QByteArray(static_cast<const char*>(data), qsizetype(size)));
    return true;
}

bool RegReadBinary(HKEY root, const QString& subKey, const QString& valueName, void* buffer,
                   uint32_t& size) {
    const std::optional<QVariant> stored = StoredValue(root, subKey, valueName);
    if (!stored)
        return false;
    const QByteArray bytes = BytesOf(*stored);
    // On entry size is the buffer's capacity, and it changes only on success, to the bytes copied.
    // A buffer that is too small gets nothing, not a cut-off value; RegGetValueSize tells the room
    // needed. A null buffer passes only for an empty value.
    if (uint64_t(bytes.size()) > size || (buffer == nullptr && !bytes.isEmpty()))
        return false;
    if (!bytes.isEmpty())
        std::memcpy(buffer, bytes.constData(), size_t(bytes.size()));
    size = uint32_t(bytes.size());
    return true;
}

bool RegGetValueSize(HKEY root, const QString& subKey, const QString& valueName,
                     uint32_t& size) {
    // A foreign key or missing value thus reports 0 along with false, while a stored empty byte
    // array reports 0 with true.
    size = 0;
    const std::optional<QVariant> stored = StoredValue(root, subKey, valueName);
    if (!stored)
        return false;
    size = uint32_t(BytesOf(*stored).size());
    return true;
}

bool RegDeleteSubKey(HKEY key, const QString& subKey) {
    const std::optional<QString> section = SectionOf(key, subKey);
    // The program's key itself is no sub-key to delete.
    if (!section || section->isEmpty() || *section == QStringLiteral("Machine"))
        return false;
    // Only a leaf section is removed: one with sections below it is refused, so nested settings
    // are not lost with it. One without keys of its own also gives false.
    if (!CTQProfile::ChildSections(*section).isEmpty())
        return false;
    if (CTQProfile::ChildKeys(*section).isEmpty())
        return false;
    CTQProfile::RemoveSection(*section);
    return true;
}
