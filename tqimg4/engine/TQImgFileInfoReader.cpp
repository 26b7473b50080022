/*
 * Reads an image's size, depth and page count through the loader's facts call. The caller gets a
 * complete record, or a mapped error code with `info` left as it was.
 */
#include "TQImgFileInfoReader.h"

#include "ImgLoader.h"
#include "../kit/LKitStatus.h"
#include "TQImgEngine.h"
#include "TQResultCodes.h"

uint32_t CTQImgFileInfoReader::Read(const QString& path, STQImgFileInfo& info) {
    SImgFileFacts facts;
    if (EImgStatus s = CImgLoader::ReadFacts(path, SImgDecodeRequest(), facts); s != EImgStatus::Ok)
        return CTQImgEngine::MapVOVAErrorCode(LBase::Report(LKitStatus::CodeOf(s)));
    STQImgFileInfo read;
    read.Width = facts.fullWidth;
    read.Height = facts.fullHeight;
    read.BitsPerPixel = facts.headerBitsPerPixel;
    read.PageCount = facts.pageCount;
    info = read;
    return TQErr::Ok;
}
