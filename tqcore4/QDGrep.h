#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// Word patterns with wildcards ("*", "?") and bracket sets ("[a-z]", "[!0-9]"), and the
// word splitter of the selection checks.
class CQDGrep {
public:
    // Results of MatchPattern.
    enum EMatch : int {
        Matched = 0,
        Malformed = 1,
        LiteralDiffers = 2,
        SetRefuses = 3,
        TextEnded = 4,
        PatternEnded = 5,
    };
    // Results of SetPattern.
    enum ESyntax : int {
        WellFormed = 0,
        TrailingEscape = 1,
        BadRange = 2,
        OpenSet = 3,
        EmptySet = 4,
    };

    virtual ~CQDGrep() = default;

    // Replaces the patterns with the blank-separated ones of the text; the first syntax
    // error found, patterns before it kept.
    int SetPattern(const QString& text);
    const QStringList& Patterns() const { return m_patterns; }
    // 0 when a pattern matches; 4 without patterns; else the last pattern's result.
    int Match(const QString& text, bool caseSensitive, bool signOption);
    // One text against one pattern.
    int MatchPattern(QStringView text, QStringView pattern) const;
    // The words of a text: separators outside double quotes end a word; "" is a quote.
    static void SplitWords(const QString& text, std::vector<QString>& words);

private:
    int MatchFrom(QStringView text, qsizetype t, QStringView pattern, qsizetype p) const;
    int Star(QStringView text, qsizetype t, QStringView pattern, qsizetype p) const;

    bool m_signOption = false;
    QStringList m_patterns;
};
