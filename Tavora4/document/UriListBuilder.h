#pragma once

#include <QByteArray>
#include <QStringView>
#include <utility>

class CTQURI;

// The file list other programs take from a drag or the clipboard ("text/uri-list"): one
// encoded URL a line, each line ended by CR LF, byte for byte as Qt's QMimeData writes a
// list of QUrls. A drag of a hundred thousand files would otherwise parse and encode a
// QUrl per file, which costs several times the look-up of the files' addresses; so a local
// file's URL is encoded here straight from its address, and only the rare other address
// goes through QUrl.
class CUriListBuilder {
public:
    // Adds the address's line: a local file's URL, any other address as its text.
    void Append(const CTQURI& uri);
    bool IsEmpty() const { return m_bytes.isEmpty(); }
    QByteArray Take() { return std::exchange(m_bytes, QByteArray()); }

private:
    // A POSIX path's URL, as QUrl::fromLocalFile(path).toEncoded() gives it; false, with
    // nothing added, for a path holding a UTF-16 surrogate, whose encoding is left to Qt.
    bool AppendLocalPath(QStringView path);

    QByteArray m_bytes;
};
