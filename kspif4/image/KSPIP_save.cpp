// Saving the image in one of the file types of EFormat.
#include "KSPIP.h"

#include "KSPIPLog.h"
#include "PolyImagePro.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Ties one value of EFormat to the code and pixel depth that the library needs for saving.
struct SFormatEntry {
    int format;
    int code;  // the library's format code
    uint8_t bitsPerPixel;
};

// Several formats may share a code and differ in depth: 300 saves with code 11 at 8 bits, 301 with
// code 11 at 24 bits. The search takes the first match on format, so that number must be unique,
// while the order of the rows does not matter.
constexpr std::array kFormats{
    SFormatEntry{1, 4, 24},     SFormatEntry{2, 5, 24},     SFormatEntry{3, 4, 24},
    SFormatEntry{100, 18, 8},   SFormatEntry{101, 27, 8},   SFormatEntry{102, 24, 8},
    SFormatEntry{113, 18, 24},  SFormatEntry{114, 18, 24},  SFormatEntry{115, 27, 24},
    SFormatEntry{116, 27, 24},  SFormatEntry{117, 24, 24},  SFormatEntry{118, 24, 24},
    SFormatEntry{119, 54, 24},  SFormatEntry{120, 54, 24},  SFormatEntry{130, 18, 32},
    SFormatEntry{131, 18, 32},  SFormatEntry{132, 27, 32},  SFormatEntry{133, 27, 32},
    SFormatEntry{134, 24, 32},  SFormatEntry{135, 24, 32},  SFormatEntry{136, 54, 32},
    SFormatEntry{137, 54, 32},  SFormatEntry{150, 18, 32},  SFormatEntry{151, 24, 32},
    SFormatEntry{152, 54, 32},  SFormatEntry{200, 66, 8},   SFormatEntry{201, 67, 8},
    SFormatEntry{300, 11, 8},   SFormatEntry{301, 11, 24},  SFormatEntry{302, 12, 24},
    SFormatEntry{303, 11, 48},  SFormatEntry{304, 12, 48},  SFormatEntry{400, 31, 8},
    SFormatEntry{401, 31, 24},  SFormatEntry{500, 17, 8},   SFormatEntry{501, 16, 8},
    SFormatEntry{502, 17, 24},  SFormatEntry{503, 16, 24},  SFormatEntry{600, 2, 24},
    SFormatEntry{700, 56, 24},
};

} // namespace

// Translates the format through kFormats and leaves the work to the overload below. A format
// without a row sets eErrOutOfRange and writes no file.
bool KSPIP::Save(const QString& path, EFormat format, bool flag, int quality, double value,
                 bool b) {
    const auto entry = std::find_if(kFormats.begin(), kFormats.end(),
                                    [format](const SFormatEntry& e) { return e.format == format; });
    if (entry == kFormats.end()) {
        SetLastError(eErrOutOfRange);
        return false;
    }
    return Save(path, entry->code, entry->bitsPerPixel, flag, quality, value, b);
}

bool KSPIP::Save(const QString& path, int formatCode, uint8_t bitsPerPixel, bool flag,
                 int quality, double value, bool b) {
    if (!HasImage()) {
        SetLastError(eErrNoImage);
        return false;
    }
    return Guarded(__LINE__, [&] {
        // The raw pointer names the object that is saved, this one or the copy. The owning pointer
        // is declared outside the if, so a copy lives until the save has returned.
        KSPIP* saver = this;
        // A save at another depth converts a copy; this image keeps its own.
        std::unique_ptr<KSPIP> converted;
        // A 32-bit image saved as format 301 is converted in a copy to 24 bits; one that already
        // has 24 bits is saved directly without the cost of a copy.
        if (bitsPerPixel != BPP()) {
            converted = std::make_unique<KSPIP>(*this);
            if (cOpIncreaseBitsPerPixel(converted->m_session, bitsPerPixel) != 1) {
                // The error arose in the copy's session, so its text is read there and set on this
                // object, where the caller will ask for it. The copy is gone after the return.
                const QString text = converted->GetLastErrorMessage();
                SetLastError(eErrFailed, &text);
                KSPIPLog::Warning(m_log, 1, __LINE__, u"KSPIP::Save failed with %s", text);
                return false;
            }
            saver = converted.get();
        }
        const uint32_t session = saver->m_session;
        // The parameters belong to a session, so they must be set on the one that saves, and
        // before cSaveW. They are set for each format code, not only for JPEG.
        cSetJPEGParams(session, quality, value, b, true);
        // The copy took this object's callback, so progress still reaches it, and a stop
        // stops the save that runs.
        if (cSaveW(session, path, formatCode, flag, &PIPCallbackInternSave,
                   reinterpret_cast<uintptr_t>(saver)) == 1)
            return true;
        // The text comes from the session that saved, which may be the copy's, and is moved to
        // this object.
        const QString text = cLastErrorMessage(session);
        SetLastError(eErrFailed, &text);
        KSPIPLog::Warning(m_log, 1, __LINE__, u"KSPIP::Save failed with %s", text);
        return false;
    });
}
