/*
 * Exercises CMRUComboBox against a profile file that each test gets in its own temporary folder.
 * Tests seed and read the numbered entries directly through CTQProfile, so the key layout is
 * checked apart from the combo box's own code. Loading is an explicit LoadHistory call, while
 * saving is mostly observed by letting a box go out of scope, which is why boxes sit in inner
 * blocks before the stored values are read.
 */
#include "MRUComboBox.h"
#include "TQProfile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

const QString Section = u"Settings\\MRU"_qs;
const QString Prefix = u"DlgSearchFN1"_qs;

class MRUComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override { CTQProfile::SetFile(m_folder.Path(u"Tavora4.conf")); }
    // Runs before m_folder is destroyed, so the profile has let go of the file by the time its
    // folder goes.
    void TearDown() override { CTQProfile::SetFile(QString()); }

    static void Store(int index, const QString& text) {
        // Index 4 gives the key DlgSearchFN1\MRU4 in the section Settings\MRU.
        CTQProfile::WriteString(Section, Prefix + u"\\MRU"_qs + QString::number(index), text);
    }
    static QString Stored(int index) {
        // The fallback text tells a missing key from one stored with empty text.
        return CTQProfile::GetString(Section, Prefix + u"\\MRU"_qs + QString::number(index), u"<none>"_qs);
    }
    static QStringList Entries(const QComboBox& box) {
        QStringList entries;
        for (int i = 0; i < box.count(); ++i)
            entries << box.itemText(i);
        return entries;
    }
    TempFolder m_folder;
};

TEST_F(MRUComboBoxTest, LoadingStopsAtTheFirstGapAndSkipsEqualEntries) {
    Store(0, u"*.jpg"_qs);
    Store(1, u"*.JPG"_qs);
    Store(2, u"*.tif"_qs);
    Store(4, u"*.png"_qs);
    CMRUComboBox box;
    box.SetProfile(Section, Prefix, false, 10);
    box.LoadHistory();
    // Entry 1 differs from entry 0 only in case and is dropped. Index 3 was not stored, so reading
    // ends there and *.png at index 4 is not reached.
    EXPECT_EQ(Entries(box), (QStringList{u"*.jpg"_qs, u"*.tif"_qs}));
    EXPECT_TRUE(box.isEditable());
}

TEST_F(MRUComboBoxTest, ARerunEntryMovesToTheTopOnce) {
    CMRUComboBox box;
    box.addItems({u"a"_qs, u"b"_qs, u"Third"_qs, u"d"_qs});
    box.setEditText(u"typed"_qs);
    // Matches "Third" whatever the case; the new spelling replaces the old one at the top.
    box.AddEntry(u"third"_qs);
    EXPECT_EQ(Entries(box), (QStringList{u"third"_qs, u"a"_qs, u"b"_qs, u"d"_qs}));
    EXPECT_EQ(box.currentText(), u"typed"_qs);
    box.AddEntry(u"new"_qs);
    EXPECT_EQ(box.count(), 5);
}

TEST_F(MRUComboBoxTest, DestructionWritesAtMostTheMaximum) {
    Store(10, u"old ten"_qs);
    Store(11, u"old eleven"_qs);
    {
        CMRUComboBox box;
        box.SetProfile(Section, Prefix, true, 10);
        // Each entry goes to the top, so counting down from 11 leaves "entry 0" first. The maximum
        // of 10 does not trim the box itself, only what is written: indices 0 to 9.
        for (int i = 11; i >= 0; --i)
            box.AddEntry(u"entry %1"_qs.arg(i));
        EXPECT_EQ(box.count(), 12);
    }
    EXPECT_EQ(Stored(0), u"entry 0"_qs);
    EXPECT_EQ(Stored(9), u"entry 9"_qs);
    EXPECT_EQ(Stored(10), u"old ten"_qs);
    EXPECT_EQ(Stored(11), u"old eleven"_qs);
    EXPECT_EQ(CTQProfile::GetString(Section, u"DlgSearchFN1\\MRU0"_qs), u"entry 0"_qs);

    {
        CMRUComboBox box;
        box.SetProfile(Section, Prefix, true, 10);
        box.addItems({u"x"_qs, u"y"_qs, u"z"_qs});
    }
    EXPECT_EQ(Stored(2), u"z"_qs);
    // Three items overwrite indices 0 to 2 only; a shorter list leaves the later keys as the
    // previous box wrote them.
    EXPECT_EQ(Stored(3), u"entry 3"_qs);

    // Without saving on destruction, or without a section, nothing is written.
    {
        CMRUComboBox box;
        box.SetProfile(Section, Prefix, false, 10);
        box.addItem(u"never"_qs);
    }
    CMRUComboBox box;
    box.SetProfile(QString(), Prefix, true, 10);
    box.addItem(u"never"_qs);
    box.SaveHistory(10);
    EXPECT_EQ(Stored(0), u"x"_qs);
}

} // namespace
