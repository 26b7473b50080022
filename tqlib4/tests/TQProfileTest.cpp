/*
 * Checks the profile store, which keeps typed values by section and key in one settings file for
 * the whole process. Since all access goes through static functions, the fixture points the store
 * at a file in a temporary folder for each test and away from it afterwards. Tests that need the
 * values to come from disk write or flush the file first and then call SetFile again. Covered are
 * value kinds, fallbacks, threads, damaged files and the removal of sections.
 */
#include "TQProfile.h"
#include "ByteMutations.h"
#include "TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// A new fixture object is made for each test, so each one starts with a folder of its own.
// TearDown runs before the folder member is destroyed, so the store has let go of the file by
// then.
class TQProfileTest : public ::testing::Test {
protected:
    void SetUp() override { CTQProfile::SetFile(m_folder.Path(u"Tavora4.conf")); }
    void TearDown() override { CTQProfile::SetFile(QString()); }
    TempFolder m_folder;
};

// The values are chosen to be hard to store as text: blanks at both ends, a semicolon, a zero byte
// and a byte above 127.
TEST_F(TQProfileTest, ValuesKeepTheirKindAcrossAReopen) {
    CTQProfile::WriteString(u"Settings\\FileFormats"_qs, u"WICExt"_qs, u" jpx ; .jp2 "_qs);
    CTQProfile::WriteInt(u"Settings\\FileFormats"_qs, u"WICEnabled"_qs, 1);
    // The length is given because the data begins with a zero byte; taken as a C string it would
    // be empty.
    CTQProfile::WriteBinary(u"Settings"_qs, u"User"_qs, QByteArray("\0\1\xff", 3));
    // The values must be in the file before SetFile opens it anew, or the reads below would prove
    // nothing.
    ASSERT_TRUE(CTQProfile::Flush());
    CTQProfile::SetFile(m_folder.Path(u"Tavora4.conf"));

    EXPECT_EQ(CTQProfile::GetString(u"Settings\\FileFormats"_qs, u"WICExt"_qs), u" jpx ; .jp2 "_qs);
    EXPECT_EQ(CTQProfile::GetInt(u"Settings\\FileFormats"_qs, u"WICEnabled"_qs, 0), 1);
    EXPECT_EQ(CTQProfile::GetBinary(u"Settings"_qs, u"User"_qs), QByteArray("\0\1\xff", 3));
    // Either separator names the same section.
    EXPECT_EQ(CTQProfile::GetInt(u"Settings/FileFormats"_qs, u"WICEnabled"_qs, 0), 1);
}

TEST_F(TQProfileTest, MissingOrMalformedValuesGiveTheFallback) {
    WriteFile(m_folder.Path(u"Tavora4.conf"), "[ColorManagement]\nDisplay=/x.icc\nUseThumbsICC=yes\n");
    // SetUp chose this path before the file had any content, so it is set again to pick up the
    // text just written.
    CTQProfile::SetFile(m_folder.Path(u"Tavora4.conf"));

    EXPECT_EQ(CTQProfile::GetString(u"ColorManagement"_qs, u"Display"_qs), u"/x.icc"_qs);
    // "yes" is not a number, so the fallback 7 comes back and not 0.
    EXPECT_EQ(CTQProfile::GetInt(u"ColorManagement"_qs, u"UseThumbsICC"_qs, 7), 7);
    EXPECT_EQ(CTQProfile::GetInt(u"ColorManagement"_qs, u"Missing"_qs, -1), -1);
    EXPECT_EQ(CTQProfile::GetString(u"Nowhere"_qs, u"Display"_qs, u"d"_qs), u"d"_qs);
    EXPECT_FALSE(CTQProfile::Contains(u"Nowhere"_qs, u"Display"_qs));
    CTQProfile::Remove(u"ColorManagement"_qs, u"Display"_qs);
    EXPECT_FALSE(CTQProfile::Contains(u"ColorManagement"_qs, u"Display"_qs));
}

// Each thread writes 0 to 199 under its own key, so its last write must be there at the end,
// whatever the others did to the same section and file.
TEST_F(TQProfileTest, ConcurrentReadersAndWritersSeeWholeValues) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) {
                CTQProfile::WriteInt(u"Load"_qs, QString::number(t), i);
                EXPECT_LE(CTQProfile::GetInt(u"Load"_qs, QString::number(t), -1), 199);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(CTQProfile::GetInt(u"Load"_qs, QString::number(t), -1), 199);
}

// Runs without the fixture because it needs the default location. It only asks for the file's name
// and writes nothing, so the user's settings stay as they are.
TEST(TQProfileDefaultTest, TheUserFileLivesInTheConfigFolder) {
    CTQProfile::SetFile(QString());
    EXPECT_TRUE(CTQProfile::File().endsWith(u"/Kestrane/Tavora4.conf"_qs));
}

} // namespace

namespace {

// The settings file is the user's to edit: damaged copies give values or fallbacks.
TEST_F(TQProfileTest, DamagedFilesGiveValuesOrFallbacks) {
    // A nested section appears in the file as a key with a backslash below [Settings]. The bytes
    // are written as escapes, so the literal holds no real zero that would end it early.
    const QByteArray valid("[Settings]\nFileFormats\\WICExt=\" jpx ; .jp2 \"\nFileFormats\\WICEnabled=1\n"
                           "User=@ByteArray(\\0\\x1\\xff)\n[ColorManagement]\nDisplay=/x.icc\n");
    for (const QByteArray& damaged : ByteMutations(valid, {}, 7)) {
        WriteFile(m_folder.Path(u"Tavora4.conf"), damaged);
        CTQProfile::SetFile(m_folder.Path(u"Tavora4.conf"));
        CTQProfile::GetInt(u"Settings\\FileFormats"_qs, u"WICEnabled"_qs, -1);
        CTQProfile::GetString(u"Settings\\FileFormats"_qs, u"WICExt"_qs);
        CTQProfile::GetBinary(u"Settings"_qs, u"User"_qs);
        CTQProfile::GetString(u"ColorManagement"_qs, u"Display"_qs);
    }
}

} // namespace

namespace {

// Listing goes one level down only: Ask2 lies in Deep and is not among the keys of DlgPrompt.
// Removing a section goes all the way down, yet leaves the keys of its parent alone.
TEST_F(TQProfileTest, SectionsAreListedAndRemovedWithWhatLiesBelow) {
    CTQProfile::WriteInt(u"Settings\\DlgPrompt"_qs, u"Ask1"_qs, 1);
    CTQProfile::WriteInt(u"Settings\\DlgPrompt\\Deep"_qs, u"Ask2"_qs, 2);
    CTQProfile::WriteInt(u"Settings"_qs, u"Keep"_qs, 3);
    CTQProfile::WriteBinary(u"Settings"_qs, u"User"_qs, QByteArray("\0\1", 2));

    EXPECT_EQ(CTQProfile::ChildKeys(u"Settings\\DlgPrompt"_qs), QStringList{u"Ask1"_qs});
    EXPECT_EQ(CTQProfile::ChildSections(u"Settings"_qs), QStringList{u"DlgPrompt"_qs});
    EXPECT_EQ(CTQProfile::GetValue(u"Settings"_qs, u"User"_qs).typeId(), QMetaType::QByteArray);
    // An invalid value marks a missing key, which a caller could not tell from a stored value if a
    // default came back.
    EXPECT_FALSE(CTQProfile::GetValue(u"Settings"_qs, u"Missing"_qs).isValid());

    CTQProfile::RemoveSection(u"Settings\\DlgPrompt"_qs);
    EXPECT_TRUE(CTQProfile::ChildSections(u"Settings"_qs).isEmpty());
    EXPECT_FALSE(CTQProfile::Contains(u"Settings\\DlgPrompt\\Deep"_qs, u"Ask2"_qs));
    EXPECT_EQ(CTQProfile::GetInt(u"Settings"_qs, u"Keep"_qs, 0), 3);

    // No name never means the whole file.
    CTQProfile::RemoveSection(u"\\"_qs);
    // A lone separator names no section, so the key written at the start must still be there.
    EXPECT_EQ(CTQProfile::GetInt(u"Settings"_qs, u"Keep"_qs, 0), 3);
}

} // namespace
