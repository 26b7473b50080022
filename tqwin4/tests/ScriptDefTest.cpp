/*
 * Checks how a CTQScriptDef is stored in and loaded from the script file db.tqs. StoreScript
 * raises the record's store counter and writes the file, keeping the one before it as db.tqs_, and
 * LoadScript fills a record or clears it when the file can't be read. The tests compare the exact
 * bytes, feed in older, damaged and missing files through LoadBytes, and kill a writing process at
 * random moments. Two tests at the end of the plain ones work without an open database.
 */
#include "ByteMutations.h"
#include "TQScriptDef.h"
#include "WinEngineFixture.h"

#include <QFile>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Encodes a text the way the file holds it: four FF bytes, the number of UTF-16 units and the
// units. "A" becomes FFFFFFFF 01000000 4100, and an empty text is the first eight bytes alone.
QByteArray Wide(const char16_t* text) {
    const QString s = QString::fromUtf16(text);
    QByteArray bytes("\xFF\xFF\xFF\xFF", 4);
    const uint32_t units = qToLittleEndian(uint32_t(s.size()));
    bytes.append(reinterpret_cast<const char*>(&units), 4);
    bytes.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    return bytes;
}

class ScriptDefTest : public WinEngineTest {
protected:
    void SetUp() override {
        WinEngineTest::SetUp();
        Attach(m_engine);
        ASSERT_EQ(m_engine.Open(Info()), TQErr::Ok);
        m_script = m_dir.Path(u"db.tqs");
    }
    QByteArray Script() const { return ReadFile(m_script); }
    // Replaces the whole script file and then loads it, so the engine sees these bytes and not
    // what it stored itself.
    uint32_t LoadBytes(const QByteArray& bytes, CTQScriptDef& def) {
        WriteFile(m_script, bytes);
        return m_engine.LoadScript(def, QString());
    }
    // A record with every field away from its default.
    static CTQScriptDef Filled() {
        CTQScriptDef def;
        def.Oid() = 7;
        def.Name = u"Nightly"_qs;
        def.Author = u"Ana"_qs;
        def.Copyright = u"(c) Ana"_qs;
        def.Description = u"Tags \u00e9t\u00e9 files"_qs;
        // The length 12 is given because the text holds a zero character in the middle; without it
        // the text would end after "Sub Main". A store and load must keep all 12 units.
        def.Script = QString::fromUtf16(u"Sub Main\0End", 12);
        def.Extra = u"sixth"_qs;
        def.Version = 9;
        def.Flag = true;
        // Rising values make a shifted or swapped byte show up when the area is compared.
        for (size_t i = 0; i < def.Area1.size(); ++i)
            def.Area1[i] = uint8_t(i + 1);
        def.Area2.fill(0xA5);
        return def;
    }
    // A cleared record has version 1, not 0, the same value a new record is stored with.
    static void ExpectCleared(const CTQScriptDef& def) {
        EXPECT_TRUE(def.Name.isEmpty() && def.Author.isEmpty() && def.Copyright.isEmpty() &&
                    def.Description.isEmpty() && def.Script.isEmpty() && def.Extra.isEmpty());
        EXPECT_EQ(def.Version, 1);
        EXPECT_EQ(def.StoreCounter, 0u);
        EXPECT_FALSE(def.Flag);
        EXPECT_EQ(def.Area2, (std::array<uint8_t, 128>{}));
    }

    CTQWinEngine m_engine;
    QString m_script;
};

TEST_F(ScriptDefTest, ANewRecordIsStoredByteForByte) {
    CTQScriptDef def;
    def.Oid() = 7;
    def.Name = u"A"_qs;
    ASSERT_EQ(m_engine.StoreScript(def), TQErr::Ok);
    // The file starts with a 16-bit 16, the 32-bit Oid, another 16-bit 16 and the magic TQSD at
    // offset 8. Six texts follow from offset 12, the name first.
    QByteArray expected = QByteArray::fromHex("1000" "07000000" "1000") + "TQSD" + Wide(u"A");
    for (int i = 0; i < 5; ++i)
        expected += Wide(u"");
    // After the texts come the 16-bit version, the store counter, the flag byte and 192 bytes for
    // the two areas. The counter is already 1, because storing raises it from 0 before writing.
    expected += QByteArray::fromHex("0100" "01000000" "00") + QByteArray(192, '\0');
    EXPECT_EQ(Script().toHex(), expected.toHex());
}

TEST_F(ScriptDefTest, StoresKeepThePreviousVersionAndFieldsComeBackWhole) {
    CTQScriptDef def = Filled();
    ASSERT_EQ(m_engine.StoreScript(def), TQErr::Ok);
    const QByteArray first = Script();
    def.Name = u"Second"_qs;
    ASSERT_EQ(m_engine.StoreScript(def), TQErr::Ok);
    // The counter is raised in the caller's record too, so storing the same object twice gives 2.
    EXPECT_EQ(def.StoreCounter, 2u);
    // The file from the first store must survive unchanged under the name with the underscore.
    EXPECT_EQ(ReadFile(m_dir.Path(u"db.tqs_")), first);

    CTQScriptDef loaded;
    ASSERT_EQ(m_engine.LoadScript(loaded, u"ignored"_qs), TQErr::Ok);
    EXPECT_EQ(loaded.Oid(), 7u);
    EXPECT_EQ(loaded.Name, u"Second"_qs);
    for (auto field : {&CTQScriptDef::Author, &CTQScriptDef::Copyright, &CTQScriptDef::Description,
                       &CTQScriptDef::Script, &CTQScriptDef::Extra})
        EXPECT_EQ(loaded.*field, def.*field);
    EXPECT_EQ(loaded.Version, 9);
    EXPECT_EQ(loaded.StoreCounter, 2u);
    EXPECT_TRUE(loaded.Flag);
    EXPECT_EQ(loaded.Area1, def.Area1);
    EXPECT_EQ(loaded.Area2, def.Area2);
}

TEST_F(ScriptDefTest, DamagedOrForeignFilesGiveAClearedRecord) {
    CTQScriptDef def = Filled();
    ASSERT_EQ(m_engine.StoreScript(def), TQErr::Ok);
    const QByteArray valid = Script();
    struct Case {
        const char* what;
        QByteArray bytes;
        uint32_t code;
    };
    std::vector<Case> cases;
    // Offsets 8 to 11 are the four magic bytes, each damaged in a copy of its own.
    for (int at = 8; at < 12; ++at) {
        QByteArray bytes = valid;
        bytes[at] = char(bytes[at] ^ 0x20);
        cases.push_back({"a changed magic byte", bytes, 15501});
    }
    // The cut falls 5 bytes into the 14 bytes of "Nightly", after the 12 bytes up to the magic and
    // the 8 of marker and length.
    cases.push_back({"a file ending inside a text", valid.left(12 + 8 + 5), TQErr::Unknown});
    QByteArray wild = valid;
    // Offset 16 is the length of the name. It now promises far more than the file holds, so the
    // load must fail with a code and not trust the number.
    qToLittleEndian<uint32_t>(0x7FFFFFFF, wild.data() + 16);
    cases.push_back({"a text of 0x7FFFFFFF units", wild, TQErr::Unknown});
    for (const Case& c : cases) {
        // The record starts out filled, so that finding it empty afterwards proves that the load
        // cleared it.
        CTQScriptDef loaded = Filled();
        EXPECT_EQ(LoadBytes(c.bytes, loaded), c.code) << c.what;
        ExpectCleared(loaded);
    }
    QFile::remove(m_script);
    CTQScriptDef missing = Filled();
    // A missing file has a code of its own, 15500, apart from the 15501 for a wrong magic.
    EXPECT_EQ(m_engine.LoadScript(missing, QString()), 15500u);
    ExpectCleared(missing);
}

TEST_F(ScriptDefTest, AnsiTextsAreReadAndConverted) {
    QByteArray bytes = QByteArray::fromHex("1000" "01000000" "1000") + "TQSD";
    // Without the four FF bytes the first number is the length itself, counted in single bytes, so
    // 3 is followed by "abc". An empty text in this form is just four zero bytes.
    bytes += QByteArray::fromHex("03000000") + "abc";
    for (int i = 0; i < 5; ++i)
        bytes += QByteArray(4, '\0');
    bytes += QByteArray::fromHex("0100" "05000000" "01") + QByteArray(192, '\0');
    CTQScriptDef def;
    ASSERT_EQ(LoadBytes(bytes, def), TQErr::Ok);
    EXPECT_EQ(def.Name, u"abc"_qs);
    EXPECT_EQ(def.StoreCounter, 5u);
}

TEST_F(ScriptDefTest, DamagedFilesEndWithACode) {
    CTQScriptDef def = Filled();
    ASSERT_EQ(m_engine.StoreScript(def), TQErr::Ok);
    const QByteArray valid = Script();
    // 12 and 16 are the marker and length of the name. Its units fill bytes 20 to 33, so 30 lies
    // inside them and 34 is the marker of the author.
    for (const QByteArray& damaged : ByteMutations(valid, {12, 16, 30, 34}, 3)) {
        CTQScriptDef loaded;
        const uint32_t code = LoadBytes(damaged, loaded);
        // Ok is among the answers because a changed byte inside a text or an area still leaves a
        // file that can be read.
        EXPECT_TRUE(code == TQErr::Ok || code == 15501 || code == TQErr::Unknown) << code;
    }
}

TEST(ScriptDefClosedTest, NothingIsReadOrWrittenWithoutADatabase) {
    CTQWinEngine engine;
    CTQScriptDef def;
    def.Name = u"kept"_qs;
    EXPECT_EQ(engine.StoreScript(def), 10502u);
    // A store that is refused must not count.
    EXPECT_EQ(def.StoreCounter, 0u);
    EXPECT_EQ(engine.LoadScript(def, QString()), 10502u);
    // The load clears the record even when no database is open, so the name set above is gone.
    EXPECT_TRUE(def.Name.isEmpty());
}

TEST(ScriptDefRecordTest, ClearAndOrder) {
    CTQScriptDef def;
    def.Oid() = 3;
    def.Name = u"b"_qs;
    def.Script = u"x"_qs;
    def.StoreCounter = 4;
    // With true the script text is emptied while the name and counter stay; with false the name
    // goes as well, but the Oid is kept.
    def.Clear(true);
    EXPECT_TRUE(def.Script.isEmpty());
    EXPECT_EQ(def.Name, u"b"_qs);
    EXPECT_EQ(def.StoreCounter, 4u);
    def.Clear(false);
    EXPECT_TRUE(def.Name.isEmpty());
    EXPECT_EQ(def.Oid(), 3u);
    CTQScriptDef upper, lower;
    upper.Name = u"Z"_qs;
    lower.Name = u"a"_qs;
    // "Z" is 0x5A and "a" is 0x61, so the capital sorts first although the letter comes later.
    EXPECT_TRUE(upper < lower) << "code units, not letters";
    CTQScriptDef copy;
    copy = def;
    EXPECT_EQ(copy.Oid(), 3u);
}

// A writer killed at any point leaves the script that was there, old or new, readable.
TEST_F(ScriptDefTest, AKilledStoreLeavesAReadableScript) {
    CTQScriptDef def = Filled();
    ASSERT_EQ(m_engine.StoreScript(def), TQErr::Ok);
    // The fixed seed gives the same series of delays in each run of the test.
    std::mt19937 random(11);
    for (int run = 0; run < 200; ++run) {
        const pid_t child = fork();
        // The child stays in this loop until it is killed, so it does not return into the test
        // code. The description length runs from 0 to 3999 units, so the files differ in size.
        if (child == 0) {
            CTQScriptDef changing = Filled();
            for (uint32_t i = 0;; ++i) {
                changing.Description = QString(int(i % 4000), u'd');
                m_engine.StoreScript(changing);
            }
        }
        // This must come before the kill: a failed fork returns -1, and kill with -1 would signal
        // every process the user may signal.
        ASSERT_GT(child, 0);
        usleep(useconds_t(random() % 3000));
        kill(child, SIGKILL);
        // Waiting makes sure the child is gone before the file is read, and leaves no zombie
        // process behind.
        waitpid(child, nullptr, 0);
        CTQScriptDef loaded;
        ASSERT_EQ(m_engine.LoadScript(loaded, QString()), TQErr::Ok) << "run " << run;
        // Parent and child store the same name, so either the old or the new file satisfies this.
        ASSERT_EQ(loaded.Name, u"Nightly"_qs);
    }
}

} // namespace
