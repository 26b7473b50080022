#include "ByteMutations.h"
#include "QStringPrinter.h"
#include "TempFolder.h"
#include "foundation/TQFileParser.h"

#include <gtest/gtest.h>

namespace {

// A parser set up as the checksum-list import sets it, over a file of the given bytes.
class FileParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_parser.SetFieldSeparator(u',');
        m_parser.SetQuoteHandling(true);
    }
    bool OpenBytes(const QByteArray& bytes) {
        WriteFile(m_path, bytes);
        return m_parser.Open(m_path);
    }
    QStringList AllLines() {
        QStringList lines;
        QString line;
        while (m_parser.ReadLine(line))
            lines.append(line);
        return lines;
    }

    TempFolder m_folder;
    QString m_path = m_folder.Path(u"list.csv");
    CTQFileParser m_parser;
};

TEST_F(FileParserTest, LinesEndAtTheirSeparatorAndTextAfterTheLastOneIsNoLine) {
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", {u"a"_qs, u"b"_qs}},
        {"a\r\n\r\nb\r\n", {u"a"_qs, QString(), u"b"_qs}},
        {"a\r\nlast", {u"a"_qs}},
        {"no line at all", {}},
        {"", {}},
        // A lone LF or CR is part of the line.
        {"a\nb\r\nc\r", {u"a\nb"_qs}},
        // The byte-order mark is not part of the first line.
        {"\xEF\xBB\xBFgr\xC3\xBC\xC3\x9F"
         "e\r\n",
         {u"grüße"_qs}},
        {QByteArray("\xFF\xFEx\0,\0y\0\r\0\n\0", 12), {u"x,y"_qs}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenBytes(c.bytes));
        EXPECT_EQ(AllLines(), c.lines) << c.bytes.toStdString();
        QString line = u"kept?"_qs;
        EXPECT_FALSE(m_parser.ReadLine(line));
        EXPECT_TRUE(line.isEmpty());
    }
}

TEST_F(FileParserTest, OtherLineSeparatorsAreCutToTenCharacters) {
    m_parser.SetLineSeparator(u"<-- end -->|"_qs);
    EXPECT_EQ(m_parser.GetLineSeparator(), u"<-- end --"_qs);
    ASSERT_TRUE(OpenBytes("one<-- end -->|two<-- end --"));
    EXPECT_EQ(AllLines(), (QStringList{u"one"_qs, u">|two"_qs}));

    // An empty separator finds no line, instead of an endless run of empty ones.
    m_parser.SetLineSeparator(QString());
    ASSERT_TRUE(OpenBytes("a\r\nb\r\n"));
    EXPECT_EQ(AllLines(), QStringList());
}

TEST_F(FileParserTest, FieldsSplitAtSeparatorsOutsideQuotes) {
    struct Case {
        QString line;
        bool quotes;
        QStringList fields;
    };
    const Case cases[] = {
        {u"a,\"b,c\",,d"_qs, true, {u"a"_qs, u"b,c"_qs, QString(), u"d"_qs}},
        {u"a,b,"_qs, true, {u"a"_qs, u"b"_qs}},
        {u",a"_qs, true, {QString(), u"a"_qs}},
        {u"a,\"b,c\""_qs, false, {u"a"_qs, u"\"b"_qs, u"c\""_qs}},
        {u"x\"y\"z"_qs, true, {u"xyz"_qs}},
        {u"\"\""_qs, true, {}},
        {u","_qs, true, {QString()}},
        {QString(), true, {}},
        // A quote left open keeps the rest of the line in its field.
        {u"a,\"b,c"_qs, true, {u"a"_qs, u"b,c"_qs}},
    };
    ASSERT_TRUE(OpenBytes("x\r\n"));
    for (const Case& c : cases) {
        m_parser.SetQuoteHandling(c.quotes);
        QStringList fields{u"old"_qs};
        EXPECT_EQ(m_parser.SplitLine(c.line, fields), !c.fields.isEmpty()) << c.line.toStdString();
        EXPECT_EQ(fields, c.fields) << c.line.toStdString();
    }
}

TEST_F(FileParserTest, NothingIsReadOrSplitWhileNoFileIsOpen) {
    QStringList fields{u"old"_qs};
    EXPECT_FALSE(m_parser.SplitLine(u"a,b"_qs, fields));
    EXPECT_TRUE(fields.isEmpty());
    QString line;
    EXPECT_FALSE(m_parser.ReadLine(line));

    // A missing file does not open as an empty list, nor does an unreadable one.
    EXPECT_FALSE(m_parser.Open(m_folder.Path(u"missing.csv")));
    EXPECT_FALSE(m_parser.SplitLine(u"a,b"_qs, fields));
    EXPECT_FALSE(m_parser.Open(m_folder.Folder()));
    EXPECT_FALSE(m_parser.ReadLine(line));

    ASSERT_TRUE(OpenBytes("a\r\nb\r\n"));
    ASSERT_TRUE(m_parser.ReadLine(line));
    EXPECT_TRUE(m_parser.Close());
    EXPECT_FALSE(m_parser.ReadLine(line));
    EXPECT_FALSE(m_parser.SplitLine(u"a,b"_qs, fields));
    // A failed Open closes the file that was open.
    ASSERT_TRUE(OpenBytes("a\r\nb\r\n"));
    EXPECT_FALSE(m_parser.Open(m_folder.Path(u"missing.csv")));
    EXPECT_FALSE(m_parser.ReadLine(line));
}

TEST_F(FileParserTest, DamagedListsEndInAnAnswer) {
    const QByteArray valid = "\xEF\xBB\xBF"
                             "\"/photos/a,1.jpg\",d41d8cd98f00b204e9800998ecf8427e\r\n"
                             "/photos/b.jpg,\"0cc175b9c0f1b6a831c399e269772661\"\r\n"
                             ",,\r\n";
    QByteArray utf16("\xFF\xFE", 2);
    for (const QChar c : QString::fromUtf8(valid.mid(3)))
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    for (const QByteArray& source : {valid, utf16}) {
        for (const QByteArray& bytes : ByteMutations(source, {})) {
            ASSERT_TRUE(OpenBytes(bytes));
            QString line;
            QStringList fields;
            qsizetype total = 0;
            while (m_parser.ReadLine(line)) {
                m_parser.SplitLine(line, fields);
                total += line.size();
            }
            EXPECT_LE(total, bytes.size());
        }
    }
}

} // namespace
