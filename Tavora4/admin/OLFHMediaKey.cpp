#include "admin/OLFHMediaKey.h"

#include "XString.h"

bool SOLFHMediaKey::operator<(const SOLFHMediaKey& other) const {
    if (const int serial = xstring_comparenocase(MediaSerial, other.MediaSerial); serial != 0)
        return serial < 0;
    return xstring_comparenocase(MediaID, other.MediaID) < 0;
}

bool SOLFHMediaKey::SameMedium(const SOLFHMediaKey& other) const {
    return xstring_comparenocase(MediaSerial, other.MediaSerial) == 0 &&
           xstring_comparenocase(MediaID, other.MediaID) == 0;
}
