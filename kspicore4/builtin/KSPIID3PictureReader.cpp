#include "KSPIID3PictureReader.h"

#include "KSPIID3TagCheck.h"

#include <QFile>
#include <id3/tag.h>

namespace {

bool Qualifies(size_t size) {
    return size >= size_t(KSPIID3PictureReader::kMinPicture) &&
           size < size_t(KSPIID3PictureReader::kMaxPicture);
}

} // namespace

bool KSPIID3PictureReader::FirstPicture(const QString& path, QByteArray& picture,
                                        TagReader reader) {
    return KSPIID3TagCheck::CheckFile(path) && reader(path, picture);
}

bool KSPIID3PictureReader::Id3libPicture(const QString& path, QByteArray& picture) {
    ID3_Tag tag;
    tag.Link(QFile::encodeName(path).constData(), ID3TT_ALL);
    // The tag's own iterator cannot be freed cleanly (its base has no virtual
    // destructor), so the picture frames are walked with Find, which resumes after the
    // frame it found last and starts over at the end: seeing the first one again means
    // every picture frame has been seen, in the tag's order.
    const ID3_Frame* first = nullptr;
    for (ID3_Frame* frame = tag.Find(ID3FID_PICTURE); frame && frame != first;
         frame = tag.Find(ID3FID_PICTURE)) {
        if (!first)
            first = frame;
        const ID3_Field* data = frame->GetField(ID3FN_DATA);
        if (data && data->GetRawBinary() && Qualifies(data->Size())) {
            picture = QByteArray(reinterpret_cast<const char*>(data->GetRawBinary()),
                                 qsizetype(data->Size()));
            return true;
        }
    }
    return false;
}
