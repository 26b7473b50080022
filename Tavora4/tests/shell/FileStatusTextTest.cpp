/*
 * Follows the file description into the main frame's status bar, both with the built-in one-line
 * text and with a template from the settings. SetUp builds global variables, a database with one
 * file and a document around the engine, and loads the frame last. For a template, the frame has
 * to put the image variables into the shared parser just for the expansion, so the tests look at
 * the parser's table list afterwards as well as at the text.
 */
#include "CatalogFile.h"
#include "ImgVarDocument.h"
#include "MainFrameFixture.h"
#include "QDLLogfile.h"
#include "TQWinEngine.h"
#include "TempFolder.h"
#include "UserLocaleGuard.h"
#include "shell/FileInfoText.h"
#include "shell/GlobalVarSources.h"
#include "variables/TQVarParser.h"
#include "variables/TQVarTable.h"

#include <stdexcept>

namespace {

// A table whose every variable fails to be read.
class ThrowingTable : public CTQVarTable {
public:
    // HasVar accepts any name, so the parser goes on to GetVar and meets the exception there
    // instead of treating the variable as unknown.
    ThrowingTable() : CTQVarTable(u"Boom"_qs) {}
    bool HasVar(const QString&) override { return true; }
    CTQVar* GetVar(const QString&) override { throw std::runtime_error("unreadable"); }
};

// A loaded frame, the global variables with their parser, and a database of one file
// "/photos/a.jpg" behind a document.
class FileStatusTextTest : public MainFrameFixture {
protected:
    // The variables are loaded before the frame, and the file id is kept because the tests address
    // the file by it.
    void SetUp() override {
        SGlobalVarSources sources;
        sources.programFile = m_dir.Path(u"Tavora4");
        ASSERT_TRUE(m_app->LoadGlobalVariables(sources));
        ASSERT_TRUE(m_log.Open(m_dir.Path(u"engine.log"), 9));
        m_engine.SetLogFile(&m_log);
        CTQEngine::STQCreateInfo info;
        info.Path = m_dir.Path(u"db.tqd4");
        ASSERT_EQ(m_engine.Create(info, {}, QString()), TQErr::Ok);
        CTQFolder folder;
        ASSERT_EQ(m_engine.AddFolder(CTQURI(u"/photos"_qs, true), folder), TQErr::Ok);
        CTQCatFile file(0, u"a.jpg"_qs, folder.Oid());
        file.Properties().Width = 640;
        file.Properties().Height = 480;
        file.Properties().FileSize = 300 * 1024;
        file.Properties().Modified = 1700000000;
        m_file = AddCatalogFile(m_engine, file);
        Frame();
    }
    // Searches by table name, since the image table belongs to the code under test and no pointer
    // to it is at hand here.
    bool ImageTableInParser() const {
        for (const CTQVarTable* table : m_app->GetVarParser()->GetTables())
            if (table->GetName() == u"Image"_qs)
                return true;
        return false;
    }

    UserLocaleGuard m_locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    TempFolder m_dir;
    CQDLLogfile m_log;
    CTQWinEngine m_engine;
    ImgVarDocument m_document{&m_engine};
    uint32_t m_file = 0;
};

TEST_F(FileStatusTextTest, WithoutATemplateTheStatusShowsTheOneLineFileText) {
    QString expected;
    // The expectation comes from the formatter itself; the next check pins its start, so that two
    // equally empty texts could not pass.
    ASSERT_TRUE(FormatFileInfoText(m_engine, expected, m_file, false, QString(), true));
    EXPECT_TRUE(expected.startsWith(u"/photos/a.jpg  (640 x 480 px  300 KB  "_qs)) << expected.toStdString();
    m_frame->ShowFileStatusText(&m_document, m_file);
    EXPECT_EQ(m_frame->GetStatusText(), expected);
    // A known text is put in first, to show that an unknown file id leaves the status bar as it
    // was.
    m_frame->SetStatusText(u"kept"_qs);
    m_frame->ShowFileStatusText(&m_document, 4711);
    EXPECT_EQ(m_frame->GetStatusText(), u"kept"_qs);
}

TEST_F(FileStatusTextTest, ATemplateIsExpandedWithTheFilesVariablesAndTheTableLeavesTheParser) {
    Settings().Data.MainTitleTemplate = u"Now: {Image.Name}"_qs;
    m_frame->ShowFileStatusText(&m_document, m_file);
    EXPECT_EQ(m_frame->GetStatusText(), u"Now: a.jpg"_qs);
    EXPECT_FALSE(ImageTableInParser());

    // A variable that throws fails the expansion: the parser gives the template back as
    // written, and the image table still leaves.
    ThrowingTable boom;
    m_app->GetVarParser()->AddTable(&boom);
    Settings().Data.MainTitleTemplate = u"{Image.Name} {Boom.X}"_qs;
    m_frame->ShowFileStatusText(&m_document, m_file);
    // The parser lives in the application and outlasts this local table, so it must let go of the
    // table before the test returns.
    m_app->GetVarParser()->RemoveTable(u"Boom"_qs);
    EXPECT_EQ(m_frame->GetStatusText(), u"{Image.Name} {Boom.X}"_qs);
    EXPECT_FALSE(ImageTableInParser());
}

} // namespace
