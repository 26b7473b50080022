#pragma once

#include <QByteArray>
#include <functional>

// A block of Photoshop image resources ("8BIM", id, padded name, length, padded data),
// as PSD files and JPEG's APP13 hold them. Every length is checked against the block;
// the walk stops at the first damaged resource.
class CImgPhotoshopResources {
public:
    static void ForEach(const QByteArray& block,
                        const std::function<void(int id, const QByteArray& data)>& visit);
    // The data of the first resource with the id; empty when there is none.
    static QByteArray Find(const QByteArray& block, int id);
    // One resource with an empty name, as Find reads it back.
    static QByteArray Resource(int id, const QByteArray& data);
};
