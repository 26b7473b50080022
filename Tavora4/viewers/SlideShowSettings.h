#pragma once

#include <QString>
#include <cstdint>

class CArchive;

// What the user sets for slide shows. One record lives in the application's settings and
// is stored inside their record; every show copies it at its start and writes its copy
// back at the end, so toggles made during a show become the new settings.
struct SSlideShowSettings {
    static constexpr uint16_t kVersion = 21;

    uint32_t backgroundColor = 0;
    // Seconds between images; the show clamps it to 1..120.
    uint32_t delay = 5000;
    // 0 sequential, 1 random, 2 manual.
    int32_t sequence = 2;
    // 0 fit to screen, 1 original size.
    int32_t zoomMode = 0;
    bool wrapAround = true;
    QString sortDefinition;
    bool showInfo = true;
    uint32_t textColor = 0xFFFFFF;
    uint32_t infoBackgroundColor = 0;
    bool useOfflineCache = false;
    QString infoTemplate;
    bool lowResolution = true;
    // -1 hidden, 0..3 the corners from top left to bottom right.
    int32_t histogramPosition = -1;
    int32_t reserved1 = 0;
    QString reserved2;
    bool showOfflineIcon = true;
    // 0 no film strip, 1 at the bottom, 2 at the right.
    int32_t stripPosition = 1;
    // Negative: the size in pixels; positive: a factor of the show's largest thumbnail.
    double stripThumbSize = -100.0;
    bool grayscale = false;
    int32_t reserved3 = 0;
    QString tooltipTemplate;
    bool enlargeSmallImages = false;
    bool stripTooltip = true;
    // 0 none, 1 normal buttons, 2 small buttons.
    int32_t toolbarMode = 2;
    // 1 always, 2 only below 100% zoom.
    int32_t sharpenMode = 1;
    int32_t autoContrast = 0;

    // Writes version 21, or reads a record of any version; fields a stored version does
    // not hold get the values that version implied. Throws the archive's 10203 when the
    // stream ends inside the record.
    void Serialize(CArchive& archive);

    bool operator==(const SSlideShowSettings& other) const = default;

private:
    void Store(CArchive& archive) const;
    void Load(CArchive& archive);
    // The values of the fields that stored versions may lack.
    void SetAbsentValues();
};
