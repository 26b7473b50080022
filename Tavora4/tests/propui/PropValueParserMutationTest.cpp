/*
 * Feeds damaged text to CPropValueParser::Parse for nine property types under an American and a
 * German locale. TextMutations derives the texts from one valid input per type, and the test
 * checks what each call leaves in a value that already held something. No particular result is
 * expected, only that the value is either replaced by a fitting one or unchanged.
 */
#include "Locale.h"
#include "UserLocaleGuard.h"
#include "propui/PropValueParser.h"

#include <QString>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// What a user may type or paste, damaged: units replaced from a pool of digits, signs,
// separators, letters and odd code units (zero, lone surrogates, other scripts' digits),
// every cut, and wild lengths.
std::vector<QString> TextMutations(const QString& valid, uint32_t seed) {
    static const char16_t pool[] = {u'0', u'9', u'+', u'-', u'.', u',', u' ', u'e', u'E', u'x',
                                    u'$', u'\0', 0xD800, 0xDFFF, 0xFFFF, 0x0661, 0xFF11, 0x00A0};
    // The raw generator output is used without a distribution, so a seed gives the same texts on
    // every platform and a failure can be repeated.
    std::mt19937 random(seed);
    std::vector<QString> out;
    for (int i = 0; i < 150 && !valid.isEmpty(); ++i) {
        QString damaged = valid;
        // One to three replacements, which may hit the same position twice.
        const int count = 1 + int(random() % 3);
        for (int k = 0; k < count; ++k)
            damaged[qsizetype(random() % uint32_t(valid.size()))] = QChar(pool[random() % std::size(pool)]);
        out.push_back(damaged);
    }
    // Runs from the empty string to the whole text: "12" gives "", "1" and "12".
    for (qsizetype n = 0; n <= valid.size(); ++n)
        out.push_back(valid.left(n));
    out.push_back(QString(100000, u'9'));
    out.push_back(QString(100000, u'0') + u'1');
    out.push_back(u"-"_qs + QString(50000, u'0') + u"12"_qs);
    out.push_back(QString(100000, u'-'));
    out.push_back(QString(50000, u'.') + u'5');
    return out;
}

// A null value also fits, whatever the type.
bool Holds(CTQProperty::EType type, const CTQProperty& value) {
    return value.IsNull() || value.GetType() == type;
}

} // namespace

TEST(PropValueParserMutation, DamagedTypedTextGivesAValueOfTheTypeOrLeavesTheOldOne) {
    const struct {
        CTQProperty::EType type;
        const char16_t* valid;
    } inputs[] = {
        {CTQProperty::eInt, u"-2147483648"},       {CTQProperty::eUInt, u"4294967295"},
        {CTQProperty::eInt64, u"-9223372036854775807"}, {CTQProperty::eUInt64, u"18446744073709551615"},
        {CTQProperty::eDouble, u"-1,234.5678e3"},  {CTQProperty::eCurrency, u"$ -1,234.56"},
        {CTQProperty::eString, u"a\nb"},           {CTQProperty::eURL, u"https://example.org/x y"},
        {CTQProperty::eBlob, u"12"},
    };
    for (const QLocale& user : {QLocale(u"en_US"_qs), QLocale(u"de_DE"_qs)}) {
        const UserLocaleGuard guard(user);
        const CLocale locale(user);
        // Restarted for each locale, so both see the same damaged texts, with seeds 1 to 9 for the
        // nine inputs.
        uint32_t seed = 1;
        for (const auto& input : inputs) {
            for (const QString& text : TextMutations(QString::fromUtf16(input.valid), seed++)) {
                CTQProperty value;
                value.SetString(u"old"_qs);
                const CTQProperty old = value;
                // A refused text must leave the old value alone, and so must an accepted one when
                // IsTextType denies the type.
                if (!CPropValueParser::Parse(input.type, text, locale, value))
                    EXPECT_TRUE(value == old) << input.type;
                else if (CPropValueParser::IsTextType(input.type))
                    EXPECT_TRUE(Holds(input.type, value)) << input.type;
                else
                    EXPECT_TRUE(value == old) << input.type;
            }
        }
    }
}
