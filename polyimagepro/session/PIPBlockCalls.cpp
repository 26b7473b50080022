// The calls of the EXIF and IPTC blocks: creation, destruction, and the blocks of a
// session's image.
#include "PolyImagePro.h"

#include "PIPBlock.h"
#include "PIPFileFacts.h"
#include "PIPSession.h"

#include "ImgLoader.h"

namespace {

// Creates and destroys metadata blocks and copies them between handles, a session's image and a
// file. Each template is written once and instantiated for EXIF and IPTC, with a pointer to member
// choosing the field of the image's facts. The exported calls return 1 or 0, apart from the two
// creators, which return a handle, or 0 when memory runs out. A block received from here belongs
// to the caller until it is destroyed.
template <class Block>
uint32_t NewBlock(QByteArray bytes = {}) {
    try {
        return CPIPHandleTable::Instance().Add(std::make_shared<Block>(std::move(bytes)));
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// The kind goes along with the handle, so an EXIF handle given to cDestroyIPTC is looked up as an
// IPTC block.
template <class Block>
int32_t DestroyBlock(uint32_t block) {
    return CPIPHandleTable::Instance().Remove(block, Block::kKind) ? 1 : 0;
}

// A new block with a copy of the image's bytes; 0 when the image has none.
template <class Block>
int32_t GetImageBlock(uint32_t session, uint32_t* block, QByteArray SImgFileFacts::*member) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s || !block)
        return 0;
    *block = 0;
    // The output is already 0 here, so a caller who ignores the result holds no stale handle.
    if (!s->HasImage() || (s->Image().Facts().*member).isEmpty())
        return s->Fail(EImgStatus::Unsupported);
    *block = NewBlock<Block>(s->Image().Facts().*member);
    return *block ? 1 : s->Fail(EImgStatus::OutOfMemory);
}

template <class Block>
int32_t PutImageBlock(uint32_t session, uint32_t block, QByteArray SImgFileFacts::*member) {
    const auto s = CPIPSession::FromHandle(session);
    const auto b = Block::FromHandle(block);
    if (!s || !b)
        return 0;
    if (!s->HasImage())
        return s->Fail(EImgStatus::Unsupported);
    // An empty block is accepted and clears the field; a later get then fails as Unsupported.
    s->Image().Facts().*member = b->Bytes();
    return 1;
}

} // namespace

uint32_t cNewEXIF() { return NewBlock<CPIPExifBlock>(); }
uint32_t cNewIPTC() { return NewBlock<CPIPIptcBlock>(); }
int32_t cDestroyEXIF(uint32_t block) { return DestroyBlock<CPIPExifBlock>(block); }
int32_t cDestroyIPTC(uint32_t block) { return DestroyBlock<CPIPIptcBlock>(block); }

int32_t cGetImageEXIF_Info(uint32_t session, uint32_t* block) {
    return GetImageBlock<CPIPExifBlock>(session, block, &SImgFileFacts::exif);
}

int32_t cPutImageEXIF_Info(uint32_t session, uint32_t block) {
    return PutImageBlock<CPIPExifBlock>(session, block, &SImgFileFacts::exif);
}

int32_t cGetImageIPTC_Info(uint32_t session, uint32_t* block) {
    return GetImageBlock<CPIPIptcBlock>(session, block, &SImgFileFacts::iptc);
}

int32_t cPutImageIPTC_Info(uint32_t session, uint32_t block) {
    return PutImageBlock<CPIPIptcBlock>(session, block, &SImgFileFacts::iptc);
}

int32_t cGetImageFileMetadataW(const QString& path, int32_t, int32_t, uint32_t* exif,
                               uint32_t* iptc) {
    if (!exif || !iptc)
        return 0;
    *exif = *iptc = 0;
    // Reading the file may run out of memory too, and the exception must not leave this call.
    try {
        SImgFileFacts facts;
        if (CPIPFileFacts::ReadWithExif(path, 0, facts) != EImgStatus::Ok)
            return 0;
        *exif = facts.exif.isEmpty() ? 0 : NewBlock<CPIPExifBlock>(facts.exif);
        *iptc = facts.iptc.isEmpty() ? 0 : NewBlock<CPIPIptcBlock>(facts.iptc);
    } catch (const std::bad_alloc&) {
        // Only the EXIF block can exist at this point, since the IPTC handle is assigned last.
        cDestroyEXIF(*exif);
        *exif = 0;
        return 0;
    }
    // A readable file without metadata also succeeds, with both handles 0.
    return 1;
}
