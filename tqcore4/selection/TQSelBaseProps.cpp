/*
 * Tests a file's property cells against the conditions of the selection. CheckPropRec finds each
 * condition's cell by column name, CheckProps picks a matcher by column type, and the matcher
 * reads the clauses. Text conditions rely on terms that CompileTerms must have prepared
 * beforehand; number, date, time and reference conditions join their clauses through Combine.
 */
#include "TQSelBase.h"

#include "QDGrep.h"
#include "TQSelEngine.h"

namespace {

constexpr int kMaxClauses = int(SSelProps::ClauseCount);

// Combines the main clause's result with the further clauses joined by OR, AND, AND NOT.
template <class Test> bool Combine(const SSelProps& props, bool base, Test&& test) {
    // Clauses apply strictly from left to right, without precedence: A OR B AND C means (A or B)
    // and C. Clause 0 is already in base, and a clause with any other operator value leaves the
    // result unchanged.
    for (int i = 1; i < kMaxClauses; ++i) {
        const SSelProps::SClause& clause = props.Clauses[size_t(i)];
        if (clause.Operator == 1)
            base = base || test(clause);
        else if (clause.Operator == 2)
            base = base && test(clause);
        else if (clause.Operator == 3)
            base = base && !test(clause);
    }
    return base;
}

} // namespace

// The terms of a text condition's word pattern, each compiled once for the run.
void CTQSelBase::CompileTerms(SCondition& condition) {
    // Adds to the condition's terms and counters without clearing them, so it needs a fresh
    // condition; a second call would double them.
    const SSelProps& props = condition.Props;
    if ((props.ColumnType != 1 && props.ColumnType != 11) || props.Clauses[0].TextMode != 0)
        return;
    std::vector<QString> terms;
    CQDGrep::SplitWords(props.Clauses[0].Value.String().toUpper(), terms);
    for (const QString& term : terms) {
        STerm compiled;
        const QChar sign = term[0];
        const bool signed_ = sign == u'+' || sign == u'-';
        compiled.Sign = signed_ ? sign : QChar();
        condition.Plus += sign == u'+' ? 1 : 0;
        condition.Minus += sign == u'-' ? 1 : 0;
        condition.Plain += signed_ ? 0 : 1;
        compiled.Pattern = std::make_unique<CTQRegExp>();
        // A term whose pattern is refused stays in the list, marked unusable, so that
        // MatchPropString can fail on it rather than ignore it.
        compiled.Usable = compiled.Pattern->SetPattern(signed_ ? term.mid(1) : term, nullptr) == CTQRegExp::Accepted;
        condition.Terms.push_back(std::move(compiled));
    }
}

// Needs every condition to match, or just one when PropertyMatchAny is 1. Without cells from the
// caller it reads the object's own buffer. An empty list of conditions gives false, because
// nothing was matched.
bool CTQSelBase::CheckPropRec(double& score, const Cells* cells) {
    score = 0.0;
    if (m_imageTable.Columns().empty() || m_columns.empty())
        return false;
    if (!cells)
        cells = &m_bufferCells;
    bool ok = true;
    int matched = 0;
    const bool any = m_limits.PropertyMatchAny == 1;
    for (const SCondition& condition : m_conditions) {
        const auto column = m_columns.find(condition.Props.ColumnName);
        // A missing column or cell ends the check with false in both modes, unless an earlier
        // condition has already won in any mode. A mere mismatch is fatal only when all must
        // match.
        if (column == m_columns.end()) {
            ok = false;
        } else {
            Cells::const_iterator cell;
            if (!CTQTable::GetColumnData(column->second, *cells, cell)) {
                score = 0.0;
                LogError(10020, QStringLiteral("Failed to map column OID"), __LINE__);
                ok = false;
            } else if (CheckProps(condition, cell->value, score)) {
                ++matched;
            } else if (!any) {
                ok = false;
            }
        }
        if (any && matched > 0) {
            score = 100.0;
            return true;
        }
        if (!ok)
            return false;
    }
    return ok && matched > 0;
}

bool CTQSelBase::CheckProps(const SCondition& condition, const CTQProperty& value, double& score) const {
    // Matchers start from full points and some reset them on a wrong type or empty value. A value
    // outside its range returns false with 100 left in place, so the result decides, not the
    // score.
    score = 100.0;
    const SSelProps& props = condition.Props;
    switch (props.ColumnType) {
    case 1:
    case 11:
        // Negate turns the finished text result around, including the failures for empty text or
        // an unusable term.
        return MatchPropString(condition, value, score) != (props.Negate != 0);
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 10:
        return MatchPropNum(props, value, score);
    case 7:
        return MatchPropDate(props, value, score);
    case 8:
        return MatchPropTime(props, value, score);
    case 9:
        return MatchPropBool(props, value, score);
    case 12:
        return MatchPropRef(props, value, score);
    default:
        score = 0.0;
        return false;
    }
}

bool CTQSelBase::MatchPropNum(const SSelProps& props, const CTQProperty& value, double& score) const {
    // An empty value fails before any clause is tried, even an AND NOT one, unless EmptyIsZero is
    // set. Then it counts as 0 and a range of 0 to 5 accepts it. Both ends are inclusive.
    if (value.IsNull() && !props.EmptyIsZero) {
        score = 0.0;
        return false;
    }
    const double v = value.IsNull() ? 0.0 : value.Double();
    const auto within = [v](const SSelProps::SClause& c) { return c.Low.Double() <= v && v <= c.High.Double(); };
    return Combine(props, within(props.Clauses[0]), within);
}

bool CTQSelBase::MatchPropDate(const SSelProps& props, const CTQProperty& value, double& score) const {
    if (value.GetType() != CTQProperty::eDate) {
        score = 0.0;
        return false;
    }
    const double v = value.Double();
    const auto within = [v](const SSelProps::SClause& c) {
        // A null bound leaves that side open, so a clause with only Low accepts every later date.
        return !(!c.Low.IsNull() && c.Low.CompareDate(v) > 0) && !(!c.High.IsNull() && c.High.CompareDate(v) < 0);
    };
    return Combine(props, within(props.Clauses[0]), within);
}

bool CTQSelBase::MatchPropTime(const SSelProps& props, const CTQProperty& value, double& score) const {
    if (value.GetType() != CTQProperty::eTime) {
        score = 0.0;
        return false;
    }
    const double v = value.Double();
    const auto within = [v](const SSelProps::SClause& c) {
        return !(!c.Low.IsNull() && c.Low.CompareTime(v) > 0) && !(!c.High.IsNull() && c.High.CompareTime(v) < 0);
    };
    return Combine(props, within(props.Clauses[0]), within);
}

bool CTQSelBase::MatchPropBool(const SSelProps& props, const CTQProperty& value, double&) const {
    // Bit 1 accepts true, 2 accepts false and 4 accepts null, so a value of 5 takes true or null
    // but not false.
    const int bits = props.Clauses[0].AcceptBits;
    if (value.IsNull())
        return (bits & 4) != 0;
    if (value.GetType() != CTQProperty::eBool)
        return true;
    const double v = value.Double();
    return (v == 1.0 && (bits & 1)) || (v == 0.0 && (bits & 2));
}

bool CTQSelBase::MatchPropRef(const SSelProps& props, const CTQProperty& value, double& score) const {
    const SSelProps::SClause& main = props.Clauses[0];
    // Must come before the type check, so that the mode accepting null does not depend on the type
    // of an empty value.
    if (value.IsNull() && main.TextMode == 2)
        return true;
    if (value.GetType() != CTQProperty::eReference) {
        score = 0.0;
        return false;
    }
    const auto equal = [&value](const SSelProps::SClause& c) { return value == c.Value; };
    // Combine skips clause 0, so the main clause's own NOT has to be applied here.
    const bool base = main.Operator == 3 ? !equal(main) : equal(main);
    return Combine(props, base, equal);
}

bool CTQSelBase::MatchPropString(const SCondition& condition, const CTQProperty& value, double&) const {
    const SSelProps::SClause& main = condition.Props.Clauses[0];
    const QString v = value.String().toUpper();
    if (main.TextMode == 1)
        return v.contains(main.Value.String().toUpper());
    if (main.TextMode != 0)
        return v.isEmpty();
    // Empty text has no words to test. It passes only when every term is an excluded one, or when
    // there are no terms.
    if (v.isEmpty())
        return condition.Plus == 0 && condition.Minus == int(condition.Terms.size());
    std::vector<QString> words;
    CQDGrep::SplitWords(v, words);
    int plusFound = 0;
    int anyFound = 0;
    for (const STerm& term : condition.Terms) {
        if (!term.Usable)
            return false;
        // A term needs just one matching word. Matching uses the compiled pattern even though this
        // method is const, so a condition belongs to a single thread.
        const bool matches = std::any_of(words.begin(), words.end(), [&term](const QString& word) {
            return term.Pattern->Match(word, nullptr) == CTQRegExp::Matched;
        });
        if (!matches)
            continue;
        if (term.Sign == u'-')
            return false;
        plusFound += term.Sign == u'+' ? 1 : 0;
        ++anyFound;
    }
    // Every plus term must be found, and if there are plain terms at least one plus or plain term
    // must be. With +RED BLUE, the text RED passes: plusFound is 1 of 1 and anyFound is 1.
    return plusFound >= condition.Plus && (condition.Plain == 0 || anyFound > 0);
}
