/*
 * Loads the fonts, their measurements and the colours of the user interface, and writes the user
 * colours back to the profile. One table ties each user colour to its member, profile name,
 * display name and default, and loading, saving and the access by index all go through it. Load
 * has to run before the members are used or saved. A colour changed through Color reaches the
 * profile only when SaveColors is called.
 */
#include "shell/RessourceCache.h"

#include "TQGUIWinDefs.h"
#include "TQProfile.h"
#include "TQStringTable.h"
#include "res/Tavora4Strings.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace {

const QString ColorsSection = QStringLiteral("Colors");
// System colour indexes start at 0, so -1 cannot be one of them.
constexpr int NoSysColor = -1;

// One user colour: its member, profile value name, display-name string and default, a
// fixed colour or a system colour (the screen shows every colour as it is, so the nearest
// colour is the colour itself).
struct SUserColor {
    // A pointer to member lets one loop read or write the field in whichever cache object it runs
    // on.
    COLORREF CRessourceCache::*member;
    const char16_t* valueName;
    uint32_t displayNameId;
    COLORREF fixedDefault;
    int sysColor;
};

// The row order is the index that Color, ColorValueName and ColorDisplayName take, so moving a row
// changes what an index means. A missing row would still compile but leave a null member pointer,
// which the loops would then follow. Where a system colour is named, the fixed default of 0 is not
// used.
constexpr SUserColor UserColors[CRessourceCache::ColorCount] = {
    {&CRessourceCache::ThCtrlBkColor, u"ThCtrlBkColor", 2201, RGB(128, 128, 128), NoSysColor},
    {&CRessourceCache::ThCtrlPanelBkColor, u"ThCtrlPanelBkColor", 2202, RGB(236, 233, 216),
     NoSysColor},
    {&CRessourceCache::ThCtrlPanelBkColorFocus, u"ThCtrlPanelBkColorFocus", 2203,
     RGB(255, 255, 255), NoSysColor},
    {&CRessourceCache::ThCtrlTextColor, u"ThCtrlTextColor", 2204, RGB(0, 0, 0), NoSysColor},
    {&CRessourceCache::ThCtrlPanelBkColorSelected, u"ThCtrlPanelBkColorSelected", 2205,
     RGB(100, 100, 255), NoSysColor},
    {&CRessourceCache::ThCtrlPanelBkColorSelectedFocus, u"ThCtrlPanelBkColorSelectedFocus", 2206,
     RGB(255, 100, 100), NoSysColor},
    {&CRessourceCache::ThCtrlTextColorSelected, u"ThCtrlTextColorSelected", 2207,
     RGB(255, 255, 255), NoSysColor},
    {&CRessourceCache::ThCtrlHiliteColor, u"ThCtrlHiliteColor", 2208, RGB(255, 255, 255),
     NoSysColor},
    {&CRessourceCache::ThCtrlShadowColor, u"ThCtrlShadowColor", 2209, RGB(64, 64, 64), NoSysColor},
    {&CRessourceCache::ThCtrlHiliteColorSelected, u"ThCtrlHiliteColorSelected", 2210,
     RGB(192, 192, 192), NoSysColor},
    {&CRessourceCache::ThCtrlShadowColorSelected, u"ThCtrlShadowColorSelected", 2211, RGB(0, 0, 0),
     NoSysColor},
    {&CRessourceCache::ThCtrlThumbFrameColor, u"ThCtrlThumbFrameColor", 2218, RGB(128, 0, 0),
     NoSysColor},
    {&CRessourceCache::ThCtrlThumbFillColor, u"ThCtrlThumbFillColor", 2219, RGB(128, 128, 128),
     NoSysColor},
    {&CRessourceCache::TreeBkColor, u"TreeBkColor", 2212, 0, COLOR_WINDOW},
    {&CRessourceCache::TreeTextColor, u"TreeTextColor", 2213, 0, COLOR_WINDOWTEXT},
    {&CRessourceCache::CaptionColor, u"CaptionColor", 2214, 0, COLOR_ACTIVECAPTION},
    {&CRessourceCache::CaptionTextColor, u"CaptionTextColor", 2215, 0, COLOR_CAPTIONTEXT},
    {&CRessourceCache::CaptionFilteredColor, u"CaptionFilteredColor", 2220, RGB(250, 170, 0),
     NoSysColor},
    {&CRessourceCache::CaptionFilteredTextColor, u"CaptionFilteredTextColor", 2221,
     RGB(255, 255, 255), NoSysColor},
    {&CRessourceCache::DBTreeFriendlyColor, u"DBTreeFriendlyColor", 2217, RGB(0, 0, 255),
     NoSysColor},
};

// System colours are asked for at each call, so Load falls back on those in force when it runs.
COLORREF DefaultOf(const SUserColor& color) {
    return color.sysColor == NoSysColor ? color.fixedDefault : GetSysColor(color.sysColor);
}

QFont ArialFont(int pointSize, int weight) {
    QFont font(QStringLiteral("Arial"), pointSize, weight, false);
    return font;
}

} // namespace

void CRessourceCache::Load() {
    GUIFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // The sizes the usual (negative, pixel) heights of the system's fonts give.
    NormalFont = ArialFont(9, QFont::Normal);
    LargeBoldFont = ArialFont(12, QFont::DemiBold);
    BoldFont = ArialFont(10, QFont::DemiBold);

    // These four are not in the table, so they are neither read from the profile nor saved to it.
    InactiveCaptionColor = GetSysColor(COLOR_INACTIVECAPTION);
    WhiteColor = RGB(255, 255, 255);
    ButtonFaceColor = GetSysColor(COLOR_BTNFACE);
    RedColor = RGB(255, 0, 0);

    for (const SUserColor& color : UserColors) {
        // The profile holds a colour as a plain integer: RGB(255, 100, 100) is 6579455, with red
        // in the lowest byte. Three bytes fit into an int, so the casts lose nothing.
        this->*color.member = COLORREF(CTQProfile::GetInt(
            ColorsSection, QString::fromUtf16(color.valueName), int(DefaultOf(color))));
    }

    // Measured last, because the fonts must be set first.
    NormalMetrics = Measure(NormalFont);
    LargeBoldMetrics = Measure(LargeBoldFont);
    BoldMetrics = Measure(BoldFont);
    GUIMetrics = Measure(GUIFont);
}

// Writes every colour of the table, changed or not, so a default taken from the system is stored
// as a fixed number too.
void CRessourceCache::SaveColors() const {
    for (const SUserColor& color : UserColors)
        CTQProfile::WriteInt(ColorsSection, QString::fromUtf16(color.valueName),
                             int(this->*color.member));
}

// Returns the member itself, so an assignment to the result changes the cache at once. The index
// is not checked and must be below ColorCount.
COLORREF& CRessourceCache::Color(size_t index) {
    return this->*UserColors[index].member;
}

QString CRessourceCache::ColorValueName(size_t index) {
    return QString::fromUtf16(UserColors[index].valueName);
}

QString CRessourceCache::ColorDisplayName(size_t index) {
    // The strings are registered before the lookup that needs them; a name that is not found comes
    // back empty.
    RegisterTavora4Strings();
    return TQStringTable::Lookup(UserColors[index].displayNameId).value_or(QString());
}

CRessourceCache::STextMetrics CRessourceCache::Measure(const QFont& font) {
    const QFontMetrics metrics(font);
    STextMetrics result;
    // Qt's height is ascent plus descent; the leading between lines is kept apart in
    // ExternalLeading.
    result.Height = metrics.height();
    result.Ascent = metrics.ascent();
    result.Descent = metrics.descent();
    result.ExternalLeading = metrics.leading();
    result.AveCharWidth = metrics.averageCharWidth();
    result.MaxCharWidth = metrics.maxWidth();
    // The weight comes from the font, as QFontMetrics does not give one, and is on Qt's scale.
    result.Weight = font.weight();
    return result;
}
