/*
 * Drives the tool, slide show, category, splasher, import, rename and panel commands of a
 * thumbnail window and checks what they pass on to the parts around it. A test shows files,
 * selects some, clears the records and then runs a command by its id, so that the journal, coach,
 * message box and call records hold only what the command caused. Answers and hooks for dialogs
 * therefore have to be in place before Run, and showing and selecting before ClearRecords.
 */
#include "ThumbWindowToolsFixture.h"

#include "document/DlgSmartRename.h"
#include "document/SRMaskCombo.h"
#include "document/SmartRenameRun.h"
#include "match/CurrentSelection.h"
#include "res/Tavora4Strings.h"

#include <QDialog>
#include <QFileInfo>
#include <stdexcept>

namespace {

// Works on a copy, for comparisons in which only the set of files counts and not their order.
std::vector<uint32_t> Sorted(std::vector<uint32_t> files) {
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TEST_F(ThumbWindowToolsTest, AUserToolOnMoreThanTwentyFilesAsksFirstAndCancelStopsIt) {
    // The cases below cut up to 21 entries off the front of this list. With 9 files added here,
    // m_here has to supply at least 12, or the range for the 21-file cases would run past the end.
    std::vector<uint32_t> shown = m_here;
    for (int i = 0; i < 9; ++i)
        shown.push_back(Catalogue(m_pictures.Folder(), m_folder, 40 + i));
    m_window.ShowFiles(shown, m_folder, 1.0);
    struct Case {
        const char* name;
        uint32_t command;
        size_t files;
        int answer;
        bool asked;
        const char* ran;
    };
    // Twenty files is the largest selection that runs unasked and twenty-one the smallest that
    // asks, so the first two rows pin the limit from both sides. A null last field means that the
    // tool must not run at all.
    const Case cases[] = {
        {"twenty files", 35050, 20, IDCANCEL, false, "main tools RunTool 35050 20"},
        {"twenty-one files, OK", 35051, 21, IDOK, true, "main tools RunTool 35051 21"},
        {"twenty-one files, Cancel", 35051, 21, IDCANCEL, true, nullptr},
        {"the tool command", CThumbWindow::ToolCommand, 21, IDOK, true, "main tools OnToolCommand 21"},
    };
    int scope = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same coach is expected in three cases in a row, so each case runs under a scope name
        // of its own, tool-case-1 to tool-case-4, and shares none with an earlier one.
        const TQStringTable::ModuleScope fresh(u"tool-case-"_qs + QString::number(++scope));
        Select(std::vector<uint32_t>(shown.begin(), shown.begin() + ptrdiff_t(c.files)));
        ClearRecords();
        coachAnswer = c.answer;
        EXPECT_TRUE(Run(c.command));
        EXPECT_EQ(coaches, c.asked ? QStringList{Coach(12985)} : QStringList());
        EXPECT_EQ(journal, c.ran ? QStringList{QString::fromUtf8(c.ran)} : QStringList());
    }
}

TEST_F(ThumbWindowToolsTest, ASendToEntryOfTheContextMenuRunsTheWindowsOwnMenuOnceThenTheMainFramesAgain) {
    ShowHere();
    Select({m_here[0], m_here[1]});
    ClearRecords();
    // The flag is good for one tool command. The first Run uses it up, which sends 35002 to the
    // window's own menu; the second finds it cleared and goes to the main frame's menu.
    m_window.SetSendToMenuOwn(true);
    EXPECT_TRUE(Run(35002));
    EXPECT_FALSE(m_window.IsSendToMenuOwn());
    EXPECT_TRUE(Run(35003));
    EXPECT_EQ(journal, (QStringList{u"own send-to RunTool 35002 2"_qs, u"main send-to RunTool 35003 2"_qs}));
}

TEST_F(ThumbWindowToolsTest, TheSlideShowOfOneSelectedFileShowsAllShownFilesOfTwoOnlyThose) {
    ShowHere();
    struct Case {
        const char* name;
        std::vector<uint32_t> selected;
        std::vector<uint32_t> shown;
        bool coach;
    };
    // A single selected file only marks where the show starts, so the whole window content is
    // played and a coach appears; two selected files are taken as the wanted set and play alone.
    const Case cases[] = {
        {"one selected", {m_here[3]}, m_here, true},
        {"two selected", {m_here[3], m_here[5]}, {m_here[3], m_here[5]}, false},
    };
    int scope = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TQStringTable::ModuleScope fresh(u"show-case-"_qs + QString::number(++scope));
        Select(c.selected);
        ClearRecords();
        EXPECT_TRUE(Run(CThumbWindow::SlideShowCommand));
        ASSERT_EQ(slideShows.size(), 1u);
        EXPECT_EQ(Sorted(slideShows.front()), Sorted(c.shown));
        // The first number is the count of files played, the second the first selected file: with
        // m_here[3] alone selected the count is that of m_here, yet the focus is still m_here[3].
        EXPECT_EQ(journal.front(), u"slide show %1 focused %2 mode 1"_qs.arg(c.shown.size()).arg(c.selected.front()));
        EXPECT_EQ(coaches, c.coach ? QStringList{Coach(13004)} : QStringList());
    }
}

TEST_F(ThumbWindowToolsTest, UnassignLeavesASystemOrSealedCategoryAloneAndEmptiesAPlainOne) {
    struct Case {
        const char* name;
        uint32_t category;
        bool removed;
    };
    // The command is enabled and handled for the three categories alike. The protected ones are
    // told apart only when it runs: they answer with one information box and keep their members.
    const Case cases[] = {
        {"system", m_system, false},
        {"sealed", m_sealed, false},
        {"plain", m_category, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_window.SetContentKind(ContentCategory);
        const std::vector<uint32_t> before = Members(c.category);
        m_window.ShowFiles(before, c.category, 1.0);
        Select({m_here[0], m_here[1]});
        ClearRecords();
        EXPECT_TRUE(Enabled(CThumbWindow::UnassignCommand));
        EXPECT_TRUE(Run(CThumbWindow::UnassignCommand));
        std::vector<uint32_t> expected = before;
        if (c.removed) {
            std::erase(expected, m_here[0]);
            std::erase(expected, m_here[1]);
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].Text, LoadTavora4String(13018));
            EXPECT_EQ(boxes[0].Style, MB_OK | MB_ICONINFORMATION);
            EXPECT_EQ(boxes[0].Help, 13018u);
        }
        EXPECT_EQ(Members(c.category), expected);
    }
}

TEST_F(ThumbWindowToolsTest, ToggleBookmarkInTheBookmarksWindowMovesAFocusPastTheEndToTheNewLastItem) {
    m_window.SetContentKind(ContentBookmarks);
    // Six items, with the last two selected and the focus on index 5. Once both are gone four
    // remain, index 5 no longer exists, and the focus has to land on index 3, the file marked[3].
    const std::vector<uint32_t> marked(m_here.begin(), m_here.begin() + 6);
    m_window.ShowFiles(marked, 0, 1.0);
    Select({marked[4], marked[5]});
    m_window.FocusFile(marked[5], false);
    // The bookmarks window loses the items of the files whose bookmarks went away.
    m_tools.onBookmarks = [&](const std::vector<uint32_t>& files) {
        // The index is looked up again for each file because a deletion moves the later items up:
        // after item 4 goes, the file that was at 5 is found at 4.
        for (const uint32_t file : files)
            Control().DeleteItem(Control().FindFileIndex(file));
    };
    ClearRecords();
    EXPECT_TRUE(Run(CThumbWindow::ToggleBookmarkCommand));
    EXPECT_EQ(Commands(), QStringList{u"SetBookmarks 2"_qs});
    EXPECT_EQ(m_window.GetItemCount(), 4);
    EXPECT_EQ(m_window.GetFocusIndex(), 3);
    EXPECT_EQ(m_window.GetFocusedFile(), marked[3]);
    std::vector<uint32_t> selected;
    ASSERT_TRUE(Control().GetSelectedFiles(selected));
    // Focus alone is not enough: the item that takes it over must also be selected and scrolled
    // into view, so that a following command has a file to act on.
    EXPECT_NE(std::find(selected.begin(), selected.end(), marked[3]), selected.end());
    EXPECT_TRUE(Control().IsItemVisible(3));
}

TEST_F(ThumbWindowToolsTest, ApplyingASplasherAddsTheFilesToEachOfItsCategoriesAndStopsAtOneThatIsGone) {
    ShowHere();
    const std::vector<uint32_t> ten(m_here.begin(), m_here.begin() + 10);
    Select(ten);
    ClearRecords();
    EXPECT_TRUE(Enabled(CThumbWindow::FirstApplySplasherCommand));
    EXPECT_TRUE(Run(CThumbWindow::FirstApplySplasherCommand));
    // The category already holds m_away[0], a file outside the selection, and applying a splasher
    // must add to the members without replacing them.
    std::vector<uint32_t> both = ten;
    both.push_back(m_away[0]);
    EXPECT_EQ(Members(m_category), Sorted(both));
    EXPECT_EQ(Members(m_third), ten);
    EXPECT_TRUE(boxes.empty());

    // Applied again, every file is in both categories already: nothing to report.
    EXPECT_TRUE(Run(CThumbWindow::FirstApplySplasherCommand));
    EXPECT_TRUE(boxes.empty());

    const std::vector<uint32_t> two{m_here[10], m_here[11]};
    Select(two);
    ClearRecords();
    // The second splasher names m_category, then a removed category, then m_third. They are worked
    // through in that order and nothing is undone: the first grows to 10 + 1 + 2 = 13 members, the
    // second raises the one error box, and m_third stays at ten.
    EXPECT_TRUE(Run(CThumbWindow::FirstApplySplasherCommand + 1));
    both.insert(both.end(), two.begin(), two.end());
    EXPECT_EQ(Members(m_category), Sorted(both)) << "the category before the removed one keeps the files";
    EXPECT_EQ(Members(m_third), ten) << "the category after the removed one is not reached";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Style, MB_OK | MB_ICONERROR);
    EXPECT_EQ(boxes[0].Help, 19u);
    EXPECT_FALSE(boxes[0].Text.isEmpty());
}

TEST_F(ThumbWindowToolsTest, ASplasherIndexBeyondTheListChangesNothing) {
    ShowHere();
    Select({m_here[4]});
    const std::vector<uint32_t> both = Members(m_category);
    ClearRecords();
    // Two splashers exist, at index 0 and 1, so 2 is the first index beyond the list. The commands
    // still count as handled.
    for (const uint32_t index : {2u, 3u, 19u}) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(Run(CThumbWindow::FirstApplySplasherCommand + index));
    }
    EXPECT_EQ(Members(m_category), both);
    EXPECT_TRUE(Members(m_third).empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ThumbWindowToolsTest, TheModuleCommandsHandTheSelectionWithTheScopeOfTheWindowsContent) {
    struct Kind {
        const char* name;
        int32_t kind;
        uint32_t content;
        int32_t scopeKind;
        int32_t scopeId;
    };
    // A folder or category window passes its own id as scope, the bookmarks window the fixed id 1
    // and a result set 0.
    const Kind kinds[] = {
        {"folder", ContentFolder, m_folder, 1, int32_t(m_folder)},
        {"category", ContentCategory, m_category, 2, int32_t(m_category)},
        {"bookmarks", ContentBookmarks, 0, 3, 1},
        {"result set", ContentResultSet, 0, 0, 0},
    };
    struct Module {
        uint32_t command;
        int32_t module;
    };
    const Module modules[] = {
        {CThumbWindow::ImportExportCommand, SImportExportRequest::Dialog},
        {CThumbWindow::BatchProcessorCommand, SImportExportRequest::BatchConverter},
        {CThumbWindow::ContactSheetsCommand, SImportExportRequest::ContactSheet},
        {CThumbWindow::IPTCImportCommand, SImportExportRequest::IPTCImport},
        {CThumbWindow::EXIFImportCommand, SImportExportRequest::EXIFImport},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        m_window.SetContentKind(k.kind);
        m_window.ShowFiles({m_here[0], m_here[1], m_here[2]}, k.content, 1.0);
        Select({m_here[1], m_here[2]});
        for (const Module& m : modules) {
            SCOPED_TRACE(m.command);
            ClearRecords();
            EXPECT_TRUE(Run(m.command));
            ASSERT_EQ(m_tools.requests.size(), 1u);
            const SImportExportRequest& request = m_tools.requests[0];
            EXPECT_EQ(request.Kind, m.module);
            EXPECT_EQ(request.Context1, SCurrentSelection::SelectionWithCount);
            EXPECT_EQ(request.Context2, 0);
            EXPECT_EQ(Sorted(request.Files), Sorted({m_here[1], m_here[2]}));
            EXPECT_TRUE(request.Flag);
            const bool dialog = m.module == SImportExportRequest::Dialog;
            // Only the dialog is told the scope: for a category window it gets the category's id
            // here, while the batch converter started from the same window gets 0.
            EXPECT_EQ(request.Value2, dialog ? k.scopeId : 0);
            EXPECT_EQ(Commands().front(), dialog ? u"ShowCategoryAssignment 0"_qs : u"RunImportExport %1"_qs.arg(m.module));
        }
    }
}

TEST_F(ThumbWindowToolsTest, RunSelectionFromAResultSetWindowAsksForTheResultSetFlags) {
    // The recorded text holds the number of files and then the flags, so the same two files must
    // differ only in the second number.
    const std::pair<int32_t, const char*> cases[] = {
        {ContentFolder, "RunSelection 2 1"},
        {ContentResultSet, "RunSelection 2 401"},
    };
    for (const auto& [kind, expected] : cases) {
        SCOPED_TRACE(expected);
        m_window.SetContentKind(kind);
        m_window.ShowFiles({m_here[0], m_here[1], m_here[2]}, kind == ContentFolder ? m_folder : 0, 1.0);
        Select({m_here[0], m_here[1]});
        ClearRecords();
        EXPECT_TRUE(Run(CThumbWindow::RunSelectionCommand));
        EXPECT_EQ(Commands(), QStringList{QString::fromUtf8(expected)});
    }
}

TEST_F(ThumbWindowToolsTest, EveryCommandWithAnEmptySelectionDoesNothingButRunSelectionPassesItOn) {
    m_window.ShowFiles({}, m_folder, 1.0);
    const uint32_t commands[] = {
        CThumbWindow::ToggleBookmarkCommand, 35000, 35050, CThumbWindow::ToolCommand,
        CThumbWindow::SlideShowCommand, CThumbWindow::ReviewCommand, CThumbWindow::ImportExportCommand,
        CThumbWindow::BatchProcessorCommand, CThumbWindow::ContactSheetsCommand, CThumbWindow::IPTCImportCommand,
        CThumbWindow::EXIFImportCommand, CThumbWindow::BatchConvertCommand, CThumbWindow::SplasherDialogCommand,
        CThumbWindow::FirstApplySplasherCommand, CThumbWindow::NewSplasherCommand, CThumbWindow::UnassignCommand,
        CThumbWindow::SmartRenameCommand, CThumbWindow::RefreshXMPCacheCommand,
        CThumbWindow::ApplyXMPTemplateCommand,
    };
    const std::vector<uint32_t> both = Members(m_category);
    for (const uint32_t command : commands) {
        SCOPED_TRACE(command);
        ClearRecords();
        // Still handled: the command returns true and leaves no trace, not even a box or a coach
        // to tell the user.
        EXPECT_TRUE(Run(command));
        EXPECT_TRUE(Commands().isEmpty());
        EXPECT_TRUE(journal.isEmpty());
        EXPECT_TRUE(coaches.isEmpty());
        EXPECT_TRUE(boxes.empty());
    }
    EXPECT_EQ(Members(m_category), both);
    ClearRecords();
    // The exception is told of the empty selection, with a count of 0, instead of being held back.
    EXPECT_TRUE(Run(CThumbWindow::RunSelectionCommand));
    EXPECT_EQ(Commands(), QStringList{u"RunSelection 0 1"_qs});
}

TEST_F(ThumbWindowToolsTest, TheDocumentsXMPFunctionsReviewAndTheSplasherDialogsGetTheSelection) {
    m_window.SetContentKind(ContentCategory);
    m_window.ShowFiles({m_here[0], m_here[1], m_here[2]}, m_category, 1.0);
    Select({m_here[0], m_here[2]});
    ClearRecords();
    // The records are not cleared in between, so they grow in the order of the runs. The XMP
    // commands arrive among the tool calls and the other three in the journal; the order between
    // the two lists is not checked.
    for (const uint32_t command : {CThumbWindow::RefreshXMPCacheCommand, CThumbWindow::ApplyXMPTemplateCommand,
                                   CThumbWindow::ReviewCommand, CThumbWindow::SplasherDialogCommand,
                                   CThumbWindow::NewSplasherCommand})
        EXPECT_TRUE(Run(command));
    EXPECT_EQ(Commands(), (QStringList{u"RefreshXMPCache 2"_qs, u"ApplyXMPTemplate 2"_qs}));
    EXPECT_EQ(journal, (QStringList{u"reviewer 2 order 1"_qs, u"apply splasher dialog 2"_qs,
                                    u"new splasher dialog 2"_qs}));
}

TEST_F(ThumbWindowToolsTest, BatchConvertRunsThePresetAndReportsTheOutputFolder) {
    struct Case {
        const char* name;
        bool ok;
        SConverterPlan plan;
        QStringList steps;
        uint32_t box;
    };
    const QStringList made{u"batch dialog"_qs, u"converter made 40505 2"_qs, u"converter Init"_qs};
    // The plan's three flags decide in turn whether Init, Load and Run succeed. With {true, false,
    // true} the command stops after Load and shows no box. A failed Run still reaches Finish, with
    // 0 in place of 1, and is reported to the user. An empty plan stands for success throughout.
    const Case cases[] = {
        {"cancelled", false, {}, {u"batch dialog"_qs}, 0},
        {"init fails", true, {false, true, true}, made, 0},
        {"preset fails", true, {true, false, true}, made + QStringList{u"converter Load /presets/web.tbc"_qs}, 0},
        {"success", true, {},
         made + QStringList{u"converter Load /presets/web.tbc"_qs, u"converter Run"_qs, u"converter Finish 1"_qs}, 13500},
        {"errors", true, {true, true, false},
         made + QStringList{u"converter Load /presets/web.tbc"_qs, u"converter Run"_qs, u"converter Finish 0"_qs}, 13501},
    };
    ShowHere();
    Select({m_here[0], m_here[1]});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRecords();
        batchOk = c.ok;
        converter = c.plan;
        EXPECT_TRUE(Run(CThumbWindow::BatchConvertCommand));
        EXPECT_EQ(journal, c.steps);
        if (c.box == 0) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Help, c.box);
        EXPECT_EQ(boxes[0].Style, MB_OK | (c.box == 13500 ? MB_ICONINFORMATION : MB_ICONERROR));
        EXPECT_TRUE(boxes[0].Text.contains(u"'/converted'"_qs)) << boxes[0].Text.toStdString();
    }
}

TEST_F(ThumbWindowToolsTest, SmartRenameBracketsTheRenameAsABatchOnlyWhenTheUserConfirms) {
    ShowHere();
    Select({m_here[0], m_here[1]});
    // No dialog is opened; the hook hands back its result. Accepted must give the pair 13 and 14,
    // Rejected neither, as a lone 13 would leave the batch open.
    for (const int result : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        SCOPED_TRACE(result);
        ClearRecords();
        const CDlgSmartRename::Runner previous = CDlgSmartRename::SetRunner([result](CDlgSmartRename&) { return result; });
        EXPECT_TRUE(Run(CThumbWindow::SmartRenameCommand));
        CDlgSmartRename::SetRunner(previous);
        QStringList actions;
        for (const QString& line : m_tools.calls)
            if (line.startsWith(u"DispatchAction 1"_qs))
                actions << line;
        const QStringList expected = result == QDialog::Accepted
                                         ? QStringList{u"DispatchAction 13"_qs, u"DispatchAction 14"_qs}
                                         : QStringList();
        EXPECT_EQ(actions, expected);
    }
}

// The record of the second file cannot be renamed: the first keeps its new name on disk and
// in the database, the rest keep their old ones, the user hears of it once and the batch
// still ends, so that the thumbnail windows draw again.
TEST_F(ThumbWindowToolsTest, ASmartRenameFailingPartwayKeepsTheNamesBeforeItAndStillEndsTheBatch) {
    ShowHere();
    const std::vector<uint32_t> renamed{m_here[0], m_here[1], m_here[2]};
    Select(renamed);
    auto name = [this](uint32_t file) {
        CTQCatFile record;
        EXPECT_EQ(m_engine.GetFile(file, record), TQErr::Ok);
        return record.Properties().Name;
    };
    const QStringList before{name(renamed[0]), name(renamed[1]), name(renamed[2])};
    ClearRecords();
    const CDlgSmartRename::Runner previous = CDlgSmartRename::SetRunner([](CDlgSmartRename& dialog) {
        dialog.OnInitDialog();
        dialog.MaskBox()->setEditText(u"*_#"_qs);
        dialog.UpdatePreview();
        return int(QDialog::Accepted);
    });
    // Called with the id of the file whose record is due. 10001u lets a record through; the
    // exception for the second file stands for a database that refuses, after which that file must
    // be found under its old name on disk too.
    const CSmartRenameRun::RecordFault fault = CSmartRenameRun::SetRecordFault([&](uint32_t oid, const QString&) {
        if (oid == renamed[1])
            throw std::runtime_error("record refused");
        return 10001u;
    });
    EXPECT_TRUE(Run(CThumbWindow::SmartRenameCommand));
    // The hook refers to local variables of this test, so it must not stay set beyond it.
    CSmartRenameRun::SetRecordFault(fault);
    CDlgSmartRename::SetRunner(previous);
    const QString first = name(renamed[0]);
    EXPECT_NE(first, before[0]);
    EXPECT_TRUE(QFileInfo::exists(m_pictures.Folder() + u'/' + first)) << first.toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_pictures.Folder() + u'/' + before[0]));
    // The hook would have let the third file through, so its old name shows that the run stopped
    // at the second.
    for (const int i : {1, 2}) {
        EXPECT_EQ(name(renamed[size_t(i)]), before[i]);
        EXPECT_TRUE(QFileInfo::exists(m_pictures.Folder() + u'/' + before[i]));
    }
    EXPECT_EQ(boxes.size(), 1u);
    QStringList actions;
    for (const QString& line : m_tools.calls)
        if (line.startsWith(u"DispatchAction 1"_qs))
            actions << line;
    EXPECT_EQ(actions, (QStringList{u"DispatchAction 13"_qs, u"DispatchAction 14"_qs}));
}

TEST_F(ThumbWindowToolsTest, PropertyWindowShowsThePanelWithTheSelectionAndHidesItAgain) {
    ShowHere();
    Select({m_here[2]});
    ClearRecords();
    ASSERT_FALSE(m_window.IsPanelShown());
    EXPECT_TRUE(Run(CThumbWindow::PropertyWindowCommand));
    EXPECT_TRUE(m_window.IsPanelShown());
    CThumbPropWnd* panel = m_window.GetPropertyPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_EQ(coaches, QStringList{Coach(12980)});
    // QRect::bottom() is top + height - 1, hence the + 1: a control 400 high from 0 has its bottom
    // at 399 and the panel begins at 400. The two share the window's height without gap or
    // overlap.
    EXPECT_EQ(Control().geometry().bottom() + 1, panel->geometry().top());
    EXPECT_EQ(panel->geometry().bottom() + 1, m_window.height());
    EXPECT_EQ(Update(CThumbWindow::PropertyWindowCommand).Check(), 1);

    EXPECT_TRUE(Run(CThumbWindow::PropertyWindowCommand));
    EXPECT_FALSE(m_window.IsPanelShown());
    // The same pointer is asked after the second run, so hiding must keep the panel object alive.
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(Control().height(), m_window.height());
}

TEST_F(ThumbWindowToolsTest, CommandsOfMissingPartsAndOfOtherContentsShowDisabled) {
    ShowHere();
    Select({m_here[0]});
    const uint32_t parts[] = {35000, 35050, CThumbWindow::ToolCommand, CThumbWindow::SlideShowCommand,
                              CThumbWindow::ReviewCommand, CThumbWindow::BatchConvertCommand};
    // The services are shared state, so the copy is put back before the second loop, which shows
    // that their absence alone had disabled the commands. The checks in between are EXPECTs
    // because an ASSERT that failed would leave the test with the services still empty.
    const SThumbWindowServices given = SThumbWindowServices::Get();
    SThumbWindowServices::Get() = SThumbWindowServices();
    for (const uint32_t command : parts)
        EXPECT_FALSE(Enabled(command)) << command;
    SThumbWindowServices::Get() = given;
    for (const uint32_t command : parts)
        EXPECT_TRUE(Enabled(command)) << command;
    // Available in a folder window too, unlike the two commands that follow, which need a category
    // as content.
    for (const uint32_t command : {CThumbWindow::SplasherDialogCommand, CThumbWindow::FirstApplySplasherCommand,
                                   CThumbWindow::LastApplySplasherCommand})
        EXPECT_TRUE(Enabled(command)) << command;
    EXPECT_FALSE(Enabled(CThumbWindow::NewSplasherCommand)) << "a folder window";
    EXPECT_FALSE(Enabled(CThumbWindow::UnassignCommand)) << "a folder window";

    m_window.SetContentKind(ContentCategory);
    m_window.ShowFiles({m_here[0], m_here[1]}, m_category, 1.0);
    Select({m_here[0]});
    EXPECT_TRUE(Enabled(CThumbWindow::NewSplasherCommand));
    EXPECT_TRUE(Enabled(CThumbWindow::UnassignCommand));
    {
        // Selection and content are those that enabled the commands just above, so the lock alone
        // disables them here. It is released at the closing brace.
        const CIdleLock busy;
        for (const uint32_t command : {CThumbWindow::SplasherDialogCommand, CThumbWindow::FirstApplySplasherCommand,
                                       CThumbWindow::NewSplasherCommand, CThumbWindow::UnassignCommand,
                                       CThumbWindow::SlideShowCommand})
            EXPECT_FALSE(Enabled(command)) << command;
    }
}
