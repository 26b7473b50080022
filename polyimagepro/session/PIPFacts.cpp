#include "PIPFacts.h"

#include "ImgExifBlock.h"
#include "ImgIccProfile.h"


void CPIPFacts::Complete(SImgFileFacts& facts) {
    facts.iccName = ProfileName(facts.icc);
    facts.dcfOptionalSpace = DeclaresOptionalSpace(facts.exif);
}

QString CPIPFacts::ProfileName(const QByteArray& icc) {
    return CImgIccProfile::Description(icc).trimmed();
}

bool CPIPFacts::DeclaresOptionalSpace(const QByteArray& exif) {
    if (exif.isEmpty())
        return false;
    const CImgExifBlock block(exif);
    int64_t space = 0;
    if (!block.Integer({EImgExifIfd::Exif, 0xA001}, space))
        return false;
    if (space == 2)
        return true;
    QString index;
    return space == 0xFFFF && block.Text({EImgExifIfd::Interop, 0x0001}, index) &&
           index.trimmed() == QLatin1String("R03");
}
