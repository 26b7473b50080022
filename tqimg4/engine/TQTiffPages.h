#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

// Puts a one-page TIFF into a file of pages without decoding or rewriting the pages
// already there: the new page's bytes go after the file's, their offsets moved by where
// they now start, and the chain of page directories is relinked around the new page.
// A replaced page drops out of the chain; its bytes stay in the file unread.
class CTQTiffPages {
public:
    enum EMode { Append, Insert, Replace };

    // `page` 0 is the first; at or beyond the page count the new page is appended. The
    // file is classic TIFF of either byte order; the new page is a little-endian one of
    // one directory without sub-directories and of 8-bit samples, turned into the file's
    // order. Returns a kit code: Success, Corrupt for a damaged file, NotSupported for a
    // file of another form, ImageTooLarge past 4 GiB.
    static int Splice(const QByteArray& file, const QByteArray& newPage, int page, EMode mode,
                      QByteArray& out);

private:
    // The offset of each page's directory and where the pointer to it is kept.
    struct SChain {
        std::vector<uint32_t> directories;
        std::vector<uint32_t> links;
    };
    static int ReadChain(const QByteArray& file, bool big, SChain& chain);
    // Appends the page to `out` with its offsets moved and its fields in the file's byte
    // order; gives its directory.
    static int AppendPage(const QByteArray& page, bool big, QByteArray& out, uint32_t& directory);
    // Writes one field value of `size` bytes of the page at `to`, in the file's order;
    // rationals are two 32-bit values.
    static void PutValue(const QByteArray& page, uint32_t from, uint16_t type, bool big,
                         QByteArray& out, uint32_t to);
};
