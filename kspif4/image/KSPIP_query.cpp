// Facts of image files without loading them, the readable file types, the resolution of
// the image, and the file types added through Qt's image plug-ins.
#include "KSPIP.h"

#include "KSPIPLog.h"
#include "PolyImagePro.h"

// Text outputs may be null, and the page argument is unnamed and ignored. The other outputs get
// their defaults before the library is asked, so a failed call does not leave values of an earlier
// file.
bool KSPIP::GetImageFileInfo(const QString& path, int16_t, int32_t& format, uint32_t& width,
                             uint32_t& height, uint8_t& bitsPerPixel, uint32_t& pageCount,
                             QString* text1, QString* text2, QString* text3, QString* text4,
                             QString* text5) {
    try {
        format = -1;
        width = height = pageCount = 0;
        bitsPerPixel = 0;
        for (QString* text : {text1, text2, text3, text4, text5})
            if (text)
                text->clear();
        // Always the first page: the facts of a file are those of its first image.
        return cGetImageFileInfoW(path, 0, &format, &width, &height, &bitsPerPixel, &pageCount,
                                  text1, text2, text3, text4, text5) == 1;
    } catch (...) {
        return false;
    }
}

bool KSPIP::GetImageDimensions(const QString& path, uint32_t& width, uint32_t& height) {
    // Format, depth and page count are required by the call but dropped here.
    int32_t format = 0;
    uint8_t bpp = 0;
    uint32_t pages = 0;
    return GetImageFileInfo(path, 0, format, width, height, bpp, pages);
}

bool KSPIP::GetImagePageCount(const QString& path, uint32_t& count) {
    // Callers that ignore the result still get a usable count of 1 when the file cannot be read.
    count = 1;
    int32_t format = 0;
    uint32_t width = 0, height = 0, pages = 0;
    uint8_t bpp = 0;
    if (!GetImageFileInfo(path, 0, format, width, height, bpp, pages))
        return false;
    // A reported count of 0 becomes 1, so after success the count is at least 1.
    count = pages == 0 ? 1 : pages;
    return true;
}

bool KSPIP::IsSupportedImageFile(const QString& path, bool sniff) {
    try {
        return cIsSupportedImageFileW(path, 0, sniff) == 1;
    } catch (...) {
        return false;
    }
}

void KSPIP::GetSupportedFileExtensions(std::vector<QString>& extensions) {
    extensions.clear();
    // The loop below stops one short of the end: a list of "jpg", "png" and an empty entry gives
    // two extensions. The index is signed and compared as i + 1, so an empty list gives none.
    const QStringList all = cGetSupportedFileExtensions();
    // The library's list ends with an empty entry, which is not an extension.
    for (qsizetype i = 0; i + 1 < all.size(); ++i) {
        const QString& entry = all[i];
        // Entries are brought to one form, so "jpg" and ".jpg" both become ".JPG". Duplicates are
        // not removed.
        extensions.push_back((entry.startsWith(u'.') ? entry : u'.' + entry).toUpper());
    }
}

bool KSPIP::GetPhysicalPixelsPerInch(uint16_t& x, uint16_t& y) {
    if (cGetPhysicalPixelsPerInch(m_session, &x, &y) == 1)
        return true;
    // On failure both values are 72, so a caller can go on computing with them, but false tells
    // that they were not read from the image.
    x = y = 72;
    return false;
}

bool KSPIP::SetPhysicalPixelsPerInch(uint16_t x, uint16_t y) {
    if (cSetPhysicalPixelsPerInch(m_session, x, y) != 1)
        return false;
    // The cached resolution changes only after the library has accepted it, which keeps m_info in
    // step with the session.
    m_info.resolutionX = x;
    m_info.resolutionY = y;
    return true;
}

bool KSPIP::AddWICFileType(const QString& extension) {
    if (m_session == 0)
        return false;
    QString bare = extension;
    // The library gets the extension without dots: ".abc" becomes "abc". Dots inside the text are
    // removed too.
    bare.remove(u'.');
    return cAddWicFileType(m_session, bare.toLocal8Bit()) == 1;
}

bool KSPIP::AddWICFileType(const std::vector<QString>& extensions) {
    bool all = true;
    // The call stands before && so that a failure does not stop later extensions from being added.
    // The result is true only if each one succeeded; an empty list gives true.
    for (const QString& extension : extensions)
        all = AddWICFileType(extension) && all;
    return all;
}
