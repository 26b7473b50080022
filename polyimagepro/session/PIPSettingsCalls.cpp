// The settings calls: values kept with a session or the process, and the library's state.
#include "PolyImagePro.h"

#include "PIPSession.h"

#include <mutex>

namespace {

// Runs a change of the session's settings; 0 for a bad handle.
template <typename Fn>
int32_t Change(uint32_t session, Fn change) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    // The change cannot report a failure, so the result 1 says only that the handle was good. The
    // shared pointer keeps the session alive while it runs.
    change(*s);
    return 1;
}

// The two settings that belong to the process rather than to a session.
struct SProcessSettings {
    // Held for writes to both values below, because calls from different sessions and threads
    // share them.
    std::mutex mutex;
    bool nikonSdk = false;
    QString cmykProfilePath;
};

SProcessSettings& Process() {
    // Built at the first call; the language runs this initialisation once even when several
    // threads arrive together.
    static SProcessSettings settings;
    return settings;
}

} // namespace

int32_t cSetAutodetectFormat(uint32_t session, int32_t enable) {
    return Change(session, [=](CPIPSession& s) { s.Settings().autodetectFormat = enable != 0; });
}

int32_t cSetPSDParams(uint32_t session, int32_t composite) {
    return Change(session, [=](CPIPSession& s) { s.Settings().psdComposite = composite != 0; });
}

int32_t cSetBackgroundColor(uint32_t session, uint32_t colour) {
    return Change(session, [=](CPIPSession& s) { s.Settings().backgroundColour = colour; });
}

int32_t cSet16BitComponentOptions(uint32_t session, int32_t a, int32_t b) {
    return Change(session, [=](CPIPSession& s) { s.Settings().sixteenBit = {a, b}; });
}

int32_t cSetImageGamma(uint32_t session, double gamma) {
    return Change(session, [=](CPIPSession& s) { s.Settings().gamma = gamma; });
}

int32_t cSetGeneralRawParams(uint32_t session, int32_t a, int32_t b) {
    return Change(session, [=](CPIPSession& s) { s.Settings().raw = {a, b}; });
}

int32_t cSetCanonCRWParams(uint32_t session, int32_t a, int32_t b, int32_t c, int16_t d, int16_t e,
                           int16_t f, int16_t g, int32_t h) {
    // The argument order is the array order. The four 16-bit values widen to 32 bits without loss.
    return Change(session, [=](CPIPSession& s) { s.Settings().canonCrw = {a, b, c, d, e, f, g, h}; });
}

int32_t cUseNEFSDKThumbnails(uint32_t session, int32_t enable) {
    return Change(session, [=](CPIPSession& s) { s.Settings().nefThumbnails = enable != 0; });
}

int32_t cUseNikonSDK(int32_t enable) {
    std::lock_guard lock(Process().mutex);
    Process().nikonSdk = enable != 0;
    return 1;
}

int32_t cSetKodakPDCParamsW(uint32_t session, const QString& folder, int16_t a, int32_t b,
                            int32_t c, int32_t d, double e) {
    // Capturing by reference works because Change runs the lambda before it returns.
    return Change(session, [&](CPIPSession& s) {
        s.Settings().kodakFolder = folder;
        // Braces refuse an implicit integer to double conversion, hence the casts. A double holds
        // each 32-bit integer exactly.
        s.Settings().kodak = {double(a), double(b), double(c), double(d), e};
    });
}

int32_t cSetCmykProfilePathW(const QString& path) {
    std::lock_guard lock(Process().mutex);
    // The path is only stored, so a wrong one is not noticed in this call.
    Process().cmykProfilePath = path;
    return 1;
}

int32_t cSetRawColorTemperature(uint32_t session, int32_t kelvin) {
    return Change(session, [=](CPIPSession& s) { s.Settings().rawColourTemperature = kelvin; });
}

int32_t cEnableAutoUndoRedo(uint32_t session, int32_t enable) {
    return Change(session, [=](CPIPSession& s) { s.Settings().autoUndoRedo = enable != 0; });
}

int32_t cRemoveMetadata(uint32_t session) {
    return Change(session, [](CPIPSession& s) {
        SImgFileFacts& facts = s.Image().Facts();
        // The colour profile and the pixels are left alone. The colour space flag is a field of
        // its own, so clearing the blocks without it would leave its old value standing.
        facts.exif.clear();
        facts.iptc.clear();
        facts.xmp.clear();
        facts.dcfOptionalSpace = false;
    });
}

int32_t cSetOpRectangle(uint32_t session, int32_t left, int32_t top, int32_t right,
                        int32_t bottom, int16_t mode) {
    return Change(session, [=](CPIPSession& s) {
        SPIPSettings& settings = s.Settings();
        // Every negative left means no rectangle and is stored in one form: -5, 3, 9, 9 with mode
        // 2 reads back as -1, 0, 0, 0 with mode 0.
        if (left < 0) {
            settings.opLeft = -1;
            settings.opTop = settings.opRight = settings.opBottom = 0;
            settings.opMode = 0;
            return;
        }
        // The edges are stored as given. OpRect judges them at use: left 10 with right 10 is empty
        // there and so stands for the whole image.
        settings.opLeft = left;
        settings.opTop = top;
        settings.opRight = right;
        settings.opBottom = bottom;
        settings.opMode = mode;
    });
}

int32_t cGetOpRectangle(uint32_t session, int32_t* left, int32_t* top, int32_t* right,
                        int32_t* bottom, int16_t* mode) {
    return Change(session, [=](CPIPSession& s) {
        const SPIPSettings& settings = s.Settings();
        // Each output may be null and is then skipped. The lambda copies the pointers, not their
        // targets, so the writes reach the caller.
        if (left) *left = settings.opLeft;
        if (top) *top = settings.opTop;
        if (right) *right = settings.opRight;
        if (bottom) *bottom = settings.opBottom;
        if (mode) *mode = settings.opMode;
    });
}

int32_t cGetVersionInfo(int16_t* major, int16_t* minor) {
    // Either output may be null, so a caller can ask for one half of the version alone.
    if (major)
        *major = 4;
    if (minor)
        *minor = 0;
    return 1;
}

uint32_t cGetLoadedDLLState() { return 0; }

int32_t cUnloadDLLs(uint32_t) { return 1; }
