/*
 * Drives the dialog that collects folders and groups of files for a match and turns them into file
 * descriptors on accept. The pickers, the message boxes and the modal run are replaced by hooks
 * and queued answers, so a test queues its answers, adds entries, accepts and then reads the
 * descriptors, the run mode, the template and the settings. Folder entries are listed at accept
 * and not when they are added, so the disk may change in between. A file with a catalog record
 * carries its record numbers, and one without carries zeros.
 */
#include "ExternalMatchFixture.h"

#include "TQProfile.h"
#include "res/Tavora4Strings.h"

#include <QDir>
#include <optional>
#include <random>

namespace {

class DlgExternalMatchTest : public ExternalMatchFixture {};

TEST_F(DlgExternalMatchTest, RunNeedsAnEntryAndRemoveASelectedOne) {
    auto dialog = OpenDialog();
    EXPECT_FALSE(Enabled(*dialog, dialog->RunButton()));
    EXPECT_FALSE(Enabled(*dialog, dialog->RemoveButton()));
    // Adding an entry does not select it, so Run becomes available here while Remove still waits
    // for the selection below.
    AddFolder(*dialog, m_outside, false);
    EXPECT_TRUE(Enabled(*dialog, dialog->RunButton()));
    EXPECT_FALSE(Enabled(*dialog, dialog->RemoveButton()));
    dialog->Entries().item(0)->setSelected(true);
    EXPECT_TRUE(Enabled(*dialog, dialog->RemoveButton()));
    dialog->OnRemove();
    EXPECT_EQ(dialog->Entries().count(), 0);
    EXPECT_FALSE(Enabled(*dialog, dialog->RunButton()));
    EXPECT_FALSE(Enabled(*dialog, dialog->RemoveButton()));
    // The removed entry is gone from the run too.
    dialog->accept();
    EXPECT_TRUE(dialog->GetDescriptors().empty());
}

TEST_F(DlgExternalMatchTest, AFolderEntryGivesTheImagesOfItsFolderOrOfItsWholeTree) {
    // Each level's images in a group of their own: the folder's own first, then each
    // sub-folder depth first. The text file is no image.
    const QStringList top = {Outside(u"IMG.JPG"_qs), Outside(u"a.jpg"_qs), Outside(u"b.jpg"_qs)};
    const QStringList inner = {Outside(u"inner/c.jpg"_qs)};
    const QStringList deep = {Outside(u"inner/deep/d.jpg"_qs), Outside(u"inner/deep/e.jpg"_qs)};
    // The recursive case expects 3 + 1 + 2 files, taken from the result as the slices 0 to 2, 3,
    // and 4 to 5.
    const struct {
        const char* name;
        bool recursive;
        std::vector<QStringList> levels;
    } cases[] = {
        {"own files only", false, {top}},
        {"every level once", true, {top, inner, deep}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = OpenDialog();
        AddFolder(*dialog, m_outside, c.recursive);
        dialog->accept();
        const QStringList paths = Paths(*dialog);
        qsizetype at = 0;
        for (const QStringList& level : c.levels) {
            QStringList got = paths.mid(at, level.size());
            got.sort();
            EXPECT_EQ(got, level);
            at += level.size();
        }
        // The levels must use up the whole result; a file too many, such as the text file, would
        // show here.
        EXPECT_EQ(paths.size(), at);
        for (const STQFileDescriptor& descriptor : dialog->GetDescriptors()) {
            // Nothing in this folder has been catalogued in this test, so both record numbers stay
            // zero.
            EXPECT_EQ(descriptor.Oid, 0u);
            EXPECT_EQ(descriptor.FolderOid, 0u);
            EXPECT_FALSE(descriptor.URI.IsFolder());
        }
    }
}

TEST_F(DlgExternalMatchTest, ImagesAreTakenAsTheCatalogScanTakesThem) {
    // The scan with the image engine's masks decides which names are images; every file
    // it catalogued is an image of the match, matched to its record, and no other file is.
    std::vector<QString> masks;
    // The engine gives its masks as one text separated by semicolons, while the scan takes them as
    // a list.
    for (const QString& mask : CTQImgEngine::GetFileMasks().split(u';', Qt::SkipEmptyParts))
        masks.push_back(mask);
    ASSERT_EQ(Engine().ScanFolder(m_outside, masks, {}, 0, nullptr, 9), TQErr::Ok);
    CTQFolder folder;
    // The folder's address and the identity of its medium together find its record, so they are
    // read from the disk before the lookup.
    ASSERT_TRUE(Engine().GetFolderProperties(m_outside, folder));
    const uint32_t folderOid = Engine().LookupFolder(folder.URI(), folder.MediaID(), folder.MediaSerial());
    ASSERT_NE(folderOid, 0u);
    auto dialog = OpenDialog();
    AddFolder(*dialog, m_outside, false);
    dialog->accept();
    QStringList matched;
    for (const STQFileDescriptor& descriptor : dialog->GetDescriptors()) {
        EXPECT_NE(descriptor.Oid, 0u) << descriptor.URI.WindowsPath().toStdString();
        EXPECT_EQ(descriptor.FolderOid, folderOid);
        matched << descriptor.URI.FileName();
    }
    QStringList catalogued;
    // The expected names come from the disk and are kept when the catalog has a record for them.
    // Both lists are sorted below because neither side promises an order.
    for (const QString& name : QDir(m_outside).entryList(QDir::Files))
        if (Engine().LookupFile(name, folderOid) != 0)
            catalogued << name;
    matched.sort();
    catalogued.sort();
    EXPECT_EQ(matched, catalogued);
    // Two equal lists could both contain the text file, so its absence is checked separately.
    EXPECT_FALSE(matched.contains(u"notes.txt"_qs));
}

// The three files are one with a record, one that lies in the catalogued folder without a record
// of its own, and one from elsewhere. The second shows that FolderOid follows the file's record
// and not the folder it lies in.
TEST_F(DlgExternalMatchTest, ACataloguedFileCarriesItsRecordAndANewOneOnlyItsAddress) {
    const uint32_t folderOid = CatalogFolderOid();
    ASSERT_NE(folderOid, 0u);
    const uint32_t known = Engine().LookupFile(u"img003.jpg"_qs, folderOid);
    ASSERT_NE(known, 0u);
    CTQURI stored;
    ASSERT_EQ(Engine().GetFileURI(known, stored), TQErr::Ok);
    auto dialog = OpenDialog();
    AddFiles(*dialog, {Catalogued(u"img003.jpg"_qs), Catalogued(u"late.jpg"_qs), Outside(u"a.jpg"_qs)});
    dialog->accept();
    const std::vector<STQFileDescriptor>& got = dialog->GetDescriptors();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].Oid, known);
    EXPECT_EQ(got[0].FolderOid, folderOid);
    // A known file gets the address stored in the catalog, not one built again from the path that
    // was picked.
    EXPECT_EQ(got[0].URI, stored);
    const struct {
        size_t index;
        QString path;
    } outside[] = {{1, Catalogued(u"late.jpg"_qs)}, {2, Outside(u"a.jpg"_qs)}};
    for (const auto& c : outside) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(got[c.index].Oid, 0u);
        EXPECT_EQ(got[c.index].FolderOid, 0u);
        EXPECT_EQ(got[c.index].URI.WindowsPath(), c.path);
    }
}

TEST_F(DlgExternalMatchTest, EntriesRunInTheOrderAddedWhateverTheListShows) {
    auto dialog = OpenDialog();
    // The list shows both folders before both groups ('/' sorts before 'G'); the run
    // takes folder, group, folder, group.
    AddFolder(*dialog, m_outside + u"/inner/deep"_qs, false);
    AddFiles(*dialog, {Outside(u"b.jpg"_qs), Outside(u"a.jpg"_qs), Outside(u"inner/c.jpg"_qs)});
    AddFolder(*dialog, m_outside + u"/inner/deep"_qs, false);
    AddFiles(*dialog, {Catalogued(u"late.jpg"_qs)});
    // The same folder added twice makes two rows, since entries are not merged.
    ASSERT_EQ(dialog->Entries().count(), 4);
    QStringList shown;
    for (int row = 0; row < dialog->Entries().count(); ++row)
        shown << dialog->Entries().item(row)->text();
    QStringList sorted = shown;
    sorted.sort();
    EXPECT_EQ(shown, sorted);
    // The text of a group is a string resource whose placeholder is replaced by the number of its
    // files, here 3.
    EXPECT_EQ(shown.count(LoadTavora4String(955).replace(u"%lu"_qs, u"3"_qs)), 1);
    EXPECT_EQ(shown.count(m_outside + u"/inner/deep"_qs), 2);
    dialog->accept();
    QStringList paths = Paths(*dialog);
    // The four entries give 2 + 3 + 2 + 1 files, so the slices below start at 0, 2, 5 and 7.
    ASSERT_EQ(paths.size(), 8);
    QStringList first = paths.mid(0, 2);
    QStringList third = paths.mid(5, 2);
    first.sort();
    third.sort();
    const QStringList deep = {Outside(u"inner/deep/d.jpg"_qs), Outside(u"inner/deep/e.jpg"_qs)};
    EXPECT_EQ(first, deep);
    // A group keeps the order in which its files were picked, b before a, so this slice is
    // compared unsorted, unlike those of the folders.
    EXPECT_EQ(paths.mid(2, 3), (QStringList{Outside(u"b.jpg"_qs), Outside(u"a.jpg"_qs), Outside(u"inner/c.jpg"_qs)}));
    EXPECT_EQ(third, deep);
    EXPECT_EQ(paths[7], Catalogued(u"late.jpg"_qs));
}

TEST_F(DlgExternalMatchTest, TheTemplatesOfferedAreThoseWithMatchesSortedByTheirExactNames) {
    std::vector<uint32_t> before;
    ASSERT_EQ(Engine().GetSelectionTemplates(before), TQErr::Ok);
    const uint32_t lower = AddTemplate(u"b"_qs, true);
    const uint32_t upper = AddTemplate(u"B"_qs, true);
    AddTemplate(u"A without matches"_qs, false);
    const uint32_t first = AddTemplate(u"a"_qs, true);
    auto dialog = OpenDialog();
    QComboBox& combo = dialog->Templates();
    // One row for the interactive selection and three templates with matches make at least 4;
    // templates that were there before may add more.
    ASSERT_GE(combo.count(), 4);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.itemText(0), u"New interactive selection..."_qs);
    EXPECT_EQ(combo.itemData(0).toUInt(), 0u);
    std::vector<uint32_t> listed;
    QStringList names;
    // Row 0 is the interactive selection and takes no part in the sorting, so the loop starts
    // behind it.
    for (int index = 1; index < combo.count(); ++index) {
        names << combo.itemText(index);
        const uint32_t oid = combo.itemData(index).toUInt();
        // Only the templates added here are collected, so others in the database cannot upset the
        // expected order.
        if (oid == lower || oid == upper || oid == first)
            listed.push_back(oid);
    }
    EXPECT_FALSE(names.contains(u"A without matches"_qs));
    // Code units order: "B" before "a" before "b".
    EXPECT_EQ(listed, (std::vector<uint32_t>{upper, first, lower}));
    // The whole list, including templates not added here, must equal its own copy sorted with case
    // taken into account.
    QStringList sorted = names;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    EXPECT_EQ(names, sorted);
}

TEST_F(DlgExternalMatchTest, TheChoiceOfSelectionGivesTheRunModeAndTemplate) {
    const uint32_t kept = AddTemplate(u"kept"_qs, true);
    const uint32_t gone = AddTemplate(u"gone"_qs, true);
    const struct {
        const char* name;
        uint32_t chosen;
        bool removeFirst;
        int32_t mode;
        uint32_t oid;
        QString selectorName;
    } cases[] = {
        {"new interactive selection", 0, false, CDlgExternalMatch::RunInteractive, 0, QString()},
        {"stored template", kept, false, CDlgExternalMatch::RunTemplate, kept, u"kept"_qs},
        {"template gone before Run", gone, true, CDlgExternalMatch::RunTemplate, gone, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = OpenDialog();
        // The rows carry the template's number as data, and 0 finds the interactive selection.
        dialog->Templates().setCurrentIndex(dialog->Templates().findData(c.chosen));
        // The template goes after the dialog has listed it and before accept reads it. The run
        // keeps its mode and number, the selector stays without a name, and no message appears.
        if (c.removeFirst) {
            ASSERT_EQ(Engine().RemoveSelectionTemplate(c.chosen), TQErr::Ok);
        }
        AddFiles(*dialog, {Outside(u"a.jpg"_qs)});
        dialog->accept();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->GetRunMode(), c.mode);
        EXPECT_EQ(dialog->GetTemplateOid(), c.oid);
        EXPECT_EQ(dialog->GetSelector().Properties().Name, c.selectorName);
        EXPECT_EQ(dialog->GetDescriptors().size(), 1u);
    }
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(DlgExternalMatchTest, ASecondAddOfAFolderGivesItsFilesTwice) {
    auto dialog = OpenDialog();
    AddFolder(*dialog, m_outside + u"/inner"_qs, true);
    AddFolder(*dialog, m_outside + u"/inner"_qs, true);
    EXPECT_EQ(dialog->Entries().count(), 2);
    dialog->accept();
    const QStringList once = {Outside(u"inner/c.jpg"_qs), Outside(u"inner/deep/d.jpg"_qs),
                              Outside(u"inner/deep/e.jpg"_qs)};
    QStringList paths = Paths(*dialog);
    ASSERT_EQ(paths.size(), 6);
    QStringList firstRun = paths.mid(0, 3);
    QStringList secondRun = paths.mid(3);
    // The two halves are compared before sorting: both entries list the same tree, so the files
    // must come in the same order too.
    EXPECT_EQ(firstRun, secondRun);
    firstRun.sort();
    EXPECT_EQ(firstRun, once);
}

TEST_F(DlgExternalMatchTest, AFolderThatIsNotThereIsNoEntryAndACancelledPickerNone) {
    auto dialog = OpenDialog();
    AddFolder(*dialog, m_outside + u"/missing"_qs, false);
    // The answer names a folder that exists, so it is the cancel and not the path that keeps the
    // list empty.
    m_folderAnswers.push_back({m_outside, false, false});
    dialog->OnAddFolder();
    m_fileAnswers.push_back({});
    dialog->OnAddFiles();
    dialog->OnAddFiles();
    EXPECT_EQ(dialog->Entries().count(), 0);
    // An attempt that adds no entry must not move the folder where the pickers start.
    EXPECT_TRUE(dialog->GetLastFolder().isEmpty());
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(DlgExternalMatchTest, AFolderGoneBeforeRunAddsNothing) {
    const QString doomed = m_env.Home() + u"/doomed"_qs;
    ASSERT_TRUE(WriteGeneratedJpegs(doomed, 2));
    auto dialog = OpenDialog();
    AddFolder(*dialog, doomed, true);
    AddFolder(*dialog, m_outside + u"/inner/deep"_qs, false);
    // The folder disappears between adding and accepting. Its entry then gives no files, and the
    // two images of the other entry are still run without a message.
    ASSERT_TRUE(QDir(doomed).removeRecursively());
    dialog->accept();
    EXPECT_EQ(Paths(*dialog).size(), 2);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(DlgExternalMatchTest, ARunRemembersItsLastFolderForBothPickers) {
    {
        auto dialog = OpenDialog();
        EXPECT_TRUE(dialog->GetLastFolder().isEmpty());
        AddFolder(*dialog, m_outside + u"/inner"_qs, false);
        dialog->accept();
    }
    // The folder is stored with a closing slash, but the pickers below get it without one.
    const QString stored = m_outside + u"/inner/"_qs;
    EXPECT_EQ(Settings().GetExternalMatchFolder(), stored);
    EXPECT_EQ(CTQProfile::GetString(u"Settings"_qs, u"ExternalMatchFolder"_qs), stored);
    // A fresh settings object reads the value back, which shows that it was written out and not
    // just kept in memory.
    CSettings reloaded;
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.GetExternalMatchFolder(), stored);
    auto dialog = OpenDialog();
    // The first dialog has already recorded a start folder, so the list is emptied to leave the
    // second dialog's start as the only one.
    m_folderStarts.clear();
    m_folderAnswers.push_back({QString(), false, false});
    dialog->OnAddFolder();
    // No file is picked here; the call is made for the start folder that the file picker receives.
    AddFiles(*dialog, {});
    ASSERT_EQ(m_folderStarts.size(), 1);
    EXPECT_EQ(m_folderStarts.front(), m_outside + u"/inner"_qs);
    ASSERT_EQ(m_fileStarts.size(), 1u);
    EXPECT_EQ(m_fileStarts.front().Folder, m_outside + u"/inner"_qs);
}

TEST_F(DlgExternalMatchTest, TheFileDialogGetsAndGivesBackThePreviewOption) {
    for (int32_t preview : {0, 1}) {
        SCOPED_TRACE(preview);
        Settings().Data.FileDialogPreview = preview;
        auto dialog = OpenDialog();
        m_fileStarts.clear();
        CDlgExternalMatch::SetFilesChooser([&](QWidget*, CDlgExternalMatch::SFilesRequest& request) {
            // The request is copied before it is changed below, so the copy shows what the dialog
            // passed in.
            m_fileStarts.push_back(request);
            // The hook returns the opposite option: a stored 0 arrives as false, goes back as true
            // and must be stored as 1, which is 1 - 0.
            request.Preview = !request.Preview;
            request.Files = {Outside(u"a.jpg"_qs)};
            return true;
        });
        dialog->OnAddFiles();
        ASSERT_EQ(m_fileStarts.size(), 1u);
        EXPECT_EQ(m_fileStarts.front().Preview, preview == 1);
        EXPECT_EQ(Settings().Data.FileDialogPreview, 1 - preview);
    }
}

TEST_F(DlgExternalMatchTest, UnreadableTemplatesCloseTheDialogAsCancelledWithoutAMessage) {
    const uint32_t second = AddTemplate(u"second"_qs, true);
    AddTemplate(u"first"_qs, true);
    // Template number 0 stands for reading the list itself, another number for reading that
    // template. The last case throws instead of returning an error.
    const struct {
        const char* name;
        std::optional<uint32_t> failing;
        bool throws;
    } cases[] = {
        {"the list", 0u, false},
        {"one template", second, false},
        {"a damaged template", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DiskFaultDialog dialog(&Engine(), nullptr);
        dialog.failingTemplate = c.failing;
        dialog.throwOnTemplate = c.throws;
        bool shown = false;
        // The runner would answer Accepted, so a Rejected result can only come from the failed
        // reading before the dialog is run.
        CDlgExternalMatch::SetRunner([&](CDlgExternalMatch&) {
            shown = true;
            return int(QDialog::Accepted);
        });
        EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
        EXPECT_FALSE(shown);
        EXPECT_TRUE(dialog.TemplatesFailed());
    }
    EXPECT_TRUE(m_boxes.empty());
    // With every read answered the dialog runs.
    DiskFaultDialog dialog(&Engine(), nullptr);
    CDlgExternalMatch::SetRunner([](CDlgExternalMatch&) { return int(QDialog::Accepted); });
    EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
}

TEST_F(DlgExternalMatchTest, AFailureDuringRunIsShownAndTheFilesSoFarStillRun) {
    auto dialog = OpenDialog();
    // The entry that works is added first, so its two files are already collected when the second
    // entry fails.
    AddFolder(*dialog, m_outside + u"/inner/deep"_qs, false);
    AddFolder(*dialog, m_outside + u"/inner"_qs, false);
    // The hook is given folders with a closing slash, so the name to fail on must have one too.
    const QString failing = m_outside + u"/inner/"_qs;
    dialog->onList = [&](const QString& folder) {
        if (folder == failing)
            throw CTQException(13001, 0, QString::fromLatin1(__FILE__), __LINE__);
    };
    // The log may already hold lines of this dialog, so the count is taken first and only growth
    // is checked.
    const qsizetype logged = m_env.CountInLog(u"DlgExternalMatch"_qs);
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Paths(*dialog).size(), 2);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes.front().text, CTQWinEngine::GetErrorMessage(13001));
    EXPECT_EQ(m_boxes.front().style, MB_ICONERROR);
    EXPECT_EQ(m_boxes.front().help, 19u);
    EXPECT_GT(m_env.CountInLog(u"DlgExternalMatch"_qs), logged);
    // The run did not finish: its folder is not remembered.
    EXPECT_TRUE(Settings().GetExternalMatchFolder().isEmpty());
}

TEST_F(DlgExternalMatchTest, AFailureWhileAddingFilesIsLoggedAndLeavesTheList) {
    auto dialog = OpenDialog();
    AddFiles(*dialog, {Outside(u"a.jpg"_qs)});
    CDlgExternalMatch::SetFilesChooser([](QWidget*, CDlgExternalMatch::SFilesRequest&) -> bool {
        // The exception must be caught inside OnAddFiles. The entry added before stays, and the
        // dialog can still be accepted.
        throw std::bad_alloc();
    });
    const qsizetype logged = m_env.CountInLog(u"DlgExternalMatch"_qs);
    dialog->OnAddFiles();
    EXPECT_EQ(dialog->Entries().count(), 1);
    EXPECT_GT(m_env.CountInLog(u"DlgExternalMatch"_qs), logged);
    EXPECT_TRUE(m_boxes.empty());
    dialog->accept();
    EXPECT_EQ(Paths(*dialog), QStringList{Outside(u"a.jpg"_qs)});
}

TEST_F(DlgExternalMatchTest, AnyStoredFolderValueLoadsAndThePickersStartThere) {
    // The stored value is outside input: damaged, huge or of another type it still loads
    // as some text, and Run replaces it.
    static const char raw[] = "/photos/\xff\xfe\0tail/";
    // The length comes from the array less its closing zero, since the text has a zero byte inside
    // and would be cut there if its length were measured.
    QByteArray damaged(raw, sizeof raw - 1);
    // The seed is fixed, so each run of the test damages the same bytes and a failure can be
    // repeated.
    std::mt19937 random(131);
    for (char& byte : damaged)
        if (random() % 3 == 0)
            byte = char(random());
    const QVariant values[] = {QVariant(damaged), QVariant(QString(300000, u'x')), QVariant(7),
                               QVariant(QStringList{u"/a/"_qs, u"/b/"_qs}), QVariant()};
    for (const QVariant& value : values) {
        // An empty variant has no type name, and a null pointer must not reach the trace.
        SCOPED_TRACE(value.typeName() ? value.typeName() : "none");
        // The value is written past the settings object, flushed and then loaded, so it takes the
        // way of a value found in the file at start.
        CTQProfile::WriteValue(u"Settings"_qs, u"ExternalMatchFolder"_qs, value);
        ASSERT_TRUE(CTQProfile::Flush());
        ASSERT_TRUE(Settings().Load());
        auto dialog = OpenDialog();
        // The starts are cleared for each value, so exactly one is expected after the folder is
        // added.
        m_folderStarts.clear();
        AddFolder(*dialog, m_outside, false);
        ASSERT_EQ(m_folderStarts.size(), 1);
        dialog->accept();
        EXPECT_EQ(Settings().GetExternalMatchFolder(), m_outside + u'/');
    }
}

} // namespace
