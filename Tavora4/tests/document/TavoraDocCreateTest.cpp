#include "TavoraDocFixture.h"

#include "TQFileDialog.h"
#include "TQFormat.h"
#include "TQStringTable.h"
#include "res/Tavora4Strings.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

class TavoraDocCreateTest : public TavoraDocFixture {};

QString String(uint32_t id) {
    return LoadTavora4String(id);
}

// Size, time and inode of a file, to tell an untouched file from a written one.
std::tuple<bool, int64_t, int64_t, uint64_t> Stamp(const QString& path) {
    struct stat info {};
    // A missing file gives an all-zero stamp, so two stamps of a file that never existed compare
    // equal.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {false, 0, 0, 0};
    // Seconds and nanoseconds are joined into one number: 5 s and 20 ns give 5000000020. The inode
    // shows a file that was replaced by another of the same size.
    return {true, int64_t(info.st_size), int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            uint64_t(info.st_ino)};
}

TEST_F(TavoraDocCreateTest, FinishMakesTheDatabaseInOneVisibleFrameNamedAfterIt) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(QFileInfo(m_choice.Info.Path).isFile());
    EXPECT_TRUE(document->m_WinEngine.IsOpen());
    ASSERT_EQ(Frames().size(), 1);
    EXPECT_EQ(Frames()[0]->windowTitle(), u"New Photos.tqd4"_qs);
    EXPECT_TRUE(Frames()[0]->isVisible());
    EXPECT_EQ(document->GetTitle(), u"New Photos.tqd4"_qs);
    // The view must have been told with the hint 2; other hints may stand before or after it.
    const std::vector<intptr_t>& hints = ViewOf(document)->hints;
    EXPECT_NE(std::find(hints.begin(), hints.end(), 2), hints.end());
    EXPECT_EQ(Settings().Data.NewDatabaseFolder, m_env.Home() + u"/"_qs);
    EXPECT_FALSE(m_app->IsIdleLocked());
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(m_env.CountInLog(u"+ OnNewDocument"_qs), 1);
    EXPECT_EQ(m_env.CountInLog(u"- OnNewDocument"_qs), 1);
}

TEST_F(TavoraDocCreateTest, ANewDatabaseKeepsTheFiveDefaultSortPresets) {
    ASSERT_NE(New(), nullptr);
    // The document is closed first so that the engine below can open the file and read the presets
    // from disk, not from the document's memory.
    m_template->GetDocuments().front()->OnCloseDocument();
    DeleteLater();
    CTQEngine::STQCreateInfo info;
    info.Path = m_choice.Info.Path;
    CTQWinEngine engine;
    ASSERT_EQ(engine.Open(info), TQErr::Ok);
    using Item = STQSortItemDefinition;
    const std::vector<std::pair<QString, std::vector<std::pair<int32_t, int32_t>>>> expected = {
        {u"Smart File Name"_qs, {{2, Item::Ascending}}},
        {u"Image Date and Time (EXIF), Newest First"_qs, {{13, Item::Descending}}},
        {u"Folder and File Name"_qs, {{3, Item::Ascending}, {1, Item::Ascending}}},
        {u"File Size, Largest First"_qs, {{4, Item::Descending}}},
        {u"Windows Date and Time, Newest First"_qs, {{7, Item::Descending}}},
    };
    const std::vector<CTQSortDefinition>& stored = engine.SortDefinitions();
    ASSERT_GE(stored.size(), expected.size());
    // Only the last five presets are compared, so others may stand before them. With seven stored,
    // first is 2 and the loop reads 2 to 6. The size check above keeps this subtraction from
    // wrapping below zero.
    const size_t first = stored.size() - expected.size();
    for (size_t i = 0; i < expected.size(); ++i) {
        const CTQSortDefinition& definition = stored[first + i];
        EXPECT_EQ(definition.Name(), expected[i].first);
        std::vector<std::pair<int32_t, int32_t>> items;
        for (const Item& item : definition.Items())
            items.emplace_back(item.Attribute, int32_t(item.Order));
        EXPECT_EQ(items, expected[i].second) << expected[i].first.toStdString();
    }
    engine.Close();
}

TEST_F(TavoraDocCreateTest, AFailedCreateLeavesNoNewFileAndNoChangedOne) {
    // The ways a creation can fail, from a cancelled wizard to an exception while the view loads.
    // Each one stops at a different point, so each needs a different amount of undoing.
    enum class Kind { Cancel, InUse, SchemaFails, LeftViewRefuses, OverwrittenThenRefused, ViewThrows };
    // What one failure must leave: whether the file exists before and after, whether it must be
    // untouched, and the help ids of the boxes shown. An empty list means no box at all.
    struct Case {
        Kind kind;
        const char* name;
        bool fileBefore;
        bool fileAfter;
        bool fileUnchanged;
        std::vector<uint32_t> helps;
    };
    // Only the overwritten case starts with a file and ends without one: the old database was
    // already replaced when the left view refused, so the new file is removed. The database in use
    // must stay exactly as it was.
    const Case cases[] = {
        {Kind::Cancel, "cancel", false, false, true, {}},
        {Kind::InUse, "in use", true, true, true, {19}},
        {Kind::SchemaFails, "schema", false, false, true, {11004}},
        {Kind::LeftViewRefuses, "left view", false, false, true, {}},
        {Kind::OverwrittenThenRefused, "overwritten", true, false, false, {}},
        // An exception is reported with its own box and the half-made file goes.
        {Kind::ViewThrows, "exception", false, false, true, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_env.Home() + u"/"_qs + QString::fromLatin1(c.name) + u".tqd4"_qs;
        if (c.fileBefore)
            MakeDatabase(path);
        m_choice.Info.Path = path;
        m_finish = c.kind != Kind::Cancel;
        StandInDatabaseView::acceptLeft = c.kind != Kind::LeftViewRefuses && c.kind != Kind::OverwrittenThenRefused;
        StandInDatabaseView::throwOnLoad = c.kind == Kind::ViewThrows;
        // Keeps the database open in a second engine during the attempt, which is what makes it
        // count as in use.
        std::unique_ptr<CTQWinEngine> holder;
        if (c.kind == Kind::InUse) {
            holder = std::make_unique<CTQWinEngine>();
            CTQEngine::STQCreateInfo info;
            info.Path = path;
            ASSERT_EQ(holder->Open(info), TQErr::Ok);
        }
        // Taken after the second engine has opened the file, so that whatever this open changes is
        // not blamed on the failed creation.
        const auto before = Stamp(path);
        const QString schema = m_env.Home() + u"/schema.tqps"_qs;
        m_choice.PropertySchema.clear();
        // The services outlive a pass, so the import is cleared here and set again only for the
        // schema case.
        CTavoraDoc::Services().ImportPropertySchema = {};
        if (c.kind == Kind::SchemaFails) {
            WriteFile(schema, "<TavoraPropertyDB/>");
            m_choice.PropertySchema = schema;
            CTavoraDoc::Services().ImportPropertySchema = [](CTQWinEngine&, const QString&, QStringList& errors) {
                errors << u"line 1: no set"_qs;
                return uint32_t(10000);
            };
        }
        m_boxes.clear();
        EXPECT_EQ(New(), nullptr);
        // The switch is static and would otherwise make the views of later passes and tests throw
        // as well.
        StandInDatabaseView::throwOnLoad = false;
        EXPECT_EQ(QFileInfo::exists(path), c.fileAfter);
        if (c.fileUnchanged) {
            EXPECT_EQ(Stamp(path), before);
        }
        // Let go only after the stamps are compared, so that closing this engine cannot change the
        // file in between.
        holder.reset();
        EXPECT_EQ(HelpIds(), c.helps);
        DeleteLater();
        EXPECT_TRUE(Frames().isEmpty());
        EXPECT_EQ(m_template->GetDocumentCount(), 0u);
        EXPECT_FALSE(m_app->IsIdleLocked());
        if (c.kind == Kind::SchemaFails) {
            ASSERT_EQ(m_boxes.size(), 1u);
            // The importer's return value 10000 is turned into the engine's text and put into
            // string 11004. Its detailed line goes to the log and not into the box.
            EXPECT_EQ(m_boxes[0].text, TQFormat(String(11004), CTQWinEngine::GetErrorMessage(10000)));
            EXPECT_EQ(m_boxes[0].style, MB_ICONERROR);
            EXPECT_EQ(m_env.CountInLog(u"line 1: no set"_qs), 1);
        }
        // No temporary file of the engine stays beside it either.
        EXPECT_EQ(QDir(m_env.Home()).entryList({u"*.tmp*"_qs}, QDir::Files), QStringList());
        DeleteLater();
    }
}

TEST_F(TavoraDocCreateTest, WithoutAWizardTheFileDialogNamesTheNewDatabase) {
    CTavoraDoc::Services().RunCreateWizard = {};
    const QString path = m_env.Home() + u"/asked.tqd4"_qs;
    // The handler answers in place of a visible dialog. It refers to the local path, so the
    // previous handler is put back as soon as New returns.
    const auto previous = TQFileDialog::SetHandler([&](TQFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        dialog.selectFile(path);
        return int(QDialog::Accepted);
    });
    CTavoraDoc* document = New();
    TQFileDialog::SetHandler(previous);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetTitle(), u"asked.tqd4"_qs);
    EXPECT_TRUE(QFileInfo(path).isFile());
}

} // namespace

namespace {

class TavoraDocPlainFrameTest : public TavoraDocFixture {
protected:
    // Set in the constructor because that runs before SetUp, so the flag is in place before any
    // set-up step can read it.
    TavoraDocPlainFrameTest() { m_plainViews = true; }
};

TEST_F(TavoraDocPlainFrameTest, NewAndOpenWorkWithAFrameWithoutTheDatabaseViews) {
    CTavoraDoc* made = New();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_pRepoView, nullptr);
    EXPECT_EQ(made->m_pDBView, nullptr);
    ASSERT_EQ(Frames().size(), 1);
    EXPECT_EQ(Frames()[0]->windowTitle(), u"New Photos.tqd4"_qs);
    ASSERT_TRUE(Frames()[0]->close());
    DeleteLater();
    CTavoraDoc* opened = Open(m_choice.Info.Path);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->m_WinEngine.IsOpen());
    ASSERT_EQ(Frames().size(), 1);
    EXPECT_TRUE(Frames()[0]->isVisible());
    EXPECT_EQ(Frames()[0]->windowTitle(), u"New Photos.tqd4"_qs);
    // Neither view exists here, so both calls have to do without one. GotoFolder still records its
    // first argument, 3, as the history folder.
    opened->ShowCategoryFiles(CTavoraDoc::AllImagesCategory);
    opened->GotoFolder(3, 4);
    EXPECT_EQ(opened->m_nHistoryFolder, 3u);
}

} // namespace
