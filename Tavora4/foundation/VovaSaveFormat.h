#pragma once

#include "foundation/VovaSaveSettings.h"

#include <QString>

// Derives the kit's file format, the depth, the progressive flag and, for lossless
// sub-formats, the quality factor 0 from the record's format kind and sub-format. Kinds
// and sub-formats without an entry leave the file format as it was; depth and
// progressive flag are always reset first.
void SetupVovaSaveFormat(SVovaSaveSettings& settings);

// The usual extension of a kit file format, with its point; empty for formats without
// one.
QString GetVovaFormatExtension(int32_t fileFormat);
