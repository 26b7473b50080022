/*
 * Checks how CTQFile writes text files, recognises their encoding and reads them back. The tests
 * work in a TempFolder and go in either direction: WriteTextFile followed by a look at the raw
 * bytes, or raw bytes put down with WriteFile and decoded through ReadText. EncodingOfHead is
 * tested on byte arrays, while GetEncoding and WriteEncodingBOM need an open stream and are tested
 * on a CTQFile object. The later tests treat WriteTextFile as a replacement of a whole file,
 * looking at permissions, links, long names and what is left in the folder.
 */
#include "QStringPrinter.h"
#include "TQFile.h"
#include "TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A failed read is recorded but does not stop the test, because EXPECT_TRUE goes on; the caller
// then compares whatever ReadTextFile left in text.
QString ReadText(const QString& path) {
    QString text;
    EXPECT_TRUE(CTQFile::ReadTextFile(path, text));
    return text;
}

} // namespace

// UTF-32LE has no row here: its mark begins with FF FE, which is taken for UTF-16LE, so such a
// file does not read back as it was written.
TEST(CTQFile, TextRoundTripsInEveryReadableEncodingWithItsMark) {
    // The text mixes two-byte and three-byte UTF-8 characters, one character that needs a
    // surrogate pair in UTF-16, and a CR LF pair that would show any translation of line ends.
    const QString unicode =
        QString::fromUtf8("Gr\u00fc\u00dfe \u4e16\u754c \U0001F600\r\nnext\tline");
    const struct {
        CTQFile::EFileEncoding enc;
        QString text;
        // A mark that contains zero bytes needs its length given, since QByteArray otherwise stops
        // at the first zero and would be empty. The ANSI row has an empty mark, for which
        // startsWith is true with any content.
        QByteArray mark;
    } cases[] = {
        {CTQFile::eEncodingAnsi, QString::fromUtf8("Caf\u00e9 d\u00e9j\u00e0 \u20ac\r\n"), {}},
        {CTQFile::eEncodingUTF8, unicode, QByteArray("\xEF\xBB\xBF")},
        {CTQFile::eEncodingUTF16LE, unicode, QByteArray("\xFF\xFE")},
        {CTQFile::eEncodingUTF16BE, unicode, QByteArray("\xFE\xFF")},
        {CTQFile::eEncodingUTF32BE, unicode, QByteArray("\0\0\xFE\xFF", 4)},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.enc));
        const QString path = dir.Path(u"text.txt");
        // The path is shared by all rows, so a failed write has to end the test; going on would
        // check the file of the previous row.
        ASSERT_TRUE(CTQFile::WriteTextFile(path, c.text, c.enc));
        const QByteArray bytes = ReadFile(path);
        EXPECT_TRUE(bytes.startsWith(c.mark));
        // Starting at -1 shows whether the length is set even for ANSI, where 0 is expected.
        int markLength = -1;
        EXPECT_EQ(CTQFile::EncodingOfHead(bytes, markLength), c.enc);
        EXPECT_EQ(markLength, c.mark.size());
        EXPECT_EQ(ReadText(path), c.text);
    }
}

TEST(CTQFile, WideEncodingsWriteTheirExactBytes) {
    // U+1F600 is the pair D83D DE00 in UTF-16, so it takes 3D D8 00 DE in little-endian order. The
    // three characters give 2 + 2 + 2 + 4 = 10 bytes with the mark in UTF-16, and 4 + 3 * 4 = 16
    // bytes in UTF-32.
    const QString text = QString::fromUtf8("A\u00e9\U0001F600");
    const struct {
        CTQFile::EFileEncoding enc;
        // The literals are split after the mark because a hex escape takes all hex digits that
        // follow: "\xFEA" would be read as one escape, not as FE and the letter A.
        QByteArray bytes;
    } cases[] = {
        {CTQFile::eEncodingUTF16LE, QByteArray("\xFF\xFE"
                                               "A\0\xE9\0\x3D\xD8\x00\xDE",
                                               10)},
        {CTQFile::eEncodingUTF16BE, QByteArray("\xFE\xFF"
                                               "\0A\0\xE9\xD8\x3D\xDE\x00",
                                               10)},
        {CTQFile::eEncodingUTF32LE, QByteArray("\xFF\xFE\0\0"
                                               "A\0\0\0"
                                               "\xE9\0\0\0"
                                               "\x00\xF6\x01\0",
                                               16)},
        {CTQFile::eEncodingUTF32BE, QByteArray("\0\0\xFE\xFF"
                                               "\0\0\0A"
                                               "\0\0\0\xE9"
                                               "\0\x01\xF6\x00",
                                               16)},
    };
    TempFolder dir;
    const QString path = dir.Path(u"wide.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.enc));
        ASSERT_TRUE(CTQFile::WriteTextFile(path, text, c.enc));
        // Comparing hex text makes a failure readable, as the data holds zeros and unprintable
        // bytes.
        EXPECT_EQ(ReadFile(path).toHex(' '), c.bytes.toHex(' '));
    }
}

// Two bytes are enough for a UTF-16 mark, but the UTF-8 mark counts only once a fourth byte is
// there. FF FE 00 00 gives UTF-16LE with length 2, so the two-byte test decides before the zeros
// are considered.
TEST(CTQFile, EncodingOfHeadFollowsTheMarks) {
    const struct {
        QByteArray head;
        CTQFile::EFileEncoding enc;
        // Number of bytes a reader has to skip before the text; it is 0 when no mark is
        // recognised.
        int markLength;
    } cases[] = {
        {QByteArray("\xEF\xBB\xBF"), CTQFile::eEncodingAnsi, 0}, // 4-byte test needs 4 bytes
        {QByteArray("\xEF\xBB\xBF"
                    "a"),
         CTQFile::eEncodingUTF8, 3},
        {QByteArray("\xFF\xFF\xFF"), CTQFile::eEncodingAnsi, 0},
        {QByteArray("\xFF\xFE"), CTQFile::eEncodingUTF16LE, 2},
        {QByteArray("\xFE\xFF"
                    "\0a",
                    4),
         CTQFile::eEncodingUTF16BE, 2},
        {QByteArray("\xFF\xFE\0\0", 4), CTQFile::eEncodingUTF16LE, 2},
        {QByteArray("\0\0\xFE\xFF", 4), CTQFile::eEncodingUTF32BE, 4},
        {QByteArray("\0\0\xFE", 3), CTQFile::eEncodingAnsi, 0},
        {QByteArray("\xFF"), CTQFile::eEncodingAnsi, 0},
        {QByteArray(), CTQFile::eEncodingAnsi, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head.toHex(' ').toStdString());
        int markLength = -1;
        EXPECT_EQ(CTQFile::EncodingOfHead(c.head, markLength), c.enc);
        EXPECT_EQ(markLength, c.markLength);
    }
}

// In these rows a zero unit ends the text, so bytes after it are lost: "ab", zero, "c" reads as
// "ab". The same rule makes a UTF-32LE file read as empty.
TEST(CTQFile, ReadTextFileDecodesWhatTheMarkAnnounces) {
    const struct {
        // Lengths are given wherever the data holds zeros. The 18-byte row is a 4-byte mark, three
        // whole units and 2 spare bytes: 0x110000 lies above the last code point and 0xD800 is a
        // lone surrogate, so each becomes one U+FFFD, then "z" follows and the spare bytes vanish.
        QByteArray bytes;
        QString text;
    } cases[] = {
        // A lone UTF-8 mark is three 8-bit characters of the code page.
        {QByteArray("\xEF\xBB\xBF"), QString::fromUtf8("\u00ef\u00bb\u00bf")},
        {QByteArray("ab\0c", 4), QStringLiteral("ab")},
        {QByteArray("\xFF\xFE"
                    "a\0\0\0b\0",
                    8),
         QStringLiteral("a")},
        // An odd last byte is a unit with a zero high byte.
        {QByteArray("\xFF\xFE"
                    "A\0B",
                    5),
         QStringLiteral("AB")},
        // UTF-32LE is announced as UTF-16LE: the zero half of its mark ends the text.
        {QByteArray("\xFF\xFE\0\0"
                    "A\0\0\0",
                    8),
         QString()},
        {QByteArray("\xFE\xFF"
                    "\0h\0i",
                    6),
         QStringLiteral("hi")},
        {QByteArray("\0\0\xFE\xFF"
                    "\0\0\0h\0\x01\xF6\x00",
                    12),
         QString::fromUtf8("h\U0001F600")},
        // Values UTF-32 cannot hold become U+FFFD; an incomplete last unit is dropped.
        {QByteArray("\0\0\xFE\xFF"
                    "\0\x11\0\0"
                    "\0\0\xD8\0"
                    "\0\0\0z"
                    "\0\0",
                    18),
         QString::fromUtf8("\uFFFD\uFFFDz")},
        {QByteArray("\xFE\xFF"
                    "\0h\0",
                    5),
         QStringLiteral("h")},
        {QByteArray(), QString()},
        // Only the file's own mark is stripped; a U+FEFF after it is text.
        {QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                    "a"),
         u"\uFEFFa"_qs},
        {QByteArray("\xEF\xBB\xBF"
                    "a\xEF\xBB\xBF"),
         u"a\uFEFF"_qs},
        {QByteArray("\xFF\xFE\xFF\xFE"
                    "a\0",
                    6),
         u"\uFEFFa"_qs},
    };
    TempFolder dir;
    const QString path = dir.Path(u"in.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex(' ').toStdString());
        // Raw bytes are written here rather than through WriteTextFile, which could not produce
        // broken or truncated files.
        WriteFile(path, c.bytes);
        EXPECT_EQ(ReadText(path), c.text);
    }
}

TEST(CTQFile, ATextBeginningWithAByteOrderMarkCharacterRoundTrips) {
    TempFolder dir;
    const QString path = dir.Path(u"in.txt");
    // A text that begins with U+FEFF survives a round trip in every encoding with a mark.
    for (const auto enc : {CTQFile::eEncodingUTF8, CTQFile::eEncodingUTF16LE}) {
        // The file starts with the mark twice, as EF BB BF EF BB BF 78 in UTF-8. A reader that
        // stripped marks in a loop would lose the first character of the text.
        ASSERT_TRUE(CTQFile::WriteTextFile(path, u"\uFEFFx"_qs, enc));
        EXPECT_EQ(ReadText(path), u"\uFEFFx"_qs);
    }
}

TEST(CTQFile, EmptyAndNullTextsWriteTheMarkAlone) {
    TempFolder dir;
    const QString path = dir.Path(u"empty.txt");
    const struct {
        CTQFile::EFileEncoding enc;
        QByteArray bytes;
    } cases[] = {
        {CTQFile::eEncodingAnsi, QByteArray()},
        {CTQFile::eEncodingUTF8, QByteArray("\xEF\xBB\xBF")},
        {CTQFile::eEncodingUTF16LE, QByteArray("\xFF\xFE")},
        {CTQFile::eEncodingUTF16BE, QByteArray("\xFE\xFF")},
        {CTQFile::eEncodingUTF32BE, QByteArray("\0\0\xFE\xFF", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.enc));
        // A null QString and an empty one must give the same file. The second pass also writes
        // over the result of the first, so a mark that was appended instead of replaced would
        // show.
        for (const QString& text : {QString(), QString(u""_qs)}) {
            ASSERT_TRUE(CTQFile::WriteTextFile(path, text, c.enc));
            EXPECT_EQ(ReadFile(path), c.bytes);
        }
    }
    CTQFile file;
    // The file still holds the UTF-32BE mark of the last row. Finding it empty afterwards shows
    // both that Create discards old content and that a null view writes nothing.
    file.Create(path, false, 0);
    file.WriteString(QStringView());
    file.Close();
    EXPECT_EQ(ReadFile(path), QByteArray());
}

TEST(CTQFile, ReadTextFileOfAMissingFileGivesFalseAndEmptyText) {
    TempFolder dir;
    // The old content proves that a failed read clears the output instead of leaving it to be
    // mistaken for the file's text.
    QString text = QStringLiteral("left over");
    EXPECT_FALSE(CTQFile::ReadTextFile(dir.Path(u"missing.txt"), text));
    EXPECT_TRUE(text.isEmpty());
    text = QStringLiteral("left over");
    // A folder's path exists but cannot be read as a file, and must fail in the same way as a
    // missing one.
    EXPECT_FALSE(CTQFile::ReadTextFile(dir.Folder(), text));
    EXPECT_TRUE(text.isEmpty());
}

TEST(CTQFile, WriteTextFileReplacesWholeFilesOnly) {
    TempFolder dir;
    const QString path = dir.Path(u"out.txt");
    // The old file is far longer than the 8 bytes that replace it, so an overwrite without
    // truncation would leave a tail of x.
    WriteFile(path, QByteArray(1000, 'x'));
    // A mode unlike the usual defaults, so that a replacement that creates a new file without
    // copying the permissions is noticed.
    Chmod(path, 0640);
    ASSERT_TRUE(CTQFile::WriteTextFile(path, QStringLiteral("short"), CTQFile::eEncodingUTF8));
    EXPECT_EQ(ReadFile(path), QByteArray("\xEF\xBB\xBF"
                                         "short"));
    // The keyword struct is needed because stat is also the name of the function called below.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type bits that st_mode holds as well.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Hidden files are listed too, so a temporary file left under a dot name would be found.
    EXPECT_EQ(QDir(dir.Folder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("out.txt")});

    // A read-only file is refused and stays as it was.
    Chmod(path, 0444);
    // The folder itself can still be written to, so a replacement by renaming would not be stopped
    // by the file's mode; the refusal has to come from looking at the target.
    EXPECT_FALSE(CTQFile::WriteTextFile(path, QStringLiteral("new"), CTQFile::eEncodingUTF8));
    EXPECT_EQ(ReadFile(path), QByteArray("\xEF\xBB\xBF"
                                         "short"));

    // An unknown encoding and a missing folder fail and leave nothing behind.
    const QString other = dir.Path(u"other.txt");
    EXPECT_FALSE(CTQFile::WriteTextFile(other, QStringLiteral("x"), CTQFile::EFileEncoding(9)));
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_FALSE(CTQFile::WriteTextFile(dir.Path(u"no/such.txt"), QStringLiteral("x"),
                                        CTQFile::eEncodingUTF16LE));
    // Listed once more after three failed writes, since a failure is where a temporary file is
    // most easily left behind.
    EXPECT_EQ(QDir(dir.Folder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("out.txt")});
}

TEST(CTQFile, StreamMarksAndRawTextWriters) {
    TempFolder dir;
    const QString path = dir.Path(u"stream.txt");
    CTQFile file;
    CTQFile::EFileEncoding enc = CTQFile::eEncodingUTF8;
    int markLength = -1;
    // On a stream that is not open the result is false, yet both outputs are still set to ANSI and
    // 0. Their starting values differ from these to make that visible.
    EXPECT_FALSE(file.GetEncoding(enc, markLength));
    EXPECT_EQ(enc, CTQFile::eEncodingAnsi);
    EXPECT_EQ(markLength, 0);
    EXPECT_FALSE(file.WriteEncodingBOM(CTQFile::eEncodingUTF16LE));

    file.Create(path, false, 0);
    // The narrow "xx" goes out as two plain bytes and holds the place of the mark. The wide text
    // and the line end go out as UTF-16LE units, 4 bytes each, which makes 10 bytes in total.
    file.WriteString(std::string("xx")).WriteString(u"A\u00e9").WriteCRLF();
    ASSERT_TRUE(file.WriteEncodingBOM(CTQFile::eEncodingUTF16LE)); // over the "xx"
    // An odd position away from the start, to show that GetEncoding reads the head of the file and
    // then puts the position back.
    file.Seek(3, CTQFile::SeekBegin);
    ASSERT_TRUE(file.GetEncoding(enc, markLength));
    EXPECT_EQ(enc, CTQFile::eEncodingUTF16LE);
    EXPECT_EQ(markLength, 2);
    int64_t pos = 0;
    file.GetFilePosition(pos);
    EXPECT_EQ(pos, 3);
    // An encoding without a known mark counts as success and writes no bytes, but the position
    // still moves to the start. A caller has to seek before writing on.
    ASSERT_TRUE(file.WriteEncodingBOM(CTQFile::EFileEncoding(7)));
    file.GetFilePosition(pos);
    EXPECT_EQ(pos, 0);
    file.Close();
    EXPECT_EQ(ReadFile(path), QByteArray("\xFF\xFE"
                                         "A\0\xE9\0\r\0\n\0",
                                         10));

    file.Open(path, true, false);
    // On a stream opened with these flags the mark is refused with false and no exception.
    EXPECT_FALSE(file.WriteEncodingBOM(CTQFile::eEncodingUTF8));
    file.Close();

    // A file of fewer than 2 bytes has no mark.
    WriteFile(path, QByteArray("\xFF"));
    file.Open(path, true, false);
    // True means that the stream could be examined, not that a mark was found; a missing mark is
    // told by ANSI and length 0.
    ASSERT_TRUE(file.GetEncoding(enc, markLength));
    EXPECT_EQ(enc, CTQFile::eEncodingAnsi);
    EXPECT_EQ(markLength, 0);
}

TEST(CTQFile, WriteTextFileTakesNamesUpToTheLongestTheFileSystemAllows) {
    TempFolder dir;
    // 255 bytes is the longest file name of the common Linux file systems.
    const QString path = dir.Folder() + u'/' + QString(251, u'n') + QStringLiteral(".txt");
    // The first call creates the file and the second replaces it, so both ways are tried with the
    // long name.
    ASSERT_TRUE(CTQFile::WriteTextFile(path, QStringLiteral("first"), CTQFile::eEncodingUTF8));
    ASSERT_TRUE(CTQFile::WriteTextFile(path, QStringLiteral("second"), CTQFile::eEncodingUTF8));
    EXPECT_EQ(ReadText(path), QStringLiteral("second"));
    EXPECT_EQ(QDir(dir.Folder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Renaming a new file onto the link's own path would turn the link into a plain file and leave the
// target old. The test therefore checks both that the link is still a link and that the target has
// the new bytes.
TEST(CTQFile, WriteTextFileThroughALinkReplacesTheFileItPointsTo) {
    TempFolder dir;
    const QString real = dir.Path(u"real.txt");
    const QString link = dir.Path(u"link.txt");
    WriteFile(real, "old");
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(CTQFile::WriteTextFile(link, QStringLiteral("new"), CTQFile::eEncodingUTF8));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFile(real), QByteArray("\xEF\xBB\xBF"
                                         "new"));
}
