/*
 * Replaces what the window's commands would open or call with recorders, so a test can run a
 * command and compare lines of text. SetUp installs the recording document, the service table, the
 * beep hook and the editor factory; TearDown puts the earlier ones back before the base class
 * cleans up. The document's calls go to its own list, those of the other fakes to the journal,
 * each in the order in which they happen. A test sets the converter plan and batchOk before it
 * runs a command, because the fakes read them at that moment.
 */
#pragma once

// The thumbnail window of ThumbWindowFilesTest over a database with a system and a sealed
// category beside the plain "Both", a plain "Third", and two category splashers: "Pair"
// (Both and Third) and "Broken" (Both, a category removed since, Third). The document records
// the calls of the tool, module and category commands; the tool menus, the slide show, the
// reviewer, the splasher dialogs and the batch converter are fakes that write what they were
// given into one journal; the beeps are counted.

#include "ThumbWindowFilesFixture.h"

#include "TQGroup.h"
#include "document/TavoraDocRequests.h"
#include "thumbs/ThumbBatchConverter.h"
#include "thumbs/ThumbControlEx.h"
#include "thumbs/ThumbDocCommands.h"
#include "thumbs/ThumbWindowServices.h"
#include "thumbs/TQToolMenu.h"

#include <functional>

// The document of ThumbWindowTest that also takes the window's commands, each as one line.
class RecordingToolDocument : public RecordingThumbDocument, public CThumbDocCommands {
public:
    using RecordingThumbDocument::RecordingThumbDocument;

    void SetBookmarks(const std::vector<uint32_t>& files) override {
        calls << u"SetBookmarks %1"_qs.arg(files.size());
        // The line is written before the callback runs, so it comes ahead of anything the callback
        // causes. An empty std::function throws when called, hence the check.
        if (onBookmarks)
            onBookmarks(files);
    }
    void RunSelection(const std::vector<uint32_t>& files, uint32_t flags) override {
        // The flags are written in hexadecimal: three files with flags 16 give "RunSelection 3
        // 10".
        calls << u"RunSelection %1 %2"_qs.arg(files.size()).arg(flags, 0, 16);
    }
    void ShowCategoryAssignment(bool show) override { calls << u"ShowCategoryAssignment %1"_qs.arg(int(show)); }
    void RunImportExport(const SImportExportRequest& request) override {
        // The whole request is kept as well, because the line names only its kind.
        requests.push_back(request);
        calls << u"RunImportExport %1"_qs.arg(request.Kind);
    }
    void RefreshXMPCache(const std::vector<uint32_t>& files) override {
        calls << u"RefreshXMPCache %1"_qs.arg(files.size());
    }
    void ApplyXMPTemplate(const std::vector<uint32_t>& files) override {
        calls << u"ApplyXMPTemplate %1"_qs.arg(files.size());
    }
    void GotoCategory(uint32_t category) override { calls << u"GotoCategory %1"_qs.arg(category); }
    void FireDoubleClickedFile(uint32_t file) override { calls << u"FireDoubleClickedFile %1"_qs.arg(file); }

    std::vector<SImportExportRequest> requests;
    std::function<void(const std::vector<uint32_t>&)> onBookmarks;
};

// A tool menu that writes each run into the journal under its name.
class FakeToolMenu : public CTQToolMenu {
public:
    // Keeps a reference to the journal, which must therefore outlive the menu.
    FakeToolMenu(QString name, QStringList& journal) : m_name(std::move(name)), m_journal(journal) {}
    void RunTool(uint32_t command, CTQWinEngine*, const std::vector<uint32_t>& files) override {
        m_journal << u"%1 RunTool %2 %3"_qs.arg(m_name).arg(command).arg(files.size());
    }
    void OnToolCommand(CTQWinEngine*, const std::vector<uint32_t>& files) override {
        m_journal << u"%1 OnToolCommand %2"_qs.arg(m_name).arg(files.size());
    }

private:
    QString m_name;
    QStringList& m_journal;
};

// The batch converter's steps as the test wants them to end.
struct SConverterPlan {
    // By default every step succeeds; a test turns one to false to see how the window deals with a
    // conversion that ends there.
    bool Init = true;
    bool Load = true;
    bool Run = true;
    QString Output = u"/converted"_qs;
};

class FakeBatchConverter : public CThumbBatchConverter {
public:
    // The plan is copied, so changing it after the converter is made has no effect on that
    // converter.
    FakeBatchConverter(const SConverterPlan& plan, QStringList& journal) : m_plan(plan), m_journal(journal) {}
    bool Init() override {
        m_journal << u"converter Init"_qs;
        return m_plan.Init;
    }
    bool LoadPresetFile(const QString& path) override {
        m_journal << u"converter Load "_qs + path;
        return m_plan.Load;
    }
    bool Run() override {
        m_journal << u"converter Run"_qs;
        return m_plan.Run;
    }
    QString OutputFolder() const override { return m_plan.Output; }
    void Finish(bool success) override { m_journal << u"converter Finish %1"_qs.arg(int(success)); }

private:
    SConverterPlan m_plan;
    QStringList& m_journal;
};

class ThumbWindowToolsTest : public ThumbWindowFilesTest {
protected:
    void SetUp() override {
        ThumbWindowFilesTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // steps below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        m_window.SetDocument(&m_tools);
        m_system = AddCategory(u"System"_qs, CTQGroup::GroupSystem, {m_here[0], m_here[1]});
        m_sealed = AddCategory(u"Sealed"_qs, CTQGroup::GroupSealed, {m_here[0], m_here[1]});
        // Added first and removed afterwards, so that "Broken" refers to an id that was once valid
        // and now leads to no category.
        m_removed = AddCategory(u"Removed"_qs, 0, {});
        m_third = AddCategory(u"Third"_qs, 0, {});
        ASSERT_EQ(m_engine.RemoveGroup(m_removed), TQErr::Ok);
        ASSERT_EQ(m_engine.SetGroupSplashers({Splasher(u"Pair"_qs, {m_category, m_third}),
                                              Splasher(u"Broken"_qs, {m_category, m_removed, m_third})}),
                  TQErr::Ok);
        // A copy by value, taken before the table is changed. Get returns a reference to the
        // shared table, so the lambdas below would otherwise stay in it with a pointer to a
        // fixture that is gone.
        m_previousServices = SThumbWindowServices::Get();
        SThumbWindowServices& services = SThumbWindowServices::Get();
        services.MakeToolMenu = [this](SThumbWindowServices::EToolMenu kind) {
            return std::make_unique<FakeToolMenu>(
                kind == SThumbWindowServices::EToolMenu::Tools ? u"own tools"_qs : u"own send-to"_qs, journal);
        };
        // Hands out the fixture's own menus without giving up ownership. Their names differ from
        // those of the menus made above, so the journal shows which of the two a command used.
        services.MainFrameToolMenu = [this](SThumbWindowServices::EToolMenu kind) -> CTQToolMenu* {
            return kind == SThumbWindowServices::EToolMenu::Tools ? &m_mainTools : &m_mainSendTo;
        };
        services.RunSlideShow = [this](CTQWinEngine&, TQDatabaseDocument* document, QWidget* window,
                                       const std::vector<uint32_t>& files, uint32_t focused, int32_t mode) {
            EXPECT_EQ(document, &m_tools);
            EXPECT_EQ(window, &m_window);
            slideShows.push_back(files);
            journal << u"slide show %1 focused %2 mode %3"_qs.arg(files.size()).arg(focused).arg(mode);
        };
        services.RunReviewer = [this](TQDatabaseDocument*, const std::vector<uint32_t>& files, int32_t order,
                                      QWidget*) { journal << u"reviewer %1 order %2"_qs.arg(files.size()).arg(order); };
        services.ApplySplasher = [this](CTQWinEngine&, const std::vector<uint32_t>& files, QPoint, QWidget*) {
            journal << u"apply splasher dialog %1"_qs.arg(files.size());
        };
        services.NewSplasher = [this](CTQWinEngine&, const std::vector<uint32_t>& files, QWidget*) {
            journal << u"new splasher dialog %1"_qs.arg(files.size());
        };
        services.ChooseBatchConversion = [this](QWidget*, QString& preset) {
            journal << u"batch dialog"_qs;
            // The preset is filled in even when the answer is false, so a cancelled dialog must be
            // recognised by its result and not by an empty path.
            preset = u"/presets/web.tbc"_qs;
            return batchOk;
        };
        services.MakeBatchConverter = [this](TQDatabaseDocument*, CTQWinEngine&, int32_t text,
                                             const std::vector<uint32_t>& files) {
            journal << u"converter made %1 %2"_qs.arg(text).arg(files.size());
            return std::make_unique<FakeBatchConverter>(converter, journal);
        };
        // Setting a hook returns the one before it, which TearDown needs to restore.
        m_previousBeep = CThumbControlEx::SetBeepHook([this] { ++beeps; });
        m_window.makeEditor = [this](const CThumbMetadataEditor::SSetup& setup) {
            journal << u"editor %1"_qs.arg(int(setup.Kind));
            // No editor is made: the journal gets the kind that was asked for, and the window has
            // to cope with a null result.
            return std::unique_ptr<CThumbMetadataEditor>();
        };
    }
    void TearDown() override {
        m_window.makeEditor = nullptr;
        CThumbControlEx::SetBeepHook(m_previousBeep);
        SThumbWindowServices::Get() = m_previousServices;
        // The window must let go of m_tools here, because the members of this class are destroyed
        // before those of its bases.
        m_window.SetDocument(&m_document);
        ThumbWindowFilesTest::TearDown();
    }

    uint32_t AddCategory(const QString& name, uint32_t flags, const std::vector<uint32_t>& files) {
        // The id is generated before the group is stored, so the value returned is the one the
        // engine knows it by. The flags are added to those a new group already has.
        CTQGroup group(m_engine.Catalog().GenerateGroupOID());
        group.Name() = name;
        group.Flags() |= flags;
        for (const uint32_t file : files)
            group.Images().Set(file);
        EXPECT_EQ(m_engine.AddGroup(group), TQErr::Ok);
        return group.Oid();
    }
    static CTQWinEngine::SGroupSplasher Splasher(const QString& name, const std::vector<uint32_t>& categories) {
        CTQWinEngine::SGroupSplasher splasher;
        splasher.Name = name;
        for (const uint32_t category : categories)
            splasher.Groups.Set(category);
        return splasher;
    }
    // The files of the category as the engine reads it back.
    std::vector<uint32_t> Members(uint32_t category) {
        CTQGroup group;
        EXPECT_EQ(m_engine.GetGroup(category, group), TQErr::Ok);
        std::vector<uint32_t> files;
        group.Images().ForEachSet([&files](uint32_t file) { files.push_back(file); });
        return files;
    }
    // The document's lines of the commands, without the hand-overs of the selection.
    QStringList Commands() const {
        QStringList lines;
        // Hand-overs of the selection also land in the same list, at moments set by timer and
        // focus, and would disturb an exact comparison of commands.
        for (const QString& line : m_tools.calls)
            if (!line.startsWith(u"DispatchAction"_qs))
                lines << line;
        return lines;
    }
    void Select(const std::vector<uint32_t>& files) {
        // The focus is set first, as an exclusive focus would undo a selection made before it. The
        // list must not be empty, since front() needs an element.
        m_window.FocusFile(files.front(), true);
        m_window.SelectFiles(files);
    }
    // Empties the records only; the plan, batchOk and the categories in the database stay as the
    // test set them.
    void ClearRecords() {
        m_tools.calls.clear();
        m_tools.requests.clear();
        journal.clear();
        coaches.clear();
        boxes.clear();
        slideShows.clear();
        m_media.processed.clear();
        beeps = 0;
    }
    bool Enabled(uint32_t id) { return Update(id).IsEnabled(); }

    RecordingToolDocument m_tools{&m_engine};
    // Declared ahead of the two menus that refer to it, so it is built before them and destroyed
    // after them.
    QStringList journal;
    FakeToolMenu m_mainTools{u"main tools"_qs, journal};
    FakeToolMenu m_mainSendTo{u"main send-to"_qs, journal};
    std::vector<std::vector<uint32_t>> slideShows;
    SConverterPlan converter;
    bool batchOk = true;
    int beeps = 0;
    uint32_t m_system = 0;
    uint32_t m_sealed = 0;
    uint32_t m_removed = 0;
    uint32_t m_third = 0;
    SThumbWindowServices m_previousServices;
    CThumbControlEx::BeepHook m_previousBeep;
};
