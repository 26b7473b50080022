// The off-line cache dialog over a new document whose engine scanned folders of JPEGs:
// the state it opens in, what OK stores or clears, the statistics, and a missing cache
// folder.
#include "../document/TavoraDocOfflineFixture.h"

#include "TQWnd.h"
#include "admin/DlgOfflineCache.h"
#include "res/Tavora4Strings.h"

#include <QTest>

namespace {

// "day" of two JPEGs with "day/sub" of one below it, and "other" of one.
class DlgOfflineCacheTest : public TavoraDocOfflineFixture {
protected:
    // The document has to be open before the scan, and the JPEGs have to be on disk by then,
    // because the folder numbers are looked up from what the scan recorded.
    void SetUp() override {
        TavoraDocOfflineFixture::SetUp();
        ASSERT_NE(OpenDocument(), nullptr);
        WriteJpegs(Folder(u"day"_qs), 2);
        WriteJpegs(Folder(u"day/sub"_qs), 1);
        WriteJpegs(Folder(u"other"_qs), 1);
        ASSERT_EQ(Scan(Folder(QString()), true), 10001u);
        m_day = FolderOid(Folder(u"day"_qs));
        m_sub = FolderOid(Folder(u"day/sub"_qs));
        m_other = FolderOid(Folder(u"other"_qs));
        // 0 stands for no folder. With m_sub at 0 the cases about sub-folders would compare the
        // wrong thing, so the set-up stops here.
        ASSERT_NE(m_sub, 0u);
    }
    // The texts of the message boxes in the order they were shown. Tests clear m_boxes before each
    // case so that earlier boxes do not count.
    QStringList Shown() const {
        QStringList texts;
        for (const SShownBox& box : m_boxes)
            texts << box.text;
        return texts;
    }
    // Returns the document's own list, not a copy, and the tests compare it in order, so the
    // position of an added folder matters too.
    const std::vector<uint32_t>& Cached() const { return m_document->GetOfflineFolderList(); }

    uint32_t m_day = 0, m_sub = 0, m_other = 0;
};

// Only "day" is put on the list. "day/sub" lies below it but has no entry of its own, so its
// dialog opens unchecked just like that of "other".
TEST_F(DlgOfflineCacheTest, OpensCheckedOnlyForAFolderCachedItselfNotByItsParent) {
    m_document->AddOfflineCachedFolder(m_day);
    const struct {
        const char* name;
        uint32_t folder;
        bool enabled;
    } cases[] = {{"cached", m_day, true}, {"inherited", m_sub, false}, {"never cached", m_other, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDlgOfflineCache dialog(*m_document, c.folder);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), u"Off-Line Cache"_qs);
        EXPECT_EQ(dialog.EnableBox().isChecked(), c.enabled);
        EXPECT_TRUE(dialog.RecursiveBox().isChecked());
        EXPECT_TRUE(dialog.RecursiveBox().isEnabled());
        EXPECT_EQ(dialog.UpdateCacheButton().isEnabled(), c.enabled);
        // Opening the dialog calculates no statistics; the labels hold a question mark until the
        // button is pressed.
        for (QLabel* label : {&dialog.CountLabel(), &dialog.SizeLabel(), &dialog.TotalSizeLabel()})
            EXPECT_EQ(label->text(), u"?"_qs);
        // The update button follows the check box.
        QTest::mouseClick(&dialog.EnableBox(), Qt::LeftButton, {}, QPoint(6, dialog.EnableBox().height() / 2));
        // The click toggles the box, so the button's state is now the opposite of the one it
        // opened with.
        EXPECT_EQ(dialog.UpdateCacheButton().isEnabled(), !c.enabled);
    }
}

TEST_F(DlgOfflineCacheTest, OKStoresTheFolderWithOrWithoutItsSubFoldersOrAsksBeforeClearing) {
    // Enabling appends to the list: {other} becomes {other, day, sub}. Folders already listed keep
    // their places and are not added twice, so {sub, day} stays as it is. Clearing asks first,
    // even for a folder that was not cached, and removes "sub" along with "day" only when the
    // recursive box is checked.
    const struct {
        const char* name;
        std::vector<uint32_t> before;
        bool enable;
        bool recursive;
        std::deque<int> answers;
        bool asked;
        std::vector<uint32_t> after;
    } cases[] = {
        {"enabled with sub-folders", {m_other}, true, true, {}, false, {m_other, m_day, m_sub}},
        {"enabled alone", {}, true, false, {}, false, {m_day}},
        {"already listed", {m_sub, m_day}, true, true, {}, false, {m_sub, m_day}},
        {"never cached, No", {m_other}, false, true, {IDNO}, true, {m_other}},
        {"never cached, Yes", {m_other}, false, true, {IDYES}, true, {m_other}},
        {"cleared, No", {m_day, m_sub}, false, true, {IDNO}, true, {m_day, m_sub}},
        {"cleared with sub-folders", {m_day, m_sub, m_other}, false, true, {IDYES}, true, {m_other}},
        {"cleared alone", {m_day, m_sub}, false, false, {IDYES}, true, {m_sub}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_document->SetOfflineFolderList(c.before);
        m_boxes.clear();
        // The answers are handed out by the replaced message box, so they have to be in place
        // before OK is clicked.
        m_answers = c.answers;
        CDlgOfflineCache dialog(*m_document, m_day);
        dialog.show();
        dialog.EnableBox().setChecked(c.enable);
        dialog.RecursiveBox().setChecked(c.recursive);
        QTest::mouseClick(static_cast<QPushButton*>(CTQWnd::GetDlgItem(&dialog, CDlgOfflineCache::IdOK)),
                          Qt::LeftButton);
        // The dialog closes as Accepted even when the user answers No; the answer only decides
        // whether the list changes.
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
        EXPECT_EQ(Shown(), c.asked ? QStringList{LoadTavora4String(12900)} : QStringList());
        if (c.asked) {
            EXPECT_EQ(m_boxes[0].style, MB_YESNO | MB_ICONQUESTION);
        }
        EXPECT_EQ(Cached(), c.after);
    }
}

// The cache is filled in two steps, "day" through the dialog and "other" through the document, so
// that the figures for one folder and for the whole cache differ.
TEST_F(DlgOfflineCacheTest, TheStatisticsCountTheFoldersImagesAndTheWholeCache) {
    CDlgOfflineCache dialog(*m_document, m_day);
    dialog.show();
    // The update button is disabled until the box is checked, so this click has to come first.
    QTest::mouseClick(&dialog.EnableBox(), Qt::LeftButton, {}, QPoint(6, dialog.EnableBox().height() / 2));
    ASSERT_TRUE(dialog.UpdateCacheButton().isEnabled());
    QTest::mouseClick(&dialog.UpdateCacheButton(), Qt::LeftButton);
    EXPECT_TRUE(m_document->IsOfflineCached(m_day, false));
    // The recursive box was left checked, so the image of "day/sub" has to be in the cache as well
    // as the two of "day".
    for (const uint32_t file : FilesOf(m_day, true))
        EXPECT_TRUE(HasImage(file)) << file;
    ASSERT_TRUE(m_document->CreateOfflineCache(m_other, false));
    // Folder 0 asks for the whole cache. "day" counts 2 + 1 = 3 images with its sub-folder, and
    // "other" brings the total to 4.
    CTavoraDoc::SOfflineCacheStatistics day{m_day, 0, 0}, all{0, 0, 0};
    ASSERT_TRUE(m_document->GetOfflineCacheStatistics(day));
    ASSERT_TRUE(m_document->GetOfflineCacheStatistics(all));
    ASSERT_EQ(day.Count, 3u);
    ASSERT_EQ(all.Count, 4u);
    QTest::mouseClick(&dialog.StatisticsButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.CountLabel().text(), u"3"_qs);
    // The expected sizes are worked out from the document's own figures because the size of the
    // cached images is not fixed.
    EXPECT_EQ(dialog.SizeLabel().text(), u"%1 KB"_qs.arg(day.Size / 1024));
    EXPECT_EQ(dialog.TotalSizeLabel().text(), u"%1 KB"_qs.arg(all.Size / 1024));
    // A folder without a cache has no statistics: its labels show that nothing is known.
    const uint32_t shots = FolderOid(Folder(QString()));
    // The scanned root holds the cached folders but is not cached itself. Its count stays unknown,
    // while the total, which does not depend on the folder, is still shown.
    ASSERT_NE(shots, 0u);
    CDlgOfflineCache uncached(*m_document, shots);
    uncached.show();
    QTest::mouseClick(&uncached.StatisticsButton(), Qt::LeftButton);
    EXPECT_EQ(uncached.CountLabel().text(), u"?"_qs);
    EXPECT_EQ(uncached.TotalSizeLabel().text(), u"%1 KB"_qs.arg(all.Size / 1024));
}

TEST_F(DlgOfflineCacheTest, WithoutACacheFolderItSaysSoAndClosesAsIfOK) {
    const QString blocked = m_env.Home() + u"/blocked"_qs;
    // A plain file occupies the path, so no folder can be made there. The empty setting is the
    // other way to be without a cache folder.
    WriteFile(blocked, "a file where the cache folder would be");
    for (const QString& folder : {QString(), blocked}) {
        SCOPED_TRACE(folder.toStdString());
        Settings().Data.CacheFolder = folder;
        m_boxes.clear();
        CDlgOfflineCache dialog(*m_document, m_day);
        // Nobody presses a button: DoModal() has to return by itself after the warning, otherwise
        // the test would hang here.
        EXPECT_EQ(dialog.DoModal(), int(QDialog::Accepted));
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(Shown(), QStringList{LoadTavora4String(12901)});
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].style, MB_ICONWARNING);
    }
}

} // namespace
