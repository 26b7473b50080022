#include "PIPFacts.h"

#include "ImgExifBlock.h"
#include "ImgIccProfile.h"

#include <cmath>
#include <iterator>
#include <vector>

void CPIPFacts::Complete(SImgFileFacts& facts) {
    facts.iccName = ProfileName(facts.icc);
    // JPEG files are judged by the image object, from the same test.
    facts.dcfOptionalSpace = facts.formatId == EImgFormatId::TIFF && DeclaresOptionalSpace(facts.exif);
}

QString CPIPFacts::ProfileName(const QByteArray& icc) {
    return CImgIccProfile::Description(icc).trimmed();
}

namespace {

// Exif 3.0 ("0300") and every version from 2.21 on.
bool VersionAtLeast221(const CImgExifBlock& block) {
    QString text;
    if (!block.Text({EImgExifIfd::Exif, 0x9000}, text) || text.size() != 4)
        return false;
    bool majorOk = false, minorOk = false;
    const int major = text.left(2).toInt(&majorOk), minor = text.right(2).toInt(&minorOk);
    return majorOk && minorOk && (major > 2 || (major == 2 && minor >= 21));
}

// Gamma 2.2, white point (0.313, 0.329), primaries (0.64, 0.33), (0.21, 0.71), (0.15,
// 0.06), each after rounding to four decimals.
bool AdobeRgbValues(const CImgExifBlock& block) {
    std::vector<double> gamma, white, primaries;
    if (!block.Numbers({EImgExifIfd::Exif, 0xA500}, 1, gamma) ||
        !block.Numbers({EImgExifIfd::Main, 0x013E}, 2, white) ||
        !block.Numbers({EImgExifIfd::Main, 0x013F}, 6, primaries))
        return false;
    const double expected[] = {2.2, 0.313, 0.329, 0.64, 0.33, 0.21, 0.71, 0.15, 0.06};
    const double found[] = {gamma[0],     white[0],     white[1],     primaries[0], primaries[1],
                            primaries[2], primaries[3], primaries[4], primaries[5]};
    for (size_t i = 0; i < std::size(expected); ++i)
        if (std::lround(found[i] * 10000) != std::lround(expected[i] * 10000))
            return false;
    return true;
}

} // namespace

bool CPIPFacts::DeclaresOptionalSpace(const QByteArray& exif) {
    if (exif.isEmpty())
        return false;
    const CImgExifBlock block(exif);
    int64_t space = 0;
    QString index;
    return VersionAtLeast221(block) && block.Integer({EImgExifIfd::Exif, 0xA001}, space) &&
           space != 1 && block.Text({EImgExifIfd::Interop, 0x0001}, index) &&
           index.compare(u"R03", Qt::CaseInsensitive) == 0 && AdobeRgbValues(block);
}
