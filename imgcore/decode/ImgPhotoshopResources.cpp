/*
 * Walks and builds the resource records of a Photoshop block, each made of a signature, an id, a
 * padded name, a size and padded data. ForEach stops quietly at the first damaged record, so Find
 * can still return one that came before it.
 */
#include "ImgPhotoshopResources.h"

#include "ImgByteReader.h"

void CImgPhotoshopResources::ForEach(const QByteArray& block,
                                     const std::function<void(int, const QByteArray&)>& visit) {
    CImgByteReader in(block, true);
    // 12 bytes is the smallest record: signature 4, id 2, empty name 2, size 4.
    while (in.Remaining() >= 12) {
        const uchar* signature = in.Take(4);
        if (memcmp(signature, "8BIM", 4) != 0)
            return;
        const int id = in.U16();
        const int nameLength = in.U8();
        // The length byte is already read, so a name of 4 skips 5 bytes and an empty one skips 1.
        in.Skip(uint64_t(((nameLength + 2) & ~1) - 1));  // the name, padded to even with its length
        const uint32_t size = in.U32();
        const uchar* data = in.Take(size);
        if (!in.Ok() || !data)
            return;
        // The visitor gets a view into the block without a copy, valid only while the block lives.
        visit(id, QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
        if (size % 2)
            in.Skip(1);
    }
}

QByteArray CImgPhotoshopResources::Find(const QByteArray& block, int id) {
    QByteArray found;
    bool done = false;
    ForEach(block, [&](int resource, const QByteArray& data) {
        if (!done && resource == id) {
            // A real copy, because the result outlives the view and perhaps the block.
            found = QByteArray(data.constData(), data.size());
            done = true;
        }
    });
    return found;
}

QByteArray CImgPhotoshopResources::Resource(int id, const QByteArray& data) {
    QByteArray out("8BIM", 4);
    out.append(char(id >> 8)).append(char(id));
    out.append(2, '\0');  // the empty name with its padding
    const uint32_t size = uint32_t(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char(size >> shift));
    out.append(data);
    // The padding byte is not counted in the size written above, just as ForEach expects.
    if (size % 2)
        out.append('\0');
    return out;
}
