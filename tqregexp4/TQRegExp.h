#pragma once

#include <QString>
#include <cstdint>
#include <memory>

// A compiled regular expression (Perl dialect) that searches a text for the pattern
// anywhere in it. Matching work is bounded, so a hostile pattern against a long text
// ends with LimitExceeded instead of hanging the caller. One object serves one thread
// at a time.
class CTQRegExp {
public:
    enum EResult : int {
        Matched = 0,       // Match: the pattern occurs in the text
        NoMatch = 1,       // Match: it does not
        Invalid = 2,       // SetPattern: the pattern does not compile; Match: no usable pattern
        Accepted = 3,      // SetPattern: the pattern compiled
        LimitExceeded = 4, // Match: the work limit ended the search
    };

    // Backtracking steps one Match may take at one start position. The work of a whole
    // call, across all its start positions, is bounded as well (near 100 ms at worst).
    static constexpr uint32_t DefaultMatchLimit = 1'000'000;

    // Case is ignored unless asked for: the callers test lower-case patterns against
    // upper-cased names.
    explicit CTQRegExp(bool ignoreCase = true);
    CTQRegExp(const CTQRegExp&) = delete;
    CTQRegExp& operator=(const CTQRegExp&) = delete;
    virtual ~CTQRegExp();

    // Compiles the pattern and remembers it (also when it does not compile, so that a
    // caller comparing patterns does not compile a bad one again). Accepted or Invalid;
    // errorText, when given, receives the compiler's description and offset.
    int SetPattern(const QString& pattern, QString* errorText);

    // Searches the text. Matched, NoMatch, Invalid (no compiled pattern) or
    // LimitExceeded; errorText, when given, receives a description of the last two.
    int Match(const QString& text, QString* errorText);

    const QString& GetPattern() const { return m_pattern; }
    bool IsValid() const;

    void SetMatchLimit(uint32_t limit);
    uint32_t GetMatchLimit() const { return m_matchLimit; }

private:
    struct SImpl;
    std::unique_ptr<SImpl> m_impl;
    QString m_pattern;
    uint32_t m_matchLimit = DefaultMatchLimit;
    bool m_ignoreCase;
};
