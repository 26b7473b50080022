#pragma once

#include "TQMemFile.h"
#include "TQProperty.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Reads the user files of the IPTC record from their bytes: every count is checked
// against the bytes left before anything is read for it, and reading past the end
// throws SDamaged, so a damaged file can only be refused, never read into a huge or
// endless loop.
class CTQIPTCUserReader {
public:
    struct SDamaged {
        QString why;
    };

    // A stored value takes at least its version, type, reserved word, size and value bytes.
    static constexpr uint32_t MinValueBytes = 2 + 4 + 4 + 4 + 8;

    explicit CTQIPTCUserReader(const QByteArray& bytes);

    uint64_t Left();
    uint16_t GetU16();
    uint32_t GetU32();
    int32_t GetI32();
    bool GetBool();
    // A count of items of at least itemBytes each.
    uint32_t Count(uint32_t itemBytes);
    CTQProperty Value();
    QList<CTQProperty> Values();
    QString Text();

private:
    void Need(uint64_t bytes);

    CTQMemFile m_file;
};
