/*
 * Represents the address of a file or folder as one normalised text, together with its type and a
 * folder flag. Set derives all three, and the accessors cut server, path and names out of the text
 * when asked. Much of the code turns on IsPosixText: POSIX paths keep their backslashes and
 * compare with regard to case, while Windows-style addresses get forward slashes and compare
 * without it. FileInFolder and Sibling build new addresses, by plain joining where that gives the
 * normalised text anyway.
 */
#include "TQURI.h"

#include "TQFile.h"
#include "XString.h"

#include <QFile>
#include <sys/stat.h>

namespace {

const QString kProtocolMark = QStringLiteral("://");
const QString kFileProtocol = QStringLiteral("file://");

// Length of a file name element kept by NamePart and ExtPart.
constexpr qsizetype kMaxNameLength = 255;

// Appends "/" to a non-empty text that does not end in one.
QString WithTrailingSlash(QString text) {
    if (!text.isEmpty() && !text.endsWith(u'/'))
        text += u'/';
    return text;
}

// The part of the text behind its last "/", at most kMaxNameLength units; the whole text
// when it holds no "/".
QString LastElement(const QString& text) {
    const qsizetype slash = text.lastIndexOf(u'/');
    return slash < 0 ? text : text.mid(slash + 1).left(kMaxNameLength);
}

} // namespace

QString CTQURI::FolderPart(const QString& text) {
    const qsizetype slash = text.lastIndexOf(u'/');
    // The root is a folder of its own here: "file:///a.jpg" lies in "file:///".
    if (IsPosixText(text))
        return text.left(slash + 1);
    return WithTrailingSlash(slash < 0 ? text : text.left(slash));
}

CTQURI::CTQURI(const QString& text, bool folder) {
    Set(text, folder);
}

CTQURI::~CTQURI() = default;

void CTQURI::Set(const QString& text, bool folder) {
    m_folder = folder;
    m_text = Normalize(text, folder);
    // The type is read from the normalised text, as a bare path has its protocol by then.
    m_type = TypeFromURI(m_text);
    // A folder's text ends in "/", which LastName and FileInFolder build on. An empty text stays
    // empty.
    if (folder && !text.isEmpty())
        m_text = PathFromURI(text, true);
}

bool CTQURI::IsPosixText(const QString& text) {
    if (text.startsWith(u'/'))
        return !text.startsWith(u"//");
    // The protocol as every address made from a path spells it is compared as it is: the
    // comparison without regard to case goes unit by unit through the case tables, and
    // the catalog asks this for every file it looks up.
    if (text.startsWith(u"file:///"))
        return !text.startsWith(u"file:////");
    return text.startsWith(u"file:///", Qt::CaseInsensitive) &&
           !text.startsWith(u"file:////", Qt::CaseInsensitive);
}

CTQURI::EType CTQURI::TypeFromURI(const QString& text) {
    if (!text.contains(kProtocolMark))
        return eLocal;
    if (text.startsWith(u"file://", Qt::CaseInsensitive))
        return eLocal;
    if (text.startsWith(u"ftp://", Qt::CaseInsensitive))
        return eFTP;
    if (text.startsWith(u"http://", Qt::CaseInsensitive))
        return eHTTP;
    return eOther;
}

QString CTQURI::Normalize(const QString& text, bool) {
    // A backslash can be part of a POSIX file name, so such a text must leave before the
    // replacement below.
    if (IsPosixText(text))
        return text.startsWith(u'/') ? kFileProtocol + text : text;
    QString normal = text;
    normal.replace(u'\\', u'/');
    if (normal.contains(u'/') && !normal.contains(kProtocolMark))
        normal.prepend(kFileProtocol);
    return normal;
}

QString CTQURI::PathFromURI(const QString& text, bool folder) {
    const QString path = Normalize(text, folder);
    return folder ? WithTrailingSlash(path) : FolderPart(path);
}

QString CTQURI::StripProtocol(const QString& text) {
    const qsizetype mark = text.indexOf(kProtocolMark);
    return mark < 0 ? text : text.mid(mark + kProtocolMark.size());
}

QString CTQURI::StripTrailer(const QString& text) {
    // The minimum length leaves "/" and "C:/" whole, which would stop naming a root without their
    // slash.
    if (text.size() >= 4 && (text.endsWith(u'/') || text.endsWith(u'\\')))
        return text.left(text.size() - 1);
    return text;
}

QString CTQURI::MakeWindowsPath(const QString& text) {
    if (IsPosixText(text))
        return text;
    const qsizetype mark = text.indexOf(kProtocolMark);
    const qsizetype start = mark < 0 ? 0 : mark + kProtocolMark.size();
    QString path = text;
    for (qsizetype i = start; i < path.size(); ++i) {
        if (path[i] == u'/')
            path[i] = u'\\';
    }
    return path;
}

QString CTQURI::URIPath() const {
    return m_folder ? WithTrailingSlash(m_text) : FolderPart(m_text);
}

QString CTQURI::Path() const {
    QString path;
    if (IsPosix())
        return FolderPart(NoProtocol());
    if (m_type == eLocal) {
        // Behind the drive's colon: "file://C:/A/b.jpg" gives "C:/A/b.jpg".
        const qsizetype colon = m_text.indexOf(u':');
        // The first colon belongs to the protocol, and the 3 skips "://", so the drive stays in
        // the result.
        if (colon >= 0)
            path = m_text.mid(colon + 3);
    } else if (m_type == eFTP || m_type == eHTTP) {
        const qsizetype mark = m_text.indexOf(kProtocolMark);
        const qsizetype slash = mark < 0 ? -1 : m_text.indexOf(u'/', mark + kProtocolMark.size());
        if (slash >= 0)
            path = m_text.mid(slash);
    }
    const qsizetype last = path.lastIndexOf(u'/');
    return last < 0 ? QString() : WithTrailingSlash(path.left(last));
}

// What stands before the path: "C:" for a drive, "//srv/share" for a network share, the host for
// FTP and HTTP. POSIX paths have none.
QString CTQURI::Server() const {
    if (m_type == eLocal) {
        if (IsPosix())
            return {};
        const QString rest = NoProtocol();
        if (rest.contains(u':'))
            return rest.left(2);
        if (!rest.startsWith(u"//"))
            return {};
        const qsizetype serverEnd = rest.indexOf(u'/', 2);
        const qsizetype shareEnd = serverEnd < 0 ? -1 : rest.indexOf(u'/', serverEnd + 1);
        // In "//srv/share/b.jpg" the server ends at 5 and the share at 11. Without a "/" behind
        // the share the result is empty.
        return shareEnd < 0 ? QString() : rest.left(shareEnd);
    }
    if (m_type == eFTP || m_type == eHTTP) {
        const qsizetype host = m_text.indexOf(kProtocolMark) + kProtocolMark.size();
        const qsizetype slash = m_text.indexOf(u'/', host);
        return slash < 0 ? QString() : m_text.mid(host, slash - host);
    }
    return {};
}

QString CTQURI::LastName() const {
    if (!m_folder)
        return {};
    const QString text = StripTrailer(m_text);
    QString name = text.mid(text.lastIndexOf(u'/') + 1);
    if (name.isEmpty() || name.endsWith(u':'))
        name += u'/';
    return name;
}

QString CTQURI::FileName() const {
    if (m_folder)
        return {};
    const QString text = StripTrailer(m_text);
    return text.mid(text.lastIndexOf(u'/') + 1);
}

// Splits at the last dot, which goes to ExtPart: "a.tar.gz" gives "a.tar" and ".gz", and
// ".profile" gives an empty name with ".profile" as the extension.
QString CTQURI::NamePart() const {
    const QString element = LastElement(m_text);
    const qsizetype dot = element.lastIndexOf(u'.');
    return dot < 0 ? element : element.left(dot);
}

QString CTQURI::ExtPart() const {
    const QString element = LastElement(m_text);
    const qsizetype dot = element.lastIndexOf(u'.');
    return dot < 0 ? QString() : element.mid(dot);
}

bool CTQURI::JoinsPlainly(QStringView folder, const QString& name) {
    // A folder of the form "file://x/" whose path normalises back to it: not a text
    // whose path would read as another protocol or lose a "/" before its last.
    if (!folder.startsWith(kFileProtocol) || folder.size() <= kFileProtocol.size() || !folder.endsWith(u'/') ||
        name.contains(u'/'))
        return false;
    // Normalize leaves a POSIX text with its protocol as it is, so even a backslash in the name
    // does no harm here.
    if (folder.startsWith(u"file:///") && !folder.startsWith(u"file:////"))
        return true;
    // Each condition rules out a text that the long way would change: backslashes would turn into
    // "/", and a second "://" or a doubled closing "/" would be cut differently. The size test
    // above makes the index size - 2 valid.
    return !name.contains(u'\\') && !folder.contains(u'\\') &&
           folder.indexOf(kProtocolMark, kFileProtocol.size()) < 0 && folder[folder.size() - 2] != u'/';
}

// Sets the text alone and leaves type and folder flag as the default constructor has them, so it
// is meant for pairs that JoinsPlainly accepted.
CTQURI CTQURI::Joined(QStringView folder, const QString& name) {
    CTQURI uri;
    uri.m_text.reserve(folder.size() + name.size());
    uri.m_text.append(folder).append(name);
    return uri;
}

CTQURI CTQURI::FileInFolder(const QString& name) const {
    if (m_folder && JoinsPlainly(m_text, name))
        return Joined(m_text, name);
    // The long way: the constructor normalises the joined text and derives the type again.
    return CTQURI(NoProtocol() + name, false);
}

CTQURI CTQURI::Sibling(const QString& name) const {
    // A view into m_text, which saves a copy. For a folder it is empty, so JoinsPlainly refuses
    // and the path is built below.
    const QStringView folder = QStringView(m_text).left(m_folder ? 0 : m_text.lastIndexOf(u'/') + 1);
    if (JoinsPlainly(folder, name))
        return Joined(folder, name);
    return CTQURI(Path() + name, false);
}

// Asks the file system on each call for a local address, so the answer can change between calls. A
// folder address needs a directory; a file address accepts whatever exists under the name.
bool CTQURI::IsLocal() const {
    if (m_type != eLocal)
        return false;
    struct stat info {};
    if (::stat(QFile::encodeName(NoProtocol()).constData(), &info) != 0)
        return false;
    return !m_folder || S_ISDIR(info.st_mode);
}

int CTQURI::CompareNames(const QString& a, const QString& b) {
    return xstring_comparenocase(a, b);
}

int CTQURI::CompareTexts(const QString& a, const QString& b) {
    const int folded = CompareNames(a, b);
    if (folded != 0 || !IsPosixText(a) || !IsPosixText(b))
        return folded;
    return QString::compare(a, b, Qt::CaseSensitive);
}

bool CTQURI::operator==(const CTQURI& other) const {
    return m_folder == other.m_folder && CompareTexts(m_text, other.m_text) == 0;
}

bool CTQURI::operator<(const CTQURI& other) const {
    // Folders sort before files, whatever their texts.
    if (m_folder != other.m_folder)
        return m_folder;
    return CompareTexts(m_text, other.m_text) < 0;
}

// Compares texts alone; the folder flag plays no part, unlike in the operator above.
bool CTQURI::operator<(const QString& text) const {
    return CompareTexts(m_text, text) < 0;
}

CTQFile& operator<<(CTQFile& file, const CTQURI& uri) {
    return file << int32_t(uri.m_type) << uri.m_folder << uri.m_text;
}

// Takes the three fields as stored: the text is not normalised and the type is not derived from it
// again, as Set would do.
CTQFile& operator>>(CTQFile& file, CTQURI& uri) {
    int32_t type = 0;
    file >> type >> uri.m_folder >> uri.m_text;
    uri.m_type = static_cast<CTQURI::EType>(type);
    return file;
}
