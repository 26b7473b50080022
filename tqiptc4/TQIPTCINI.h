#pragma once

#include "TQProperty.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

// The dataset descriptors of the IPTC application record, read from descriptor files: the
// one shipped with the program and an optional one of the user. A file is UTF-8 text with
// one section per dataset, in display order:
//
//     [Keywords]
//     ID=25
//     NAME=Keywords
//     TYPE=STRING
//     VALUE=one offered value
//     VALUE=another
//
// Keys: ID (1-255), NAME, DESC, TYPE (STRING, DATE, TIME or NUMBER), MINLEN, MAXLEN,
// REPEATABLE, STANDARD (default 1), DISPLAYHEIGHT (1-20, default 1) and VALUE, one line per
// offered value. Lines starting with ';' are comments. A section without a valid ID is
// left out.
class CTQIPTCINI {
public:
    enum EType : int32_t {
        eString = 10000,
        eDate = 10001,
        eTime = 10002,
        eNumber = 10003,
    };

    // One dataset descriptor. The lengths and the repeatable flag describe the standard;
    // nothing enforces them.
    struct STagInfo {
        uint32_t ID = 0;
        bool STANDARD = true;
        QString NAME;
        QString DESC;
        int32_t TYPE = eString;
        int32_t MINLEN = 0;
        int32_t MAXLEN = 0;
        bool REPEATABLE = false;
        int32_t DISPLAYHEIGHT = 1;
        // The values offered for the dataset, as texts.
        QList<CTQProperty> VALUES;
    };

    // Files above this size are not descriptor files.
    static constexpr qint64 MaxFileBytes = 4 << 20;

    // The descriptors of a file in file order; false when the file cannot be read.
    static bool Load(const QString& path, std::vector<STagInfo>& tags);
    // The descriptors of a file's text.
    static std::vector<STagInfo> Parse(const QByteArray& text);
    // Lays the user's descriptors over the shipped ones: a known ID replaces that
    // descriptor in place, a new one is appended.
    static void Merge(std::vector<STagInfo>& tags, const std::vector<STagInfo>& user);
};
