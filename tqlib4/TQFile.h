#pragma once

#include "TQBase.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>

// The file stream of the system: every stored record is written and read through it.
class CTQFile : public CTQBase {
public:
    // Whole-file functions on paths. None of them throws; failures leave the thread's
    // last system error as the failing call set it.
    static bool FileExists(const QString& path);
    static bool IsFileReadOnly(const QString& path);
    static bool SetReadOnly(const QString& path, bool readOnly);
    static bool DeleteFileW(const QString& path, bool keepReadOnly);
    static bool RenameFile(const QString& path, const QString& newPath, bool keepTarget);
    static bool CopyFileW(const QString& path, const QString& newPath, bool failIfExists);
    static bool GetFileCRC(const QString& path, uint32_t& crc);

    // Text files: the encodings the system recognises by their byte-order marks.
    enum EFileEncoding {
        eEncodingAnsi = 0,    // 8-bit text in the ANSI code page, no mark
        eEncodingUTF8 = 1,    // EF BB BF
        eEncodingUTF16LE = 2, // FF FE
        eEncodingUTF16BE = 3, // FE FF
        eEncodingUTF32LE = 4, // FF FE 00 00
        eEncodingUTF32BE = 5, // 00 00 FE FF
    };

    // The encoding that the first bytes of a file announce and the length of its mark.
    // The 4-byte marks are only looked for in 4 bytes or more; a 2-byte mark found
    // afterwards wins, so FF FE 00 00 reads as UTF-16LE with a 2-byte mark.
    static EFileEncoding EncodingOfHead(QByteArrayView head, int& markLength);
    // The byte-order mark of an encoding; empty for 0 and for unknown values.
    static QByteArrayView EncodingMark(EFileEncoding enc);

    // Reads a whole text file in the encoding its mark announces; the text ends at its
    // first zero character. False (and an empty text) when the file cannot be read.
    static bool ReadTextFile(const QString& path, QString& text);
    // Replaces the file by the text in the encoding, with its mark. The old file stays
    // whole until the new one is complete on disk. False on any failure.
    static bool WriteTextFile(const QString& path, const QString& text, EFileEncoding enc);
};
