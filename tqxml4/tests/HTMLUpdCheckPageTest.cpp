// Reading update pages from files: the META tag grammar, the pairs and Lookup.
#include "CHTMLUpdCheck.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

class HTMLUpdCheckPage : public ::testing::Test {
protected:
    QString WriteUtf16(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("page.htm"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return path;
    }
    static QByteArray Utf16Le(const QString& text)
    {
        QByteArray bytes;
        for (QChar c : text) {
            bytes.append(static_cast<char>(c.unicode() & 0xFF));
            bytes.append(static_cast<char>(c.unicode() >> 8));
        }
        return bytes;
    }
    CHTMLUpdCheck::EResult Read(const QString& page)
    {
        return m_check.RetrieveFromFile(WriteUtf16(Utf16Le(page)));
    }

    QTemporaryDir m_dir;
    CHTMLUpdCheck m_check;
};

struct PageCase {
    const char* what;
    const char* page;
    CHTMLUpdCheck::EResult result;
    const char* lookup;  // a name to look up, or null
    const char* value;
};

TEST_F(HTMLUpdCheckPage, PagesGiveTheirResultsAndPairs)
{
    const PageCase cases[] = {
        {"lower-case tag", "<html><meta name=\"updcheck\" content=\"appname:Tavora; prodver:4.0.1.2;\">",
         CHTMLUpdCheck::Success, " prodver ", "4.0.1.2"},
        {"mixed case, blanks around the parts",
         "x < Meta\tNaMe = \" UpdCheck \"  Content =  \"APPNAME: Tavora\" >",
         CHTMLUpdCheck::Success, "appname", "Tavora"},
        {"last semicolon left out", "<META NAME=\"UPDCHECK\" CONTENT=\"A:1;B:2\">",
         CHTMLUpdCheck::Success, "B", "2"},
        {"content before name", "<META CONTENT=\"A:1;\" NAME=\"UPDCHECK\">",
         CHTMLUpdCheck::NoUpdateTag, "A", ""},
        {"other name value", "<META NAME=\"keywords\" CONTENT=\"A:1;\">",
         CHTMLUpdCheck::NoUpdateTag, nullptr, nullptr},
        {"empty content", "<META NAME=\"UPDCHECK\" CONTENT=\"\">", CHTMLUpdCheck::NoPairs,
         nullptr, nullptr},
        {"content cut off by >", "<META NAME=\"UPDCHECK\" CONTENT=\"A:1;>\"",
         CHTMLUpdCheck::NoUpdateTag, nullptr, nullptr},
        {"content cut off by the end", "<META NAME=\"UPDCHECK\" CONTENT=\"A:1;",
         CHTMLUpdCheck::NoUpdateTag, nullptr, nullptr},
        {"later tag wins", "<META NAME=\"UPDCHECK\" CONTENT=\"A:1;\"><META NAME=\"UPDCHECK\" CONTENT=\"a:2;\">",
         CHTMLUpdCheck::Success, "A", "2"},
        {"a blank before the colon stays in the name", "<META NAME=\"UPDCHECK\" CONTENT=\"APPNAME :Tavora;\">",
         CHTMLUpdCheck::Success, "APPNAME ", ""},
        {"no tag at all", "<html><body>nothing</body></html>", CHTMLUpdCheck::NoUpdateTag, nullptr,
         nullptr},
        {"empty document", "", CHTMLUpdCheck::EmptyDocument, nullptr, nullptr},
        {"a backslash-n read from a file stays", "<META NAME=\"UPDCHECK\" CONTENT=\"UPDINFO:a\\nb\">",
         CHTMLUpdCheck::Success, "UPDINFO", "a\\nb"},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Read(QString::fromLatin1(c.page)), c.result);
        if (c.lookup) {
            EXPECT_EQ(m_check.Lookup(QString::fromLatin1(c.lookup)), QString::fromLatin1(c.value));
        }
    }
}

TEST_F(HTMLUpdCheckPage, LookupGivesTheDefaultOrEmptyForMissingNames)
{
    ASSERT_EQ(Read(QStringLiteral("<META NAME=\"UPDCHECK\" CONTENT=\"APPNAME:Tavora\">")),
              CHTMLUpdCheck::Success);
    EXPECT_EQ(m_check.Lookup(QStringLiteral("RELDATE")), QString());
    EXPECT_EQ(m_check.Lookup(QStringLiteral("RELDATE"), QStringLiteral("none")), u"none");
    EXPECT_EQ(m_check.GetDocumentContents(),
              QStringLiteral("<META NAME=\"UPDCHECK\" CONTENT=\"APPNAME:Tavora\">"));
}

TEST_F(HTMLUpdCheckPage, FilesAreReadAsUtf16LittleEndian)
{
    const QString page = QStringLiteral("\uFEFF<p>K\u00F6ln</p><META NAME=\"UPDCHECK\" CONTENT=\"CITY:K\u00F6ln\u20AC;\">");
    EXPECT_EQ(Read(page), CHTMLUpdCheck::Success);
    EXPECT_EQ(m_check.Lookup(QStringLiteral("CITY")), QStringLiteral("K\u00F6ln\u20AC"));

    // An odd last byte is no character; a zero unit ends the page.
    QByteArray bytes = Utf16Le(QStringLiteral("<META NAME=\"UPDCHECK\" CONTENT=\"A:1;\">"));
    EXPECT_EQ(m_check.RetrieveFromFile(WriteUtf16(bytes + "x")), CHTMLUpdCheck::Success);
    bytes.insert(2, QByteArray(2, '\0'));
    EXPECT_EQ(m_check.RetrieveFromFile(WriteUtf16(bytes)), CHTMLUpdCheck::NoUpdateTag);

    EXPECT_EQ(m_check.RetrieveFromFile(m_dir.filePath(QStringLiteral("missing.htm"))),
              CHTMLUpdCheck::TransferFailed);
    EXPECT_TRUE(m_check.GetDocumentContents().isEmpty());
}

// Damaged pages of every kind end with a result code; a page of nothing but tag
// openers is walked once, not once per opener.
TEST_F(HTMLUpdCheckPage, DamagedPagesEndWithAResult)
{
    const QByteArray valid[] = {
        Utf16Le(QStringLiteral("<html><META NAME=\"UPDCHECK\" CONTENT=\"APPNAME:TAVORA3;PRODVER:4.1.0.0;UPDINFO:new\\nthings;\"></html>")),
        Utf16Le(QStringLiteral("< meta name = \"updcheck\" content = \" a : b ; c : d \" ><meta name=\"x\">")),
    };
    std::mt19937 random(67);
    for (const QByteArray& page : valid) {
        for (int round = 0; round < 300; ++round) {
            QByteArray bytes = page;
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < flips; ++i)
                bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
            if (round % 3 == 0)
                bytes.truncate(static_cast<qsizetype>(random() % bytes.size()));
            const int result = m_check.RetrieveFromFile(WriteUtf16(bytes));
            EXPECT_GE(result, CHTMLUpdCheck::Success);
            EXPECT_LE(result, CHTMLUpdCheck::NoPairs);
        }
    }
    EXPECT_EQ(Read(QString(1 << 20, u'<')), CHTMLUpdCheck::NoUpdateTag);
    EXPECT_EQ(Read(QStringLiteral("<META NAME=\"UPDCHECK\" CONTENT=\"") + QString(1 << 20, u':')
                   + u'"'),
              CHTMLUpdCheck::NoPairs);
}

}  // namespace
