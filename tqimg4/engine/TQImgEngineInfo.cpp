// What the engine tells about itself and about files without decoding them.
#include "TQImgEngine.h"

#include "ImgFormatTable.h"
#include "ImgLcms.h"
#include "ImgLoader.h"
#include "TQResultCodes.h"

#include <vector>

namespace {

// The description tag's English text, as Little CMS gives it.
QString ProfileDescription(cmsHPROFILE profile) {
    // With no buffer, the call returns the size needed, terminator included, or 0 if there is no
    // text.
    const cmsUInt32Number units = cmsGetProfileInfo(profile, cmsInfoDescription, "en", "US", nullptr, 0);
    if (units == 0)
        return QString();
    // Little CMS counts that size in bytes, so as many wchar_t are more than enough. The zero fill
    // keeps the text terminated, which fromWCharArray relies on to find its end.
    std::vector<wchar_t> text(units, L'\0');
    cmsGetProfileInfo(profile, cmsInfoDescription, "en", "US", text.data(), units);
    return QString::fromWCharArray(text.data());
}

} // namespace

uint32_t CTQImgEngine::Startup() {
    m_started = true;
    return TQErr::Ok;
}

// Lists the readable formats in table order, each with its file patterns.
std::vector<CTQImgEngine::SFileDescriptor> CTQImgEngine::GetFileDescriptors() {
    std::vector<SFileDescriptor> descriptors;
    for (const SImgFormatInfo& info : CImgFormatTable::All()) {
        if (!info.readable)
            continue;
        SFileDescriptor descriptor;
        descriptor.Id = uint32_t(info.id);
        descriptor.Description = QString::fromLatin1(info.name);
        // An extension list "jpg;jpeg" becomes "*.jpg" and "*.jpeg". Splitting an empty list still
        // yields one empty piece, which must be skipped or it would become the pattern "*.".
        for (const QByteArray& ext : QByteArray(info.extensions).split(';'))
            if (!ext.isEmpty())
                descriptor.Patterns << QStringLiteral("*.") + QString::fromLatin1(ext);
        // The registered types have no extension of their own to filter by.
        if (!descriptor.Patterns.isEmpty())
            descriptors.push_back(std::move(descriptor));
    }
    return descriptors;
}

// Joins the patterns of all descriptors into one filter string, such as "*.jpg;*.jpeg;*.png". A
// pattern listed by two formats appears twice.
QString CTQImgEngine::GetFileMasks() {
    QStringList patterns;
    for (const SFileDescriptor& descriptor : GetFileDescriptors())
        patterns << descriptor.Patterns;
    return patterns.join(u';');
}

QString CTQImgEngine::GetTQImgFormatName(uint32_t id) {
    // The range is checked before the cast, so that no number outside 1 to 255 is turned into a
    // format id. An id the table does not know also gives an empty name.
    if (id == 0 || id > 0xFF)
        return QString();
    const SImgFormatInfo* info = CImgFormatTable::Find(EImgFormatId(id));
    return info ? QString::fromLatin1(info->name) : QString();
}

// Reads only the file's facts, not its picture, and opens the embedded profile from them. The name
// is written only on success, and it can be empty when the profile opens but has no description.
bool CTQImgEngine::GetColorProfileName(const QString& path, QString& name) {
    SImgDecodeRequest request;
    request.factsOnly = true;
    SImgFileFacts facts;
    if (CImgLoader::ReadFacts(path, request, facts) != EImgStatus::Ok)
        return false;
    const ImgLcmsProfile profile = CImgLcms::Open(facts.icc);
    if (!profile)
        return false;
    name = ProfileDescription(profile.get());
    return true;
}
