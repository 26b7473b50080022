/*
 * Builds a real database in a temporary folder and sets a counting variable table and a parser on
 * top of it. Tests add catalogue entries, with or without a file on disk, then read variables
 * straight from the table or expand text through the parser. Helpers make JPEGs with chosen IPTC
 * or EXIF values, and the table's counters show which loaders ran.
 */
#pragma once

#include "CatalogFile.h"
#include "GuiTestApplication.h"
#include "ImgFixtures.h"
#include "ImgVarDocument.h"
#include "QStringPrinter.h"
#include "ShellTestEnvironment.h"
#include "StreamTestUtil.h"
#include "TQEXIF.h"
#include "TQIPTC.h"
#include "TQWinEngine.h"
#include "TempFolder.h"
#include "UserLocaleGuard.h"
#include "document/TQDatabaseDocument.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "variables/TQImgVarTable.h"
#include "variables/TQVarParser.h"

#include <QDir>
#include <array>
#include <gtest/gtest.h>
#include <memory>

// The table with each loader's runs counted.
class CountingImgVarTable : public CTQImgVarTable {
public:
    using CTQImgVarTable::CTQImgVarTable;

    void LoadIPTCValues() override {
        ++loads[0];
        CTQImgVarTable::LoadIPTCValues();
    }
    void LoadEXIFValues(bool defineOnly) override {
        // Calls that only define the variables are passed on but not counted.
        if (!defineOnly)
            ++loads[1];
        CTQImgVarTable::LoadEXIFValues(defineOnly);
    }
    void LoadXMPValues() override {
        ++loads[2];
        CTQImgVarTable::LoadXMPValues();
    }
    void LoadICCProfileName() override {
        ++loads[3];
        CTQImgVarTable::LoadICCProfileName();
    }

    // By index: 0 IPTC, 1 EXIF, 2 XMP, 3 ICC profile name.
    std::array<int, 4> loads{};
};

// A fresh database with one folder on disk, the application with its settings, IPTC
// descriptors of the tests' own, and a defined table over a document of that database.
class ImgVarTableTest : public testing::Test {
protected:
    // The EXPECT checks record a failure but do not stop the constructor, so the first failure
    // reported is the one to look at; later ones may just follow from it.
    ImgVarTableTest() : m_locale(QLocale(QLocale::English, QLocale::UnitedStates)) {
        GuiTestApplication();
        m_app = std::make_unique<CTavoraApp>();
        m_app->SetSettings(std::make_unique<CSettings>());
        QDir().mkpath(m_dir.Path(u"photos"));
        QDir().mkpath(m_dir.Path(u"program"));
        // The descriptors must be on disk before Initialize is given their folder.
        WriteFile(m_dir.Path(u"program/tqiptctags.ipt"), Descriptors());
        EXPECT_EQ(m_iptc.Initialize(m_dir.Path(u"program"), m_env.AppData()), CIPTC::eOK);
        CTQEngine::STQCreateInfo info;
        info.Path = m_dir.Path(u"db.tqd4");
        EXPECT_TRUE(m_log.Open(m_dir.Path(u"engine.log"), 9));
        m_engine.SetLogFile(&m_log);
        // Created, closed and opened again, so that the tests work on a database opened from its
        // file.
        EXPECT_EQ(m_engine.Create(info, {}, QString()), 10001u);
        EXPECT_EQ(m_engine.Close(), 10001u);
        EXPECT_EQ(m_engine.Open(info), 10001u);
        // With the medium it lies on, so that its files are on line.
        CTQFolder folder;
        EXPECT_EQ(m_engine.AddFolder(CTQURI(m_dir.Path(u"photos/"), true), folder), 10001u);
        m_folder = folder.Oid();
        m_document = std::make_unique<ImgVarDocument>(&m_engine, &m_iptc);
        m_table = std::make_unique<CountingImgVarTable>(m_document.get());
        EXPECT_EQ(m_table->DefineVariables(), 10001u);
        m_parser.AddTable(m_table.get());
    }
    ~ImgVarTableTest() override {
        // The parser was given a bare pointer to the table and lives longer than this body, so the
        // table is taken out of it before it is destroyed. The document, which the table was built
        // on, goes later with the members.
        m_parser.RemoveTable(u"Image"_qs);
        m_table.reset();
        m_engine.Close();
    }

    static QByteArray Descriptors() {
        return "[Keywords]\nID=25\nNAME=Keywords\nDESC=Keywords\nTYPE=STRING\n"
               "[Date Created]\nID=55\nNAME=Date Created\nDESC=Created\nTYPE=DATE\n"
               "[Time Created]\nID=60\nNAME=Time Created\nDESC=Time\nTYPE=TIME\n"
               "[Caption]\nID=120\nNAME=Caption\nDESC=Caption\nTYPE=STRING\n";
    }

    // A catalogued file; its bytes go to disk when given.
    uint32_t AddFile(const QString& name, const QByteArray& bytes = {}, int32_t width = 3000,
                     int32_t height = 2000) {
        // Without bytes the entry is catalogued but no file is written. The test is for null, not
        // empty, so an empty array that is not null still reaches WriteFile.
        if (!bytes.isNull())
            WriteFile(m_dir.Path(u"photos/") + name, bytes);
        CTQCatFile file(0, name, m_folder);
        // The catalogue's size is independent of the bytes: Jpeg() is 32 by 24 while the entry
        // says 3000 by 2000 by default, so a test can tell which source a value came from.
        file.Properties().Width = width;
        file.Properties().Height = height;
        file.Properties().Modified = 1181916189; // 2007-06-15 14:03:09 UTC
        CTQEngine& core = m_engine;
        return AddCatalogFile(core, file);
    }
    QString PhotoPath(const QString& name) const { return m_dir.Path(u"photos/") + name; }

    static QByteArray Jpeg() { return fixtures::MakeJpeg(fixtures::Pattern(32, 24)); }
    // A JPEG with the IPTC datasets written by the IPTC record.
    QByteArray IptcJpeg(const std::vector<std::pair<uint32_t, QStringList>>& datasets) {
        // A scratch file outside the photos folder, overwritten by each call; callers get its
        // bytes and pass them to AddFile.
        const QString path = m_dir.Path(u"iptc.jpg");
        WriteFile(path, Jpeg());
        for (const auto& [dataset, texts] : datasets) {
            QList<CTQProperty> values;
            for (const QString& text : texts) {
                CTQProperty value;
                value.SetString(text);
                values << value;
            }
            // All texts of one dataset go in as one list: {25, {"a", "b"}} sets two keywords. The
            // fields are set on the same m_iptc that the document hands out.
            m_iptc.SetField(dataset, values);
        }
        EXPECT_EQ(m_iptc.WriteIPTCBlob(path, CIPTC::GetFormatFromFileExt(path)), CIPTC::eOK);
        return ReadFile(path);
    }
    // The JPEG (a plain one when none is given) with the text in the EXIF field of the tag.
    QByteArray ExifJpeg(uint32_t tag, const QString& text, const QByteArray& jpeg = Jpeg()) {
        const QString path = m_dir.Path(u"exif.jpg");
        WriteFile(path, jpeg);
        CTQEXIF exif;
        exif.LoadFile(path);
        CTQEXIF::SField field;
        // The field is fetched first and only its value replaced, so the tag must be one that
        // GetField accepts.
        EXPECT_TRUE(exif.GetField(tag, field));
        CTQProperty value;
        value.SetString(text);
        field.SetValue(value);
        EXPECT_TRUE(exif.SetField(tag, field));
        EXPECT_EQ(exif.StoreFile(path), CTQEXIF::eOK);
        return ReadFile(path);
    }

    QString Text(const QString& name) {
        CTQVar* var = m_table->GetVar(name);
        // The marker tells a variable that does not exist from one whose text is empty.
        return var ? var->GetText() : u"<none>"_qs;
    }
    bool IsNull(const QString& name) {
        CTQVar* var = m_table->GetVar(name);
        // False for a missing variable too, so a false result alone does not show that a value is
        // there.
        return var && var->GetValue().IsNull();
    }
    QString Expand(const QString& text) {
        QString result;
        m_parser.Parse(text, result, false);
        return result;
    }

    // The order matters, as members are destroyed in reverse: the document goes before the engine
    // and m_iptc it points to, the engine before its log file, and all of them before the
    // temporary folder that holds the database.
    ShellTestEnvironment m_env;
    UserLocaleGuard m_locale;
    TempFolder m_dir;
    CQDLLogfile m_log;
    std::unique_ptr<CTavoraApp> m_app;
    CIPTC m_iptc;
    CTQWinEngine m_engine;
    uint32_t m_folder = 0;
    std::unique_ptr<ImgVarDocument> m_document;
    std::unique_ptr<CountingImgVarTable> m_table;
    CTQVarParser m_parser;
};
