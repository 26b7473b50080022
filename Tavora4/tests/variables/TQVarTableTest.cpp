/*
 * Checks how a variable table is stored and loaded, and how its states are pushed and popped. The
 * helpers build a table's bytes by hand, so a test can damage them, repeat a name or change a kind
 * and still supply a matching checksum where it needs one. The loading tests then look at what is
 * in the table after a success or a failure. In the last tests a pushed state keeps its own set of
 * names but shares the variables themselves with the current state.
 */
#include "VarTestSupport.h"

#include "OleDateTime.h"

#include <QDate>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// Starts from 0, the initial value of zlib's CRC-32, so one call over the whole array gives the
// finished checksum.
uint32_t Crc(const QByteArray& bytes) {
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

// The stored form of the table with the variables as given, records in the order given.
QByteArray TableBytes(const std::vector<const CTQVar*>& vars) {
    // Two bytes of version and four of count come first, so the first record starts at byte 6.
    // Repeated names are written as they come, which lets a test store one name twice.
    CTQMemFile mem(false, 4096, 4096);
    mem << uint16_t(1) << uint32_t(vars.size());
    for (const CTQVar* var : vars)
        mem << *var;
    QByteArray bytes = StoredBytes(mem);
    // The checksum covers version, count and records, but not itself. Its four bytes are appended
    // in the host's order, which is the stored little-endian form on a little-endian machine.
    const uint32_t crc = Crc(bytes);
    bytes.append(reinterpret_cast<const char*>(&crc), 4);
    return bytes;
}

// Keeps the order in which the table's map is walked, so a comparison with a list checks the order
// as well as the names.
std::vector<QString> Names(const CTQVarTable& table) {
    std::vector<QString> names;
    for (const auto& entry : table.GetVarMap())
        names.push_back(entry.first);
    return names;
}

// Two bytes of version, four of count and four of checksum make the ten.
TEST(TQVarTable, EmptyTableIsTenBytes) {
    CTQVarTable table(u"User"_qs);
    const QByteArray bytes = StoredTable(table);
    const QByteArray head = QByteArray::fromHex("010000000000");
    // ASSERT, because the checksum is read from bytes 6 to 9 below and a shorter array would be
    // read past its end.
    ASSERT_EQ(bytes.size(), 10);
    EXPECT_EQ(bytes.left(6), head);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(bytes.constData() + 6), Crc(head));
    EXPECT_TRUE(LoadTable(table, bytes));
}

TEST(TQVarTable, StoresInCodeUnitOrderAndReadsBack) {
    CTQVarTable table(u"User"_qs);
    table.SetVar(TextVar(u"User.alpha"_qs, u"a"_qs));
    table.SetVar(TextVar(u"User.Zeta"_qs, u"z"_qs));
    // Above the surrogates in code units, below them in code points.
    table.SetVar(TextVar(u"User.\uFF21"_qs, u"w"_qs));
    table.SetVar(TextVar(u"User.\U0001F600"_qs, u"s"_qs));
    // By code units Z (0x5A) comes before a (0x61), and the surrogate 0xD83D before 0xFF21. By
    // code points 0x1F600 would come last.
    const std::vector<QString> order = {u"User.Zeta"_qs, u"User.alpha"_qs, u"User.\U0001F600"_qs,
                                        u"User.\uFF21"_qs};
    EXPECT_EQ(Names(table), order);
    const QByteArray bytes = StoredTable(table);
    EXPECT_LT(bytes.indexOf("Z\0e\0t\0a"), bytes.indexOf("a\0l\0p\0h\0a"));

    CTQVarTable read(u"User"_qs);
    ASSERT_TRUE(LoadTable(read, bytes));
    EXPECT_EQ(Names(read), order);
    EXPECT_EQ(read.GetVar(u"User.alpha"_qs)->GetText(), u"a"_qs);
    // Storing the loaded table again has to give the same bytes, checksum included.
    EXPECT_EQ(StoredTable(read), bytes);
}

TEST(TQVarTable, LoadingFailures) {
    const CTQVar a(u"A"_qs, TextValue(u"first"_qs));
    const CTQVar b(u"B"_qs, TextValue(u"b"_qs));
    const CTQVar later(u"A"_qs, TextValue(u"second"_qs));
    const QByteArray valid = TableBytes({&a, &b});

    CTQVarTable table(u"T"_qs);
    // A wrong checksum: false, and the variables read stay.
    QByteArray badCrc = valid;
    // Flipping one bit of the last byte damages only the checksum; both records before it are
    // still whole.
    badCrc[badCrc.size() - 1] = char(badCrc[badCrc.size() - 1] ^ 1);
    EXPECT_FALSE(LoadTable(table, badCrc));
    EXPECT_EQ(table.GetCount(), 2u);
    // Cut inside a record, also inside its last field: false, and the table is empty.
    for (const qsizetype cut : {qsizetype(8), valid.size() / 2, valid.size() - 6}) {
        // A variable is put in before each load, so a count of 0 shows that the failed load
        // emptied the table. A cut at 8 ends after the first record's two version bytes; size
        // minus 6 drops the checksum and half of the last record's four-byte flag.
        table.SetVar(TextVar(u"Old"_qs, u"o"_qs));
        EXPECT_FALSE(LoadTable(table, valid.left(cut))) << cut;
        EXPECT_EQ(table.GetCount(), 0u) << cut;
    }
    // Two records of one name: the later one stays.
    ASSERT_TRUE(LoadTable(table, TableBytes({&a, &later})));
    ASSERT_EQ(table.GetCount(), 1u);
    EXPECT_EQ(table.GetVar(u"A"_qs)->GetText(), u"second"_qs);
}

TEST(TQVarTable, LoadedDateKindsHoldTheMomentOfLoading) {
    CTQProperty old;
    old.SetDate(COleDateTime(1990, 5, 1, 0, 0, 0).m_dt, CTQProperty::NoBias);
    CTQVar stored(u"Y"_qs, CTQProperty(), QString(), vtValue, true);
    CTQMemFile mem(false, 4096, 4096);
    // A kind-0 record carrying an old date, then its kind changed to a date kind.
    mem << stored;
    QByteArray record = StoredBytes(mem);
    // The kind is the four-byte field after the record's two version bytes, hence offset 2.
    qToLittleEndian<int32_t>(vtYear, record.data() + 2);
    CTQVarTable table(u"T"_qs);
    const QByteArray bytes = [&] {
        // Version 1 and a count of 1 go before the record. The checksum is taken after the kind
        // was changed, so it matches and the load succeeds.
        QByteArray b = QByteArray::fromHex("0100") + QByteArray::fromHex("01000000") + record;
        const uint32_t crc = Crc(b);
        b.append(reinterpret_cast<const char*>(&crc), 4);
        return b;
    }();
    ASSERT_TRUE(LoadTable(table, bytes));
    EXPECT_EQ(table.GetVar(u"Y"_qs)->GetText(), QString::number(QDate::currentDate().year()));
}

TEST(TQVarTable, SetAndClearValuesKeepDateKindsCurrent) {
    CTQVarTable table(u"T"_qs);
    table.SetVar(std::make_unique<CTQVar>(u"D"_qs, CTQProperty(), QString(), vtDayNum, true));
    table.SetVar(std::make_unique<CTQVar>(u"T"_qs, CTQProperty(), QString(), vtTime, true));
    table.SetVar(TextVar(u"V"_qs, u"v"_qs));
    // True means that the name was found, not that the text was kept: the date kind still holds a
    // date afterwards.
    EXPECT_TRUE(table.SetVarValue(u"D"_qs, TextValue(u"x"_qs)));
    EXPECT_FALSE(table.SetVarValue(u"Missing"_qs, TextValue(u"x"_qs)));
    EXPECT_EQ(table.GetVar(u"D"_qs)->GetValue().GetType(), CTQProperty::eDate);
    table.ClearValues();
    EXPECT_EQ(table.GetVar(u"D"_qs)->GetValue().GetType(), CTQProperty::eDate);
    EXPECT_EQ(table.GetVar(u"T"_qs)->GetValue().GetType(), CTQProperty::eTime);
    // Only the plain variable ends up null; the two date kinds hold a date and a time again after
    // the clearing.
    EXPECT_TRUE(table.GetVar(u"V"_qs)->GetValue().IsNull());
}

TEST(TQVarTable, PopWithoutPushChangesNothing) {
    CTQVarTable table(u"T"_qs);
    table.SetVar(TextVar(u"A"_qs, u"a"_qs));
    // With no pushed state the pop reports false and must leave the current variables alone.
    EXPECT_FALSE(table.PopState());
    EXPECT_EQ(table.GetCount(), 1u);
}

// After a push, one variable removed and one added: the pop brings the first back, still
// usable, and frees the second (LeakSanitizer and ASan watch both).
TEST(TQVarTable, PopRestoresSharedVariables) {
    CTQVarTable table(u"T"_qs);
    table.SetVar(TextVar(u"Kept"_qs, u"k"_qs));
    table.SetVar(TextVar(u"Removed"_qs, u"r"_qs));
    table.PushState();
    EXPECT_TRUE(table.RemoveVar(u"Removed"_qs));
    EXPECT_FALSE(table.RemoveVar(u"Removed"_qs));
    table.SetVar(TextVar(u"Added"_qs, u"a"_qs));
    // SetVar on an existing name puts a new variable in the current state, so the pushed one keeps
    // "k". SetVarValue would instead change the variable that both states share.
    table.SetVar(TextVar(u"Kept"_qs, u"replaced"_qs));
    EXPECT_TRUE(table.SetVarValue(u"Added"_qs, TextValue(u"changed"_qs)));
    ASSERT_TRUE(table.PopState());
    EXPECT_EQ(Names(table), (std::vector<QString>{u"Kept"_qs, u"Removed"_qs}));
    EXPECT_FALSE(table.HasVar(u"Added"_qs));
    EXPECT_EQ(table.GetVar(u"Removed"_qs)->GetText(), u"r"_qs);
    EXPECT_EQ(table.GetVar(u"Kept"_qs)->GetText(), u"k"_qs);
    EXPECT_TRUE(table.SetVarValue(u"Removed"_qs, TextValue(u"again"_qs)));
    EXPECT_EQ(table.GetVar(u"Removed"_qs)->GetText(), u"again"_qs);
}

// Values changed between push and pop stay changed: the maps share their variables.
TEST(TQVarTable, ValuesChangedAfterAPushSurviveThePop) {
    CTQVarTable table(u"T"_qs);
    table.SetVar(TextVar(u"A"_qs, u"a"_qs));
    table.PushState();
    table.PushState();
    table.SetVarValue(u"A"_qs, TextValue(u"b"_qs));
    // Empties the current state only. Both pushed states still hold A, which already has the value
    // "b", so two pops succeed and the third finds nothing left.
    table.RemoveAll();
    ASSERT_TRUE(table.PopState());
    ASSERT_TRUE(table.PopState());
    EXPECT_EQ(table.GetVar(u"A"_qs)->GetText(), u"b"_qs);
    EXPECT_FALSE(table.PopState());
}

} // namespace
