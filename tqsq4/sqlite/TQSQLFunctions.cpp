#include "TQSQLFunctions.h"

#include "Locale.h"
#include "TQRegExp.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <memory>
#include <sqlite3.h>

namespace {

// What "regexp" keeps per connection, and so per thread: the pattern object of the
// last pattern used.
struct SRegExpState {
    std::unique_ptr<CTQRegExp> regexp;
};

constexpr double MinDenominator = 1e-8;

// The text as a number, read like the C library reads it in the "C" locale: leading
// blanks skipped, reading stops at the first character that does not fit, 0 when
// nothing fits.
double ReadNumber(const QString& text) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QByteArray latin = text.toLatin1();
    return strtod_l(latin.constData(), nullptr, cLocale);
}

QString ValueText(sqlite3_value* value) {
    const auto* units = static_cast<const QChar*>(sqlite3_value_text16(value));
    return units ? QString(units, sqlite3_value_bytes16(value) / 2) : QString();
}

} // namespace

int CTQSQLFunctions::Register(sqlite3* db) {
    auto state = std::make_unique<SRegExpState>();
    int rc = sqlite3_create_function_v2(db, "regexp", 2, SQLITE_UTF16, state.get(), RegExp, nullptr,
                                        nullptr, DestroyState);
    if (rc != SQLITE_OK) {
        return rc;
    }
    state.release(); // SQLite owns it now and hands it to DestroyState
    return sqlite3_create_function_v2(db, "xmp_convert_number", 1, SQLITE_UTF16, nullptr,
                                      ConvertNumber, nullptr, nullptr, nullptr);
}

void CTQSQLFunctions::DestroyState(void* state) {
    std::unique_ptr<SRegExpState>(static_cast<SRegExpState*>(state));
}

void CTQSQLFunctions::RegExp(sqlite3_context* context, int argc, sqlite3_value** argv) {
    sqlite3_result_int(context, 0);
    if (argc != 2 || !sqlite3_value_text16(argv[0]) || !sqlite3_value_text16(argv[1])) {
        return;
    }
    auto* state = static_cast<SRegExpState*>(sqlite3_user_data(context));
    const QString pattern = ValueText(argv[0]);
    if (!state->regexp) {
        state->regexp = std::make_unique<CTQRegExp>();
        state->regexp->SetPattern(pattern, nullptr);
    } else if (state->regexp->GetPattern() != pattern) {
        state->regexp->SetPattern(pattern, nullptr);
    }
    const bool matched = state->regexp->Match(ValueText(argv[1]), nullptr) == CTQRegExp::Matched;
    sqlite3_result_int(context, matched ? 1 : 0);
}

double CTQSQLFunctions::ParseXMPNumber(const QString& text) {
    const QString value = text.trimmed();
    const qsizetype slash = value.indexOf(u'/');
    if (slash < 0) {
        return ReadNumber(value);
    }
    const QString numerator = value.left(slash).trimmed();
    const QString denominator = value.mid(slash + 1).trimmed();
    if (numerator.isEmpty()) {
        return denominator.isEmpty() ? 0.0 : ReadNumber(denominator);
    }
    if (denominator.isEmpty()) {
        return ReadNumber(numerator);
    }
    double divisor = ReadNumber(denominator);
    if (std::fabs(divisor) < MinDenominator) {
        divisor = MinDenominator;
    }
    return ReadNumber(numerator) / divisor;
}

QString CTQSQLFunctions::ConvertNumber(const QString& text) {
    // One locale object for the process, made from the user's locale on first use.
    static const CLocale locale;
    return locale.FormatNumber(ParseXMPNumber(text));
}

void CTQSQLFunctions::ConvertNumber(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc < 1 || !sqlite3_value_text16(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    const QString result = ConvertNumber(ValueText(argv[0]));
    sqlite3_result_text16(context, result.utf16(), static_cast<int>(result.size() * 2),
                          SQLITE_TRANSIENT);
}
