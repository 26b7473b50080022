#pragma once

#include "TQBase.h"

#include <QString>
#include <cstdint>
#include <vector>

// The result codes of category formulas.
namespace TQFormulaErr {
constexpr uint32_t Syntax = 15000;           // an operand or "(" was expected
constexpr uint32_t EmptyToken = 15001;       // "" or nothing
constexpr uint32_t UnknownToken = 15002;     // a single character that means nothing
constexpr uint32_t MissingQuote = 15003;     // a word not in quotes, or an open quote
constexpr uint32_t MissingOpen = 15004;      // ")" without "("
constexpr uint32_t MissingClose = 15005;     // "(" without ")"
constexpr uint32_t UnknownPrefix = 15006;    // "xyz@..."
constexpr uint32_t NoTokens = 15007;         // nothing to convert
constexpr uint32_t OperandExpected = 15008;  // "(" or an operand must follow
constexpr uint32_t OperatorExpected = 15009; // ")" or an operator must follow
constexpr uint32_t UnknownCategory = 15010;
constexpr uint32_t UnknownFolder = 15011;
constexpr uint32_t UnknownSelection = 15012;
constexpr uint32_t ObjectNotFound = 15013;   // evaluation: an operand without a set
constexpr uint32_t Circular = 15014;         // the formula reaches its own category
constexpr uint32_t MissingOperator = 15015;  // two operands side by side
} // namespace TQFormulaErr

// The parser of category formulas: splits the text into tokens, classifies them, checks
// their order, and turns the token list into postfix order for evaluation. One object
// may parse one text and convert its tokens; each run starts afresh.
class CTQGroupParser : public CTQBase {
public:
    // A result code with the position in the formula text it refers to (-1: none).
    struct SError {
        uint32_t Code = 10001;
        int32_t Position = -1;

        bool operator==(const SError& other) const = default;
    };

    // One token of a formula text.
    struct SToken {
        uint32_t Type = 1;  // a CTQGroup::ETokenType; 1 until classified
        QString Text;       // operators upper case; operands without quotes and prefix
        int32_t Position = -1; // the index just behind the token (see Tokenize)
        uint32_t Flags = 0; // category operands: 1 without descendants, 2 distinct
    };

    // Splits, classifies and checks the text; on success tokens holds every token in
    // source order. Position: where the error was found, the end of the text on success.
    SError Parse(const QString& text, std::vector<SToken>& tokens);
    // Puts the tokens into postfix order in place, without parentheses; on failure the
    // list stays as it was. The position stays that of the last parse.
    SError ConvertToStack(std::vector<SToken>& tokens);

protected:
    // The next raw token text from the current character on.
    QString NextPart();
    // Sets the token's kind, text and flags; false with the error set when it is none.
    bool MatchTokenType(SToken& token);
    // The order rules against the token before; false with the error set.
    bool CheckToken(const SToken& token);
    void Tokenize();
    void NextStackToken();
    void Expression();
    void Factor();

private:
    bool Fail(uint32_t code);
    bool Failed() const { return m_code != 10001; }
    void ClassifyOperand(SToken& token, const QString& inner);
    // Whether an operand or "(" now would stand beside an earlier operand.
    bool MissesOperator(const SToken& token) const;
    void AppendSpaces();

    uint32_t m_code = 10001;
    int32_t m_position = -1;
    // The text being split and the index of its next character.
    QString m_text;
    qsizetype m_index = 0;
    // Tokenizing: the caller's list, the kind of the token before, the parenthesis depth,
    // whether the last token other than white space was an operator or "(", and whether
    // an operand or "(" was met at all.
    std::vector<SToken>* m_tokens = nullptr;
    uint32_t m_previousType = 1;
    int m_depth = 0;
    bool m_afterOperator = false;
    bool m_seenOperand = false;
    // Postfix conversion: the input queue with its read index, the current token, the
    // output and the nesting depth of parentheses reached.
    std::vector<SToken> m_input;
    size_t m_next = 0;
    SToken m_current;
    std::vector<SToken> m_output;
    int m_nesting = 0;
};
