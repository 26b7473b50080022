/*
 * Opens catalogued files with applications found through desktop entries and looks at what was
 * really started. A test writes an entry for the recording program, opens files or chooses an
 * application, and compares the argument lists that WaitForCalls reads back; the entry has to be
 * in place before the command runs. Off-line media are played by the fixture's handler through
 * m_media, and failures show up in boxes or in the log. File properties go over the session bus
 * instead, to a fake file manager or to none.
 */
#include "ThumbWindowShellFixture.h"

#include "FakeFileManagerBus.h"

#include "document/OLFHFunctor.h"
#include "thumbs/DlgChooseApplication.h"
#include "thumbs/OpenFunctor.h"

#include <QUrl>

TEST_F(ThumbWindowShellTest, FilesNoApplicationOpensAskWhetherToGoOnAndEndTheBatchOnNo) {
    struct Case {
        const char* name;
        std::deque<int> answers;
        std::vector<uint32_t> helps;
        uint32_t result;
    };
    // No desktop entry is written, so every file tried fails. While files remain, the box asks Yes
    // or No; the last file has nothing to go on to and gets a plain OK box with help 51. Answering
    // Yes, then No gives helps 11 and 11 and the result Stop, and the third file is not tried.
    const Case cases[] = {
        {"yes to both", {IDYES, IDYES}, {11, 11, 51}, TQErr::Ok},
        {"no to the first", {IDNO}, {11}, COpenFunctor_::Stop},
        {"no to the second", {IDYES, IDNO}, {11, 11}, COpenFunctor_::Stop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        answers = c.answers;
        const std::vector<uint32_t> files{m_here[0], m_here[1], m_here[2]};
        // A handler keeps the files added to it, so each case needs a fresh one.
        FakeOffLineHandler handler(&m_engine, m_media);
        handler.AddOIDs(files);
        COpenFunctor_ open(int32_t(files.size()));
        EXPECT_EQ(COLFHFunctor::Run(handler, {}, open), c.result);
        ASSERT_EQ(boxes.size(), c.helps.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(boxes[i].Help, c.helps[i]);
            EXPECT_EQ(boxes[i].Style & MB_TYPEMASK, c.helps[i] == 11 ? MB_YESNO : MB_OK);
            EXPECT_EQ(boxes[i].Style & MB_ICONMASK, MB_ICONWARNING);
            EXPECT_TRUE(boxes[i].Text.startsWith(u"Unable to open "_qs + FilePath(files[i]) + u".\n"_qs))
                << boxes[i].Text.toStdString();
        }
    }
    EXPECT_TRUE(LogText().contains(u"ShellEx for "_qs + FilePath(m_here[0])));
}

TEST_F(ThumbWindowShellTest, AnOpenedFileStartsItsApplicationWithExactlyItsPath) {
    const uint32_t file = Catalogue(m_pictures.Folder(), m_folder, u"it's a \"pic\" $HOME.jpg"_qs, QSize(40, 30),
                                    qRgb(10, 20, 30), 0x7000);
    WriteRecorderEntry(u"recorder"_qs, u"image/jpeg;"_qs);
    SetDefault(u"image/jpeg"_qs, u"recorder"_qs);
    m_window.OpenFiles({file});
    const std::vector<QStringList> calls = WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    // A single argument equal to the path shows that the space, quotes and dollar sign in the name
    // were neither split nor expanded on the way.
    EXPECT_EQ(calls[0], QStringList{FilePath(file)});
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(m_media.made, 1);
}

TEST_F(ThumbWindowShellTest, AFileOnAMediumNotInsertedIsPassedOverSilently) {
    WriteRecorderEntry(u"recorder"_qs, u"image/jpeg;"_qs);
    SetDefault(u"image/jpeg"_qs, u"recorder"_qs);
    m_media.absent = {m_away[0]};
    m_window.OpenFiles({m_away[0], m_here[3]});
    const std::vector<QStringList> calls = WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], QStringList{FilePath(m_here[3])});
    EXPECT_TRUE(boxes.empty());
    // The absent file did reach the opening step, without its usable flag. The step returned Ok
    // for it, since any other code would have ended the handler's loop before the second file.
    EXPECT_EQ(m_media.processed, (std::vector<uint32_t>{m_away[0], m_here[3]}));
    EXPECT_FALSE(LogText().contains(u"ShellEx for "_qs + FilePath(m_away[0])));
}

TEST_F(ThumbWindowShellTest, AnEntryWhoseCommandCannotBeSplitIsNoApplication) {
    WriteRecorderEntry(u"broken"_qs, u"image/jpeg;"_qs, u"/bin/sh \"unclosed %f"_qs);
    SetDefault(u"image/jpeg"_qs, u"broken"_qs);
    m_window.OpenFiles({m_here[0]});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Help, COpenFunctor_::LastFileTextId);
    // Expecting no calls returns after one look at the folder, without the ten-second wait.
    EXPECT_TRUE(WaitForCalls(0).empty());
}

TEST_F(ThumbWindowShellTest, WithoutAHandlerOfOffLineMediaOnlyFilesOnLineOpen) {
    // Takes back the handler SetUp installed, so the away file has to be found off line without
    // one.
    IOffLineFileHandler::Creator::Set(nullptr);
    WriteRecorderEntry(u"recorder"_qs, u"image/jpeg;"_qs);
    SetDefault(u"image/jpeg"_qs, u"recorder"_qs);
    Unplug();
    m_window.OpenFiles({m_away[1], m_here[4]});
    const std::vector<QStringList> calls = WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], QStringList{FilePath(m_here[4])});
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ThumbWindowShellTest, ChooseApplicationListsTheTypesApplicationsAndStartsTheChosenOne) {
    WriteRecorderEntry(u"other"_qs, u"image/png;"_qs);
    WriteRecorderEntry(u"recorder"_qs, u"image/jpeg;"_qs);
    ShowHere();
    m_window.FocusFile(m_here[5], true);
    QStringList listed;
    // The runner stands in for showing the dialog and fills a local list by reference, so the
    // previous one is put back before the ASSERT below can leave the test early.
    const auto previous = CDlgChooseApplication::SetRunner([&listed](CDlgChooseApplication& dialog) {
        for (int i = 0; i < dialog.List().count(); ++i)
            listed << dialog.List().item(i)->text();
        dialog.List().setCurrentRow(0);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(Update(CThumbWindow::ChooseApplicationCommand).IsEnabled());
    EXPECT_TRUE(RunCommand(CThumbWindow::ChooseApplicationCommand));
    CDlgChooseApplication::SetRunner(previous);
    // The image/png entry must not appear. No default is set either, so it is the choice in the
    // dialog that starts the program.
    EXPECT_EQ(listed, QStringList{u"recorder"_qs});
    const std::vector<QStringList> calls = WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], QStringList{FilePath(m_here[5])});
}

TEST_F(ThumbWindowShellTest, ChooseApplicationCancelledStartsNothing) {
    WriteRecorderEntry(u"recorder"_qs, u"image/jpeg;"_qs);
    ShowHere();
    m_window.FocusFile(m_here[5], true);
    const auto previous = CDlgChooseApplication::SetRunner([](CDlgChooseApplication&) { return int(QDialog::Rejected); });
    RunCommand(CThumbWindow::ChooseApplicationCommand);
    CDlgChooseApplication::SetRunner(previous);
    EXPECT_TRUE(WaitForCalls(0).empty());
}

TEST_F(ThumbWindowShellTest, TheContextMenuOfOtherProgramsIsNeverOffered) {
    ShowHere();
    m_window.FocusFile(m_here[0], true);
    EXPECT_FALSE(Update(CThumbWindow::ContextMenuCommand).IsEnabled());
    // The same focused file enables this command, so the context menu is not off for want of a
    // focus.
    EXPECT_TRUE(Update(CThumbWindow::FilePropertiesCommand).IsEnabled());
}

TEST_F(ThumbWindowShellTest, FilePropertiesWithoutAFileManagerShowsAndLogsNothing) {
    // Points at a socket nobody creates in the temporary folder, so no bus answers; SetEnv keeps
    // the old value for TearDown.
    SetEnv("DBUS_SESSION_BUS_ADDRESS", u"unix:path="_qs + m_desktop.Path(u"no-bus"));
    ShowHere();
    m_window.FocusFile(m_here[0], true);
    EXPECT_TRUE(RunCommand(CThumbWindow::FilePropertiesCommand));
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(LogText().contains(u"Shell Error"_qs));
}


TEST_F(ThumbWindowShellTest, ChooseApplicationHandsAWebAddressAsItsText) {
    WriteRecorderEntry(u"recorder"_qs, u"image/jpeg;"_qs);
    const uint32_t web = CatalogueAddress(u"http://example.com/pics/"_qs, u"web.jpg"_qs);
    m_window.ShowFiles({web, m_here[0]}, 0, 1.0);
    m_window.FocusFile(web, true);
    // Accepts without picking a row; the single listed application must be started all the same.
    const auto previous = CDlgChooseApplication::SetRunner([](CDlgChooseApplication& dialog) {
        EXPECT_EQ(dialog.List().count(), 1);
        return int(QDialog::Accepted);
    });
    RunCommand(CThumbWindow::ChooseApplicationCommand);
    CDlgChooseApplication::SetRunner(previous);
    const std::vector<QStringList> calls = WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], QStringList{u"http://example.com/pics/web.jpg"_qs});
}

TEST_F(ThumbWindowShellTest, FilePropertiesAsksTheFileManagerAndLogsItsRefusal) {
    FakeFileManagerBus bus;
    ASSERT_TRUE(bus.Started());
    ASSERT_TRUE(bus.AddFileManager());
    ShowHere();
    m_window.FocusFile(m_here[2], true);
    RunCommand(CThumbWindow::FilePropertiesCommand);
    EXPECT_EQ(bus.FileManager().Calls(),
              QStringList{u"ShowItemProperties "_qs + QUrl::fromLocalFile(FilePath(m_here[2])).toString(QUrl::FullyEncoded)});
    // Checked before the refusal, so that the error found in the log afterwards can only come from
    // the second call.
    EXPECT_FALSE(LogText().contains(u"Shell Error"_qs));

    bus.FileManager().failing = true;
    RunCommand(CThumbWindow::FilePropertiesCommand);
    EXPECT_TRUE(LogText().contains(u"Shell Error"_qs));
    EXPECT_TRUE(boxes.empty());
}
