#include "TQGPS.h"

#include "TQCLocale.h"

#include <algorithm>
#include <cmath>

namespace {

enum class EParseState { Start, Degrees, Minutes, Seconds, Done, Error };

constexpr char16_t kDegreeSign = u'\u00B0';

double ReadNumber(const QString& buffer) {
    return CTQCLocale::ToDouble(buffer.toUtf8().constData());
}

// The sign a hemisphere letter stands for, or 0 for any other character.
int HemisphereSign(QChar c) {
    if (c == u'N' || c == u'E')
        return 1;
    if (c == u'S' || c == u'W')
        return -1;
    return 0;
}

struct SParser {
    EParseState state = EParseState::Start;
    QString buffer;
    double value = 0;
    int sign = 1;

    double TakeBuffer() {
        const double number = ReadNumber(buffer);
        buffer.clear();
        return number;
    }

    // Adds the buffer as the next part of a degrees-minutes-seconds form, when the
    // parser is at the part before it.
    void TakePart(EParseState before, double divisor) {
        if (state != before) {
            state = EParseState::Error;
            return;
        }
        value += TakeBuffer() / divisor;
        state = static_cast<EParseState>(static_cast<int>(before) + 1);
    }

    void Read(QChar c) {
        if (c == u' ' || c == u'D' || c == kDegreeSign) {
            if (state == EParseState::Start)
                TakePart(EParseState::Start, 1);
            else if (c != u' ')
                state = EParseState::Error;
        } else if (c == u'\'') {
            TakePart(EParseState::Degrees, 60);
        } else if (c == u'"') {
            TakePart(EParseState::Minutes, 3600);
        } else if (const int letterSign = HemisphereSign(c)) {
            ReadHemisphere(letterSign);
        } else if (c != u'+') {
            buffer.append(c);
        }
    }

    // A letter before or after a plain number, after the seconds, or after decimal
    // minutes without a minute mark ("40°44.149N").
    void ReadHemisphere(int letterSign) {
        if (state == EParseState::Degrees && !buffer.trimmed().isEmpty()) {
            value += TakeBuffer() / 60;
            state = EParseState::Seconds;
        }
        if (state != EParseState::Start && state != EParseState::Seconds) {
            state = EParseState::Error;
            return;
        }
        sign = letterSign;
        if (state == EParseState::Seconds)
            state = EParseState::Done;
    }
};

double Truncated(double value) {
    return std::trunc(std::fabs(value));
}

// A whole number without a sign, also beyond the range of int.
QString WholeNumber(double value) {
    return QString::number(Truncated(value), 'f', 0);
}

QChar HemisphereLetter(bool negative, bool latitude) {
    if (latitude)
        return negative ? u'S' : u'N';
    return negative ? u'W' : u'E';
}

} // namespace

bool CTQGPS::ParseStrCoordinate(const QString& text, double& value) {
    value = 0;
    const QString normalized =
        text.trimmed().toUpper().replace(QStringLiteral("''"), QStringLiteral("\""));
    SParser parser;
    for (const QChar c : normalized) {
        parser.Read(c);
        if (parser.state == EParseState::Done || parser.state == EParseState::Error)
            break;
    }
    switch (parser.state) {
    case EParseState::Start:
        value = parser.TakeBuffer() * parser.sign;
        return true;
    case EParseState::Done:
        value = parser.value * parser.sign;
        return true;
    default:
        value = parser.value;
        return false;
    }
}

void CTQGPS::ConvertCoordinate(double value, double& degrees, double& minutes, double& seconds) {
    const double fraction = std::modf(value, &degrees);
    const double allMinutes = std::fabs(fraction) * 60;
    minutes = std::trunc(allMinutes);
    seconds = (allMinutes - minutes) * 60;
}

double CTQGPS::ConvertCoordinate(double degrees, double minutes, double seconds,
                                 const QString& reference) {
    const double value = degrees + minutes / 60 + seconds / 3600;
    const bool negative = reference.compare(u"W", Qt::CaseInsensitive) == 0 ||
                          reference.compare(u"S", Qt::CaseInsensitive) == 0;
    return negative ? -value : value;
}

QString CTQGPS::ConvertCoordinateToStr(double degrees, double minutes, double seconds,
                                       bool latitude, EStrFormat format) {
    const bool negative = std::signbit(degrees) && !std::isnan(degrees);
    const QChar letter = HemisphereLetter(negative, latitude);
    const QString wholeDegrees = WholeNumber(degrees);
    switch (format) {
    case FormatDegreeSign:
    case FormatLetterD:
    case FormatBlank: {
        const double wholeMinutes = Truncated(minutes);
        const double shownSeconds = seconds + (std::fabs(minutes) - wholeMinutes) * 60;
        const QChar unit = format == FormatDegreeSign ? QChar(kDegreeSign)
                           : format == FormatLetterD  ? QChar(u'd')
                                                      : QChar(u' ');
        return wholeDegrees + unit + WholeNumber(minutes) + u'\'' +
               QString::number(shownSeconds, 'f', 2) + u'"' + letter;
    }
    case FormatHemisphereOnly:
        return QString(letter);
    case FormatDecimalMinutes:
        return wholeDegrees + QChar(kDegreeSign) + QString::number(minutes + seconds / 60, 'f', 3) +
               u'\'' + letter;
    case FormatDecimal: {
        const double value = std::fabs(degrees) + minutes / 60 + seconds / 3600;
        return QString::number(negative ? -value : value, 'f', 10);
    }
    }
    return QString();
}

QString CTQGPS::ConvertCoordinateToStr(double value, bool latitude, EStrFormat format) {
    double degrees = 0;
    double minutes = 0;
    double seconds = 0;
    ConvertCoordinate(value, degrees, minutes, seconds);
    return ConvertCoordinateToStr(degrees, minutes, seconds, latitude, format);
}

double CTQGPS::GetDistance(double latitude1, double longitude1, double latitude2, double longitude2,
                           EUnits units) {
    double radius = 0;
    switch (units) {
    case UnitKilometres:
        radius = 6367;
        break;
    case UnitStatuteMiles:
        radius = 3956;
        break;
    case UnitNauticalMiles:
        radius = 3437.7;
        break;
    }
    constexpr double kRadiansPerDegree = 0.017453292519943295;
    const double lat1 = latitude1 * kRadiansPerDegree;
    const double lat2 = latitude2 * kRadiansPerDegree;
    const double halfLat = std::sin((lat2 - lat1) / 2);
    const double halfLon = std::sin((longitude2 - longitude1) * kRadiansPerDegree / 2);
    // Rounding can take a a hair above 1 for nearly antipodal points, where sqrt(1 - a)
    // would give NaN.
    const double a =
        std::min(1.0, halfLat * halfLat + std::cos(lat1) * std::cos(lat2) * halfLon * halfLon);
    return 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a)) * radius;
}
