/*
 * Drives the thumbnail window's IPTC, EXIF and XMP editor commands with a fake editor and checks
 * what each answer sets off. A test puts an answer and a list of changed files into the fixture's
 * editor, runs the command, and compares the document's calls, the import steps, the folder
 * records written, the property panel and the message boxes. The logs add up over commands, so a
 * test clears them, or calls NewWrites for a new baseline, before the command it measures. The
 * last test swaps the fake for the program's own XMP editor.
 */
#include "ThumbWindowEditorsFixture.h"

#include "TQGUIWinDefs.h"
#include "TQWinEngine.h"
#include "TQXMPEditor.h"
#include "editors/xmp/DlgXMPEditor.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

using EKind = CThumbMetadataEditor::EKind;

// One row gives the command, the fake editor's answer and what must follow. threeChanged fills the
// list of changed files even for a cancel, to show that the window then ignores it.
struct SEditorCase {
    const char* name;
    uint32_t command;
    uint32_t answer;
    bool threeChanged;
    // The document's calls after the editor, the import module's steps, and what else follows.
    QStringList calls;
    QStringList importSteps;
    // True when each of the three folder records is written exactly once, false when none is.
    bool touches;
    // True when the two selected files are back in the emptied panel, false when it stays empty.
    bool panel;
    bool box;
};

// The IPTC command dispatches 13 before its editor and 14 after it, and the updates follow the 14.
// Bracket has to stay above IPTCUpdates, because the objects of one source file are initialised in
// the order they are written.
const QStringList Bracket = {u"DispatchAction 13"_qs, u"DispatchAction 14"_qs};
const QStringList IPTCUpdates = Bracket + QStringList{u"UpdateOfflineCacheIPTC 3"_qs, u"UpdateFilesXMP 3 1"_qs};
const QStringList ImageUpdates = {u"UpdateOfflineCacheImages 3 1"_qs};
const QStringList IPTCRun = {u"made IPTC 3"_qs, u"load"_qs, u"first 0"_qs, u"run"_qs};
const QStringList EXIFRun = {u"made EXIF 3"_qs, u"load"_qs, u"first 0"_qs, u"run"_qs};

// With changed files and the answer 10002, IPTC still updates, imports and touches the folders,
// while EXIF and XMP only fill the panel and show the box. On 10001, XMP updates the images as
// EXIF does but runs no import and writes no folder record.
const SEditorCase EditorCases[] = {
    {"IPTC cancelled", 34165, 10010, true, Bracket, {}, false, false, false},
    {"IPTC closed, nothing written", 34165, 10001, false, Bracket, {}, false, true, false},
    {"IPTC closed, three folders written", 34165, 10001, true, IPTCUpdates, IPTCRun, true, true, false},
    {"IPTC failed, nothing written", 34165, 10002, false, Bracket, {}, false, true, true},
    {"IPTC failed after writing", 34165, 10002, true, IPTCUpdates, IPTCRun, true, true, true},
    {"EXIF cancelled", 34173, 10010, true, {}, {}, false, false, false},
    {"EXIF closed, nothing written", 34173, 10001, false, {}, {}, false, true, false},
    {"EXIF closed, three folders written", 34173, 10001, true, ImageUpdates, EXIFRun, true, true, false},
    {"EXIF failed, nothing written", 34173, 10002, false, {}, {}, false, true, true},
    {"EXIF failed after writing", 34173, 10002, true, {}, {}, false, true, true},
    {"XMP cancelled", 34333, 10010, true, {}, {}, false, false, false},
    {"XMP closed, nothing written", 34333, 10001, false, {}, {}, false, true, false},
    {"XMP closed, three folders written", 34333, 10001, true, ImageUpdates, {}, false, true, false},
    {"XMP failed, nothing written", 34333, 10002, false, {}, {}, false, true, true},
    {"XMP failed after writing", 34333, 10002, true, {}, {}, false, true, true},
};

TEST_F(ThumbWindowEditorsTest, EachEditorsAnswerBringsTheDocumentTheImportTheFoldersAndThePanelInLine) {
    for (const SEditorCase& c : EditorCases) {
        SCOPED_TRACE(c.name);
        ShowMixedSelection();
        // The panel starts empty, so files found in it afterwards were put there by the command.
        m_window.GetPropertyPanel()->SetFiles({}, 0, false);
        // Called for its side effect: it stores the present write counts, so the later call counts
        // this row's writes alone.
        NewWrites();
        m_document.calls.clear();
        import.steps.clear();
        editor.calls.clear();
        boxes.clear();
        editor.answer = c.answer;
        // The list names a file of the third folder that is not selected, so the folder writes
        // must follow the editor's list and not the selection.
        editor.changes = c.threeChanged ? ThreeFolders() : std::vector<uint32_t>();

        ASSERT_TRUE(RunCommand(c.command));

        // Stops the test here on a wrong count, because the next lines read element 0.
        ASSERT_EQ(editor.calls.size(), 1u);
        EXPECT_EQ(editor.calls[0].Files, (std::vector<uint32_t>{m_here[0], m_away[0]}));
        EXPECT_EQ(editor.calls[0].Current, m_here[0]);
        EXPECT_EQ(m_document.calls, c.calls);
        EXPECT_EQ(import.steps, c.importSteps);
        EXPECT_EQ(NewWrites(), c.touches ? Touches(1, 1, 1) : Touches(0, 0, 0)) << "each folder once";
        const std::vector<uint32_t> panel = c.panel ? std::vector<uint32_t>{m_here[0], m_away[0]}
                                                    : std::vector<uint32_t>();
        EXPECT_EQ(m_window.GetPropertyPanel()->Files(), panel);
        ASSERT_EQ(boxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(boxes[0].Text, CTQWinEngine::GetErrorMessage(c.answer));
            EXPECT_EQ(boxes[0].Style, MB_OK | MB_ICONINFORMATION);
            EXPECT_EQ(boxes[0].Help, 19u);
        }
    }
}

// The write flags are tested for bit value 2: the IPTC setting 2 gives the editor Flags 1, the
// EXIF setting 1 gives 0.
TEST_F(ThumbWindowEditorsTest, TheIPTCEditorRunsInsideTheBatchAndEachEditorGetsItsSettings) {
    Settings().IPTCWriteFlags = 2;
    Settings().EXIFWriteFlags = 1;
    Settings().XMPTemplateFolder = u"/templates/xmp"_qs;
    Settings().AsyncXMPUpdates = 1;
    ShowMixedSelection();
    ASSERT_TRUE(RunCommand(34165));
    EXPECT_EQ(editor.documentCalls, QStringList{u"DispatchAction 13"_qs}) << "the batch is open while it runs";
    m_document.calls.clear();
    ASSERT_TRUE(RunCommand(34173));
    ASSERT_TRUE(RunCommand(34333));
    // documentCalls is a copy of the whole call log, taken anew at each run. The log is not
    // cleared between the two commands, so an empty copy in the XMP run also shows that EXIF
    // dispatched nothing.
    EXPECT_EQ(editor.documentCalls, QStringList()) << "the other editors run outside a batch";

    ASSERT_EQ(editor.calls.size(), 3u);
    EXPECT_EQ(editor.calls[0].Kind, EKind::IPTC);
    EXPECT_EQ(editor.calls[0].Options.Flags, 1) << "bit value 2 keeps the file times";
    EXPECT_EQ(editor.calls[1].Kind, EKind::EXIF);
    EXPECT_EQ(editor.calls[1].Options.Flags, 0) << "bit value 1 alone does not";
    EXPECT_EQ(editor.calls[2].Kind, EKind::XMP);
    EXPECT_EQ(editor.calls[2].TemplateFolder, u"/templates/xmp"_qs);
    EXPECT_TRUE(editor.calls[2].AsyncXMP);
    EXPECT_EQ(editor.calls[2].Options.LoadOptions, m_app->GetSettings()->GetXMPLoadOptions());
    EXPECT_EQ(editor.calls[2].Options.StoreOptions, m_app->GetSettings()->GetXMPStoreOptions());

}

TEST_F(ThumbWindowEditorsTest, AnImportModuleWithoutStoredOptionsRunsNothing) {
    import.stored = false;
    ShowMixedSelection();
    editor.changes = ThreeFolders();
    ASSERT_TRUE(RunCommand(34165));
    // LoadOptions answered false, so neither the first option nor the run may follow.
    EXPECT_EQ(import.steps, (QStringList{u"made IPTC 3"_qs, u"load"_qs}));
    EXPECT_EQ(NewWrites(), Touches(1, 1, 1)) << "the folders are touched all the same";
}

// The commands still count as handled, and IPTC does not even open its batch.
TEST_F(ThumbWindowEditorsTest, AnEmptySelectionOpensNoEditor) {
    m_window.ShowFiles({}, m_folder, 1.0);
    for (const uint32_t command : {34165u, 34173u, 34333u})
        ASSERT_TRUE(RunCommand(command));
    EXPECT_TRUE(editor.calls.empty());
    EXPECT_EQ(m_document.calls, QStringList());
}

// The batch's end reaches the windows however the editor ends, so they draw again.
TEST_F(ThumbWindowEditorsTest, AnEditorThatThrowsClosesTheBatchAndShowsTheError) {
    editor.throws = true;
    ShowMixedSelection();
    for (const uint32_t command : {34165u, 34173u}) {
        boxes.clear();
        m_document.calls.clear();
        ASSERT_TRUE(RunCommand(command));
        ASSERT_EQ(boxes.size(), 1u) << command;
        EXPECT_EQ(boxes[0].Text, TQMessageBox::ExceptionText(CTQException(10035, 0, u"editor"_qs, 1, false)));
    }
    // The loop looks at the boxes only. IPTC runs once more on a fresh log, which must then hold
    // 13 and 14 and no update, while the import steps cover all three runs.
    m_document.calls.clear();
    ASSERT_TRUE(RunCommand(34165));
    EXPECT_EQ(m_document.calls, Bracket);
    EXPECT_TRUE(import.steps.isEmpty());
}

// The folder check is to find the editor's writes in the shown folder, so its record keeps
// the stamp the check compares with.
TEST_F(ThumbWindowEditorsTest, AnIPTCEditInTheShownFolderLeavesItsRecordAndMakesTheCheckDue) {
    Settings().FolderAutoRefresh = 1;
    ShowHere();
    m_window.SelectFiles({m_here[0], m_here[1]});
    // Two files lie in the shown folder and one in the third, so an IPTC edit writes the third
    // folder's record alone, and EXIF writes both records once.
    editor.changes = {m_here[0], m_here[1], m_more[0]};
    m_window.CheckShownFolder(nullptr, CThumbWindow::HintIdle, nullptr);
    // The time must be set first, or the 0 expected after the edit would prove nothing.
    ASSERT_NE(m_window.GetLastFolderCheck(), 0);
    NewWrites();
    ASSERT_TRUE(RunCommand(34165));
    EXPECT_EQ(NewWrites(), Touches(0, 0, 1));
    EXPECT_EQ(m_window.GetLastFolderCheck(), 0);
    m_window.CheckShownFolder(nullptr, CThumbWindow::HintIdle, nullptr);
    EXPECT_NE(m_window.GetLastFolderCheck(), 0) << "the next idle hint checked the folder";

    ASSERT_TRUE(RunCommand(34173));
    EXPECT_EQ(NewWrites(), Touches(1, 0, 1)) << "the EXIF editor touches the shown folder too";
}

TEST_F(ThumbWindowEditorsTest, AFolderThatCannotBeReadIsLoggedAndTheOthersAreTouched) {
    ShowMixedSelection();
    // The second number stands between real files, so the window has to go on past the failure to
    // reach m_more[0]. The two files of m_here still make one write, and the away folder gets none
    // although its file is selected.
    editor.changes = {m_here[0], 0xFFFFFFF0u, m_more[0], m_here[1]};
    NewWrites();
    ASSERT_TRUE(RunCommand(34165));
    EXPECT_EQ(NewWrites(), Touches(1, 0, 1));
    EXPECT_TRUE(LogText().contains(u"ThumbWindow"_qs));
}

// 4242 is none of the answers in the table above. The list of changed files is filled, yet it must
// cause neither updates nor folder writes.
TEST_F(ThumbWindowEditorsTest, AnUnknownAnswerShowsItsTextAndChangesNothingMore) {
    ShowMixedSelection();
    editor.answer = 4242;
    for (const uint32_t command : {34173u, 34333u}) {
        boxes.clear();
        m_document.calls.clear();
        editor.changes = ThreeFolders();
        NewWrites();
        ASSERT_TRUE(RunCommand(command));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Text, CTQWinEngine::GetErrorMessage(4242));
        EXPECT_EQ(m_document.calls, QStringList());
        EXPECT_EQ(NewWrites(), Touches(0, 0, 0));
    }
}

// The program's own XMP editor behind the command: its dialog opens on the focused file,
// and a cancelled dialog leaves everything as it was.
TEST_F(ThumbWindowEditorsTest, TheXMPCommandOpensTheLibrarysEditor) {
    // Without a factory from the test, the window makes its own editor.
    m_window.makeEditor = nullptr;
    int dialogs = 0;
    const auto previous = CTQXMPEditor::SetDialogRunner([&dialogs](tqeditors::CDlgXMPEditor& dialog) {
        ++dialogs;
        dialog.done(QDialog::Rejected);
        return int(QDialog::Rejected);
    });
    // The guard puts the old runner back even when a failed ASSERT leaves the test early. It is
    // declared after previous, so it runs while that is still alive.
    const auto restore = qScopeGuard([&previous] { CTQXMPEditor::SetDialogRunner(previous); });
    ShowMixedSelection();
    m_window.GetPropertyPanel()->SetFiles({}, 0, false);
    ASSERT_TRUE(RunCommand(34333));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(m_document.calls, QStringList());
    EXPECT_TRUE(boxes.empty());
}

} // namespace
