/*
 * Judges the current file's name in one of four modes and scores it from 0 to 100. Modes 0 and 1
 * turn a weighted difference from the current original's name into points, while modes 2 and 3
 * test a regular expression or signed words and give 100 or fail. The pattern modes build their
 * subject in one member buffer, so each new subject overwrites the one before.
 */
#include "TQSelBase.h"

#include "QDGrep.h"
#include "TQCatFile.h"
#include "TQSelEngine.h"

#include <algorithm>
#include <cwctype>

namespace {

// Cuts at the last point, so a.b.jpg gives a.b and .jpg gives an empty stem. Letters stops at the
// first point instead.
QStringView Stem(QStringView name) {
    const qsizetype point = name.lastIndexOf(u'.');
    return point < 0 ? name : name.left(point);
}

inline bool IsDigit(QChar c) {
    return std::iswdigit(wint_t(c.unicode())) != 0;
}

inline bool SameUpper(QChar a, QChar b) {
    return std::towupper(wint_t(a.unicode())) == std::towupper(wint_t(b.unicode()));
}

// The letters of a name before its first point, upper-cased.
QString Letters(QStringView name) {
    QString letters;
    for (QChar c : name) {
        if (c == u'.')
            break;
        if (std::iswalpha(wint_t(c.unicode())))
            letters += c;
    }
    return letters.toUpper();
}

} // namespace

bool CTQSelBase::CheckFileName(double& score) {
    score = 0.0;
    const QString& name = m_engine->GetCurrentFile().Properties().Name;
    // A difference r of 2 gives 90 points, and 20 or more gives 0. The result is true even then,
    // so in modes 0 and 1 the score alone tells a good match from a poor one.
    const auto scored = [&](double r, double exact) {
        score = r <= exact ? 100.0 : std::max(0.0, 100.0 - 5.0 * r);
        return true;
    };
    switch (m_fileName.Mode) {
    case 0:
        return scored(SmartMatchFileName(m_engine->GetCurrentOriginal()->Properties().Name, name), 0.05);
    case 1:
        return scored(LooseMatchFileName(m_engine->GetCurrentOriginal()->Properties().Name, name), 0.5);
    case 2: {
        // The expression asks for a terminated string, which a name a run reads in place is
        // not: the check's own buffer spares that name a new copy per file.
        const QString& subject = m_patternHasPoint ? CopyOf(name) : StemOf(name);
        if (m_regExp.Match(subject, nullptr) != CTQRegExp::Matched)
            return false;
        score = 100.0;
        return true;
    }
    case 3:
        return PatternMatchFileName(name, score);
    default:
        return false;
    }
}

// Sums a cost for each differing position, ignoring case; 0 means equal stems. IMG_001 against
// IMG_002 differs at index 6, where w is 99.4 and both characters are digits: 0.25 * 99.4 / 100 =
// 0.2485, which mode 0 scores as about 98.76.
double CTQSelBase::SmartMatchFileName(const QString& aName, const QString& bName) const {
    const QStringView a = Stem(aName);
    const QStringView b = Stem(bName);
    if (a == b)
        return 0.0;
    const qsizetype n = std::max(a.size(), b.size());
    double w = 100.0;
    double r = 0.0;
    for (qsizetype i = 0; i < n; ++i, w -= 0.1) {
        if (i >= a.size()) {
            // The whole tail is charged at the weight of its first position. Extra letters in b
            // cost twice what extra letters in a do, so swapping the names can change the result.
            for (qsizetype j = i; j < b.size(); ++j)
                r += (IsDigit(b[j]) ? 1.5 * w : 2.0 * w) / 100.0;
            break;
        }
        if (i >= b.size()) {
            for (qsizetype j = i; j < a.size(); ++j)
                r += (IsDigit(a[j]) ? 1.5 * w : w) / 100.0;
            break;
        }
        if (SameUpper(a[i], b[i]))
            continue;
        // The count of digits in the pair, 0 to 2, indexes the tables below.
        const int digits = (IsDigit(a[i]) ? 1 : 0) + (IsDigit(b[i]) ? 1 : 0);
        static constexpr double kFirst[] = {2.0, 1.5, 1.0};
        static constexpr double kLater[] = {1.0, 1.25, 0.25};
        r += (i == 0 ? kFirst[digits] : kLater[digits]) * w / 100.0;
    }
    return r;
}

double CTQSelBase::LooseMatchFileName(const QString& a, const QString& b) const {
    const QString lettersA = Letters(a);
    const QString lettersB = Letters(b);
    // Without the empty checks a name with no letters, such as 0001.jpg, would match everything,
    // since any string contains the empty one. The test runs one way: b may have letters around
    // those of a.
    if (!lettersA.isEmpty() && !lettersB.isEmpty() && lettersB.contains(lettersA))
        return 0.0;
    return SmartMatchFileName(a, b);
}

void CTQSelBase::SplitPatternWords() {
    m_patternWords.clear();
    CQDGrep::SplitWords(m_fileName.Pattern.toUpper(), m_patternWords);
    // Counted here once, so that a match only has to compare its number of found plus words with
    // this total.
    m_requiredWords = std::count_if(m_patternWords.begin(), m_patternWords.end(),
                                    [](const QString& w) { return w.startsWith(u'+'); });
}

const QString& CTQSelBase::CopyOf(QStringView name) {
    m_subject.resize(name.size());
    std::copy(name.begin(), name.end(), m_subject.begin());
    return m_subject;
}

const QString& CTQSelBase::StemOf(QStringView name) {
    return CopyOf(Stem(name));
}

// Names are mostly ASCII, whose upper case is one subtraction; any other goes through the
// full mapping, which can change a name's length.
const QString& CTQSelBase::UpperStemOf(QStringView name) {
    const QStringView stem = Stem(name);
    if (!std::all_of(stem.begin(), stem.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        m_subject = stem.toString().toUpper();
        return m_subject;
    }
    m_subject.resize(stem.size());
    std::transform(stem.begin(), stem.end(), m_subject.begin(), [](QChar c) {
        const char16_t u = c.unicode();
        return QChar(u >= u'a' && u <= u'z' ? char16_t(u - (u'a' - u'A')) : u);
    });
    return m_subject;
}

bool CTQSelBase::PatternMatchFileName(const QString& name, double& score) {
    score = 0.0;
    const QString& subject = UpperStemOf(name);
    qsizetype found = 0;
    bool hit = false;
    // A minus word rejects the name wherever it stands in the list, and its absence counts as a
    // hit, so a pattern of minus words alone can pass. With +CAT DOG, MYCAT passes, but DOGS fails
    // because found stays 0 of 1.
    for (const QString& word : m_patternWords) {
        const QChar sign = word[0];
        const QStringView search = (sign == u'+' || sign == u'-') ? QStringView(word).mid(1) : word;
        const bool occurs = subject.contains(search);
        if (sign == u'-') {
            if (occurs)
                return false;
            hit = true;
        } else if (occurs) {
            found += sign == u'+' ? 1 : 0;
            hit = true;
        }
    }
    if (!hit || found < m_requiredWords)
        return false;
    score = 100.0;
    return true;
}
