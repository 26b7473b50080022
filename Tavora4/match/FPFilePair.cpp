#include "match/FPFilePair.h"

QString SFPFilePair::DisplayPath(const CTQURI& uri) {
    if (uri.Type() != CTQURI::eLocal)
        return CTQURI::StripTrailer(uri.AsString());
    return uri.WindowsPath();
}

bool SFPFilePair::operator<(const SFPFilePair& other) const {
    if (Source.Medium == other.Source.Medium)
        return Source.URI < other.Source.URI;
    // A file whose medium is not known (a buddy collected for a delete) comes after those
    // whose medium is: a POSIX path would otherwise sort before every serial text.
    if (Source.Medium.isEmpty() != other.Source.Medium.isEmpty())
        return other.Source.Medium.isEmpty();
    return Source.Medium + Source.URI.WindowsPath() < other.Source.Medium + other.Source.URI.WindowsPath();
}
