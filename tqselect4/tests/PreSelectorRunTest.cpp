/*
 * Feeds what the category and folder pages store into the engine's selection and compares the ids
 * of the files it finds. A test first puts files into the database, then makes the master, loads a
 * record into the page and finishes the choice through the page's own controls. Run stores the
 * selector from the master, so the controls' state reaches the engine by the way a user's choice
 * would.
 */
#include "PreSelectorFixture.h"

#include "CatalogFile.h"
#include "SelCategories.h"
#include "SelFolders.h"
#include "TQCatFile.h"
#include "TQResultSet.h"
#include "pages/PPSelCategory.h"
#include "pages/PPSelFolders.h"

#include <QCheckBox>
#include <QRadioButton>
#include <algorithm>

// What the pages store selects the files the user chose when the engine runs it.
class PreSelectorRunTest : public PreSelectorTest {
protected:
    uint32_t AddFile(const QString& name, uint32_t folder) {
        CTQCatFile file(0, name, folder);
        return AddCatalogFile(m_engine, file);
    }
    // The files of a run of the stored selector, sorted.
    std::vector<uint32_t> Run() {
        CTQSelector selector;
        EXPECT_EQ(m_master->StoreSelector(selector), TQErr::Ok);
        CTQResultSet result;
        bool aborted = false;
        EXPECT_EQ(m_engine.RunSelection({}, selector, result, aborted), TQErr::Ok);
        std::vector<uint32_t> files;
        // Matches are grouped by result entry; the ids are flattened and sorted, so a test
        // compares which files were found and not their order.
        for (const STQResultSetEntry& entry : result.Properties().Entries)
            for (const STQRSEntry& match : entry.Matches)
                files.push_back(match.Oid);
        std::sort(files.begin(), files.end());
        return files;
    }
    void LoadAndShow(const QString& key, CTQMemFile feature) {
        CTQSelector in;
        in.SetFeature(key, feature);
        ASSERT_EQ(m_master->LoadSelector(in), TQErr::Ok);
        QApplication::processEvents();
    }
};

TEST_F(PreSelectorRunTest, CategoriesTickedWithAndSelectTheFilesInBoth) {
    AddFolders();
    const uint32_t folder = m_folders.at(u"/r1/"_qs);
    const uint32_t inA = AddFile(u"a.jpg"_qs, folder), inB = AddFile(u"b.jpg"_qs, folder),
                   inBoth = AddFile(u"ab.jpg"_qs, folder);
    // In neither category, so it must stay out of the result.
    AddFile(u"none.jpg"_qs, folder);
    CTQGroup a, b;
    ASSERT_EQ(m_engine.GetGroup(m_categories.at(u"A"_qs), a), TQErr::Ok);
    ASSERT_EQ(m_engine.GetGroup(m_categories.at(u"B"_qs), b), TQErr::Ok);
    // The groups are local objects filled by GetGroup; the files added here reach the database
    // through SetGroup.
    a.Images().Set(inA);
    a.Images().Set(inBoth);
    b.Images().Set(inB);
    b.Images().Set(inBoth);
    ASSERT_EQ(m_engine.SetGroup(a), TQErr::Ok);
    ASSERT_EQ(m_engine.SetGroup(b), TQErr::Ok);
    MakeWith(Categories, &CPPSelCategory::Make);

    SSelCategories record;
    record.Mode = 1;
    // The record names A alone, so B and the And operator can come only from the page's controls.
    record.Categories = {m_categories.at(u"A"_qs)};
    LoadAndShow(Categories, FeatureOf(record));
    // B ticked in the tree, And chosen.
    std::vector<uint32_t> ticked = {m_categories.at(u"A"_qs), m_categories.at(u"B"_qs)};
    PageOf<CPPSelCategory>().Tree().SetCheckedItems(ticked, false);
    for (QRadioButton* button : PageOf<CPPSelCategory>().findChildren<QRadioButton*>())
        if (CTQWnd::GetDlgCtrlID(button) == CPPSelCategory::AndId)
            Click(*button);
    // A holds a.jpg and ab.jpg, B holds b.jpg and ab.jpg, and the one file in both is ab.jpg.
    EXPECT_EQ(Run(), std::vector<uint32_t>{inBoth});
}

TEST_F(PreSelectorRunTest, AFolderWithItsSubFoldersSelectsTheFilesBelowIt) {
    AddFolders();
    const uint32_t top = AddFile(u"top.jpg"_qs, m_folders.at(u"/r2/d/"_qs));
    const uint32_t below = AddFile(u"below.jpg"_qs, m_folders.at(u"/r2/d/y/"_qs));
    // A sibling folder and another root show that the selection goes down from /r2/d/ and not
    // sideways or up.
    AddFile(u"beside.jpg"_qs, m_folders.at(u"/r2/c/"_qs));
    AddFile(u"other.jpg"_qs, m_folders.at(u"/r1/"_qs));
    MakeWith(u"TQSELFolders"_qs, &CPPSelFolders::Make);

    SSelFolders record;
    record.Mode = 1;
    // The record names just /r2/d/; the file in /r2/d/y/ is found because the click below switches
    // the sub-folders on.
    record.Folders = {m_folders.at(u"/r2/d/"_qs)};
    LoadAndShow(u"TQSELFolders"_qs, FeatureOf(record));
    for (QCheckBox* box : PageOf<CPPSelFolders>().findChildren<QCheckBox*>())
        if (CTQWnd::GetDlgCtrlID(box) == CPPSelFolders::SubFoldersId)
            Click(*box);
    std::vector<uint32_t> expected{top, below};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Run(), expected);
}
