#pragma once

#include "TQWinDefs.h"

#include <QFont>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

// The fonts and colours the program's own windows draw with, so that every window uses
// the same ones and the user's colour choices. The application holds one; it is complete
// after Load. The colour options page edits the colours in place, then calls SaveColors.
class CRessourceCache {
public:
    // The measures of a font that windows lay out with.
    struct STextMetrics {
        int32_t Height = 0;
        int32_t Ascent = 0;
        int32_t Descent = 0;
        int32_t ExternalLeading = 0;
        int32_t AveCharWidth = 0;
        int32_t MaxCharWidth = 0;
        int32_t Weight = 0;
    };

    static constexpr size_t ColorCount = 20;

    // Creates and measures the fonts, sets the fixed colours and reads the user colours
    // from the profile section "Colors".
    void Load();
    // Writes the twenty user colours into "Colors".
    void SaveColors() const;
    // Nothing is held that needs releasing before the application ends.
    void Close() {}

    // The user colours in their stored order, with their profile value names and the
    // names the colour options page shows.
    COLORREF& Color(size_t index);
    static QString ColorValueName(size_t index);
    static QString ColorDisplayName(size_t index);

    QFont NormalFont;
    STextMetrics NormalMetrics;
    QFont LargeBoldFont;
    STextMetrics LargeBoldMetrics;
    QFont BoldFont;
    STextMetrics BoldMetrics;
    QFont GUIFont;
    STextMetrics GUIMetrics;

    COLORREF InactiveCaptionColor = 0;
    COLORREF WhiteColor = 0;
    COLORREF ButtonFaceColor = 0;
    COLORREF RedColor = 0;

    COLORREF ThCtrlBkColor = 0;
    COLORREF ThCtrlPanelBkColor = 0;
    COLORREF ThCtrlPanelBkColorFocus = 0;
    COLORREF ThCtrlTextColor = 0;
    COLORREF ThCtrlPanelBkColorSelected = 0;
    COLORREF ThCtrlPanelBkColorSelectedFocus = 0;
    COLORREF ThCtrlTextColorSelected = 0;
    COLORREF ThCtrlHiliteColor = 0;
    COLORREF ThCtrlShadowColor = 0;
    COLORREF ThCtrlHiliteColorSelected = 0;
    COLORREF ThCtrlShadowColorSelected = 0;
    COLORREF ThCtrlThumbFrameColor = 0;
    COLORREF ThCtrlThumbFillColor = 0;
    COLORREF TreeBkColor = 0;
    COLORREF TreeTextColor = 0;
    COLORREF CaptionColor = 0;
    COLORREF CaptionTextColor = 0;
    COLORREF CaptionFilteredColor = 0;
    COLORREF CaptionFilteredTextColor = 0;
    COLORREF DBTreeFriendlyColor = 0;

private:
    static STextMetrics Measure(const QFont& font);
};
