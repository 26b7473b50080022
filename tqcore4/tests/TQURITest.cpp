/*
 * Checks how an address is normalised, taken apart, compared, streamed and joined with a file
 * name. Two tables drive the first tests: each row's text and folder flag go through the
 * constructor, and the results are compared with the row. The rows of kSetCases are used again by
 * JoinCases, so a row added there also widens the join test. Slash-rooted local paths run through
 * all the tests as a special case, because they keep their backslashes and their letter case,
 * while drive and server paths do not.
 */
#include "TQURI.h"

#include "RecordStreams.h"
#include "TempFolder.h"
#include "URITestCases.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct SetCase {
    const char16_t* input;
    bool folder;
    const char16_t* text;
    CTQURI::EType type;
};

const SetCase kSetCases[] = {
    {u"C:\\Photos\\a.jpg", false, u"file://C:/Photos/a.jpg", CTQURI::eLocal},
    {u"C:\\Photos", true, u"file://C:/Photos/", CTQURI::eLocal},
    {u"C:\\Photos\\", true, u"file://C:/Photos/", CTQURI::eLocal},
    {u"C:/Photos\\a.jpg", false, u"file://C:/Photos/a.jpg", CTQURI::eLocal},
    {u"\\\\server\\share\\dir", true, u"file:////server/share/dir/", CTQURI::eLocal},
    {u"//server/share/x.jpg", false, u"file:////server/share/x.jpg", CTQURI::eLocal},
    {u"ftp://host/dir", true, u"ftp://host/dir/", CTQURI::eFTP},
    {u"http://host/a.jpg", false, u"http://host/a.jpg", CTQURI::eHTTP},
    {u"https://host/a.jpg", false, u"https://host/a.jpg", CTQURI::eOther},
    {u"FILE://C:/x.jpg", false, u"FILE://C:/x.jpg", CTQURI::eLocal},
    {u"C:", true, u"C:/", CTQURI::eLocal},
    {u"C:\\", true, u"file://C:/", CTQURI::eLocal},
    {u"readme", false, u"readme", CTQURI::eLocal},
    {u"", true, u"", CTQURI::eLocal},
    // Local paths keep their backslashes: they are file-name characters here.
    {u"/home/u/a b\\c.jpg", false, u"file:///home/u/a b\\c.jpg", CTQURI::eLocal},
    {u"/home/u", true, u"file:///home/u/", CTQURI::eLocal},
    {u"/", true, u"file:///", CTQURI::eLocal},
    {u"file:///home/u/a\\b.jpg", false, u"file:///home/u/a\\b.jpg", CTQURI::eLocal},
    {u"File:///home/u\\x", true, u"File:///home/u\\x/", CTQURI::eLocal},
};

TEST(CTQURI, SetNormalisesEachKindOfAddress) {
    for (const SetCase& c : kSetCases) {
        const CTQURI uri(QString::fromUtf16(c.input), c.folder);
        EXPECT_EQ(uri.AsString(), QString::fromUtf16(c.text)) << QString::fromUtf16(c.input).toStdString();
        EXPECT_EQ(uri.Type(), c.type) << QString::fromUtf16(c.input).toStdString();
        EXPECT_EQ(uri.IsFolder(), c.folder);
        // Setting an address's own text gives the same address back, except for a
        // protocol-less folder text, which gains "file://" once it holds a slash.
        if (c.text == std::u16string_view(u"C:/"))
            continue;
        const CTQURI again(uri.AsString(), uri.IsFolder());
        EXPECT_EQ(again.AsString(), uri.AsString());
        EXPECT_EQ(again.Type(), uri.Type());
    }
}

// One row holds the input, its folder flag and the expected answer of each query. A folder has no
// file name, name part or extension, and its last path element comes from LastName; for a file
// LastName is empty and FileName answers instead.
struct QueryCase {
    const char16_t* input;
    bool folder;
    const char16_t* windowsPath;
    const char16_t* uriPath;
    const char16_t* path;
    const char16_t* server;
    const char16_t* lastName;
    const char16_t* fileName;
    const char16_t* namePart;
    const char16_t* extPart;
};

// Take \\server\share\x as a folder: Path gives //server/share/x/, Server gives //server/share and
// LastName gives x. For a drive path Server is the drive, C:, and for a path such as /home/u it is
// empty. A colon further inside, as in /mnt/c:d/x.jpg, does not make a drive.
const QueryCase kQueryCases[] = {
    {u"C:\\A\\b.jpg", false, u"C:\\A\\b.jpg", u"file://C:/A/", u"C:/A/", u"C:", u"", u"b.jpg",
     u"b", u".jpg"},
    {u"C:\\Photos", true, u"C:\\Photos\\", u"file://C:/Photos/", u"C:/Photos/", u"C:",
     u"Photos", u"", u"", u""},
    {u"C:\\", true, u"C:\\", u"file://C:/", u"C:/", u"C:", u"C:/", u"", u"", u""},
    {u"C:", true, u"C:\\", u"C:/", u"", u"C:", u"/", u"", u"", u""},
    {u"\\\\server\\share\\x", true, u"\\\\server\\share\\x\\", u"file:////server/share/x/",
     u"//server/share/x/", u"//server/share", u"x", u"", u"", u""},
    {u"\\\\server\\share", true, u"\\\\server\\share\\", u"file:////server/share/",
     u"//server/share/", u"//server/share", u"share", u"", u"", u""},
    {u"ftp://host/a/b.jpg", false, u"host\\a\\b.jpg", u"ftp://host/a/", u"/a/", u"host", u"",
     u"b.jpg", u"b", u".jpg"},
    {u"http://host:8080/b.jpg", false, u"host:8080\\b.jpg", u"http://host:8080/", u"",
     u"host:8080", u"", u"b.jpg", u"b", u".jpg"},
    {u"ftp://host", false, u"host", u"ftp:/", u"", u"", u"", u"host", u"host", u""},
    {u"https://host/a/b.jpg", false, u"host\\a\\b.jpg", u"https://host/a/", u"", u"", u"",
     u"b.jpg", u"b", u".jpg"},
    {u"file://C:/A/b.tar.gz", false, u"C:\\A\\b.tar.gz", u"file://C:/A/", u"C:/A/", u"C:", u"",
     u"b.tar.gz", u"b.tar", u".gz"},
    {u"file://C:/A/README", false, u"C:\\A\\README", u"file://C:/A/", u"C:/A/", u"C:", u"",
     u"README", u"README", u""},
    {u"file:///a.b/README", false, u"/a.b/README", u"file:///a.b/", u"/a.b/", u"", u"",
     u"README", u"README", u""},
    {u"readme", false, u"readme", u"readme/", u"", u"", u"", u"readme", u"readme", u""},
    {u"/home/u/a b\\c.jpg", false, u"/home/u/a b\\c.jpg", u"file:///home/u/", u"/home/u/", u"",
     u"", u"a b\\c.jpg", u"a b\\c", u".jpg"},
    {u"/home/u", true, u"/home/u/", u"file:///home/u/", u"/home/u/", u"", u"u", u"", u"", u""},
    {u"/a.jpg", false, u"/a.jpg", u"file:///", u"/", u"", u"", u"a.jpg", u"a", u".jpg"},
    {u"/", true, u"/", u"file:///", u"/", u"", u"/", u"", u"", u""},
    {u"/mnt/c:d/x.jpg", false, u"/mnt/c:d/x.jpg", u"file:///mnt/c:d/", u"/mnt/c:d/", u"", u"",
     u"x.jpg", u"x", u".jpg"},
};

// The trace shows the normalised text, not the table's input, so look up a failing row by what its
// input turns into.
TEST(CTQURI, QueriesTakeTheAddressApart) {
    for (const QueryCase& c : kQueryCases) {
        const CTQURI uri(QString::fromUtf16(c.input), c.folder);
        SCOPED_TRACE(uri.AsString().toStdString());
        EXPECT_EQ(uri.WindowsPath(), QString::fromUtf16(c.windowsPath));
        EXPECT_EQ(uri.URIPath(), QString::fromUtf16(c.uriPath));
        EXPECT_EQ(uri.Path(), QString::fromUtf16(c.path));
        EXPECT_EQ(uri.Server(), QString::fromUtf16(c.server));
        EXPECT_EQ(uri.LastName(), QString::fromUtf16(c.lastName));
        EXPECT_EQ(uri.FileName(), QString::fromUtf16(c.fileName));
        // The split is at the last dot of the file name: b.tar.gz gives b.tar and .gz. A dot in a
        // folder name does not count, so /a.b/README has no extension.
        EXPECT_EQ(uri.NamePart(), QString::fromUtf16(c.namePart));
        EXPECT_EQ(uri.ExtPart(), QString::fromUtf16(c.extPart));
    }
}

TEST(CTQURI, NameAndExtensionAlwaysGiveTheFileNameBack) {
    // These texts put the dot first, last, several times, or only in a folder name. Wherever the
    // split falls, no character may be lost or doubled, or a name rebuilt from its two parts would
    // point to another file.
    for (const char16_t* text : {u"file://C:/A.B/README", u"file:///x/.hidden", u"file:///x/a.",
                                 u"file:///x.y/z/name", u"file:///x/a.b.c"}) {
        const CTQURI uri(QString::fromUtf16(text), false);
        EXPECT_EQ(uri.NamePart() + uri.ExtPart(), uri.FileName()) << uri.AsString().toStdString();
    }
}

TEST(CTQURI, AFolderAddressPlusAFileNameKeepsItsBackslash) {
    const CTQURI folder(u"/home/u"_qs, true);
    // The joined text goes through normalising again. The backslash survives only because the path
    // starts with a slash; in C:/Photos\a.jpg it would become a separator.
    const CTQURI file(folder.AsString() + u"a\\b.jpg"_qs, false);
    EXPECT_EQ(folder.AsString(), u"file:///home/u/"_qs);
    EXPECT_EQ(file.WindowsPath(), u"/home/u/a\\b.jpg"_qs);
    EXPECT_EQ(file.FileName(), u"a\\b.jpg"_qs);
}

TEST(CTQURI, StaticTextHelpers) {
    // The slash of a drive root stays, since C: without it is a different text; below the root a
    // trailing slash or backslash is removed.
    EXPECT_EQ(CTQURI::StripTrailer(u"C:/"_qs), u"C:/"_qs);
    EXPECT_EQ(CTQURI::StripTrailer(u"C:/A/"_qs), u"C:/A"_qs);
    EXPECT_EQ(CTQURI::StripTrailer(u"C:\\A\\"_qs), u"C:\\A"_qs);
    EXPECT_EQ(CTQURI::MakeWindowsPath(u"ftp://host/a/b"_qs), u"ftp://host\\a\\b"_qs);
    EXPECT_EQ(CTQURI::MakeWindowsPath(u"/home/u/a"_qs), u"/home/u/a"_qs);
    EXPECT_EQ(CTQURI::MakeWindowsPath(u"file:///home/u/a"_qs), u"file:///home/u/a"_qs);
    EXPECT_EQ(CTQURI::StripProtocol(u"ftp://host/a"_qs), u"host/a"_qs);
    EXPECT_EQ(CTQURI::StripProtocol(u"C:/a"_qs), u"C:/a"_qs);
}

TEST(CTQURI, LetterCaseCountsOnlyForLocalPaths) {
    const auto equal = [](const char16_t* a, bool fa, const char16_t* b, bool fb) {
        return CTQURI(QString::fromUtf16(a), fa) == CTQURI(QString::fromUtf16(b), fb);
    };
    EXPECT_FALSE(equal(u"file:///a/x.jpg", false, u"file:///a/X.jpg", false));
    EXPECT_TRUE(equal(u"file://C:/a/x.jpg", false, u"file://C:/A/X.JPG", false));
    EXPECT_TRUE(equal(u"\\\\Srv\\Share", true, u"\\\\srv\\share", true));
    EXPECT_TRUE(equal(u"ftp://Host/A", false, u"ftp://host/a", false));
    // The same input differs as file and as folder: the flag is not equal, and the folder's text
    // has gained a slash.
    EXPECT_FALSE(equal(u"file://C:/a", false, u"file://C:/a", true));
    EXPECT_TRUE(equal(u"/home/u/a.jpg", false, u"file:///home/u/a.jpg", false));
}

TEST(CTQURI, OrderAgreesWithEquality) {
    std::vector<CTQURI> uris;
    for (const char16_t* text : {u"file:///a/x.jpg", u"file:///a/X.jpg", u"file:///A/x.jpg",
                                 u"file://C:/a/x.jpg", u"file://c:/A/X.JPG", u"ftp://h/x",
                                 u"FTP://H/X", u"file:////s/x", u"readme"}) {
        uris.emplace_back(QString::fromUtf16(text), false);
        uris.emplace_back(QString::fromUtf16(text), true);
    }
    for (const CTQURI& a : uris) {
        EXPECT_FALSE(a < a);
        for (const CTQURI& b : uris) {
            SCOPED_TRACE(a.AsString().toStdString() + " / " + b.AsString().toStdString());
            // Sorted containers treat two keys as the same when neither is less than the other. If
            // this disagreed with ==, they could merge different files or keep one address twice.
            EXPECT_EQ(!(a < b) && !(b < a), a == b);
            if (a < b) {
                EXPECT_FALSE(b < a);
            }
        }
    }
    // Folders come before files; within each, the folded text decides first.
    EXPECT_LT(CTQURI(u"file:///z"_qs, true), CTQURI(u"file:///a"_qs, false));
    // By character code B comes before a, so this holds only because case is folded first. The
    // next check is a tie after folding, and there the exact text decides, with B before b.
    EXPECT_LT(CTQURI(u"file:///a"_qs, false), CTQURI(u"file:///B"_qs, false));
    EXPECT_LT(CTQURI(u"file:///B"_qs, false), CTQURI(u"file:///b"_qs, false));
    // A plain string can stand on the right side. Exact comparison would put FILE before file;
    // folding leaves a against B to decide.
    EXPECT_TRUE(CTQURI(u"file://C:/a"_qs, false) < u"FILE://C:/B"_qs);
}

TEST(CTQURI, IsLocalAsksTheFileSystem) {
    TempFolder temp;
    const QString file = temp.Path(u"a b.jpg");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The path must exist and its kind must match the folder flag: the same existing file asked
    // for as a folder is not local. An eLocal type alone is therefore not enough, as the missing
    // file shows.
    EXPECT_TRUE(CTQURI(file, false).IsLocal());
    EXPECT_TRUE(CTQURI(temp.Folder(), true).IsLocal());
    EXPECT_FALSE(CTQURI(file, true).IsLocal());
    EXPECT_FALSE(CTQURI(temp.Path(u"missing.jpg"), false).IsLocal());
    EXPECT_FALSE(CTQURI(u"ftp://localhost/"_qs, true).IsLocal());
    EXPECT_FALSE(CTQURI().IsLocal());
}

TEST(CTQURI, StreamsTypeFlagAndTextAsStored) {
    const CTQURI uri(u"ftp://h/"_qs, true);
    EXPECT_EQ(RecordBytes(uri).toHex(' '),
              QByteArray::fromHex("01000000 01 FFFFFFFF 08000000"
                                  "660074007000 3a002f002f006800 2f00")
                  .toHex(' '));
    // A stored text is taken as it is, not normalised again.
    const QByteArray raw = QByteArray::fromHex("00000000 00 FFFFFFFF 03000000 43003a005c00");
    const CTQURI read = ReadBack<CTQURI>(raw);
    EXPECT_EQ(read.AsString(), u"C:\\"_qs);
    EXPECT_EQ(read.Type(), CTQURI::eLocal);
    EXPECT_FALSE(read.IsFolder());
}

// Compares text, type and flag one by one, because == ignores letter case for some kinds of
// address and would hide a changed spelling.
void ExpectSame(const CTQURI& built, const CTQURI& normalised, const CTQURI& from, const QString& name) {
    const std::string what = from.AsString().toStdString() + " + " + name.toStdString();
    EXPECT_EQ(built.AsString(), normalised.AsString()) << what;
    EXPECT_EQ(built.Type(), normalised.Type()) << what;
    EXPECT_EQ(built.IsFolder(), normalised.IsFolder()) << what;
}

// Folder and file addresses of every kind, made and stored, with and without protocol
// and in either case, and fixed-seed texts of the characters that normalising looks at.
std::vector<CTQURI> JoinCases() {
    std::vector<CTQURI> uris;
    // Each input is used with both flags, whatever its own row says, so file texts also occur as
    // folders and the other way round.
    for (const SetCase& c : kSetCases) {
        uris.emplace_back(QString::fromUtf16(c.input), true);
        uris.emplace_back(QString::fromUtf16(c.input), false);
    }
    for (const char16_t* text : {u"file:///", u"file:////", u"file:////x", u"file:///a//", u"file://C://", u"file://C:/a//",
                                 u"file://h/a://b/", u"file://C:\\a\\", u"FILE:///a/", u"file://", u"file:", u"x/"}) {
        // Doubled slashes, a bare file: and backslashes after a drive are texts that normalising
        // might change. They go in through StoredURI instead of the constructor, so that the joins
        // also meet them.
        uris.push_back(StoredURI(QString::fromUtf16(text), true));
        uris.push_back(StoredURI(QString::fromUtf16(text) + u"n.jpg"_qs, false));
    }
    AddRandomURIs(uris,
                  {u"file://"_qs, u"FILE://"_qs, u"ftp://"_qs, u"/"_qs, u"//"_qs, u"\\"_qs, u":"_qs, u"C:"_qs,
                   u"a"_qs, u"."_qs, u"x.jpg"_qs},
                  41, 400);
    return uris;
}

TEST(CTQURI, AFileInAFolderOrBesideAFileIsTheAddressOfItsPathAndName) {
    const QString names[] = {u"n.jpg"_qs, u"a\\b.jpg"_qs, u"x:y"_qs, u""_qs, u"."_qs, u"n/m"_qs, u"://"_qs, u"/n"_qs};
    for (const CTQURI& uri : JoinCases())
        for (const QString& name : names) {
            // The expected side puts the text together and runs it through the constructor. Any
            // shortcut in FileInFolder or Sibling must give exactly that result, even for names
            // that are empty or hold a slash, a colon or ://.
            ExpectSame(uri.FileInFolder(name), CTQURI(uri.NoProtocol() + name, false), uri, name);
            ExpectSame(uri.Sibling(name), CTQURI(uri.Path() + name, false), uri, name);
        }
    // The usual local cases take the folder's text as it is.
    EXPECT_EQ(CTQURI(u"/home/u"_qs, true).FileInFolder(u"a\\b.jpg"_qs).AsString(), u"file:///home/u/a\\b.jpg"_qs);
    // Sibling replaces the file name: C:\P as a file has the path C:/, so b.xmp lands directly in
    // the root.
    EXPECT_EQ(CTQURI(u"C:\\P"_qs, false).Sibling(u"b.xmp"_qs).AsString(), u"file://C:/b.xmp"_qs);
    EXPECT_EQ(CTQURI(u"/home/u/a.jpg"_qs, false).Sibling(u"a.XMP"_qs).AsString(), u"file:///home/u/a.XMP"_qs);
}

} // namespace
