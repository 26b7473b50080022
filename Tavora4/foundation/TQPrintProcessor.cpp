/*
 * Moves a page layout between memory and a profile section, and converts its margins between
 * units. SerializeProfile hands over to Store or Load, which mirror each other through the same
 * key names; a field added to one needs its line in the other. GetMargins works on copies, so the
 * layout keeps its own unit.
 */
#include "foundation/TQPrintProcessor.h"

#include "TQCLocale.h"
#include "TQFormat.h"
#include "TQProfile.h"

namespace {

// These names are part of the saved settings: under a changed name, a value saved before is no
// longer found and reads as its default.
const QString kFitToPage = QStringLiteral("FitToPage");
const QString kCenter = QStringLiteral("Center");
const QString kScale = QStringLiteral("Scale");
const QString kUnits = QStringLiteral("Units");
const QString kColorMode = QStringLiteral("ColorMode");
const QString kNegative = QStringLiteral("Negative");
const QString kMarginL = QStringLiteral("MarginL");
const QString kMarginT = QStringLiteral("MarginT");
const QString kMarginR = QStringLiteral("MarginR");
const QString kMarginB = QStringLiteral("MarginB");

void WriteMargin(const QString& section, const QString& key, double margin) {
    CTQProfile::WriteString(section, key, TQFormat(u"%f", margin));
}

double ReadMargin(const QString& section, const QString& key) {
    // The default is text as well, so a missing key takes the same conversion as a stored margin.
    return CTQCLocale::ToDouble(CTQProfile::GetString(section, key, u"20"_qs).toUtf8().constData());
}

// Millimetres in one unit.
double UnitSize(int32_t units) {
    switch (units) {
    case SPageLayout::Centimeters:
        return 10.0;
    case SPageLayout::Inches:
        return 25.4;
    // Millimetres, and also any number that is not a known unit.
    default:
        return 1.0;
    }
}

} // namespace

void CTQPrintProcessor::SerializeProfile(bool store, const QString& section) {
    if (store)
        Store(section);
    else
        Load(section);
}

void CTQPrintProcessor::Store(const QString& section) const {
    CTQProfile::WriteInt(section, kFitToPage, m_layout.FitToPage ? 1 : 0);
    CTQProfile::WriteInt(section, kCenter, m_layout.Center ? 1 : 0);
    CTQProfile::WriteInt(section, kScale, m_layout.Scale);
    CTQProfile::WriteInt(section, kUnits, m_layout.Units);
    CTQProfile::WriteInt(section, kColorMode, m_layout.ColorMode);
    CTQProfile::WriteInt(section, kNegative, m_layout.Negative ? 1 : 0);
    WriteMargin(section, kMarginL, m_layout.MarginLeft);
    WriteMargin(section, kMarginT, m_layout.MarginTop);
    WriteMargin(section, kMarginR, m_layout.MarginRight);
    WriteMargin(section, kMarginB, m_layout.MarginBottom);
}

void CTQPrintProcessor::Load(const QString& section) {
    // Any number but 0 reads as true, though Store writes just 1 or 0.
    m_layout.FitToPage = CTQProfile::GetInt(section, kFitToPage, 1) != 0;
    m_layout.Center = CTQProfile::GetInt(section, kCenter, 0) != 0;
    m_layout.Scale = CTQProfile::GetInt(section, kScale, 100);
    // The margins are stored as plain numbers in this unit, so the two belong together; changing
    // the unit alone changes the size they stand for.
    m_layout.Units = CTQProfile::GetInt(section, kUnits, SPageLayout::Millimeters);
    m_layout.ColorMode = CTQProfile::GetInt(section, kColorMode, SPageLayout::Color);
    m_layout.Negative = CTQProfile::GetInt(section, kNegative, 0) != 0;
    m_layout.MarginLeft = ReadMargin(section, kMarginL);
    m_layout.MarginTop = ReadMargin(section, kMarginT);
    m_layout.MarginRight = ReadMargin(section, kMarginR);
    m_layout.MarginBottom = ReadMargin(section, kMarginB);
}

void CTQPrintProcessor::GetMargins(int32_t units, double& left, double& right, double& top,
                                   double& bottom) const {
    left = m_layout.MarginLeft;
    right = m_layout.MarginRight;
    top = m_layout.MarginTop;
    bottom = m_layout.MarginBottom;
    // With equal units the values go out exactly as stored, without the rounding a multiplication
    // and division could bring.
    if (units == m_layout.Units)
        return;
    // Through millimetres, as the stored unit's size times the value.
    const double from = UnitSize(m_layout.Units);
    // 2.54 stored in centimetres and asked for in inches gives 2.54 * 10 / 25.4 = 1; 20 mm asked
    // for in centimetres gives 20 * 1 / 10 = 2.
    const double to = UnitSize(units);
    for (double* margin : {&left, &right, &top, &bottom})
        *margin = *margin * from / to;
}
