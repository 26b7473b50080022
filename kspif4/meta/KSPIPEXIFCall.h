#pragma once

#include "KSBlob.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// Each accessor of an EXIF block is one library call that must answer 1; nothing it
// throws leaves the accessor.
template <typename Fn>
bool KSPIPEXIFCall(Fn call) {
    try {
        return call() == 1;
    } catch (...) {
        return false;
    }
}

// A text getter empties its output and fills it only from a returned text.
inline bool KSPIPEXIFGetText(uint32_t handle, int32_t (*get)(uint32_t, QString*), QString& text) {
    text.clear();
    QString value;
    if (!KSPIPEXIFCall([&] { return get(handle, &value); }))
        return false;
    text = value;
    return true;
}

inline bool KSPIPEXIFGetBytes(uint32_t handle, int32_t (*get)(uint32_t, QByteArray*), KSBlob& blob) {
    QByteArray bytes;
    return KSPIPEXIFCall([&] { return get(handle, &bytes); }) &&
           blob.Create(uint32_t(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()));
}
