#pragma once

#include "KSPIP.h"
#include "KSRenderPipeline.h"
#include "TQMemFile.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <algorithm>

// An image of given size and depth whose pixels all differ.
inline KSPIP Pattern(int width, int height, int bitsPerPixel = 24) {
    KSBlob samples;
    const int bytes = bitsPerPixel == 48 ? 6 : 3;
    samples.Create(uint32_t(width * height * bytes), nullptr);
    for (uint32_t i = 0; i < samples.Size(); ++i)
        samples.Buffer()[i] = uint8_t(i * 7 + i / 3);
    KSPIP image;
    EXPECT_TRUE(image.SetImage16(samples, width, height, uint8_t(bitsPerPixel == 48 ? 48 : 24)));
    if (bitsPerPixel == 32)
        image.IncreaseBPP(32);
    return image;
}

inline QByteArray SamplesOf(KSPIP& image) {
    KSBlob samples;
    EXPECT_TRUE(image.GetImage16(samples));
    return QByteArray(reinterpret_cast<const char*>(samples.Buffer()), int(samples.Size()));
}

// The bytes a stream holds so far.
inline QByteArray BytesOf(const CTQMemFile& file) {
    return QByteArray(reinterpret_cast<const char*>(file.GetBuffer()), int(file.GetFileSize()));
}

// A memory stream holding bytes, at its start.
inline void Fill(CTQMemFile& file, const QByteArray& bytes) {
    file.SetSize(uint32_t(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), file.GetBuffer());
    file.Rewind();
}

// An operation's record without its base part (version, id, enabled flag, time stamp).
inline QByteArray ClassPart(KSRenderPipelineOperation& op) {
    CTQMemFile file(false, 4096, 4096);
    EXPECT_TRUE(op.Store(&file));
    return BytesOf(file).mid(15);
}
