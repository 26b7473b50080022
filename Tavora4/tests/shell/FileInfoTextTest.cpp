/*
 * Checks the text that describes a catalogue file, in its one-line and its long form, against a
 * real engine and a database made in a temporary folder. SetUp creates the database, AddFolder and
 * AddFile fill it, and the formatter then reads the facts back by object id. Expected dates go
 * through the same locale classes as the product code, and a guard pins the locale to US English
 * so that separators such as the comma in "1,024 KB" are stable.
 */
#include "shell/FileInfoText.h"
#include "CatalogFile.h"
#include "GuiTestApplication.h"
#include "Locale.h"
#include "OleDateTime.h"
#include "QDLLogfile.h"
#include "TQWinEngine.h"
#include "TempFolder.h"
#include "UserLocaleGuard.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t Modified = 1700000000;

// A database with one folder; files are added with the facts a test gives.
class FileInfoTextTest : public testing::Test {
protected:
    // The order matters: the application gets its settings and the engine its open log before
    // Create makes the database that the tests fill.
    void SetUp() override {
        m_app.SetSettings(std::make_unique<CSettings>());
        ASSERT_TRUE(m_log.Open(m_dbDir.Path(u"engine.log"), 9));
        m_engine.SetLogFile(&m_log);
        CTQEngine::STQCreateInfo info;
        info.Path = m_dbDir.Path(u"db.tqd4");
        ASSERT_EQ(m_engine.Create(info, {}, QString()), TQErr::Ok);
    }

    uint32_t AddFolder(const QString& path) {
        CTQFolder folder;
        EXPECT_EQ(m_engine.AddFolder(CTQURI(path, true), folder), TQErr::Ok);
        return folder.Oid();
    }
    // Every file shares the same picture size, depth and time, so cases differ just in name, size
    // and flags. The id in the record is 0 on the way in; the returned one is what the formatter
    // is asked for.
    uint32_t AddFile(uint32_t folder, const QString& name, uint32_t size, uint16_t flags = 0) {
        CTQCatFile file(0, name, folder);
        file.Properties().Width = 640;
        file.Properties().Height = 480;
        file.Properties().BitsPerPixel = 24;
        file.Properties().FileSize = size;
        file.Properties().Modified = Modified;
        file.Properties().Flags = flags;
        return AddCatalogFile(m_engine, file);
    }
    // Built from the same time value that AddFile stores, so the expectation follows the local
    // time zone instead of holding a fixed text.
    static QString DateTime() {
        const CLocale locale;
        const COleDateTime date = COleDateTime::FromTimeT(Modified);
        return locale.FormatDate(date, DATE_SHORTDATE) + u' ' + locale.FormatTime(date);
    }

    // Members are built in this order and destroyed in reverse: the application object exists
    // before anything that needs Qt, and the engine goes before its log and before the folder that
    // holds its database.
    QApplication& m_application = GuiTestApplication();
    UserLocaleGuard m_locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    CTavoraApp m_app;
    TempFolder m_dbDir;
    CQDLLogfile m_log;
    CTQWinEngine m_engine;
};

TEST_F(FileInfoTextTest, OneLineNamesPathDimensionsSizeAndDate) {
    const uint32_t folder = AddFolder(u"/photos/2024"_qs);
    struct Case {
        QString name;
        uint32_t size;
        uint16_t flags;
        QString inParentheses;
    };
    // The sizes sit around the change of unit: exactly 1 MB still reads 1,024 KB, while 3 MB plus
    // 512 KB is 3670016 bytes, and 3670016 / 1048576 gives 3.50 MB. The undecoded file loses its
    // dimensions but keeps the two spaces that follow them.
    const Case cases[] = {
        {u"a.jpg"_qs, 300 * 1024, 0, u"640 x 480 px  300 KB  "_qs},
        {u"b.jpg"_qs, 1024 * 1024, 0, u"640 x 480 px  1,024 KB  "_qs},
        {u"c.jpg"_qs, 3 * 1024 * 1024 + 512 * 1024, 0, u"640 x 480 px  3.50 MB  "_qs},
        {u"d.raw"_qs, 2048, CTQCatFile::eFlagNotDecoded, u"  2 KB  "_qs},
    };
    for (const Case& c : cases) {
        const uint32_t oid = AddFile(folder, c.name, c.size, c.flags);
        QString text;
        ASSERT_TRUE(FormatFileInfoText(m_engine, text, oid, false, QString(), true));
        EXPECT_EQ(text, u"/photos/2024/"_qs + c.name + u"  ("_qs + c.inParentheses + DateTime() + u')');
        ASSERT_TRUE(FormatFileInfoText(m_engine, text, oid, true, u"87"_qs, true));
        EXPECT_EQ(text, u"/photos/2024/"_qs + c.name + u"  (87%  "_qs + c.inParentheses + DateTime() + u')');
    }
}

TEST_F(FileInfoTextTest, TheLongFormAddsTheMediumBitsAndBothDates) {
    const uint32_t oid = AddFile(AddFolder(u"/photos"_qs), u"a.jpg"_qs, 300 * 1024);
    QString text;
    ASSERT_TRUE(FormatFileInfoText(m_engine, text, oid, true, u"87"_qs, false));
    EXPECT_TRUE(text.startsWith(u"/photos/a.jpg\r\n["_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"\r\n\r\n87%\r\n640 x 480 px 24 BPP\r\n300 KB\r\nDate Created: "_qs + DateTime() +
                              u"\r\nDate File Modified: "_qs + DateTime()))
        << text.toStdString();
    ASSERT_TRUE(FormatFileInfoText(m_engine, text, oid, false, QString(), false));
    EXPECT_TRUE(text.contains(u"\r\n\r\n640 x 480 px 24 BPP\r\n300 KB\r\nDate Created: "_qs + DateTime() +
                              u"\nDate File Modified: "_qs + DateTime()))
        << text.toStdString();
}

TEST_F(FileInfoTextTest, AnUnknownFileLeavesTheTextAlone) {
    QString text = u"kept"_qs;
    // No file was added, so the id cannot be found; the caller's text must survive the failure.
    EXPECT_FALSE(FormatFileInfoText(m_engine, text, 4711, false, QString(), true));
    EXPECT_EQ(text, u"kept"_qs);
}

TEST_F(FileInfoTextTest, AVeryLongPathKeepsItsBeginningAndItsFileName) {
    QString path;
    // Each step adds a slash and 199 letters, 200 characters, so the loop stops after 100 steps at
    // exactly 20000.
    while (path.size() < 20000)
        path += u'/' + QString(199, u'd');
    const uint32_t oid = AddFile(AddFolder(path), u"name.jpg"_qs, 1024);
    QString text;
    ASSERT_TRUE(FormatFileInfoText(m_engine, text, oid, false, QString(), true));
    // The path ends where the parenthesis begins. Uncut it would have 20009 characters with
    // "/name.jpg"; it is held to 10000, and the cut falls in the middle.
    const QString shown = text.left(text.indexOf(u"  ("_qs));
    EXPECT_EQ(shown.size(), 10000);
    EXPECT_TRUE(shown.endsWith(u".../name.jpg"_qs));
    EXPECT_TRUE(shown.startsWith(path.left(100)));
}

} // namespace
