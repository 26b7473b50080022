#include "PreSelectorFixture.h"

#include "ByteMutations.h"
#include "SelCategories.h"
#include "SelFolders.h"
#include "pages/PPSelCategory.h"
#include "pages/PPSelFolders.h"

// Damaged category and folder features load through their real pages to a result code,
// also when the pages are shown afterwards.
class PreSelectorMutationTest : public PreSelectorTest {
protected:
    void Run(const QString& key, const QByteArray& valid, std::initializer_list<qsizetype> lengths) {
        for (const QByteArray& damaged : ByteMutations(valid, lengths, 117, 120)) {
            const CTQSelector selector = SelectorWith(key, damaged);
            EXPECT_GE(m_master->LoadSelector(selector), 10000u);
            CTQSelector out;
            EXPECT_GE(m_master->StoreSelector(out), 10000u);
            SelectLimits();
        }
    }
    // The common part's size, where the record's own header begins.
    static qsizetype CommonSize() {
        SSelCoreData common;
        CTQMemFile file(false, 4096, 4096);
        common.Store(&file, false);
        return qsizetype(file.GetFileSize());
    }
};

TEST_F(PreSelectorMutationTest, DamagedCategoryFeaturesEndWithACode) {
    MakeWith(Categories, &CPPSelCategory::Make);
    SSelCategories record;
    record.Mode = 1;
    record.Categories = {m_categories.at(u"A"_qs), m_categories.at(u"B1"_qs), 4242};
    record.Operator = 1;
    const QByteArray valid = SelBuilderTest::Bytes(FeatureOf(record));
    // The common tag's length, the record's tag length, its list count after Mode.
    const qsizetype ownTag = CommonSize() + 2 + 4;
    Run(Categories, valid, {2 + 4, ownTag, ownTag + 4 + 6 + 4});
}

TEST_F(PreSelectorMutationTest, DamagedFolderFeaturesEndWithACode) {
    AddFolders();
    MakeWith(u"TQSELFolders"_qs, &CPPSelFolders::Make);
    SSelFolders record;
    record.Mode = 1;
    record.Folders = {m_folders.at(u"/r1/"_qs), m_folders.at(u"/r2/d/"_qs), 4242};
    record.IncludeSubFolders = true;
    const QByteArray valid = SelBuilderTest::Bytes(FeatureOf(record));
    const qsizetype ownTag = CommonSize() + 2 + 4;
    Run(u"TQSELFolders"_qs, valid, {2 + 4, ownTag, ownTag + 4 + 6});
}
