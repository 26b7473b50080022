#pragma once

#include "DialogBase.h"
#include "Locale.h"
#include "TQEngineRecords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <array>
#include <cstdint>
#include <optional>

class CTQWinEngine;

// "Thumbnail Options": the size and JPEG quality of the thumbnails a database stores and
// whether they come from the preview embedded in image files, with an estimate of the disk
// space they need. It edits the caller's record in place; the caller stores it after OK.
class CDlgThumbOptions : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 6402;
    enum EControl : int32_t {
        IdOk = 1,
        IdCancel = 2,
        IdEmbeddedPreview = 8164,
        IdQuality = 8165,
        IdQualityText = 8167,
        IdSize = 8172,
        IdDiskSpace = 8173,
        IdHelp = 57670,
    };
    static constexpr uint32_t CoachMessageId = 13022;
    static constexpr int MinQuality = 25;
    static constexpr int MaxQuality = 100;

    // A stored thumbnail size and its weight in the disk-space estimate.
    struct SSizeRow {
        uint32_t size;
        uint32_t factor;
    };
    static constexpr std::array<SSizeRow, 21> SizeTable{{
        {80, 2},     {100, 3},    {120, 4},     {160, 7},     {200, 9},     {300, 20},    {400, 30},
        {500, 50},   {600, 80},   {800, 120},   {1024, 150},  {1152, 180},  {1280, 220},  {1600, 500},
        {2000, 700}, {2500, 900}, {3000, 1200}, {3500, 1300}, {4000, 1500}, {5000, 1700}, {6000, 2500},
    }};

    // engine: the open database's, for the count of its images; null while a database is
    // being created. The record's kind and colour depth are set at once.
    CDlgThumbOptions(CTQWinEngine* engine, STQThumbInfoNew& info, QWidget* parent);
    ~CDlgThumbOptions() override;

    void OnInitDialog() override;
    // Shows the coach message on the new settings, then writes them into the record.
    void accept() override;

    // Kilobytes one thumbnail of the factor takes at the quality.
    static double EstimateKilobytes(int quality, uint32_t factor);
    // The row of the table for a record of width x height: the last not larger than the
    // larger side, the first for anything smaller.
    static int SizeRowFor(uint32_t width, uint32_t height);
    // The disk-space text for the selection and quality; empty for a selection outside
    // the table.
    QString EstimateText() const;

    QComboBox* SizeList() { return &m_size; }
    QSlider* QualitySlider() { return &m_quality; }
    QCheckBox* EmbeddedPreview() { return &m_embedded; }
    const QLabel* QualityText() const { return &m_qualityText; }
    const QLabel* DiskSpaceText() const { return &m_diskSpace; }
    QPushButton* Button(int32_t id);

private:
    void CreateControls();
    void OnQualityChanged(int quality);
    void UpdateEstimate();

    STQThumbInfoNew& m_info;
    // The database's image count, read once on opening: a modal dialog's estimate needs
    // no count newer than that, and counting a large catalog on every slider step would
    // make the slider lag. None without an engine or statistics.
    std::optional<uint32_t> m_images;
    // The user's number format, read once on opening like the count, and the count as
    // it shows.
    CLocale m_locale;
    QString m_imagesText;
    QLabel m_sizeLabel;
    QComboBox m_size;
    QCheckBox m_embedded;
    QLabel m_qualityLabel;
    QSlider m_quality;
    QLabel m_low;
    QLabel m_high;
    QLabel m_qualityText;
    QLabel m_diskSpace;
    QPushButton m_ok;
    QPushButton m_cancel;
    QPushButton m_help;
};
