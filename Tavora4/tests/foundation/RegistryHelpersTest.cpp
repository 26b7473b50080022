/*
 * Checks that registry-style calls are served from the profile file. Keys below the program's own
 * path turn into profile sections, so the tests write through one side and read through the other.
 * Each test has a profile file of its own in a temporary folder. Keys outside that path, or below
 * a root that is not served, have to fail without leaving anything in the profile.
 */
#include "foundation/RegistryHelpers.h"
#include "TQProfile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <array>

namespace {

// What follows this prefix is the profile section: Own plus "\Settings" is section "Settings".
const QString Own = u"Software\\Kestrane\\Tavora\\4"_qs;

class RegistryHelpersTest : public ::testing::Test {
protected:
    void SetUp() override { CTQProfile::SetFile(m_folder.Path(u"Tavora4.conf")); }
    // Runs before m_folder is destroyed, so the profile no longer points at a file in it.
    void TearDown() override { CTQProfile::SetFile(QString()); }
    TempFolder m_folder;
};

TEST_F(RegistryHelpersTest, BinaryValuesRoundTripAndRefuseSmallBuffers) {
    const std::array<unsigned char, 5> stored{0, 1, 0xFE, 0xFF, 7};
    // The key is written in another mix of cases than Own and still has to land in section
    // "Settings", as key names are compared without case.
    ASSERT_TRUE(RegWriteBinary(HKEY_CURRENT_USER, u"SOFTWARE\\kestrane\\TAVORA\\4\\Settings"_qs,
                               u"User"_qs, stored.data(), stored.size()));
    EXPECT_EQ(CTQProfile::GetBinary(u"Settings"_qs, u"User"_qs).size(), 5);

    uint32_t size = 0;
    ASSERT_TRUE(RegGetValueSize(HKEY_CURRENT_USER, Own + u"\\Settings"_qs, u"User"_qs, size));
    EXPECT_EQ(size, 5u);
    std::array<unsigned char, 8> buffer{};
    // The size goes in as the room in the buffer (8) and comes back as the bytes stored (5).
    size = buffer.size();
    ASSERT_TRUE(RegReadBinary(HKEY_CURRENT_USER, Own + u"\\Settings"_qs, u"User"_qs,
                              buffer.data(), size));
    EXPECT_EQ(size, 5u);
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), buffer.begin()));

    std::array<unsigned char, 4> small{9, 9, 9, 9};
    size = small.size();
    // Five bytes do not fit in four: the call fails as a whole, with no partial copy, and leaves
    // both the buffer and the size as they were.
    EXPECT_FALSE(RegReadBinary(HKEY_CURRENT_USER, Own + u"\\Settings"_qs, u"User"_qs,
                               small.data(), size));
    EXPECT_EQ(small, (std::array<unsigned char, 4>{9, 9, 9, 9}));
    EXPECT_EQ(size, 4u);
}

TEST_F(RegistryHelpersTest, StringsReadTheirDefaultOnEveryFailure) {
    CTQProfile::WriteString(u"Settings"_qs, u"Name"_qs, u"Kestrane"_qs);
    CTQProfile::WriteInt(u"Settings"_qs, u"Count"_qs, 12);
    CTQProfile::WriteString(u"Machine\\Paths"_qs, u"Home"_qs, u"/opt"_qs);
    CTQProfile::WriteBinary(u"Settings"_qs, u"User"_qs, QByteArray("ab", 2));

    struct Case {
        HKEY root;
        QString subKey;
        QString name;
        bool found;
        QString value;
    };
    // The machine root reads from sections below "Machine", so "Paths" is found there and not
    // under the user root. Binary data is not returned as a string. Own plus "0\Settings" ends in
    // "\40\Settings": it begins with the same characters but is a different key, so a plain prefix
    // comparison would wrongly accept it.
    const Case cases[] = {
        {HKEY_CURRENT_USER, Own + u"\\Settings"_qs, u"Name"_qs, true, u"Kestrane"_qs},
        // The profile keeps no types: a number is text too.
        {HKEY_CURRENT_USER, Own + u"\\Settings"_qs, u"Count"_qs, true, u"12"_qs},
        {HKEY_LOCAL_MACHINE, Own + u"\\Paths"_qs, u"Home"_qs, true, u"/opt"_qs},
        {HKEY_CURRENT_USER, Own + u"\\Settings"_qs, u"Missing"_qs, false, u"dflt"_qs},
        {HKEY_CURRENT_USER, Own + u"\\Settings"_qs, u"User"_qs, false, u"dflt"_qs},
        {HKEY_CURRENT_USER, Own + u"\\Paths"_qs, u"Home"_qs, false, u"dflt"_qs},
        {HKEY_CURRENT_USER, u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"_qs,
         u"AppData"_qs, false, u"dflt"_qs},
        {HKEY_CURRENT_USER, Own + u"0\\Settings"_qs, u"Name"_qs, false, u"dflt"_qs},
        {HKEY_CLASSES_ROOT, Own + u"\\Settings"_qs, u"Name"_qs, false, u"dflt"_qs},
    };
    for (const Case& c : cases) {
        // Starts as junk to show that a failed read overwrites the value with the default.
        QString value = u"junk"_qs;
        EXPECT_EQ(RegReadString(c.root, c.subKey, c.name, value, u"dflt"_qs), c.found)
            << c.subKey.toStdString() << " " << c.name.toStdString();
        EXPECT_EQ(value, c.value) << c.subKey.toStdString() << " " << c.name.toStdString();
    }
}

TEST_F(RegistryHelpersTest, ForeignKeysAreNeverWritten) {
    const char bytes[] = "x";
    EXPECT_FALSE(RegWriteBinary(HKEY_CURRENT_USER, u"Software\\Other"_qs, u"User"_qs, bytes, 1));
    EXPECT_FALSE(RegWriteBinary(HKEY_CLASSES_ROOT, Own, u"User"_qs, bytes, 1));
    uint32_t size = 7;
    EXPECT_FALSE(RegGetValueSize(HKEY_CURRENT_USER, u"Software\\Other"_qs, u"User"_qs, size));
    // The refused writes must not have created a section or key under some other name either.
    EXPECT_TRUE(CTQProfile::ChildSections(QString()).isEmpty());
    EXPECT_TRUE(CTQProfile::ChildKeys(QString()).isEmpty());
}

TEST_F(RegistryHelpersTest, TextCountsAsUtf16WithItsZero) {
    CTQProfile::WriteString(u"Settings"_qs, u"Name"_qs, u"Abc"_qs);
    uint32_t size = 0;
    ASSERT_TRUE(RegGetValueSize(HKEY_CURRENT_USER, Own + u"\\Settings"_qs, u"Name"_qs, size));
    // Three characters and the closing zero make four UTF-16 units of two bytes, so 8. That size
    // then serves as the exact room for the read below.
    EXPECT_EQ(size, 8u);
    std::array<char, 8> buffer{};
    ASSERT_TRUE(RegReadBinary(HKEY_CURRENT_USER, Own + u"\\Settings"_qs, u"Name"_qs,
                              buffer.data(), size));
    EXPECT_EQ(QByteArray(buffer.data(), 8), QByteArray("A\0b\0c\0\0\0", 8));
}

TEST_F(RegistryHelpersTest, DeletingASubKeyWorksOnceAndNeverAboveAnother) {
    CTQProfile::WriteInt(u"Settings\\DlgPrompt"_qs, u"AskDelete"_qs, 1);
    CTQProfile::WriteInt(u"Settings"_qs, u"Keep"_qs, 1);
    const QString prompt = u"SOFTWARE\\%1\\%2\\%3\\DlgPrompt"_qs.arg(u"Kestrane"_qs, u"Tavora\\4"_qs,
                                                                   u"Settings"_qs);
    // "Settings" still has "DlgPrompt" below it, so it is refused, as RegDeleteKey does with a key
    // that has subkeys. "DlgPrompt" has none and goes; a second attempt finds nothing and fails.
    EXPECT_FALSE(RegDeleteSubKey(HKEY_CURRENT_USER, Own + u"\\Settings"_qs));
    EXPECT_TRUE(RegDeleteSubKey(HKEY_CURRENT_USER, prompt));
    EXPECT_FALSE(CTQProfile::Contains(u"Settings\\DlgPrompt"_qs, u"AskDelete"_qs));
    EXPECT_FALSE(RegDeleteSubKey(HKEY_CURRENT_USER, prompt));
    EXPECT_EQ(CTQProfile::GetInt(u"Settings"_qs, u"Keep"_qs, 0), 1);
    // Own still holds "Settings", whose value "Keep" survived the deletion.
    EXPECT_FALSE(RegDeleteSubKey(HKEY_CURRENT_USER, Own));
}

} // namespace
