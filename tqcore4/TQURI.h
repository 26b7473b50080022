#pragma once

#include "TQBase.h"

#include <QString>
#include <cstdint>

class CTQFile;

// The address of a file or folder: a local POSIX path, a stored Windows path or network
// name, or an FTP or HTTP address, kept as one normalised text.
//
// Local POSIX paths ("/home/u/a.jpg") become "file:///home/u/a.jpg" and keep every
// backslash, which is a legal file-name character here. Windows paths of stored data
// ("C:\Photos\a.jpg", "\\server\share\x") become "file://C:/Photos/a.jpg" and
// "file:////server/share/x" with forward slashes.
//
// Letter case: two POSIX addresses are the same only when their texts are; any other
// address matches without regard to case, as the stored Windows data expects.
class CTQURI : public CTQBase {
public:
    enum EType : int32_t {
        eLocal = 0, // a file-system address; also any text without "://"
        eFTP = 1,
        eHTTP = 2,
        eOther = 3, // any other protocol, HTTPS included
    };

    CTQURI() = default;
    CTQURI(const QString& text, bool folder);
    CTQURI(const CTQURI& other) = default;
    CTQURI& operator=(const CTQURI& other) = default;
    ~CTQURI() override;

    // Stores the normalised text; a folder address (of a non-empty text) ends in "/".
    void Set(const QString& text, bool folder);

    const QString& AsString() const { return m_text; }
    bool IsFolder() const { return m_folder; }
    EType Type() const { return m_type; }

    QString NoProtocol() const { return StripProtocol(m_text); }
    // The path to hand to the file system: backslashes for Windows and network paths,
    // the POSIX path unchanged.
    QString WindowsPath() const { return MakeWindowsPath(NoProtocol()); }
    // The folder part with protocol, ending in "/".
    QString URIPath() const;
    // The folder part without protocol and file name, ending in "/"; empty when the
    // address has none.
    QString Path() const;
    // Drive ("C:"), share ("//server/share") or host; empty for a POSIX path.
    QString Server() const;
    // The folder's own name ("Photos", "C:/", "/" for the root); empty for a file.
    QString LastName() const;
    // The file name; empty for a folder.
    QString FileName() const;
    // Name and extension (with its dot) of the last element. An element without a dot is
    // all name, so NamePart() + ExtPart() always gives the element back.
    QString NamePart() const;
    QString ExtPart() const;
    // The address of the named file in this folder: the same as the address of this
    // folder's text without protocol followed by the name. A local address with its
    // protocol in lower case is not normalised again.
    CTQURI FileInFolder(const QString& name) const;
    // The address of the named file beside this file: the same as the address of Path()
    // followed by the name, built the same way.
    CTQURI Sibling(const QString& name) const;
    // Whether the address names something that exists on this machine.
    bool IsLocal() const;
    // A local POSIX path, whose names compare exactly.
    bool IsPosixAddress() const { return IsPosix(); }

    bool operator==(const CTQURI& other) const;
    bool operator!=(const CTQURI& other) const { return !(*this == other); }
    // Folder addresses before file addresses; then by the text as == compares it.
    bool operator<(const CTQURI& other) const;
    // The text against a plain text, whatever the folder flag.
    bool operator<(const QString& text) const;

    static QString StripProtocol(const QString& text);
    // Drops one trailing "/" or "\" from a text of 4 characters or more (so "C:/" stays).
    static QString StripTrailer(const QString& text);
    // Every "/" behind the protocol becomes "\"; a POSIX path stays as it is.
    static QString MakeWindowsPath(const QString& text);
    // Below 0, 0 or above 0 in the order of the addresses' texts: folded to lower case,
    // a tie between two POSIX texts broken by the exact text.
    static int CompareTexts(const QString& a, const QString& b);

    friend CTQFile& operator<<(CTQFile& file, const CTQURI& uri);
    friend CTQFile& operator>>(CTQFile& file, CTQURI& uri);

protected:
    static EType TypeFromURI(const QString& text);
    static QString Normalize(const QString& text, bool folder);
    static QString PathFromURI(const QString& text, bool folder);
    static int CompareNames(const QString& a, const QString& b);
    // A POSIX path: "/x" but not "//x", or "file:///x" but not "file:////x".
    static bool IsPosixText(const QString& text);
    // The folder part of a file address, ending in "/".
    static QString FolderPart(const QString& text);
    // Whether the folder's text (with protocol, up to its last "/") followed by the name
    // is the normalised text of the address that its path and the name make.
    static bool JoinsPlainly(QStringView folder, const QString& name);
    // The file address of that text, which needs no normalising.
    static CTQURI Joined(QStringView folder, const QString& name);

private:
    bool IsPosix() const { return m_type == eLocal && IsPosixText(m_text); }

    QString m_text;
    bool m_folder = false;
    EType m_type = eLocal;
};

// Type (32 bits), folder flag (1 byte), text as stored; the text is not normalised again
// when it is read.
CTQFile& operator<<(CTQFile& file, const CTQURI& uri);
CTQFile& operator>>(CTQFile& file, CTQURI& uri);
