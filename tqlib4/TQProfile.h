#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

// The application profile: every setting of the system in one INI file,
// $XDG_CONFIG_HOME/Kestrane/Tavora4.conf, in sections named as the system names them
// ("Settings\FileFormats", "ColorManagement"). Every layer reads and writes through this
// one class, so a value one layer writes is what the next one reads. Texts stay texts,
// numbers numbers, raw bytes bytes. All calls are thread-safe; writes reach the disk at
// Flush, at the next SetFile, or when the process ends.
class CTQProfile {
public:
    static QString GetString(const QString& section, const QString& key,
                             const QString& fallback = QString());
    // The fallback also when the stored value is not a number.
    static int GetInt(const QString& section, const QString& key, int fallback);
    static QByteArray GetBinary(const QString& section, const QString& key);
    // The stored value as it is: invalid when missing, a QByteArray for raw bytes, and
    // otherwise text (the file keeps no types, so a number written earlier reads as text).
    static QVariant GetValue(const QString& section, const QString& key);
    static bool Contains(const QString& section, const QString& key);

    static void WriteString(const QString& section, const QString& key, const QString& value);
    static void WriteInt(const QString& section, const QString& key, int value);
    static void WriteBinary(const QString& section, const QString& key, const QByteArray& value);
    // Any value another profile file gave, kept as it was read (text, raw bytes, lists).
    static void WriteValue(const QString& section, const QString& key, const QVariant& value);
    static void Remove(const QString& section, const QString& key);

    // The values and the sections directly below a section ("" is the top).
    static QStringList ChildKeys(const QString& section);
    static QStringList ChildSections(const QString& section);
    // The section with all its values and the sections below it.
    static void RemoveSection(const QString& section);
    // False when the file cannot be written.
    static bool Flush();

    // The file read and written. Tests point it at a file of their own; an empty path
    // goes back to the user's file.
    static void SetFile(const QString& path);
    static QString File();
};
