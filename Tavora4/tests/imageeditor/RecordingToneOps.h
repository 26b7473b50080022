/*
 * Stands in for the tone operations and keeps a list of the calls, so a test can check which were
 * made, in what order and with what argument. Gamma correction still changes the bitmap; the
 * others just report success.
 */
#pragma once

#include "LBitmap.h"
#include "imageeditor/ITQImgToneOps.h"

#include <QImage>
#include <string>
#include <vector>

// Tone operations that record each call with its argument. Gamma is the kit's; the others
// leave the pixels as they are.
class RecordingToneOps : public ITQImgToneOps {
public:
    struct SCall {
        std::string name;
        int argument;
        // Lets a test compare the whole list of calls with an expected one.
        friend bool operator==(const SCall&, const SCall&) = default;
    };
    std::vector<SCall> calls;

    int ChangeContrast(LBitmap&, int change) override { return Record("contrast", change); }
    int HistoContrast(LBitmap&, int change) override { return Record("histogram contrast", change); }
    int ChangeIntensity(LBitmap&, int change) override { return Record("intensity", change); }
    // The result is the bitmap's own, so a failure there reaches the caller although the call is
    // recorded.
    int GammaCorrect(LBitmap& bitmap, unsigned gamma) override {
        Record("gamma", int(gamma));
        return bitmap.GammaCorrect(gamma);
    }
    int ChangeHue(LBitmap&, int degrees) override { return Record("hue", degrees); }
    int ChangeSaturation(LBitmap&, int change) override { return Record("saturation", change); }
    int StretchIntensity(LBitmap&) override { return Record("stretch", 0); }

private:
    int Record(const char* name, int argument) {
        calls.push_back({name, argument});
        return LBase::Success;
    }
};

// GoogleTest finds this by argument-dependent lookup and prints a failed comparison as, for
// example, hue(30).
inline void PrintTo(const RecordingToneOps::SCall& call, std::ostream* out) {
    *out << call.name << "(" << call.argument << ")";
}
