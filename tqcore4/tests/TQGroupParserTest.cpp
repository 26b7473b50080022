/*
 * Runs formula texts through CTQGroupParser in the two steps a formula needs: Parse splits the
 * text into tokens and checks their order, then ConvertToStack turns that list into postfix order.
 * A result of 10001 means success, and the codes from 15000 to 15015 are refusals with a position
 * in the text, or -1 when there is none to give. Fixed texts pin down exact codes, positions,
 * token types and kept texts. Generated texts at the end only have to finish with a known code and
 * a position inside the text.
 */
#include "QStringPrinter.h"
#include "TQGroup.h"
#include "TQGroupParser.h"

#include <gtest/gtest.h>

#include <random>

using SError = CTQGroupParser::SError;
using SToken = CTQGroupParser::SToken;

// Lets GoogleTest print code and position when a comparison fails. It stands outside the unnamed
// namespace because the lookup by argument type searches the namespace that holds CTQGroupParser.
static void PrintTo(const SError& e, std::ostream* os) {
    *os << "{" << e.Code << ", " << e.Position << "}";
}

namespace {

// The parse, then the postfix conversion with the same parser, as a formula is set.
SError ParseAndConvert(const QString& text, std::vector<SToken>* tokens = nullptr,
                       std::vector<SToken>* stack = nullptr) {
    CTQGroupParser parser;
    std::vector<SToken> parsed;
    SError e = parser.Parse(text, parsed);
    // ConvertToStack rewrites the list it is given, so it works on a copy and the caller can still
    // get the tokens in text order.
    std::vector<SToken> converted = parsed;
    // A failed Parse skips the conversion, so its code and position are returned unchanged and the
    // stack output holds the unconverted tokens.
    if (e.Code == 10001)
        e = parser.ConvertToStack(converted);
    if (tokens)
        *tokens = parsed;
    if (stack)
        *stack = converted;
    return e;
}

// White space is a token like the others and stays in the postfix list; dropping it here lets a
// test compare only operands and operators.
std::vector<uint32_t> TypesWithoutSpaces(const std::vector<SToken>& tokens) {
    std::vector<uint32_t> types;
    for (const SToken& t : tokens)
        if (t.Type != CTQGroup::TokSpace)
            types.push_back(t.Type);
    return types;
}

TEST(CTQGroupParser, ResultsAndPositionsOfFaultyTexts) {
    struct Case {
        const char* Text;
        uint32_t Code;
        int32_t Position;
    };
    // Positions count characters from 0. In "A" "B" the second operand starts at 4, which is
    // reported with 15015 because white space but no operator parts the two; without the white
    // space the code is 15009, at 3. A faulty first operand gives -1, while the same operand after
    // "A" or gives 7, the place where it starts.
    const Case cases[] = {
        {"x", 15002, -1},                 // the only token fails while classified
        {"(", 15005, 1},                  // the end of the text
        {"((\"A\")", 15005, 6},
        {" \"A\"", 15008, 1},             // starts with white space
        {"NOT \"A\"", 15000, 7},          // accepted in order, refused as postfix
        {"\"A\" AND", 15000, 7},
        {"\"A\" AND AND \"B\"", 15000, 15},
        {"\"A\" \"B\"", 15015, 4},
        {"(\"A\") \"B\"", 15015, 6},
        {"\"A\"\"B\"", 15009, 3},
        {"\"A\"(\"B\")", 15009, 4},
        {"()", 15008, 1},
        {"\"A\"))", 15004, 4},
        {"\"A\")", 15004, 3},             // the last token has the position before it
        {")", 15004, 0},                  // ... 0 when it is the only one
        {"\"x@A\"", 15006, -1},
        {"\"A\" or \"x@A\"", 15006, 7},
        {"\"A\" xyz \"B\"", 15003, 4},
        {"\"A\" AND \"B", 15003, 8},     // an unterminated quote
        {"\"\"", 15001, -1},
        {"", 15001, -1},
        {"\"A\" ? \"B\"", 15002, 4},
        // Two operands with only a parenthesis between them.
        {"\"A\" (\"B\")", 15015, 5},
        {"(\"A\") (\"B\")", 15015, 7},
    };
    // The parentheses around SError keep the comma inside its braces from splitting the macro's
    // arguments.
    for (const Case& c : cases)
        EXPECT_EQ(ParseAndConvert(QString::fromUtf8(c.Text)), (SError{c.Code, c.Position})) << c.Text;
}

TEST(CTQGroupParser, EmptyTokenListHasNothingToConvert) {
    CTQGroupParser parser;
    std::vector<SToken> tokens;
    // An empty text never gets this far through ParseAndConvert, since Parse already refuses it
    // with 15001; 15007 needs a direct call with an empty list.
    EXPECT_EQ(parser.ConvertToStack(tokens).Code, 15007u);
}

TEST(CTQGroupParser, OperatorsAssociateToTheLeftWithSpacesKept) {
    std::vector<SToken> tokens;
    std::vector<SToken> stack;
    // On success the position is the length of the text, here 18.
    ASSERT_EQ(ParseAndConvert(u"\"A\" or \"B\" And \"C\""_qs, &tokens, &stack), (SError{10001, 18}));
    using G = CTQGroup;
    // AND does not bind tighter than OR: the formula is read as (A or B) And C, so OR comes out
    // before C.
    EXPECT_EQ(TypesWithoutSpaces(stack),
              (std::vector<uint32_t>{G::TokCategory, G::TokCategory, G::TokOr, G::TokCategory, G::TokAnd}));
    // Without parentheses no token is lost, so both lists hold nine.
    EXPECT_EQ(stack.size(), tokens.size());
    QStringList texts;
    for (const SToken& t : stack)
        texts << t.Text;
    // Operator words are stored in upper case however they were typed. OR leaves only when And
    // arrives, so the space behind B is already written before it, and AND follows C when the list
    // ends.
    EXPECT_EQ(texts.join(u'|'), u"A| | |B| |OR| |C|AND"_qs);
    // Positions: the index behind each token; the last one takes the one before it.
    std::vector<int32_t> positions;
    for (const SToken& t : tokens)
        positions.push_back(t.Position);
    // The first operand covers indexes 0 to 2 and so has 3, its space has 4, and or has 6. The
    // last operand ends at 18 but repeats the 15 of the space before it.
    EXPECT_EQ(positions, (std::vector<int32_t>{3, 4, 6, 7, 10, 11, 14, 15, 15}));
}

TEST(CTQGroupParser, ParenthesesGroupAndDisappear) {
    std::vector<SToken> stack;
    ASSERT_EQ(ParseAndConvert(u"\"A\" AND (\"B\" OR \"C\")"_qs, nullptr, &stack).Code, 10001u);
    using G = CTQGroup;
    // The parentheses hold AND back until B OR C is complete. Read strictly from left to right,
    // AND would have come out before C.
    EXPECT_EQ(TypesWithoutSpaces(stack),
              (std::vector<uint32_t>{G::TokCategory, G::TokCategory, G::TokCategory, G::TokOr, G::TokAnd}));
}

TEST(CTQGroupParser, OperandKindsByPrefix) {
    struct Case {
        const char16_t* Text;
        uint32_t Type;
        // The text the token keeps once the prefix is removed.
        const char16_t* Kept;
        // 1 for the CatNoRecurse prefix and 2 for CatDistinct; the other operands here leave it 0.
        uint32_t Flags;
    };
    using G = CTQGroup;
    // Prefixes match in any letter case, and white space directly behind their @ is dropped, while
    // a trailing space as in "Trips.Sea " stays. "@All" remains a plain category with its @,
    // whereas "@Label" and "@Rating[ 3 ]" lose theirs. Operator words and parentheses inside
    // quotes are ordinary text.
    const Case cases[] = {
        {u"\"Trips.Sea \"", G::TokCategory, u"Trips.Sea ", 0},
        {u"\"category@  Trips\"", G::TokCategory, u"Trips", 0},
        {u"\"CATNORECURSE@Trips\"", G::TokCategory, u"Trips", 1},
        {u"\"CatDistinct@\tTrips\"", G::TokCategory, u"Trips", 2},
        {u"\"Folder@ /photos/<CD.1>\"", G::TokFolder, u"/photos/<CD.1>", 0},
        {u"\"rfolder@/photos\"", G::TokFolderRecursive, u"/photos", 0},
        {u"\"@unassigned\"", G::TokUnassigned, u"unassigned", 0},
        {u"\"@Rating[ 3 ]\"", G::TokRating, u"Rating[ 3 ]", 0},
        {u"\"@Label\"", G::TokLabel, u"Label", 0},
        {u"\"PersSel@ Best of\"", G::TokPersSel, u"Best of", 0},
        {u"\"@All\"", G::TokCategory, u"@All", 0},
        {u"\"A AND (B)\"", G::TokCategory, u"A AND (B)", 0},
    };
    for (const Case& c : cases) {
        std::vector<SToken> tokens;
        CTQGroupParser parser;
        const QString text = QString::fromUtf16(c.Text);
        ASSERT_EQ(parser.Parse(text, tokens).Code, 10001u) << text.toStdString();
        // Stops the test here if the count is wrong, because the checks below index the first
        // token.
        ASSERT_EQ(tokens.size(), 1u) << text.toStdString();
        EXPECT_EQ(tokens[0].Type, c.Type) << text.toStdString();
        EXPECT_EQ(tokens[0].Text, QString::fromUtf16(c.Kept)) << text.toStdString();
        EXPECT_EQ(tokens[0].Flags, c.Flags) << text.toStdString();
    }
}

TEST(CTQGroupParser, SplittingKeepsLayoutAndFoldsLineBreaks) {
    std::vector<SToken> tokens;
    CTQGroupParser parser;
    ASSERT_EQ(parser.Parse(u"\"A\"\r\nnot\r(\"B\")\t"_qs, tokens).Code, 10001u);
    QStringList texts;
    for (const SToken& t : tokens)
        texts << t.Text;
    // Both \r\n and a lone \r become one \n, while the tab at the end is kept as it is.
    EXPECT_EQ(texts.join(u'|'), u"A|\n|NOT|\n|(|B|)|\t"_qs);
    // An operator word written against a quote is a token of its own.
    ASSERT_EQ(parser.Parse(u"\"A\" OR\"B\""_qs, tokens).Code, 10001u);
    // The same vector held eight tokens from the parse above, so four also shows that Parse
    // replaces the old content instead of appending to it.
    EXPECT_EQ(tokens.size(), 4u);
}

TEST(CTQGroupParser, DeepNestingEndsInACode) {
    // The parentheses balance, so depth alone is the reason for the refusal: 100000 levels give
    // 15000, while 100 levels of the same shape below are accepted. A crash from exhausted call
    // stack would end the whole test program.
    const QString text = QString(100000, u'(') + u"\"A\""_qs + QString(100000, u')');
    EXPECT_EQ(ParseAndConvert(text).Code, 15000u);
    const QString fine = QString(100, u'(') + u"\"A\""_qs + QString(100, u')');
    EXPECT_EQ(ParseAndConvert(fine).Code, 10001u);
}

// Random and mutated formula texts: every run ends with a result code.
TEST(CTQGroupParser, MutatedTextsEndInACode) {
    const QString seeds[] = {
        u"\"A\" AND (\"Folder@/p<CD.1>\" OR NOT \"@Rating[3]\")"_qs,
        u"(\"CatNoRecurse@A.B\" or \"@Label[red]\")\r\nand \"PersSel@x\""_qs,
        u"((\"@Unassigned\"))"_qs,
    };
    // The array also holds the terminating null, which is why the pick from it below uses its size
    // minus one.
    const char16_t alphabet[] = u"\"()@[]<>. \t\r\nANDORNOTxa";
    // The fixed seed gives the generator the same number sequence in each execution, which helps
    // to repeat a failure.
    std::mt19937 random(23);
    // Gives 0 to n - 1 and must not be called with 0, as it divides by n. Callers therefore add 1
    // to a text size, which also makes the end of the text a possible place, or test for an empty
    // text first.
    const auto pick = [&](size_t n) { return size_t(random() % n); };
    for (int run = 0; run < 4000; ++run) {
        QString text = seeds[pick(std::size(seeds))];
        switch (pick(4)) {
        case 0:
            text.truncate(qsizetype(pick(size_t(text.size()) + 1)));
            break;
        case 1:
            // One to four characters are replaced by arbitrary 16-bit units, which can include
            // halves of surrogate pairs.
            for (int flips = 1 + int(pick(4)); flips > 0 && !text.isEmpty(); --flips)
                text[qsizetype(pick(size_t(text.size())))] = QChar(char16_t(random() & 0xFFFF));
            break;
        case 2:
            text.clear();
            for (size_t n = pick(60); n > 0; --n)
                text += QChar(alphabet[pick(std::size(alphabet) - 1)]);
            break;
        default:
            // Up to 299 opening parentheses go in at one place, which tests unbalanced nesting.
            text.insert(qsizetype(pick(size_t(text.size()) + 1)), QString(qsizetype(pick(300)), u'('));
            break;
        }
        const SError e = ParseAndConvert(text);
        EXPECT_TRUE(e.Code == 10001 || (e.Code >= 15000 && e.Code <= 15015)) << e.Code;
        EXPECT_GE(e.Position, -1);
        // The end of the text is a valid position, so the limit is the size itself and not the
        // last index.
        EXPECT_LE(e.Position, text.size());
    }
}

} // namespace
