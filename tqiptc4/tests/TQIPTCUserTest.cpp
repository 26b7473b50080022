/*
 * Tests the data a user adds to a CIPTC record: value lists and synonyms per dataset, and named
 * templates of field values. Changes live in the record until SaveChanges writes them to the user
 * folder, and Initialize reads them back from there. Most tests therefore save with one record and
 * check with a second one initialised over the same folder. The user files are tqiptcusr4.dat for
 * the lists and tqiptctmpl4.dat for the templates.
 */
#include "TQIPTCFixtures.h"

#include "QDLLogfile.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using namespace iptcfixtures;

QList<CTQProperty> List(std::initializer_list<const char16_t*> texts) {
    QList<CTQProperty> list;
    for (const char16_t* text : texts)
        list.append(Text(QString::fromUtf16(text)));
    return list;
}

TEST(CIPTCUser, UserListsAndSynonymsSurviveSaveChanges) {
    const CIPTCFolder folder;
    CIPTC record;
    folder.Init(record);
    QList<CTQProperty> list;
    EXPECT_FALSE(record.GetUserList(25, list));
    ASSERT_TRUE(record.SetUserList(25, List({u"beach", u"sea", u"Zürich"})));
    CIPTC::SynonymMap synonyms;
    synonyms[Text(u"sea"_qs)] = List({u"ocean", u"water"});
    // A word with an empty synonym list is stored as well, so that the map read back can equal
    // this one.
    synonyms[Text(u"beach"_qs)] = {};
    ASSERT_TRUE(record.SetSynonymList(25, synonyms));
    EXPECT_TRUE(record.IsDirty());
    ASSERT_TRUE(record.SaveChanges());
    EXPECT_FALSE(record.IsDirty());

    // A second record can know the lists only from the files, so this checks what was really
    // saved.
    CIPTC back;
    folder.Init(back);
    ASSERT_TRUE(back.GetUserList(25, list));
    EXPECT_EQ(list, List({u"beach", u"sea", u"Zürich"}));
    CIPTC::SynonymMap map;
    ASSERT_TRUE(back.GetSynonymList(25, map));
    EXPECT_EQ(map, synonyms);
    QList<CTQProperty> found = List({u"stale"});
    ASSERT_TRUE(back.GetSynonyms(25, Text(u"sea"_qs), found));
    EXPECT_EQ(found, List({u"ocean", u"water"}));
    // "beach" is in the map but has no synonyms. That counts as not found, and the result of the
    // call before is cleared rather than left in the list.
    EXPECT_FALSE(back.GetSynonyms(25, Text(u"beach"_qs), found));
    EXPECT_TRUE(found.isEmpty());
    EXPECT_FALSE(back.GetSynonyms(20, Text(u"sea"_qs), found));
}

// The texts handed to the list boxes follow every change of their list: a list set
// again, another dataset's list, a number among the entries, the lists read again.
TEST(CIPTCUser, UserListTextsFollowTheirList) {
    const CIPTCFolder folder;
    CIPTC record;
    folder.Init(record);
    QStringList texts{u"stale"_qs};
    EXPECT_FALSE(record.GetUserListTexts(25, texts));
    QList<CTQProperty> entries = List({u"beach", u"Zürich"});
    // An entry need not be text; its list box text is whatever String() gives for the number.
    CTQProperty number;
    number.SetInt(int32_t(4200));
    entries.append(number);
    ASSERT_TRUE(record.SetUserList(25, entries));
    // Set between the list for 25 and the reading of its texts, so that texts kept for the wrong
    // dataset would show.
    ASSERT_TRUE(record.SetUserList(90, List({u"Bern"})));
    ASSERT_TRUE(record.GetUserListTexts(25, texts));
    EXPECT_EQ(texts, (QStringList{u"beach"_qs, u"Zürich"_qs, number.String()}));
    ASSERT_TRUE(record.SetUserList(25, List({u"sea"})));
    ASSERT_TRUE(record.GetUserListTexts(25, texts));
    EXPECT_EQ(texts, QStringList{u"sea"_qs});
    ASSERT_TRUE(record.GetUserListTexts(90, texts));
    EXPECT_EQ(texts, QStringList{u"Bern"_qs});
    ASSERT_TRUE(record.SaveChanges());
    // The texts are fetched once while "unsaved" is in the list, so any kept copy holds it. Init
    // then reads the saved list again, and the texts have to go back to "sea".
    ASSERT_TRUE(record.SetUserList(25, List({u"unsaved"})));
    ASSERT_TRUE(record.GetUserListTexts(25, texts));
    folder.Init(record);
    ASSERT_TRUE(record.GetUserListTexts(25, texts));
    EXPECT_EQ(texts, QStringList{u"sea"_qs});
}

TEST(CIPTCUser, TemplatesAreStoredLoadedAndDeleted) {
    const CIPTCFolder folder;
    CIPTC record;
    folder.Init(record);
    record.SetField(25, List({u"red"}));
    record.SetField(116, Text(u"(c) Me"_qs), true);
    ASSERT_TRUE(record.StoreTemplate(u"Studio"_qs));
    CIPTC::STemplate stored;
    // Template names are matched without regard to case, but the name comes back as it was stored.
    ASSERT_TRUE(record.GetTemplate(u"studio"_qs, stored));
    EXPECT_EQ(stored.name, u"Studio");
    EXPECT_FALSE(stored.createdDateFromExif);
    EXPECT_FALSE(stored.releaseDateFromExif);
    EXPECT_EQ(stored.exifTimeBias, 0);

    stored.createdDateFromExif = true;
    stored.exifTimeBias = -90;
    ASSERT_TRUE(record.SetTemplate(u"Studio"_qs, stored));
    record.SetField(116, Text(u"(c) You"_qs), true);
    // Storing under an existing name replaces the field values and keeps the template's other
    // settings: the date flag and the bias of -90 set above are still there after the reload, and
    // there is still one template.
    ASSERT_TRUE(record.StoreTemplate(u"Studio"_qs));
    ASSERT_TRUE(record.SaveChanges());

    CIPTC back;
    folder.Init(back);
    ASSERT_EQ(back.Templates().size(), 1u);
    ASSERT_TRUE(back.GetTemplate(u"Studio"_qs, stored));
    EXPECT_TRUE(stored.createdDateFromExif);
    EXPECT_EQ(stored.exifTimeBias, -90);

    back.SetField(116, Text(u"mine"_qs), true);
    // With true, only fields without a value are filled: 116 keeps "mine", while 25, still empty
    // in this record, takes "red". With false, below, the template's value replaces the one
    // present.
    ASSERT_TRUE(back.LoadTemplate(u"Studio"_qs, true));
    EXPECT_EQ(Texts(back, 116), QStringList{u"mine"_qs});
    EXPECT_EQ(Texts(back, 25), QStringList{u"red"_qs});
    ASSERT_TRUE(back.LoadTemplate(u"Studio"_qs, false));
    EXPECT_EQ(Texts(back, 116), QStringList{u"(c) You"_qs});
    EXPECT_FALSE(back.LoadTemplate(u"Other"_qs, false));

    EXPECT_TRUE(back.DeleteTemplate(u"STUDIO"_qs));
    // The first call removed the template under a name in other case, so this one finds nothing.
    EXPECT_FALSE(back.DeleteTemplate(u"Studio"_qs));
    ASSERT_TRUE(back.SaveChanges());
    CIPTC again;
    folder.Init(again);
    EXPECT_TRUE(again.Templates().empty());
}

TEST(CIPTCUser, DamagedUserFilesReadAsEmptyAndAreLogged) {
    const CIPTCFolder folder;
    {
        CIPTC record;
        folder.Init(record);
        record.SetUserList(25, List({u"beach", u"sea"}));
        record.SetField(25, List({u"red"}));
        record.StoreTemplate(u"Studio"_qs);
        ASSERT_TRUE(record.SaveChanges());
    }
    const QByteArray users = ReadFile(folder.Path(u"tqiptcusr4.dat"));
    const QByteArray templates = ReadFile(folder.Path(u"tqiptctmpl4.dat"));
    QByteArray wild = users;
    // Bytes 2 to 5 read as a little-endian 32-bit integer now give 2147483647, far beyond the size
    // of this small file.
    wild[2] = '\xFF', wild[3] = '\xFF', wild[4] = '\xFF', wild[5] = '\x7F';
    // Four kinds of damage to the lists: the last three bytes cut off, a single byte left, the
    // huge number, and other values in the first two bytes. The template file is cut in half in
    // each round.
    for (const QByteArray& damaged : {users.left(users.size() - 3), users.left(1), wild,
                                      QByteArray("\x02\x00", 2) + users.mid(2)}) {
        folder.Write(u"tqiptcusr4.dat", damaged);
        folder.Write(u"tqiptctmpl4.dat", templates.left(templates.size() / 2));
        CQDLLogfile log;
        ASSERT_TRUE(log.Open(folder.Path(u"log.txt"), 5));
        CIPTC record;
        // The log has to be attached before Initialize, because the user files are read, and their
        // damage reported, in that call.
        record.SetLogfile(&log);
        // Damaged user files do not make Initialize fail; the record works with empty lists and
        // templates.
        ASSERT_EQ(record.Initialize(QStringLiteral(TQIPTC_TAGS_FOLDER), folder.Folder()),
                  CIPTC::eOK);
        QList<CTQProperty> list;
        EXPECT_FALSE(record.GetUserList(25, list));
        EXPECT_TRUE(record.Templates().empty());
        log.Close();
        // The log is UTF-16; its ASCII letters are enough here.
        QByteArray text = ReadFile(folder.Path(u"log.txt"));
        text.replace(QByteArray(1, '\0'), QByteArray());
        EXPECT_TRUE(text.contains("tqiptcusr4.dat")) << text.toStdString();
        EXPECT_TRUE(text.contains("tqiptctmpl4.dat")) << text.toStdString();
    }
}

TEST(CIPTCUser, SaveChangesNeedsAnInitialisedRecordAndMakesTheUserFolder) {
    const CIPTCFolder folder;
    CIPTC record;
    // The list can be set before Initialize, but SaveChanges refuses and creates no file.
    record.SetUserList(25, List({u"sea"}));
    EXPECT_FALSE(record.SaveChanges());
    EXPECT_FALSE(QFile::exists(folder.Path(u"tqiptcusr4.dat")));

    // Neither "new" nor "user" exists yet. Initialize accepts that, and SaveChanges creates both
    // levels.
    const QString user = folder.Path(u"new/user");
    ASSERT_EQ(record.Initialize(QStringLiteral(TQIPTC_TAGS_FOLDER), user), CIPTC::eOK);
    record.SetUserList(25, List({u"sea"}));
    ASSERT_TRUE(record.SaveChanges());
    CIPTC back;
    ASSERT_EQ(back.Initialize(QStringLiteral(TQIPTC_TAGS_FOLDER), user), CIPTC::eOK);
    QList<CTQProperty> list;
    ASSERT_TRUE(back.GetUserList(25, list));
    EXPECT_EQ(list, List({u"sea"}));
}

} // namespace
