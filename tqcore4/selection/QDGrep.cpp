/*
 * Matches texts against wildcard patterns with stars, question marks, bracket sets and backslash
 * escapes, and splits texts into words. SetPattern must run first: it checks the syntax and cuts
 * its text into alternatives, which Match then tries in turn. MatchFrom walks pattern and text
 * side by side and hands over to Star at a star; Star calls MatchFrom again for each possible
 * start of the rest. Results are codes, so that Star can tell a mismatch worth another try from
 * one that ends the search.
 */
#include "QDGrep.h"

namespace {

// Checks the bracket set that starts at i ("["); gives the position after its "]" or an
// error below 0 (minus the syntax code).
qsizetype SkipSet(QStringView s, qsizetype i) {
    ++i;
    if (i < s.size() && s[i] == u']')
        return -CQDGrep::EmptySet;
    while (true) {
        if (i >= s.size())
            return -CQDGrep::OpenSet;
        if (s[i] == u']')
            return i + 1;
        // Steps onto the escaped character so that it cannot close the set: in [a\]b] the second
        // closing bracket ends it, and 6 is returned for a set starting at 0.
        if (s[i] == u'\\' && ++i >= s.size())
            return -CQDGrep::TrailingEscape;
        // A range needs an upper end, so [a-] is refused as BadRange.
        if (i + 1 < s.size() && s[i + 1] == u'-') {
            i += 2;
            if (i >= s.size() || s[i] == u']')
                return -CQDGrep::BadRange;
        }
        ++i;
    }
}

// Whether the bracket set at p admits c; end receives the position after the set, or
// -1 when it is malformed.
bool SetAdmits(QStringView pattern, qsizetype p, QChar c, qsizetype& end) {
    ++p;
    bool negated = false;
    if (p < pattern.size() && (pattern[p] == u'!' || pattern[p] == u'^')) {
        negated = true;
        ++p;
    }
    // Stays -1 until the closing bracket is reached, which lets the caller tell a malformed set
    // from one that merely refuses c.
    end = -1;
    if (p >= pattern.size() || pattern[p] == u']')
        return false;
    bool admitted = false;
    while (p < pattern.size() && pattern[p] != u']') {
        QChar first = pattern[p];
        if (first == u'\\') {
            if (++p >= pattern.size())
                return false;
            first = pattern[p];
        }
        QChar last = first;
        if (p + 2 < pattern.size() && pattern[p + 1] == u'-' && pattern[p + 2] != u']') {
            last = pattern[p + 2];
            p += 2;
        }
        // The ends are put in order first, so [z-a] admits the same characters as [a-z].
        const auto [low, high] = std::minmax(first.unicode(), last.unicode());
        admitted = admitted || (low <= c.unicode() && c.unicode() <= high);
        ++p;
    }
    if (p >= pattern.size())
        return false;
    end = p + 1;
    return admitted != negated;
}

} // namespace

// Blanks and tabs outside sets separate the alternatives: "*.jpg *.tif" gives two patterns. On a
// syntax error the code is returned at once, and m_patterns holds only the patterns completed
// before it.
int CQDGrep::SetPattern(const QString& text) {
    m_patterns.clear();
    qsizetype start = 0;
    const auto add = [&](qsizetype end) {
        if (end > start)
            m_patterns.append(text.mid(start, end - start));
    };
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if ((c == u' ' || c == u'\t') && i > start) {
            add(i);
            start = ++i;
        } else if (c == u'\\') {
            if (i + 1 >= text.size())
                return TrailingEscape;
            // The backslash and its character are passed together, so an escaped blank does not
            // end the pattern. The backslash stays in the stored pattern, where MatchFrom needs
            // it.
            i += 2;
        } else if (c == u'[') {
            const qsizetype end = SkipSet(text, i);
            if (end < 0)
                return int(-end);
            i = end;
        } else {
            ++i;
        }
    }
    add(text.size());
    return WellFormed;
}

// The first pattern that matches decides; if none does, the code of the last one tried is
// returned. Without regard to case, text and pattern are both upper-cased before comparing.
int CQDGrep::Match(const QString& text, bool caseSensitive, bool signOption) {
    m_signOption = signOption;
    if (m_patterns.isEmpty())
        return TextEnded;
    const QString subject = caseSensitive ? text : text.toUpper();
    int result = Matched;
    for (const QString& pattern : m_patterns) {
        result = MatchPattern(subject, caseSensitive ? pattern : pattern.toUpper());
        if (result == Matched)
            break;
    }
    return result;
}

int CQDGrep::MatchPattern(QStringView text, QStringView pattern) const {
    return MatchFrom(text, 0, pattern, 0);
}

int CQDGrep::MatchFrom(QStringView text, qsizetype t, QStringView pattern, qsizetype p) const {
    for (; p < pattern.size(); ++p) {
        const QChar c = pattern[p];
        if (c == u'*')
            return Star(text, t, pattern, p);
        // Signs in the pattern are skipped without using up text, so with the option set "a+b"
        // matches "ab". Signs inside a set are not affected, as SetAdmits reads those.
        if (m_signOption && (c == u'+' || c == u'-'))
            continue;
        if (t >= text.size())
            return pattern.mid(p) == u"*" ? Matched : TextEnded;
        if (c == u'?') {
            ++t;
        } else if (c == u'[') {
            qsizetype end = 0;
            const bool admitted = SetAdmits(pattern, p, text[t], end);
            if (end < 0)
                return Malformed;
            if (!admitted)
                return SetRefuses;
            // One short of the position after the set, because the loop adds 1 itself.
            p = end - 1;
            ++t;
        } else {
            QChar literal = c;
            if (c == u'\\') {
                if (++p >= pattern.size())
                    return Malformed;
                literal = pattern[p];
            }
            if (text[t] != literal)
                return LiteralDiffers;
            ++t;
        }
    }
    // The pattern is used up here, so text left over means no match: "ab" does not match "abc".
    return t >= text.size() ? Matched : PatternEnded;
}

// A star: the rest of the pattern is tried at every text position where its next item
// can start.
int CQDGrep::Star(QStringView text, qsizetype t, QStringView pattern, qsizetype p) const {
    // A run of stars and question marks is taken as one star, with each question mark using up one
    // character: "*?" needs a text of at least one.
    for (; p < pattern.size() && (pattern[p] == u'*' || pattern[p] == u'?'); ++p) {
        if (pattern[p] == u'?' && ++t > text.size())
            return TextEnded;
    }
    if (p >= pattern.size())
        return Matched;
    const bool isSet = pattern[p] == u'[';
    QChar literal = pattern[p];
    if (literal == u'\\') {
        if (p + 1 >= pattern.size())
            return Malformed;
        literal = pattern[p + 1];
    }
    for (; t < text.size(); ++t) {
        if (!isSet && text[t] != literal)
            continue;
        const int result = MatchFrom(text, t, pattern, p);
        // Running out of text ends the search, since a later start would have even less left.
        // Other mismatches go on: "*ab" on "aab" fails at position 0 and matches at 1.
        if (result == Matched || result == Malformed || result == TextEnded)
            return result;
    }
    return TextEnded;
}

// Separators inside quotes belong to the word, and a doubled quote stands for one quote character:
// one "two, three" a""b gives the words one, then two, three as a single word, then a"b. A quote
// left open runs to the end of the text.
void CQDGrep::SplitWords(const QString& text, std::vector<QString>& words) {
    words.clear();
    const auto separator = [](QChar c, bool withPoint) {
        return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ' || c == u',' || c == u';' ||
               (withPoint && c == u'.');
    };
    QString word;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            if (i + 1 < text.size() && text[i + 1] == u'"') {
                word += c;
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (!quoted && separator(c, true)) {
            while (i + 1 < text.size() && separator(text[i + 1], false))
                ++i;
            // Empty words are dropped, so leading separators, or a point straight after other
            // separators, add nothing.
            if (!word.isEmpty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        words.push_back(word);
}
