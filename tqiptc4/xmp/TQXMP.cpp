/*
 * Wraps the toolkit's metadata object so that its users get result codes and booleans where the
 * toolkit throws XMP_Error. Reads, writes and removals go by schema URI and path to the one shared
 * object, m_meta. Writes the toolkit refuses for reasons other than the path are also logged,
 * through the object's own log or else its engine's. The text search, the friendly names and the
 * error messages work only on their arguments and the constant tables above them.
 */
#include "TQXMP.h"

#include "QDLLogfile.h"
#include "TQWinEngine.h"

#include <array>
#include <utility>

namespace {

// The texts of the error codes, by code.
constexpr std::array<const char16_t*, 21> kErrorTexts = {
    u"Successful execution",
    u"Generic error",
    u"Invalid or unsupported file format",
    u"Unsupported format",
    u"XMP not found",
    u"File not found",
    u"Not enough memory",
    u"File is not readable",
    u"File is not writable or cannot be created. Make sure the file is not read-only, that "
    u"the folder/media is on-line and that you have sufficient privileges",
    u"File processing error",
    u"Error writing or reading a temporary file",
    u"Error while writing a file",
    u"Unsupported function",
    u"Error creating a temporary file",
    u"Invalid path",
    u"Data too large",
    u"Continue",
    u"Error loading data from the cache",
    u"Error writing data to the cache",
    u"This file has no sidecar file or existing XMP record to update",
    u"Folder or media off-line",
};

// Display names of the namespaces the editors show by name.
constexpr std::pair<const char*, const char16_t*> kFriendlyNames[] = {
    {"http://purl.org/dc/elements/1.1/", u"Dublin Core"},
    {"http://ns.adobe.com/xap/1.0/", u"XMP Basic"},
    {"http://ns.adobe.com/xap/1.0/rights/", u"XMP Rights Management"},
    {"http://ns.adobe.com/xap/1.0/mm/", u"XMP Media Management"},
    {"http://ns.adobe.com/xap/1.0/bj/", u"XMP Basic Job Ticket"},
    {"http://ns.adobe.com/xap/1.0/t/pg/", u"XMP Paged-Text"},
    {"http://ns.adobe.com/xmp/1.0/DynamicMedia/", u"XMP Dynamic Media"},
    {"http://ns.adobe.com/photoshop/1.0/", u"Photoshop"},
    {"http://ns.adobe.com/camera-raw-settings/1.0/", u"Camera Raw"},
    {"http://ns.adobe.com/tiff/1.0/", u"TIFF"},
    {"http://ns.adobe.com/exif/1.0/", u"EXIF"},
    {"http://ns.adobe.com/exif/1.0/aux/", u"EXIF Auxiliary"},
    {"http://cipa.jp/exif/1.0/", u"EXIF 2.3"},
    {"http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/", u"IPTC Core"},
    {"http://iptc.org/std/Iptc4xmpExt/2008-02-29/", u"IPTC Extension"},
    {"http://ns.adobe.com/pdf/1.3/", u"Adobe PDF"},
    {"http://ns.adobe.com/lightroom/1.0/", u"Lightroom"},
    {"http://ns.kestrane.com/tavora/1.1/", u"Tavora"},
};

} // namespace

CTQXMP::CTQXMP() = default;
CTQXMP::~CTQXMP() = default;

// A property that does not exist and a path the toolkit rejects both give eInvalidPath, so a
// caller cannot tell them apart.
int CTQXMP::GetField(const std::string& schema, const std::string& path, std::string& value) const {
    try {
        return m_meta.GetProperty(schema.c_str(), path.c_str(), &value, nullptr) ? eOK
                                                                                  : eInvalidPath;
    } catch (const XMP_Error&) {
        return eInvalidPath;
    } catch (...) {
        return eGeneric;
    }
}

int CTQXMP::SetField(const std::string& schema, const std::string& path, const std::string& value) {
    try {
        m_meta.SetProperty(schema.c_str(), path.c_str(), value);
        return eOK;
    } catch (const XMP_Error& e) {
        // A bad path is reported by the result alone. Other toolkit errors are logged first,
        // because eInvalidFormat does not say what was wrong.
        if (e.GetID() == kXMPErr_BadXPath)
            return eInvalidPath;
        LogParserError(e.GetErrMsg(), QStringLiteral("XMP Parser Error: '%1'"));
        return eInvalidFormat;
    }
}

// True means that the toolkit did not object, not that something was there: deleting an absent
// property is no error.
bool CTQXMP::Remove(const std::string& schema, const std::string& path) {
    try {
        m_meta.DeleteProperty(schema.c_str(), path.c_str());
        return true;
    } catch (const XMP_Error&) {
        return false;
    }
}

bool CTQXMP::RemoveArray(const std::string& schema, const std::string& path) {
    try {
        // Items count from 1 and close up after each deletion, so they go from the last to the
        // first. Going upwards through three items would delete the first, then the former third,
        // and leave the second. An absent array counts 0 items and yields true.
        for (XMP_Index i = m_meta.CountArrayItems(schema.c_str(), path.c_str()); i > 0; --i)
            m_meta.DeleteProperty(schema.c_str(), (path + '[' + std::to_string(i) + ']').c_str());
        return true;
    } catch (const XMP_Error&) {
        return false;
    }
}

QString CTQXMP::UTF82Unicode(const std::string& text) {
    // Passing the size keeps text behind an embedded null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string CTQXMP::ToUTF8(const QString& text) {
    return text.toStdString();
}

// The result counts UTF-16 units of the converted text, not bytes of the input. Upper-casing can
// shift it: "x" is at 7 in "Straße x" but at 8 in "STRASSE X". Not found and a failed conversion
// both give -1, and an empty pattern is found at 0.
int CTQXMP::FindUTF8(const std::string& text, const std::string& pattern, bool ignoreCase) {
    try {
        QString haystack = UTF82Unicode(text);
        QString needle = UTF82Unicode(pattern);
        if (ignoreCase) {
            // Upper-casing is the same in every locale here: the index searches by it.
            haystack = haystack.toUpper();
            needle = needle.toUpper();
        }
        return int(haystack.indexOf(needle));
    } catch (...) {
        return -1;
    }
}

QString CTQXMP::FullPath2FriendlyName(const std::string& pathOrURI) {
    // The longest URI wins: several extend the basic schema's.
    const std::pair<const char*, const char16_t*>* best = nullptr;
    // ".../xap/1.0/mm/DocumentID" matches both the basic schema and the media management one. The
    // longer URI makes it "XMP Media Management/DocumentID" instead of "XMP Basic/mm/DocumentID".
    for (const auto& entry : kFriendlyNames)
        if (pathOrURI.starts_with(entry.first) &&
            (!best || std::string_view(entry.first).size() > std::string_view(best->first).size()))
            best = &entry;
    if (!best)
        return UTF82Unicode(pathOrURI);
    const size_t length = std::string_view(best->first).size();
    if (pathOrURI.size() == length)
        return QString::fromUtf16(best->second);
    // The URI's closing slash was cut off with it, so one is put back between name and path.
    return QString::fromUtf16(best->second) + u'/' + UTF82Unicode(pathOrURI.substr(length));
}

QString CTQXMP::GetErrorMessage(int error) {
    // The codes 0 to 20 index the table directly, so its order has to follow the codes. Any other
    // code gives an empty text.
    if (error < 0 || size_t(error) >= kErrorTexts.size())
        return {};
    return QString::fromUtf16(kErrorTexts[size_t(error)]);
}

// Either source is enough: passing false does not switch off a replace set in the load options.
bool CTQXMP::Replacing(bool replace) const {
    return replace || (LoadOptions & eLoadReplace) != 0;
}

void CTQXMP::LogParserError(const char* message, const QString& format) const {
    // Without a log the message is dropped and the caller's result code is all that remains. The
    // format needs a %1 for the message.
    if (CQDLLogfile* log = Log())
        log->AddError(format.arg(QString::fromUtf8(message)), __LINE__, u"TQXMP");
}

CQDLLogfile* CTQXMP::Log() const {
    // The object's own log comes before the engine's. With neither a log nor an engine the result
    // is null, which callers have to check.
    return m_log || !m_engine ? m_log : m_engine->LogFile();
}
