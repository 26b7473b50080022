// The FolderWatch dialog's controls: what a database opens with, the settings file it
// reads and writes, the templates offered, the category checks and the rules that lock
// the settings while the monitor runs.
#include "CheckTreeCtrl.h"
#include "FolderWatchFixture.h"
#include "res/Tavora4Strings.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {

using FW = CDlgFolderWatch;

// Adds two readers to the fixture that turn a control's contents into plain lists, so a test can
// compare a whole combo box or tree with one expectation.
class DlgFolderWatchTest : public FolderWatchFixture {
protected:
    // Names come back in display order, so comparing the result checks the sorting as well as the
    // content.
    QStringList TemplateNames() {
        QStringList names;
        auto* box = Control<QComboBox>(FW::IdTemplates);
        for (int i = 0; i < box->count(); ++i)
            names.push_back(box->itemText(i));
        return names;
    }
    // The cast is unchecked, so the id must belong to a check tree; the tests pass IdFolders and
    // IdCategories.
    std::vector<uint32_t> Checked(int32_t tree) {
        std::vector<uint32_t> keys;
        static_cast<CCheckTreeCtrl*>(Control(tree))->GetCheckedItems(keys);
        return keys;
    }
};

} // namespace

TEST_F(DlgFolderWatchTest, ANewDatabaseOpensWithTheDefaultsAndStartDisabled) {
    CataloguedFolder(u"a"_qs, 1);
    OpenDialog();
    EXPECT_TRUE(IsChecked(FW::IdDetect));
    EXPECT_TRUE(IsChecked(FW::IdUseCRC));
    EXPECT_TRUE(IsChecked(FW::IdSubFolders));
    EXPECT_TRUE(IsChecked(FW::IdBookmark));
    EXPECT_FALSE(IsChecked(FW::IdKeep));
    EXPECT_FALSE(IsChecked(FW::IdAssignCategories));
    EXPECT_EQ(Control<QSpinBox>(FW::IdSimilarity)->value(), 98);
    EXPECT_EQ(Control<QSpinBox>(FW::IdInterval)->value(), 10);
    // The database holds one catalogued folder, yet it opens unchecked. That is why Start is
    // disabled here: having a folder is not enough, one must be checked.
    EXPECT_TRUE(Checked(FW::IdFolders).empty());
    EXPECT_FALSE(IsEnabled(FW::IdStart));
    EXPECT_EQ(m_dialog->StatusText(), u"Monitoring..."_qs);
    EXPECT_FALSE(Control(FW::IdLightOn)->isVisible());
    EXPECT_FALSE(Control(FW::IdLightOff)->isVisible());
    EXPECT_EQ(Control<QPushButton>(FW::IdStart)->text(), u"Start Monitor"_qs);
}

TEST_F(DlgFolderWatchTest, TheNumbersRunInTheirSpinRanges) {
    OpenDialog();
    auto* interval = Control<QSpinBox>(FW::IdInterval);
    auto* similarity = Control<QSpinBox>(FW::IdSimilarity);
    EXPECT_EQ(interval->minimum(), 0);
    EXPECT_EQ(interval->maximum(), 120);
    EXPECT_EQ(similarity->minimum(), 65);
    EXPECT_EQ(similarity->maximum(), 100);
    // A typed similarity below the range is not taken as some other stored value.
    similarity->findChild<QLineEdit*>()->setText(u"55"_qs);
    // Makes the spin box take the typed text at once, without waiting for Enter or a loss of
    // focus. The check below accepts any value from 65 up, since it matters only that 55 does not
    // get through.
    similarity->interpretText();
    EXPECT_GE(similarity->value(), 65);
}

TEST_F(DlgFolderWatchTest, OnlyTheFileOfThisDatabaseIsRead) {
    const uint32_t folder = CataloguedFolder(u"a"_qs, 1);
    const TQGuid own = Engine().GetUniqueId();
    TQGuid other = own;
    // Flipping the lowest bit guarantees an id that differs from the database's own, whatever that
    // id is, while all the other fields stay equal.
    other.Data1 ^= 1;
    const struct {
        const char* name;
        TQGuid id;
        // The file always stores 55. The dialog shows 55 when it accepts the file and the default
        // of 10 when the id does not match.
        int interval;
        bool folderChecked;
    } cases[] = {
        {"this database", own, 55, true},
        {"another database", other, 10, false},
    };
    for (const auto& c : cases) {
        // Both passes write to the same path, so the second file replaces the first and only
        // DatabaseId differs between them. The dialog is opened again each time because the
        // settings are taken over on opening.
        SFolderWatchSettings stored;
        stored.DatabaseId = c.id;
        stored.Interval = 55;
        stored.Folders = {folder};
        ASSERT_TRUE(stored.Save(SettingsPath()));
        OpenDialog();
        EXPECT_EQ(Control<QSpinBox>(FW::IdInterval)->value(), c.interval) << c.name;
        EXPECT_EQ(Checked(FW::IdFolders) == std::vector<uint32_t>{folder}, c.folderChecked) << c.name;
        // Start follows the folder check: a rejected file leaves no folder checked and therefore
        // nothing to start.
        EXPECT_EQ(IsEnabled(FW::IdStart), c.folderChecked) << c.name;
    }
}

TEST_F(DlgFolderWatchTest, CloseWritesTheControlsBesideTheDatabase) {
    const uint32_t folder = CataloguedFolder(u"a"_qs, 1);
    OpenDialog();
    EXPECT_EQ(SettingsPath(), m_env.Home() + u"/New Photos.fwp"_qs);
    static_cast<CCheckTreeCtrl*>(Control(FW::IdFolders))->SetCheckedItems({folder}, true);
    // Zero is the lowest value of the range and must be stored as 0, not be mistaken for an unset
    // interval and replaced by the default of 10.
    Control<QSpinBox>(FW::IdInterval)->setValue(0);
    // A click toggles, so the outcome depends on the defaults: Keep goes from off to on and
    // SubFolders from on to off. UseCRC is left alone and must be saved as it opened.
    Click(FW::IdKeep);
    Click(FW::IdSubFolders);
    // Closing goes through reject, so the settings are written even though the dialog's result is
    // IDCANCEL.
    m_dialog->reject();
    EXPECT_EQ(m_dialog->result(), IDCANCEL);
    EXPECT_FALSE(m_dialog->isVisible());
    const SFolderWatchSettings stored = StoredSettings();
    EXPECT_EQ(stored.Folders, std::vector<uint32_t>{folder});
    EXPECT_EQ(stored.Interval, 0u);
    EXPECT_TRUE(stored.KeepResultSets);
    EXPECT_FALSE(stored.IncludeSubFolders);
    EXPECT_TRUE(stored.UseCRC);
}

TEST_F(DlgFolderWatchTest, AnUncheckedCategoryBoxSavesNoCategories) {
    const uint32_t category = AddCategory(u"Holiday"_qs);
    const struct {
        bool box;
        std::vector<uint32_t> saved;
    } cases[] = {{true, {category}}, {false, {}}};
    for (const auto& c : cases) {
        // Written anew in each pass because closing the dialog overwrites the file; the second
        // pass must also start with the category stored. A stored category is what makes the box
        // open checked.
        StoreSettings([&](SFolderWatchSettings& s) { s.Categories = {category}; });
        OpenDialog();
        EXPECT_TRUE(IsChecked(FW::IdAssignCategories));
        EXPECT_EQ(Checked(FW::IdCategories), std::vector<uint32_t>{category});
        // Only the box is cleared here, not the check in the tree. The saved list must still be
        // empty, so the box decides whether the checked categories count.
        if (!c.box)
            Click(FW::IdAssignCategories);
        EXPECT_EQ(IsEnabled(FW::IdCategories), c.box);
        m_dialog->reject();
        EXPECT_EQ(StoredSettings().Categories, c.saved) << c.box;
    }
}

TEST_F(DlgFolderWatchTest, AssigningWithoutACategoryIsRefusedOnStartAndClose) {
    const uint32_t folder = CataloguedFolder(u"a"_qs, 1);
    const uint32_t category = AddCategory(u"Doubles"_qs);
    StoreSettings([&](SFolderWatchSettings& s) { s.Folders = {folder}; });
    OpenDialog();
    Click(FW::IdAssign);
    EXPECT_TRUE(IsEnabled(FW::IdChooseCategory));
    // accept is the start path and reject the close path. With IdAssign chosen but no category
    // picked, each shows the same error and gives up, so the monitor stays stopped and the dialog
    // stays open.
    m_dialog->accept();
    EXPECT_FALSE(m_dialog->IsRunning());
    m_dialog->reject();
    EXPECT_TRUE(m_dialog->isVisible());
    const QString message = LoadTavora4String(14426);
    // The count is asserted first because the loop below would pass without checking anything if
    // no box had been shown.
    ASSERT_EQ(m_boxes.size(), 2u);
    for (const SShownBox& box : m_boxes)
        EXPECT_EQ(box, (SShownBox{message, MB_OK | MB_ICONERROR, 14426}));
    // The refused close must leave the file untouched: it still holds 0, whereas the accepted
    // close further down stores 1 for the same choice.
    EXPECT_EQ(StoredSettings().DuplicateAction, 0);

    // The popup opens below the button, its right edge on the button's.
    m_dialog->pick = category;
    Click(FW::IdChooseCategory);
    QWidget* button = Control(FW::IdChooseCategory);
    // The button's bottom right corner in screen coordinates. With that corner at (500, 300), the
    // expected popup is 200 by 200 with its top left at (300, 300), so its right edge meets the
    // button's.
    const QPoint corner = button->mapToGlobal(QPoint(button->width(), button->height()));
    EXPECT_EQ(m_dialog->pickedAt, QRect(corner.x() - 200, corner.y(), 200, 200));
    EXPECT_EQ(Control<QLineEdit>(FW::IdCategoryName)->text(), u"Doubles"_qs);
    m_dialog->reject();
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(StoredSettings().DuplicateAction, 1);
    EXPECT_EQ(StoredSettings().DuplicateCategory, category);
}

TEST_F(DlgFolderWatchTest, OnlyTemplatesWithMatchesAreOfferedSortedByName) {
    // Added out of alphabetical order, so a list in order of creation would fail the comparisons
    // below.
    AddTemplate(u"b similar"_qs, true);
    AddTemplate(u"no matches"_qs, false);
    const uint32_t chosen = AddTemplate(u"A copies"_qs, true);
    AddTemplate(u"c faces"_qs, true);
    // A stored template is selected on opening only in combination with UseCRC being off, which is
    // what turns IdUseTemplate on.
    StoreSettings([&](SFolderWatchSettings& s) {
        s.UseCRC = false;
        s.SelectionTemplate = chosen;
    });
    // The database's own templates are listed by the same rule.
    std::vector<uint32_t> ids;
    ASSERT_EQ(Engine().GetSelectionTemplates(ids), 10001u);
    QStringList expected;
    for (const uint32_t id : ids) {
        CTQSelector selector;
        ASSERT_EQ(Engine().GetSelectionTemplate(id, selector), 10001u);
        if (selector.Properties().NeedsOriginals)
            expected.push_back(selector.Properties().Name);
    }
    // QString's operator compares code units, so capitals sort before small letters. The dialog
    // has to use the same order for every name, not just for the ones added here.
    std::sort(expected.begin(), expected.end());
    OpenDialog();
    const QStringList names = TemplateNames();
    EXPECT_EQ(names, expected);
    EXPECT_FALSE(names.contains(u"no matches"_qs));
    // Relative positions are compared because the database's own templates may stand between the
    // added ones.
    EXPECT_LT(names.indexOf(u"A copies"_qs), names.indexOf(u"b similar"_qs));
    EXPECT_LT(names.indexOf(u"b similar"_qs), names.indexOf(u"c faces"_qs));
    EXPECT_EQ(Control<QComboBox>(FW::IdTemplates)->currentText(), u"A copies"_qs);
    EXPECT_TRUE(IsChecked(FW::IdUseTemplate));
    EXPECT_TRUE(IsEnabled(FW::IdTemplates));
    EXPECT_TRUE(IsEnabled(FW::IdSimilarity));
    // Template and similarity belong to the template search, so switching to the checksum must
    // disable both.
    Click(FW::IdUseCRC);
    EXPECT_FALSE(IsEnabled(FW::IdTemplates));
    EXPECT_FALSE(IsEnabled(FW::IdSimilarity));
}

TEST_F(DlgFolderWatchTest, CheckingAFolderEnablesStart) {
    const uint32_t folder = CataloguedFolder(u"a"_qs, 1);
    OpenDialog();
    auto* tree = static_cast<CCheckTreeCtrl*>(Control(FW::IdFolders));
    tree->SetCheckedItems({folder}, true);
    // The tree's message is sent by hand after the checks are changed from code; on receiving it
    // the dialog decides again whether Start is enabled.
    KSWindowMessageEvent::Send(m_dialog.get(), CCheckTreeCtrl::Message(), 0, 0);
    EXPECT_TRUE(Control(FW::IdStart)->isEnabled());
    tree->SetCheckedItems({}, false);
    KSWindowMessageEvent::Send(m_dialog.get(), CCheckTreeCtrl::Message(), 0, 0);
    EXPECT_FALSE(Control(FW::IdStart)->isEnabled());
}

TEST_F(DlgFolderWatchTest, WhileRunningTheSettingsAreLockedAndCloseDoesNothing) {
    const uint32_t folder = CataloguedFolder(u"a"_qs, 1);
    StoreSettings([&](SFolderWatchSettings& s) { s.Folders = {folder}; });
    OpenDialog();
    // accept works as a toggle: this call starts the monitor and the same call further down stops
    // it. The button's text changes along with the state.
    m_dialog->accept();
    ASSERT_TRUE(m_dialog->IsRunning());
    EXPECT_EQ(Control<QPushButton>(FW::IdStart)->text(), u"Stop Monitor"_qs);
    for (const int32_t id : {FW::IdFolders, FW::IdSubFolders, FW::IdDetect, FW::IdKeep, FW::IdInterval,
                             FW::IdClose, FW::IdCategories, FW::IdUseCRC, FW::IdBookmark})
        EXPECT_FALSE(IsEnabled(id)) << id;
    // Shrink follows the opposite rule to the locked controls: it is enabled during a run and
    // disabled again after it.
    EXPECT_TRUE(IsEnabled(FW::IdShrink));
    // During a run, closing is ignored altogether: it neither hides the dialog nor stops the
    // monitor.
    m_dialog->reject();
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_TRUE(m_dialog->IsRunning());
    // Passes when there is no file at all and fails only if one exists without folders. The
    // existence test comes first so that a missing file is never read.
    EXPECT_FALSE(QFile::exists(SettingsPath()) && StoredSettings().Folders.empty());
    m_dialog->accept();
    EXPECT_FALSE(m_dialog->IsRunning());
    EXPECT_EQ(Control<QPushButton>(FW::IdStart)->text(), u"Start Monitor"_qs);
    EXPECT_TRUE(IsEnabled(FW::IdClose));
    EXPECT_FALSE(IsEnabled(FW::IdShrink));
}

TEST_F(DlgFolderWatchTest, ControlsWithAStringOfTheirIdShowItAsTip) {
    OpenDialog();
    const struct {
        int32_t id;
        const char16_t* tip;
    } cases[] = {
        {FW::IdSubFolders, u"Automatically monitor sub-folders of the selected folders"},
        {FW::IdDetect, u"Enable this option if you want Tavora to scan for duplicate images"},
        {FW::IdUseCRC, u"Find duplicates using the 32-Bit CRC checksum"},
        {FW::IdUseTemplate, u"Find duplicates using one of your selectors"},
        {FW::IdSimilarity, u"The minimum similarity for considering files as duplicates"},
        {FW::IdBookmark, u"Bookmark images considered as duplicates"},
        {FW::IdAssign, u"Assign duplicate images to a category of your choice"},
        {FW::IdDelete, u"Automatically delete files considered as duplicates (Be careful!)"},
        {FW::IdChooseCategory, u"Browse for a category"},
        {FW::IdKeep, u"If this option is unchecked, Tavora will not retain intermediate result sets"},
        {FW::IdInterval, u"The amount of time to pass before Tavora rechecks for updates"},
        {FW::IdShrink, u"Hide the Tavora main window to the Windows System Tray"},
        {FW::IdFolders, u""},
    };
    // The last row is the counterexample: the folder tree has no string for its id, so its tip
    // must be empty.
    for (const auto& c : cases)
        EXPECT_EQ(Control(c.id)->toolTip(), QString::fromUtf16(c.tip)) << c.id;
    EXPECT_EQ(m_dialog->windowTitle(), u"Tavora FolderWatch"_qs);
}

TEST_F(DlgFolderWatchTest, HelpAsksForTheDialogsPage) {
    OpenDialog();
    std::vector<std::pair<uint32_t, uint32_t>> requests;
    // The hook is shared by all dialogs and this one refers to a local vector, so the previous
    // hook is kept and put back before the test ends.
    const CDialogBase::HelpHook previous =
        CDialogBase::SetHelpHook([&](uint32_t data, uint32_t command) { requests.emplace_back(data, command); });
    Click(FW::IdHelp);
    CDialogBase::SetHelpHook(previous);
    // The whole list is compared, so a second request from the same click would fail too. The page
    // number is the help base plus the dialog's template id.
    const std::vector<std::pair<uint32_t, uint32_t>> expected{{CDialogBase::HelpIdBase + FW::TemplateId, CDialogBase::HelpContext}};
    EXPECT_EQ(requests, expected);
    EXPECT_TRUE(m_dialog->isVisible());
}

// The document's FolderWatch command opens the dialog modally for its database, and
// closing it writes the settings file beside the database.
TEST_F(DlgFolderWatchTest, TheDocumentCommandRunsTheDialogForItsDatabase) {
    STavoraDocServices& services = CTavoraDoc::Services();
    // The services are shared state, so the old function is kept and restored right after the
    // command. The checks in between do not abort the test, so the restore is reached even if the
    // command fails.
    const auto previous = std::exchange(services.RunFolderWatch, &CDlgFolderWatch::RunForDocument);
    // With no file left from before, its existence at the end proves that this run wrote it.
    QFile::remove(SettingsPath());
    bool shown = false;
    // Must be queued before the command is sent: the command blocks in the modal dialog's event
    // loop, and the timer fires inside that loop.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Gives null for a missing modal widget and for one of another type, so shown stays false
        // in both cases.
        auto* dialog = dynamic_cast<CDlgFolderWatch*>(modal);
        shown = dialog && dialog->windowTitle() == u"Tavora FolderWatch"_qs;
        // Whatever modal widget is open gets closed, even the wrong one, because otherwise the
        // command would not return and the test would hang instead of failing.
        if (modal)
            modal->close();
    });
    EXPECT_TRUE(m_document->OnCmdMsg(34110, CN_COMMAND, nullptr));
    services.RunFolderWatch = previous;
    EXPECT_TRUE(shown);
    EXPECT_TRUE(QFile::exists(SettingsPath()));
}
