#include "VarTestSupport.h"

#include "variables/TQVarParser.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A table that answers for a whole family of names, as the image table does, and gives a
// variable only for some of them; GetVar throws for the name "Image.Broken".
class CFamilyTable : public CTQVarTable {
public:
    CFamilyTable() : CTQVarTable(u"Image"_qs) {}
    bool HasVar(const QString& name) override {
        return name.startsWith(u"Image.") || CTQVarTable::HasVar(name);
    }
    CTQVar* GetVar(const QString& name) override {
        if (name == u"Image.Broken")
            throw std::runtime_error("broken");
        return CTQVarTable::GetVar(name);
    }
};

class TQVarParserTest : public testing::Test {
protected:
    TQVarParserTest() : m_globals(u"Globals"_qs), m_user(u"User"_qs) {
        m_image.SetVar(TextVar(u"Image.Name"_qs, u"photo.jpg"_qs));
        m_image.SetVar(TextVar(u"Image.Size"_qs, u"1,234"_qs));
        m_user.SetVar(TextVar(u"a}b"_qs, u"braced"_qs));
        m_user.SetVar(TextVar(u"User.A"_qs, u"x"_qs));
        m_user.SetVar(TextVar(u"Ref"_qs, u"{User.A}"_qs));
        m_user.SetVar(TextVar(u"Self"_qs, u"{Self}"_qs));
        m_user.SetVar(TextVar(u"A"_qs, u"{B}"_qs));
        m_user.SetVar(TextVar(u"B"_qs, u"{A}"_qs));
        m_user.SetVar(TextVar(u"Dangling"_qs, u"<{No.Such}>"_qs));
        m_user.SetVar(TextVar(u"X"_qs, u"a\r\nb\nc\rd\te<&\">"_qs));
        m_user.SetVar(TextVar(u"HtmlRef"_qs, u"{^User.A}"_qs));
        m_user.SetVar(TextVar(u"Image.Name"_qs, u"hidden"_qs));
        m_parser.AddTable(&m_user);
        m_parser.AddTable(&m_image);
    }

    QString Parsed(const QString& text, bool drop) {
        QString result;
        EXPECT_TRUE(m_parser.Parse(text, result, drop)) << text.toStdString();
        return result;
    }

    CTQVarTable m_globals;
    CTQVarTable m_user;
    CFamilyTable m_image;
    CTQVarParser m_parser;
};

TEST_F(TQVarParserTest, Expansion) {
    struct Case {
        const char16_t* text;
        const char16_t* kept;    // without dropUndefined
        const char16_t* dropped; // with it
    };
    const Case cases[] = {
        {u"Size: {Image.Size} Bytes", u"Size: 1,234 Bytes", u"Size: 1,234 Bytes"},
        {u"{ Image.Name}", u"photo.jpg", u"photo.jpg"},
        {u"{\t\u3000Image.Name}", u"photo.jpg", u"photo.jpg"},
        {u"{Image.Name }", u"{Image.Name }", u""},
        {u"{}", u"{}", u"{}"},
        {u"{ }", u"{ }", u"{ }"},
        {u"{Image.Name", u"{Image.Name", u"{Image.Name"},
        {u"{{Image.Name}", u"{photo.jpg", u"{photo.jpg"},
        {u"{a}}b}", u"braced", u"braced"},
        {u"x}}y}", u"x}}y}", u"x}}y}"},
        {u"{Nothing.Here}!", u"{Nothing.Here}!", u"!"},
        {u"{Ref}", u"x", u"x"},
        {u"{Self}", u"{Self}", u"{Self}"},
        {u"{A}", u"{A}", u"{A}"},
        {u"{Dangling}", u"<{No.Such}>", u"<{No.Such}>"},
        {u"{^X}", u"a<br>b<br>c<br>de&lt;&amp;&quot;&gt;", u"a<br>b<br>c<br>de&lt;&amp;&quot;&gt;"},
        {u"{X}", u"a\r\nb\nc\rd\te<&\">", u"a\r\nb\nc\rd\te<&\">"},
        {u"{^HtmlRef}", u"{^User.A}", u"{^User.A}"},
        // The unknown family member settles the lookup: no earlier table is asked.
        {u"[{Image.Other}]", u"[{Image.Other}]", u"[]"},
        // A reference left as written is scanned again after its "{".
        {u"{no{Image.Name}", u"{nophoto.jpg", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parsed(QString::fromUtf16(c.text), false), QString::fromUtf16(c.kept))
            << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(Parsed(QString::fromUtf16(c.text), true), QString::fromUtf16(c.dropped))
            << QString::fromUtf16(c.text).toStdString();
    }
}

TEST_F(TQVarParserTest, TextEndsAtItsFirstZero) {
    EXPECT_EQ(Parsed(u"a{Image.Name}\0{Image.Name}"_qs, false), u"aphoto.jpg"_qs);
    EXPECT_EQ(Parsed(u"{Image.Name\0}"_qs, false), u"{Image.Name"_qs);
}

TEST_F(TQVarParserTest, ReadVarName) {
    struct Case {
        const char16_t* text;
        bool read;
        qsizetype next;
        const char16_t* name;
    };
    const Case cases[] = {
        {u"{ab}c", true, 4, u"ab"},   {u"{ a b }", true, 7, u"a b "},
        {u"{a}}}", true, 5, u"a}"},   {u"{a}}", false, 1, u""},
        {u"{{a}", false, 1, u""},     {u"{a{b}", true, 5, u"a{b"},
        {u"{}", false, 1, u""},       {u"{", false, 1, u""},
    };
    for (const Case& c : cases) {
        qsizetype next = -1;
        QString name = u"stale"_qs;
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(CTQVarParser::ReadVarName(text, 0, next, name), c.read) << text.toStdString();
        EXPECT_EQ(next, c.next) << text.toStdString();
        EXPECT_EQ(name, QString::fromUtf16(c.name)) << text.toStdString();
    }
}

TEST_F(TQVarParserTest, ContainsVariables) {
    EXPECT_FALSE(m_parser.ContainsVariables(u"{} { } {{ x}}", false));
    EXPECT_TRUE(m_parser.ContainsVariables(u"{Nothing.Here}", false));
    EXPECT_FALSE(m_parser.ContainsVariables(u"{Nothing.Here}", true));
    EXPECT_TRUE(m_parser.ContainsVariables(u"{Nothing.Here} {User.A}", true));
    // The name is asked as read, with its mark.
    EXPECT_FALSE(m_parser.ContainsVariables(u"{^User.A}", true));
}

// A table added later, or moved to the end, wins.
TEST_F(TQVarParserTest, LaterTablesWin) {
    CTQVarTable sheets1(u"Contact Sheets"_qs), sheets2(u"Contact Sheets"_qs);
    sheets1.SetVar(TextVar(u"Sheets.Page"_qs, u"1"_qs));
    sheets2.SetVar(TextVar(u"Sheets.Page"_qs, u"2"_qs));
    EXPECT_TRUE(m_parser.AddTable(&sheets1));
    EXPECT_TRUE(m_parser.AddTable(&sheets2));
    EXPECT_TRUE(m_parser.AddTable(&sheets1));
    EXPECT_EQ(sheets1.GetRegistrationCount(), 2);
    EXPECT_EQ(m_parser.GetVarText(u"Sheets.Page"_qs), u"1"_qs);
    EXPECT_TRUE(m_parser.MoveTableToEnd(&sheets2));
    EXPECT_EQ(m_parser.GetVarText(u"Sheets.Page"_qs), u"2"_qs);
    EXPECT_EQ(m_parser.GetTable(u"Contact Sheets"_qs), &sheets2);
    EXPECT_EQ(m_parser.GetVarText(u"Image.Name"_qs), u"photo.jpg"_qs);
    EXPECT_EQ(m_parser.GetVarText(u"Missing"_qs, u"fallback"_qs), u"fallback"_qs);

    // Removal by name takes the last listed table of that name.
    EXPECT_TRUE(m_parser.RemoveTable(u"Contact Sheets"_qs));
    EXPECT_EQ(sheets2.GetRegistrationCount(), 0);
    EXPECT_EQ(m_parser.GetVarText(u"Sheets.Page"_qs), u"1"_qs);
    EXPECT_TRUE(m_parser.RemoveTable(u"Contact Sheets"_qs));
    EXPECT_TRUE(m_parser.RemoveTable(u"Contact Sheets"_qs));
    EXPECT_EQ(sheets1.GetRegistrationCount(), 0);
    const auto before = m_parser.GetTables();
    EXPECT_FALSE(m_parser.RemoveTable(u"Contact Sheets"_qs));
    EXPECT_FALSE(m_parser.MoveTableToEnd(&sheets1));
    EXPECT_EQ(m_parser.GetTables(), before);
}

TEST_F(TQVarParserTest, EmptyTableListLeavesReferences) {
    CTQVarParser empty;
    QString result;
    EXPECT_TRUE(empty.Parse(u"{a} and {b}", result, false));
    EXPECT_EQ(result, u"{a} and {b}"_qs);
    EXPECT_TRUE(empty.Parse(u"{a} and {b}", result, true));
    EXPECT_EQ(result, u" and "_qs);
}

// A failing lookup gives the text unchanged; inside a variable's text it leaves that text
// unexpanded and the outer expansion goes on.
TEST_F(TQVarParserTest, FailuresKeepTheText) {
    m_user.SetVar(TextVar(u"Outer"_qs, u"<{Image.Broken}>"_qs));
    QString result;
    EXPECT_FALSE(m_parser.Parse(u"{Image.Name} {Image.Broken}", result, true));
    EXPECT_EQ(result, u"{Image.Name} {Image.Broken}"_qs);
    EXPECT_TRUE(m_parser.Parse(u"{Image.Name} {Outer}", result, true));
    EXPECT_EQ(result, u"photo.jpg <{Image.Broken}>"_qs);
}

TEST_F(TQVarParserTest, ResultMayBeTheText) {
    QString text = u"{Image.Name}/{Image.Name}"_qs;
    EXPECT_TRUE(m_parser.ParseText(text, text, false));
    EXPECT_EQ(text, u"photo.jpg/photo.jpg"_qs);
}

// Each variable of the chain refers to the next: ten expand whole; of 100,000 the first
// 64 expand and the 65th reference stays as written, without exhausting the stack.
TEST(TQVarParserNesting, ChainsStopAt64Names) {
    for (const int length : {10, 100000}) {
        CTQVarTable table(u"User"_qs);
        for (int i = 0; i < length; ++i) {
            const QString next = i + 1 < length ? u"{V%1}"_qs.arg(i + 1) : u"end"_qs;
            table.SetVar(TextVar(u"V%1"_qs.arg(i), next));
        }
        CTQVarParser parser;
        parser.AddTable(&table);
        QString result;
        EXPECT_TRUE(parser.Parse(u"({V0})", result, true));
        EXPECT_EQ(result, length == 10 ? u"(end)"_qs : u"({V64})"_qs);
        parser.RemoveTable(u"User"_qs);
    }
}

// Hostile texts: values that each name the next twice (2^40 units or 2^40 lookups), and
// "{a{a{a..." with and without a closing brace, whose every "{" reads the rest of the text.
// Each ends within its budgets of output and steps; a cut parse says so, gives the text
// made so far and logs one warning.
TEST(TQVarParserBudget, HostileTextsEndWithinTheirBudgets) {
    using EBudget = CTQVarParser::EBudget;
    const QString braces = u"{a"_qs.repeated(20000);
    const QString longBraces = u"{a"_qs.repeated(300000);
    struct Case {
        const char* shape;
        QString text;
        QString leaf; // the last value of the fan-out chain
        EBudget budget;
        bool cut;
        QString result; // when not cut
    } cases[] = {
        {"fan-out to text, line", u"{V0}"_qs, u"x"_qs, EBudget::Line, true, {}},
        {"fan-out to text, document", u"{V0}"_qs, u"x"_qs, EBudget::Document, true, {}},
        {"fan-out to nothing, line", u"{V0}"_qs, QString(), EBudget::Line, true, {}},
        {"fan-out to nothing, document", u"{V0}"_qs, QString(), EBudget::Document, true, {}},
        {"short fan-out", u"<{V37}>"_qs, u"x"_qs, EBudget::Line, false, u"<xxxx>"_qs},
        {"braces and a close, line", braces + u"}"_qs, {}, EBudget::Line, true, {}},
        {"braces and a close, document", braces + u"}"_qs, {}, EBudget::Document, true, {}},
        {"braces without a close", longBraces, {}, EBudget::Document, false, longBraces},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        CTQVarTable table(u"User"_qs);
        constexpr int Length = 40;
        for (int i = 0; i < Length; ++i) {
            const QString next = i + 1 < Length ? u"{V%1}{V%1}"_qs.arg(i + 1) : c.leaf;
            table.SetVar(TextVar(u"V%1"_qs.arg(i), next));
        }
        TestLog log;
        CTQVarParser::SetLogFile(log.Get());
        CTQVarParser parser;
        parser.AddTable(&table);
        QString result;
        EXPECT_EQ(parser.Parse(c.text, result, false, c.budget), !c.cut);
        EXPECT_EQ(parser.LastParseCut(), c.cut);
        EXPECT_LE(result.size(), CTQVarParser::OutputBudget(c.budget));
        // Past the budget the expansions under way still copy what they made once as they
        // return, and one scan may overrun it by its text: within twice the budget.
        EXPECT_LE(parser.LastParseSteps(), 2 * CTQVarParser::StepBudget(c.budget) + c.text.size());
        if (c.cut) {
            EXPECT_EQ(log.Text().count(u"Variable expansion stopped at its budget"_qs), 1);
            if (!c.leaf.isEmpty()) {
                EXPECT_TRUE(result.startsWith(u"xxxx"_qs));
            }
        } else {
            EXPECT_EQ(result, c.result);
            // A text without a closing brace is scanned once, not once for each "{".
            EXPECT_LE(parser.LastParseSteps(), 3 * c.text.size() + 64 * CTQVarParser::LookupSteps);
            EXPECT_EQ(log.Text().count(u"Variable expansion stopped"_qs), 0);
        }
        CTQVarParser::SetLogFile(nullptr);
        parser.RemoveTable(u"User"_qs);
    }
}

// A cut parse does not leak into the next one: an ordinary text expands in full after it.
TEST(TQVarParserBudget, EachParseHasItsOwnBudget) {
    CTQVarTable table(u"User"_qs);
    table.SetVar(TextVar(u"A"_qs, u"a"_qs));
    CTQVarParser parser;
    parser.AddTable(&table);
    QString result;
    EXPECT_FALSE(parser.Parse(u"{A}"_qs.repeated(40000), result, false));
    EXPECT_LT(result.size(), 40000);
    EXPECT_TRUE(parser.ContainsVariables(u"{A}", true));
    EXPECT_TRUE(parser.Parse(u"({A})", result, false));
    EXPECT_EQ(result, u"(a)"_qs);
    EXPECT_FALSE(parser.LastParseCut());
    EXPECT_TRUE(parser.Parse(u"{A}"_qs.repeated(40000), result, false,
                             CTQVarParser::EBudget::Document));
    EXPECT_EQ(result.size(), 40000);
    parser.RemoveTable(u"User"_qs);
}

} // namespace
