#include "ByteMutations.h"
#include "WizardProfileBytes.h"

#include <gtest/gtest.h>

// Damaged one-click profiles: every load ends with a result, and a refused one leaves the
// record as it was.

namespace {

// With empty texts: the lengths of the folder, the user and the password slot, then the
// count of the categories.
constexpr qsizetype FolderLength = 10, UserLength = 24, PasswordLength = 32, CategoryCount = 36;

} // namespace

TEST(DBWizardInfoMutation, DamagedProfilesLoadOrLeaveTheRecordAlone) {
    SDBWizardInfo sample;
    sample.AssignCategories = {4, 5, 6};
    sample.ImportIPTC = true;
    sample.AllFormats = false;
    const QByteArray valid = StoredProfileBytes(sample);
    SDBWizardInfo initial;
    initial.Recursive = false;
    const QByteArray before = StoredProfileBytes(initial);
    for (const QByteArray& bytes : ByteMutations(valid, {FolderLength, UserLength, PasswordLength, CategoryCount})) {
        SDBWizardInfo info = initial;
        if (!LoadProfileBytes(info, bytes)) {
            EXPECT_EQ(StoredProfileBytes(info), before);
            continue;
        }
        EXPECT_LE(info.AssignCategories.size(), size_t(bytes.size()));
        StoredProfileBytes(info);
    }
    SDBWizardInfo info;
    ASSERT_TRUE(LoadProfileBytes(info, valid));
    EXPECT_EQ(info.AssignCategories, sample.AssignCategories);
    EXPECT_TRUE(info.ImportIPTC);
}
