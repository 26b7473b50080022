// Splitting, classifying and ordering the tokens of a category formula.
#include "TQGroupParser.h"

#include "TQGroup.h"
#include "TQResultCodes.h"
#include "XString.h"

namespace {

using G = CTQGroup;

// Deeper nesting than any person writes; it keeps the recursive descent off the end of
// the stack when a text holds thousands of parentheses.
constexpr int MaxNesting = 256;

bool IsOperand(uint32_t type) {
    return type & G::TokOperandMask;
}

bool IsOperator(uint32_t type) {
    return type & G::TokOperatorMask;
}

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool SameText(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The operand prefixes that name a kind, with the flags they give a category operand.
struct SPrefix {
    // Includes the "@", since ClassifyOperand compares everything up to and including that
    // character.
    QStringView Text;
    uint32_t Type;
    uint32_t Flags;
};

constexpr SPrefix NamedPrefixes[] = {
    {u"Category@", G::TokCategory, 0},      {u"CatNoRecurse@", G::TokCategory, 1},
    {u"CatDistinct@", G::TokCategory, 2},   {u"Folder@", G::TokFolder, 0},
    {u"RFolder@", G::TokFolderRecursive, 0},
};

QString WithoutLeadingBlanks(QStringView text) {
    QString rest = text.toString();
    return Trim(rest, XStringTrimStart);
}

} // namespace

// Returns false so that a check can record its code and leave in one statement.
bool CTQGroupParser::Fail(uint32_t code) {
    m_code = code;
    return false;
}

// Fills tokens in source order. The pointer to the caller's vector is held only while Tokenize
// runs. After an error the vector keeps the tokens accepted before it.
CTQGroupParser::SError CTQGroupParser::Parse(const QString& text, std::vector<SToken>& tokens) {
    m_code = TQErr::Ok;
    m_position = -1;
    m_text = text;
    m_index = 0;
    m_tokens = &tokens;
    Tokenize();
    m_tokens = nullptr;
    return {m_code, m_position};
}

// Returns the next blank, parenthesis, quoted text with its quotes, or run of other characters. A
// character that ends a run is left for the next call, so AND"B" gives AND and then "B". The
// result is empty only at the end of the text.
QString CTQGroupParser::NextPart() {
    QString part;
    bool quoted = false;
    while (m_index < m_text.size()) {
        const QChar c = m_text[m_index];
        // Inside quotes blanks and parentheses are plain characters, so "A (old)" is one part. If
        // the closing quote is missing, the rest of the text comes back without it and
        // MatchTokenType reports MissingQuote.
        if (quoted) {
            part += c;
            ++m_index;
            if (c == u'"')
                return part;
        } else if (IsBlank(c)) {
            if (!part.isEmpty())
                return part;
            ++m_index;
            if (c != u'\r')
                return QString(c);
            // CR and CR LF are both one line break.
            if (m_index < m_text.size() && m_text[m_index] == u'\n')
                ++m_index;
            return QStringLiteral("\n");
        } else if (c == u'"') {
            if (!part.isEmpty())
                return part;
            quoted = true;
            part += c;
            ++m_index;
        } else if (c == u'(' || c == u')') {
            if (!part.isEmpty())
                return part;
            ++m_index;
            return QString(c);
        } else {
            part += c;
            ++m_index;
        }
    }
    return part;
}

bool CTQGroupParser::MatchTokenType(SToken& token) {
    token.Type = G::TokStart;
    const QString& text = token.Text;
    if (text.isEmpty())
        return Fail(TQFormulaErr::EmptyToken);
    static constexpr std::pair<QStringView, uint32_t> Words[] = {
        {u"AND", G::TokAnd}, {u"OR", G::TokOr}, {u"NOT", G::TokNot},
        {u"(", G::TokOpen},  {u")", G::TokClose},
        {u" ", G::TokSpace}, {u"\t", G::TokSpace}, {u"\n", G::TokSpace},
    };
    // Words are compared together with their quotes, so AND is an operator but "AND" in quotes is
    // a category of that name. Case doesn't matter, and the token's text is stored in capitals.
    for (const auto& [word, type] : Words) {
        if (SameText(text, word)) {
            token.Type = type;
            token.Text = text.toUpper();
            return true;
        }
    }
    // A lone quote both starts and ends with a quote, so single characters have to be turned down
    // before the quote test.
    if (text.size() == 1)
        return Fail(TQFormulaErr::UnknownToken);
    if (!text.startsWith(u'"') || !text.endsWith(u'"'))
        return Fail(TQFormulaErr::MissingQuote);
    const QString inner = text.mid(1, text.size() - 2);
    if (inner.isEmpty())
        return Fail(TQFormulaErr::EmptyToken);
    ClassifyOperand(token, inner);
    return !Failed();
}

// Splits at the first "@". "CatNoRecurse@ Trips" becomes a category with flag 1 and the text
// Trips. The type arrives as TokStart, which serves below as the mark for "not yet classified".
void CTQGroupParser::ClassifyOperand(SToken& token, const QString& inner) {
    const qsizetype at = inner.indexOf(u'@');
    token.Flags = 0;
    if (at < 0) {
        token.Type = G::TokCategory;
        token.Text = inner;
        return;
    }
    const QStringView prefix = QStringView(inner).first(at + 1);
    const QStringView rest = QStringView(inner).sliced(at + 1);
    for (const SPrefix& p : NamedPrefixes) {
        if (SameText(prefix, p.Text)) {
            token.Type = p.Type;
            token.Flags = p.Flags;
            token.Text = WithoutLeadingBlanks(rest);
            return;
        }
    }
    // @Unassigned must match in full, while ratings and labels are matched by their start because
    // an index in brackets follows.
    if (SameText(inner, u"@Unassigned"))
        token.Type = G::TokUnassigned;
    else if (inner.startsWith(u"@Rating", Qt::CaseInsensitive))
        token.Type = G::TokRating;
    else if (inner.startsWith(u"@Label", Qt::CaseInsensitive))
        token.Type = G::TokLabel;
    else if (SameText(prefix, u"PersSel@"))
        token.Type = G::TokPersSel;
    if (token.Type != G::TokStart) {
        // For @Rating[3] this leaves Rating[3], from which ParseIndex later takes the 3.
        token.Text = WithoutLeadingBlanks(rest);
    } else if (at == 0) {
        // "@All", "@Interactive": the built-in categories by their names.
        token.Type = G::TokCategory;
        token.Text = inner;
    } else {
        // There is text before the "@" but it is no known prefix, as in "foo@bar".
        Fail(TQFormulaErr::UnknownPrefix);
    }
}

// Checks a token against the one directly before it and counts the open parentheses. After white
// space no neighbour rule applies, which is why Tokenize also asks MissesOperator.
bool CTQGroupParser::CheckToken(const SToken& token) {
    const uint32_t type = token.Type;
    if (type == G::TokOpen)
        ++m_depth;
    else if (type == G::TokClose && --m_depth < 0)
        return Fail(TQFormulaErr::MissingOpen);
    const uint32_t before = m_previousType;
    m_previousType = type;
    const bool operandOrOpen = IsOperand(type) || type == G::TokOpen;
    if (before == G::TokStart) {
        if (!operandOrOpen && !IsOperator(type))
            return Fail(TQFormulaErr::OperandExpected);
    } else if (IsOperand(before) || before == G::TokClose) {
        // This catches operands that touch: "A""B" fails with OperatorExpected.
        if (type != G::TokClose && !IsOperator(type) && type != G::TokSpace)
            return Fail(TQFormulaErr::OperatorExpected);
    } else if (IsOperator(before) || before == G::TokOpen) {
        if (!operandOrOpen && type != G::TokSpace)
            return Fail(TQFormulaErr::OperandExpected);
    }
    return true;
}

// An operand, or a "(" that opens one, after an earlier operand with nothing but white
// space and parentheses between: "A" "B", ("A") "B", "A" ("B").
bool CTQGroupParser::MissesOperator(const SToken& token) const {
    if (!IsOperand(token.Type) && token.Type != G::TokOpen)
        return false;
    // An opening parenthesis counts as a seen operand and also sets m_afterOperator, so (("A"
    // passes. In ("A") "B" the closing parenthesis has cleared that flag, so "B" is refused.
    return m_seenOperand && !m_afterOperator;
}

void CTQGroupParser::Tokenize() {
    m_tokens->clear();
    m_depth = 0;
    m_afterOperator = false;
    m_seenOperand = false;
    m_previousType = G::TokStart;
    bool last = false;
    while (!last) {
        SToken token;
        // The loop body runs at least once, so an empty text yields one empty part and with it
        // EmptyToken.
        token.Text = NextPart();
        last = m_index >= m_text.size();
        if (!MatchTokenType(token))
            return;
        // The last token carries the position of the token before it.
        if (!last)
            m_position = int32_t(m_index);
        else if (m_position < 0)
            m_position = 0;
        if (!CheckToken(token))
            return;
        if (MissesOperator(token)) {
            Fail(TQFormulaErr::MissingOperator);
            return;
        }
        token.Position = m_position;
        // The flags change only after MissesOperator has run, since it must judge the token by
        // what came before it.
        if (IsOperator(token.Type) || token.Type == G::TokOpen)
            m_afterOperator = true;
        else if (IsOperand(token.Type) || token.Type == G::TokClose)
            m_afterOperator = false;
        if (IsOperand(token.Type) || token.Type == G::TokOpen)
            m_seenOperand = true;
        m_tokens->push_back(std::move(token));
    }
    // Errors found from here on point to the end of the text: ("A" gives MissingClose at 4.
    m_position = int32_t(m_text.size());
    if (m_depth > 0)
        Fail(TQFormulaErr::MissingClose);
    else if (m_depth < 0)
        Fail(TQFormulaErr::MissingOpen);
}

// Reorders the tokens by recursive descent and replaces them only on success. The position is not
// reset, so an error carries the one that Parse left, which is the end of the text after a
// successful parse.
CTQGroupParser::SError CTQGroupParser::ConvertToStack(std::vector<SToken>& tokens) {
    m_code = TQErr::Ok;
    if (tokens.empty())
        return {TQFormulaErr::NoTokens, m_position};
    m_input = tokens;
    m_next = 0;
    m_output.clear();
    m_nesting = 0;
    NextStackToken();
    // Expression stops at the first token it can't use. Calling it again for such a leftover makes
    // Factor fail with Syntax, so nothing is dropped silently.
    while (!Failed() && m_current.Type != G::TokStart)
        Expression();
    if (!Failed())
        tokens = std::move(m_output);
    m_input.clear();
    m_output.clear();
    return {m_code, m_position};
}

void CTQGroupParser::NextStackToken() {
    if (m_next < m_input.size()) {
        m_current = m_input[m_next++];
    } else {
        // A token of type TokStart marks the end of the input, and further calls keep returning
        // it.
        m_current = SToken();
        m_current.Type = G::TokStart;
    }
}

// A op1 B op2 C becomes A B op1 C op2: equal precedence, left to right.
void CTQGroupParser::Expression() {
    Factor();
    while (!Failed() && IsOperator(m_current.Type)) {
        // The operator waits until its right operand is out. "A" OR "B" AND "C" thus becomes A B
        // OR C AND, which means (A OR B) AND C.
        SToken op = m_current;
        NextStackToken();
        Factor();
        m_output.push_back(std::move(op));
    }
}

void CTQGroupParser::AppendSpaces() {
    while (m_current.Type == G::TokSpace) {
        m_output.push_back(m_current);
        NextStackToken();
    }
}

// Puts out one operand or one group in parentheses, with the white space around it. The
// parentheses themselves are not put out because the order already expresses them: "A" AND ("B" OR
// "C") becomes A B C OR AND.
void CTQGroupParser::Factor() {
    AppendSpaces();
    if (IsOperand(m_current.Type)) {
        m_output.push_back(m_current);
        NextStackToken();
    } else if (m_current.Type == G::TokOpen) {
        // The 257th open level fails here. Returning without counting down does no harm, as
        // ConvertToStack starts again at 0.
        if (++m_nesting > MaxNesting) {
            Fail(TQFormulaErr::Syntax);
            return;
        }
        NextStackToken();
        Expression();
        --m_nesting;
        // Must come before the test for ")", or MissingClose would overwrite the error found
        // inside the group.
        if (Failed())
            return;
        if (m_current.Type != G::TokClose) {
            Fail(TQFormulaErr::MissingClose);
            return;
        }
        NextStackToken();
    } else {
        Fail(TQFormulaErr::Syntax);
        return;
    }
    // Trailing blanks are taken here so that Expression finds the operator as the current token.
    AppendSpaces();
}
