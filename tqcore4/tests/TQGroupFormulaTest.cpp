/*
 * Covers the text formulas of categories, from the lookup of the names they use to the conversion
 * into token lists and back into text. The fixture builds a small database with nested categories,
 * two folders and a selection, and its helper Set applies a formula to a copy of one category and
 * keeps that copy in m_last for inspection. Operands are held by OID, so the tests also change the
 * catalog afterwards and watch what the same formula then writes. Error codes and text positions
 * are checked exactly, and a run of mutated texts closes the set.
 */
#include "QDLLogfile.h"
#include "QStringPrinter.h"
#include "TQBlobStore.h"
#include "TQCatalog.h"
#include "TQEngine.h"
#include "TQMemFile.h"
#include "TQPersistantSelection.h"
#include "TQResultCodes.h"
#include "TQSQLite.h"
#include "TQURI.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using SError = CTQGroupParser::SError;

// GoogleTest finds this through argument-dependent lookup, so it has to stand in the global
// namespace beside CTQGroupParser; inside the unnamed namespace below it would not be found.
static void PrintTo(const SError& e, std::ostream* os) {
    *os << "{" << e.Code << ", " << e.Position << "}";
}

namespace {

using G = CTQGroup;

// A database with the categories Trips, Trips.Sea, Trips.Sea.North and Work, a local
// folder, a folder on a removable medium and a persistent selection "Best".
class GroupFormulaTest : public ::testing::Test {
protected:
    // The folders are written straight into their table, so the engine is closed after creating
    // the database and opened again only when they are stored; that way the catalog reads them on
    // opening.
    void SetUp() override {
        m_info.Path = m_dir.Path(u"f.tqd4");
        ASSERT_EQ(m_engine.Create(m_info), TQErr::Ok);
        ASSERT_EQ(m_engine.Close(), TQErr::Ok);
        PutFolder(CTQFolder(CTQURI("/local", true), 1, 0));
        CTQFolder removable(CTQURI("/photos", true), 2, 0);
        // Stored in lower case on purpose: formulas give medium and serial back in capitals, and
        // the folder must be found all the same.
        removable.MediaID() = "cd";
        removable.MediaSerial() = "ab12";
        PutFolder(removable);
        ASSERT_EQ(m_engine.Open(m_info, nullptr, 0), TQErr::Ok);
        m_trips = Add(u"Trips", 0);
        m_sea = Add(u"Sea", m_trips);
        m_north = Add(u"North", m_sea);
        m_work = Add(u"Work", 0);
        m_formula = Add(u"Formula", 0);
        CTQPersistantSelection best;
        best.Properties().Name = "Best";
        ASSERT_EQ(m_engine.AddPersSel(best), TQErr::Ok);
        m_best = best.Oid();
    }
    // Goes around the engine with a connection of its own: the folder is serialized into memory
    // and stored as a blob under its OID. The store uses the connection, so it is closed before
    // the database.
    void PutFolder(const CTQFolder& folder) {
        CTQMemFile mem(false, 4096, 4096);
        mem << folder;
        CTQSQLite db;
        ASSERT_EQ(db.Open(m_info.Path, CTQSQLite::SyncFull, false), 0);
        CTQBlobStore store;
        ASSERT_EQ(store.Attach("b4ttqc2", false, &db), 0);
        ASSERT_EQ(store.Set(folder.Oid(), mem.GetBuffer(), uint32_t(mem.GetFileSize()), false), 0);
        store.Close();
        db.Close();
    }
    uint32_t Add(const char16_t* name, uint32_t parent) {
        CTQGroup g(Catalog().GenerateGroupOID());
        g.Name() = QString::fromUtf16(name);
        g.Parent() = parent;
        EXPECT_EQ(Catalog().AddGroup(g), TQErr::Ok);
        return g.Oid();
    }
    CTQCatalog& Catalog() { return m_engine.Catalog(); }
    // Gives a copy. Changes to it reach the catalog through UpdateGroup, except for the error
    // state, which SetExpression also sets on the catalog's own record.
    CTQGroup Group(uint32_t oid) {
        CTQGroup g;
        EXPECT_EQ(Catalog().LookupGroup(oid, g), TQErr::Ok);
        return g;
    }
    // Sets the formula of the category "Formula" and gives the result with the text
    // written back from it.
    SError Set(const QString& text, QString* back = nullptr) {
        // Every call starts from the catalog's record, so a formula set earlier is not carried
        // over unless a test stored it with UpdateGroup.
        CTQGroup g = Group(m_formula);
        const SError e = g.SetExpression(&Catalog(), text);
        // Kept after a failure too, since the tests look at what a failed SetExpression leaves in
        // the category.
        m_last = g;
        if (back)
            *back = g.Expression(&Catalog());
        return e;
    }

    TempFolder m_dir;
    CTQEngine::STQCreateInfo m_info;
    CTQEngine m_engine;
    uint32_t m_trips = 0, m_sea = 0, m_north = 0, m_work = 0, m_formula = 0, m_best = 0;
    CTQGroup m_last;
};

TEST_F(GroupFormulaTest, FullNamesJoinTheLevelsAndFindTheCategory) {
    QString name;
    ASSERT_EQ(Catalog().GetFullGroupName(m_north, name), TQErr::Ok);
    EXPECT_EQ(name, u"Trips.Sea.North"_qs);
    EXPECT_EQ(Catalog().LookupGroup(u"Trips.Sea.North"_qs), m_north);
    // Names are compared with their case, and the next line shows that a lower level is found by
    // its whole path only.
    EXPECT_EQ(Catalog().LookupGroup(u"trips.sea.north"_qs), 0u);
    EXPECT_EQ(Catalog().LookupGroup(u"North"_qs), 0u);
    EXPECT_EQ(Catalog().LookupGroup(u"@All"_qs), AllGroupOid);
    EXPECT_EQ(Catalog().GetFullGroupName(12345, name), TQErr::NotFound);
    CTQGroup orphan = Group(m_work);
    // With a parent that does not exist the walk upwards cannot reach a root, and the answer is
    // NotFound and not a partial name.
    orphan.Parent() = 999;
    ASSERT_EQ(Catalog().UpdateGroup(orphan), TQErr::Ok);
    EXPECT_EQ(Catalog().GetFullGroupName(m_work, name), TQErr::NotFound);
}

// The catalog keeps a parent "@All" in memory until the database is opened again, and
// stores it as none.
TEST_F(GroupFormulaTest, ParentAllIsARoot) {
    CTQGroup work = Group(m_work);
    work.Parent() = AllGroupOid;
    ASSERT_EQ(Catalog().UpdateGroup(work), TQErr::Ok);
    QString name;
    ASSERT_EQ(Catalog().GetFullGroupName(m_work, name), TQErr::Ok);
    EXPECT_EQ(name, u"Work"_qs);
    EXPECT_EQ(Catalog().LookupGroup(u"Work"_qs), m_work);
    // The parent is @All here, yet naming @All in the formula does not count as a circular
    // reference.
    EXPECT_EQ(work.SetExpression(&Catalog(), u"\"@All\" NOT \"Trips\""_qs).Code, TQErr::Ok);
}

TEST_F(GroupFormulaTest, ParentLoopGivesCircularAndEveryWalkEnds) {
    CTQGroup trips = Group(m_trips);
    trips.Parent() = m_north; // Trips -> North -> Sea -> Trips
    ASSERT_EQ(Catalog().UpdateGroup(trips), TQErr::Ok);
    QString name;
    // 15014 is the code for a circular reference; the walk up from Sea comes back to Sea and has
    // to stop there.
    EXPECT_EQ(Catalog().GetFullGroupName(m_sea, name), 15014u);
    // None of the three categories in the loop hangs below a root any more, so a path cannot reach
    // them, while Work outside the loop is still found.
    EXPECT_EQ(Catalog().LookupGroup(u"Trips.Sea"_qs), 0u);
    EXPECT_EQ(Catalog().LookupGroup(u"Work"_qs), m_work);
    CTQGroup sea = Group(m_sea);
    // The position is -1 because no operand is at fault: Work is harmless, the loop lies among the
    // parents of Sea.
    EXPECT_EQ(sea.SetExpression(&Catalog(), u"\"Work\""_qs), (SError{15014, -1}));
    EXPECT_TRUE(sea.InError());
    // The formula was set on a copy, but the error state has to show on the catalog's record as
    // well.
    EXPECT_TRUE(Catalog().Groups().at(m_sea).InError());
}

TEST_F(GroupFormulaTest, FormulaIsStoredInSourceAndPostfixOrder) {
    QString back;
    ASSERT_EQ(Set(u"\"Trips\" or \"Work\" and \"Trips.Sea\" Not \"Trips.Sea.North\""_qs, &back).Code,
              TQErr::Ok);
    EXPECT_EQ(back, u"\"Trips\" OR \"Work\" AND \"Trips.Sea\" NOT \"Trips.Sea.North\""_qs);
    std::vector<int32_t> types;
    std::vector<uint32_t> oids;
    // Blanks are kept in this list too and are skipped here. The text has four operands, three
    // operators and six blanks, so both lists hold 13 entries.
    for (const G::SExpr& e : m_last.FormulaStack())
        if (e.Type != G::TokSpace) {
            types.push_back(e.Type);
            oids.push_back(e.Oid);
        }
    // The operators have equal rank and apply from left to right: Trips OR Work first, then AND
    // Trips.Sea, then NOT Trips.Sea.North. That is why each operator follows its second operand
    // and AND does not bind tighter than OR.
    EXPECT_EQ(types, (std::vector<int32_t>{G::TokCategory, G::TokCategory, G::TokOr, G::TokCategory,
                                            G::TokAnd, G::TokCategory, G::TokNot}));
    EXPECT_EQ(oids, (std::vector<uint32_t>{m_trips, m_work, 0, m_sea, 0, m_north, 0}));
    EXPECT_EQ(m_last.FormulaTokens().size(), m_last.FormulaStack().size());
    EXPECT_TRUE(m_last.ImageListDirty() && m_last.ChildListDirty());
    EXPECT_TRUE(m_last.HasReference(m_sea, G::RefCategory));
}

TEST_F(GroupFormulaTest, WrittenBackForms) {
    struct Case {
        const char16_t* Text;
        const char16_t* Back;
    };
    // Keywords typed in another case come back in one spelling, blanks behind the @ vanish, and
    // the default kind Category@ is dropped. An argument left out comes back as [] or [0], and
    // both CR LF and a lone CR turn into LF.
    const Case cases[] = {
        {u"\"catnorecurse@Trips\" OR \"Work\"", u"\"CatNoRecurse@Trips\" OR \"Work\""},
        {u"\"CatDistinct@ Trips.Sea\"", u"\"CatDistinct@Trips.Sea\""},
        {u"\"Category@ Trips.Sea\"", u"\"Trips.Sea\""},
        {u"\"@Rating[ 3 ]\" Or \"@label[red]\"", u"\"@Rating[3]\" OR \"@Label[red]\""},
        {u"\"@Label\" AND \"@Rating\"", u"\"@Label[]\" AND \"@Rating[0]\""},
        {u"\"persSel@Best\" AND \"@UNASSIGNED\"", u"\"PersSel@Best\" AND \"@Unassigned\""},
        {u"\"Folder@/photos<cd.ab12>\"", u"\"Folder@file:///photos/<CD.AB12>\""},
        {u"\"RFolder@/local<cd.x\"", u"\"RFolder@file:///local/\""}, // no ">": no medium
        {u"\"Trips\"\r\nAND\r(\"Work\")", u"\"Trips\"\nAND\n(\"Work\")"},
        {u"\"@All\" NOT \"Work\"", u"\"@All\" NOT \"Work\""},
    };
    for (const Case& c : cases) {
        QString back;
        const QString text = QString::fromUtf16(c.Text);
        ASSERT_EQ(Set(text, &back).Code, TQErr::Ok) << text.toStdString();
        EXPECT_EQ(back, QString::fromUtf16(c.Back)) << text.toStdString();
        // The written form must be a fixed point: setting it again has to succeed and give the
        // same text, otherwise a formula would change each time it is edited and saved.
        QString again;
        EXPECT_EQ(Set(back, &again).Code, TQErr::Ok) << back.toStdString();
        EXPECT_EQ(again, back);
    }
}

TEST_F(GroupFormulaTest, OperandsKeepTheirData) {
    ASSERT_EQ(Set(u"\"CatNoRecurse@Trips\" OR \"Folder@/photos<cd.ab12>\" OR \"@Rating[-1]\""_qs).Code,
              TQErr::Ok);
    const G::SExprList& tokens = m_last.FormulaTokens();
    // Three operands, two operators and four blanks. The operands therefore stand at 0, 4 and 8, a
    // blank at 1 and an operator at 2.
    ASSERT_EQ(tokens.size(), 9u);
    EXPECT_EQ(tokens[0].Flags, 1);
    EXPECT_EQ(tokens[4].Type, G::TokFolder);
    EXPECT_EQ(tokens[4].Oid, 2u);
    EXPECT_EQ(tokens[4].MediaID, u"CD"_qs);
    EXPECT_EQ(tokens[4].MediaSerial, u"AB12"_qs);
    // The OID field is unsigned and also carries the rating, so -1 is held as its two's
    // complement.
    EXPECT_EQ(tokens[8].Oid, 0xFFFFFFFFu);
    EXPECT_EQ(tokens[1].Text, u" "_qs);
    EXPECT_EQ(tokens[2].Text, QString()); // operators keep their type only
}

TEST_F(GroupFormulaTest, UnknownNamesAndCircularReferences) {
    // The tokens before any failed attempt; an unknown name must leave exactly these in place.
    const G::SExprList before = Group(m_formula).FormulaTokens();
    // The operand's position: the index behind it, the one before it for the last token.
    EXPECT_EQ(Set(u"\"Nobody\" OR \"Work\""_qs), (SError{15010, 8}));
    // As the last token it is reported where it opens: six characters for "Work", a blank, two for
    // OR and another blank make 10.
    EXPECT_EQ(Set(u"\"Work\" OR \"Nobody\""_qs), (SError{15010, 10}));
    EXPECT_EQ(Set(u"\"Category@Work \""_qs).Code, 15010u); // the trailing blank is kept
    EXPECT_TRUE(m_last.InError());
    EXPECT_EQ(m_last.FormulaTokens(), before);
    CTQGroup north = Group(m_north);
    // A category may not name itself. The operand is the only token and thus the last one, so the
    // position is its start, 0.
    EXPECT_EQ(north.SetExpression(&Catalog(), u"\"Trips.Sea.North\""_qs), (SError{15014, 0}));
    EXPECT_TRUE(north.InError());
    EXPECT_TRUE(north.FormulaStack().empty());
    // Trips is an ancestor of North, and naming an ancestor is circular just as naming the
    // category itself.
    EXPECT_EQ(north.SetExpression(&Catalog(), u"\"Work\" OR \"Trips\""_qs), (SError{15014, 10}));
    // A valid formula on the same copy takes the error state away again, in the copy and in the
    // catalog.
    EXPECT_EQ(north.SetExpression(&Catalog(), u"\"Work\""_qs).Code, TQErr::Ok);
    EXPECT_FALSE(north.InError());
    EXPECT_FALSE(Catalog().Groups().at(m_north).InError());
}

TEST_F(GroupFormulaTest, UnknownFolderOrSelectionKeepsTheConvertedPart) {
    // Work, a blank, OR and a blank were converted before the folder failed, which makes the four
    // tokens. Unlike an unknown category, this neither restores the former tokens nor sets the
    // error state, and it gives no position.
    EXPECT_EQ(Set(u"\"Work\" OR \"Folder@/elsewhere\""_qs), (SError{15011, -1}));
    EXPECT_EQ(m_last.FormulaTokens().size(), 4u);
    EXPECT_TRUE(m_last.FormulaStack().empty());
    EXPECT_FALSE(m_last.InError());
    EXPECT_EQ(Set(u"\"Folder@/photos\""_qs).Code, 15011u); // its medium must be named
    // The selection is stored as Best, and its name is compared with its case although the keyword
    // before the @ is not.
    EXPECT_EQ(Set(u"\"PersSel@best\""_qs), (SError{15012, -1}));
}

TEST_F(GroupFormulaTest, ParseErrorsLeaveTheFormulaAndEmptyTextRemovesIt) {
    ASSERT_EQ(Set(u"\"Work\""_qs).Code, TQErr::Ok);
    // Stored so that the failing calls below start from a category that already has a formula, as
    // Set reads it from the catalog.
    ASSERT_EQ(Catalog().UpdateGroup(m_last), TQErr::Ok);
    EXPECT_EQ(Set(u"x"_qs), (SError{15002, -1}));
    // Two brackets, six characters for "Work" and one closing bracket make nine, so position 9 is
    // the end of the text, where the second closing bracket is missing.
    EXPECT_EQ(Set(u"((\"Work\")"_qs), (SError{15005, 9}));
    EXPECT_EQ(m_last.FormulaTokens().size(), 1u);
    EXPECT_FALSE(m_last.InError());
    QString back;
    // Empty text is a valid request to remove the formula, not a parse error.
    EXPECT_EQ(Set(QString(), &back), SError{});
    EXPECT_TRUE(m_last.FormulaTokens().empty() && m_last.FormulaStack().empty());
    EXPECT_EQ(back, QString());
    // The category @All takes no formula: the call reports the default result and leaves the lists
    // empty.
    CTQGroup all = Group(AllGroupOid);
    EXPECT_EQ(all.SetExpression(&Catalog(), u"\"Work\""_qs), SError{});
    EXPECT_TRUE(all.FormulaTokens().empty());
}

TEST_F(GroupFormulaTest, WritingBackStopsAtAVanishedObject) {
    ASSERT_EQ(Set(u"\"Trips\" OR \"Work\" OR \"PersSel@Best\""_qs).Code, TQErr::Ok);
    ASSERT_EQ(Catalog().RemoveGroup(m_work), TQErr::Ok);
    // Writing stops at Work, the first operand that no longer exists, and keeps what was written
    // up to there, including the blank. The selection behind it is not reached although it still
    // exists.
    EXPECT_EQ(m_last.Expression(&Catalog()), u"\"Trips\" OR "_qs);
    CTQGroup renamed = Group(m_trips);
    // The formula holds OIDs and looks the names up when it is written, so a renamed category
    // shows its new name without the formula being set again.
    renamed.Name() = "Journeys";
    ASSERT_EQ(Catalog().UpdateGroup(renamed), TQErr::Ok);
    EXPECT_EQ(m_last.Expression(&Catalog()), u"\"Journeys\" OR "_qs);
}

// Whether a formula has a text is what its text says, also where writing back stops
// at once: a removed first category, a bracket before it, no formula at all.
TEST_F(GroupFormulaTest, AFormulaHasATextExactlyWhenItsTextIsNotEmpty) {
    const QString formulas[] = {u"\"Work\" OR \"Trips\""_qs, u"(\"Work\") OR \"Trips\""_qs,
                                u"\"@Rating[3]\""_qs, u"\"@All\" NOT \"Work\""_qs, u"\"Work\""_qs};
    for (const QString& formula : formulas) {
        ASSERT_EQ(Set(formula).Code, TQErr::Ok) << formula.toStdString();
        EXPECT_TRUE(m_last.HasExpression(&Catalog())) << formula.toStdString();
    }
    EXPECT_FALSE(Group(m_trips).HasExpression(&Catalog()));
    const QString kept[] = {u"\"Work\" OR \"Trips\""_qs, u"(\"Work\")"_qs, u"\"Work\""_qs};
    // The formulas are set and copied while Work exists, because setting them after its removal
    // would fail on the unknown name.
    std::vector<CTQGroup> groups;
    for (const QString& formula : kept) {
        ASSERT_EQ(Set(formula).Code, TQErr::Ok);
        groups.push_back(m_last);
    }
    ASSERT_EQ(Catalog().RemoveGroup(m_work), TQErr::Ok);
    for (const CTQGroup& group : groups)
        EXPECT_EQ(group.HasExpression(&Catalog()), !group.Expression(&Catalog()).isEmpty())
            << group.Expression(&Catalog()).toStdString();
    // After the removal "Work" alone writes nothing, whereas the second formula still writes its
    // opening bracket and so counts as having a text.
    EXPECT_FALSE(groups.back().HasExpression(&Catalog()));
    EXPECT_TRUE(groups[1].HasExpression(&Catalog()));
}

TEST_F(GroupFormulaTest, FailuresAreLoggedWithTheirCodes) {
    CQDLLogfile log;
    ASSERT_TRUE(log.Open(m_dir.Path(u"f.log"), 4));
    m_engine.SetLogFile(&log);
    EXPECT_EQ(Set(u"\"Work\""_qs).Code, TQErr::Ok);
    EXPECT_FALSE(log.HadErrors());
    // The three failures come from different stages: parsing, the check for circular references
    // and the lookup of a selection.
    EXPECT_EQ(Set(u"x"_qs).Code, 15002u);
    EXPECT_EQ(Set(u"\"Formula\""_qs).Code, 15014u);
    EXPECT_EQ(Set(u"\"PersSel@none\""_qs).Code, 15012u);
    // The log is a local object and the engine outlives it, so the engine must let go of it before
    // the test ends.
    m_engine.SetLogFile(nullptr);
    log.Close();
    const QByteArray bytes = ReadFile(m_dir.Path(u"f.log")); // UTF-16 with its mark
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                            bytes.size() / 2);
    for (const char16_t* code : {u"TQERR 15002", u"TQERR 15014", u"TQERR 15012"})
        EXPECT_TRUE(text.contains(QStringView(code))) << QString::fromUtf16(code).toStdString();
    EXPECT_TRUE(log.HadErrors());
}

// Random and mutated formulas against a catalog: every run ends with a result code.
TEST_F(GroupFormulaTest, MutatedFormulasEndInACode) {
    const QString seed =
        u"(\"CatNoRecurse@Trips.Sea\" or \"Folder@/photos<cd.ab12>\") AND NOT \"PersSel@Best\" OR \"@Rating[2]\""_qs;
    // The fixed seed gives the same 400 texts in every run, so a failure can be repeated.
    std::mt19937 random(6102);
    // Characters with a meaning in a formula and the letters of the operators. The terminating
    // null also belongs to the array, hence the size minus one below.
    const char16_t alphabet[] = u"\"()@[]<>.  ANDORNOT";
    for (int run = 0; run < 400; ++run) {
        QString text = seed;
        // One to three edits, each replacing a character or cutting the text off at that point. A
        // cut at 0 leaves nothing to edit, and going on would take a remainder by zero.
        for (int edits = 1 + int(random() % 3); edits > 0 && !text.isEmpty(); --edits) {
            const qsizetype at = qsizetype(random() % uint32_t(text.size()));
            if (random() % 2)
                text[at] = QChar(alphabet[random() % (std::size(alphabet) - 1)]);
            else
                text.truncate(at);
        }
        QString back;
        const SError e = Set(text, &back);
        EXPECT_TRUE(e.Code == TQErr::Ok || (e.Code >= 15000 && e.Code <= 15015)) << e.Code;
        // An accepted text, even one damaged by chance, must also survive being written back and
        // set again unchanged.
        if (e.Code == TQErr::Ok) {
            QString again;
            EXPECT_EQ(Set(back, &again).Code, TQErr::Ok) << back.toStdString();
            EXPECT_EQ(again, back);
        }
    }
}

} // namespace
