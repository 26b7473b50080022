#include "match/FPFilePair.h"

QString SFPFilePair::DisplayPath(const CTQURI& uri) {
    if (uri.Type() != CTQURI::eLocal)
        return CTQURI::StripTrailer(uri.AsString());
    return uri.WindowsPath();
}
