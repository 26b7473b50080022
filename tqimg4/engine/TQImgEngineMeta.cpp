// Metadata carried from one file to another without touching the target's pixels.
#include "TQImgEngine.h"

#include "ImgLoader.h"
#include "ImgMetadataFile.h"

namespace {

// The file's metadata blocks, read with as little decoding as its type allows.
bool FactsOf(const QString& path, SImgFileFacts& facts) {
    SImgDecodeRequest request;
    request.factsOnly = true;
    return CImgLoader::ReadFacts(path, request, facts) == EImgStatus::Ok;
}

} // namespace

bool CTQImgEngine::CopyEXIFData(const QString& source, const QString& target,
                                [[maybe_unused]] bool onlyIfMissing) {
    SImgFileFacts from, to;
    if (!FactsOf(source, from) || from.exif.isEmpty() || !FactsOf(target, to))
        return false;
    // The target is its own source of everything but the EXIF, so its XMP, comment and
    // IPTC stay as they are.
    QString error;
    return CImgMetadataFile::Merge(target, target, from.exif, to.iptc, error);
}

bool CTQImgEngine::CopyColorProfile(const QString& source, const QString& target,
                                    [[maybe_unused]] int quality) {
    SImgFileFacts from;
    if (!FactsOf(source, from) || from.icc.isEmpty())
        return false;
    QString error;
    return CImgMetadataFile::EmbedProfile(target, from.icc, error);
}
