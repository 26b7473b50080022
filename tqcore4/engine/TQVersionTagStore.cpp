/*
 * Keeps the list of version tags and moves it to and from a memory stream as a version word, a
 * count and the tags. Load replaces the whole list and falls back to the built-in tags when the
 * stream holds none. Exceptions do not leave Store or Load; they end as result codes or, for a
 * damaged list, as a shorter list.
 */
#include "TQVersionTagStore.h"

#include "TQException.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"

#include <exception>

namespace {

constexpr uint16_t kVersion = 16;

CTQVersionTag BuiltIn(uint8_t id, const char16_t* name, const char16_t* description,
                      uint32_t color) {
    CTQVersionTag::SData data;
    data.Id = id;
    data.Name = QString::fromUtf16(name);
    data.Description = QString::fromUtf16(description);
    data.Color = color;
    return CTQVersionTag(std::move(data));
}

} // namespace

// The list is built on the first call and shared by later ones; Load copies it, so changes to a
// store's own tags do not reach it.
const std::vector<CTQVersionTag>& CTQVersionTagStore::BuiltInTags() {
    static const std::vector<CTQVersionTag> tags{
        BuiltIn(0, u"Original", u"This version tag indicates the 'Original' version of the file.",
                0xEBCE87),
        BuiltIn(1, u"Working Copy",
                u"This version tag indicates files currently in unfinished state or marked as "
                u"work in progress.",
                0x90EE90),
        BuiltIn(2, u"Web Version",
                u"This version tag indicates the version of a file to be used for web site "
                u"presentation or other purposes.",
                0x90EE90),
        BuiltIn(3, u"Print Version",
                u"This version tag indicates the version of a file that should be used for "
                u"printing.",
                0xD3D3D3),
        BuiltIn(4, u"Preview Version",
                u"This version tag indicates the version of a file that should be preferred when "
                u"previewing an image (slide show, preview windows).",
                0xADDEFF),
        BuiltIn(5, u"Email Version",
                u"This version tag indicates the version of a file that should be preferred when "
                u"sending images per email.",
                0xFAE6E6),
        BuiltIn(6, u"Final Version", u"This version tag indicates the final version of a file.",
                0x00D7FF),
        BuiltIn(101, u"User Version 1", u"User Version 1", 0x6BB7BD),
        BuiltIn(102, u"User Version 2", u"User Version 2", 0xCDFAFF),
        BuiltIn(103, u"User Version 3", u"User Version 3", 0xAAE8EE),
        BuiltIn(104, u"User Version 4", u"User Version 4", 0x8CE6F0),
        BuiltIn(105, u"User Version 5", u"User Version 5", 0xDCF8FF),
    };
    return tags;
}

// An empty list is written with a count of 0, which Load answers with the built-in tags.
uint32_t CTQVersionTagStore::Store(CTQMemFile& file) const {
    try {
        file << kVersion << uint32_t(m_tags.size());
        for (const CTQVersionTag& tag : m_tags)
            file << tag;
        return TQErr::Ok;
    } catch (...) {
        // A list that could not be written whole must not pass for stored.
        return TQCurrentExceptionCode();
    }
}

uint32_t CTQVersionTagStore::Load(CTQMemFile& file) {
    m_tags.clear();
    try {
        uint16_t version = 0;
        // A stream without a list reads a count of 0 and so gives the built-in tags.
        uint32_t count = 0;
        file >> version >> count;
        // The count comes from the stream, so it is checked against the smallest length that many
        // tags can have before reserve() asks for memory. The product is formed in 64 bits, as a
        // large count would wrap in 32.
        file.CheckLength(uint64_t(count) * CTQVersionTag::SmallestStreamSize);
        m_tags.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            CTQVersionTag tag;
            file >> tag;
            // Appended only after the tag was read whole: if the third of five tags throws a
            // std::exception, the first two stay and Load still returns TQErr::Ok.
            m_tags.push_back(std::move(tag));
        }
        if (m_tags.empty())
            m_tags = BuiltInTags();
    } catch (const std::exception&) {
        // A damaged list keeps what was read before the damage.
    } catch (...) {
        return TQErr::Unknown;
    }
    return TQErr::Ok;
}
