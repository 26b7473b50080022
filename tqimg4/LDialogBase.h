#pragma once

#include "LBase.h"

#include <QString>

// The kit's dialog texts: only the file extensions its save dialog shows are kept.
class LDialogBase : public LBase {
public:
    enum : int {
        StringJpg = 4091,
        StringPng = 4093,
        StringGif = 4101,
        StringPsd = 4110,
        StringTga = 4112,
        StringTif = 4113,
        StringBmp = 4114,
    };
    // The extension text of a string id, without a point; empty for the ids of formats
    // the system neither reads nor writes.
    static QString GetString(int id);
};
