/*
 * Edits thumbnail size, quality and the embedded preview flag, and estimates the disk space they
 * cost. OnInitDialog loads the controls from the caller's record, each change of size or quality
 * rebuilds the estimate, and accept writes the controls back. The record is held by reference and
 * must outlive the dialog.
 */
#include "thumbs/DlgThumbOptions.h"

#include "DialogLayout.h"
#include "DlgPrompt.h"
#include "TQEngine.h"
#include "TQFormat.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"

#include <algorithm>

namespace {

// Gives no value without an engine or when the statistics fail; EstimateText then leaves out the
// sentence on the whole database. The count is taken once, in the constructor.
std::optional<uint32_t> ImageCount(CTQWinEngine* engine) {
    if (!engine)
        return std::nullopt;
    CTQEngine::STQStats stats;
    if (engine->GetStats(stats) != TQErr::Ok)
        return std::nullopt;
    return stats.Images;
}

} // namespace

CDlgThumbOptions::CDlgThumbOptions(CTQWinEngine* engine, STQThumbInfoNew& info, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_info(info), m_images(ImageCount(engine)),
      m_sizeLabel(u"Thumbnail &Size: "_qs), m_embedded(u"Always use embedded preview image in image files"_qs),
      m_qualityLabel(u"Thumbnail &Quality:"_qs), m_quality(Qt::Horizontal), m_low(u"Low Quality"_qs),
      m_high(u"High Quality"_qs), m_ok(u"OK"_qs), m_cancel(u"Cancel"_qs), m_help(u"&Help"_qs) {
    // These two fields are written on construction, not in accept, so they are set whichever way
    // the dialog ends.
    m_info.Kind = 0;
    m_info.BitsPerPixel = 24;
    if (m_images)
        m_imagesText = m_locale.FormatNumber(*m_images);
    setWindowTitle(u"Thumbnail Options"_qs);
    CreateControls();
}

CDlgThumbOptions::~CDlgThumbOptions() = default;

void CDlgThumbOptions::CreateControls() {
    using namespace DialogLayout;
    SizeDialog(this, 236, 150);
    PlaceControl(this, &m_sizeLabel, -1, QRect(7, 9, 70, 8));
    PlaceControl(this, &m_size, IdSize, QRect(80, 7, 90, 80));
    m_sizeLabel.setBuddy(&m_size);
    PlaceControl(this, &m_embedded, IdEmbeddedPreview, QRect(7, 26, 222, 10));
    PlaceControl(this, &m_qualityLabel, -1, QRect(7, 44, 100, 8));
    m_qualityLabel.setBuddy(&m_quality);
    PlaceControl(this, &m_quality, IdQuality, QRect(7, 54, 190, 15));
    PlaceControl(this, &m_qualityText, IdQualityText, QRect(200, 57, 29, 8));
    PlaceControl(this, &m_low, -1, QRect(7, 70, 60, 8));
    m_high.setAlignment(Qt::AlignRight);
    PlaceControl(this, &m_high, -1, QRect(137, 70, 60, 8));
    m_diskSpace.setWordWrap(true);
    PlaceControl(this, &m_diskSpace, IdDiskSpace, QRect(7, 84, 222, 40));
    PlaceControl(this, &m_ok, IdOk, QRect(65, 129, 50, 14));
    PlaceControl(this, &m_cancel, IdCancel, QRect(121, 129, 50, 14));
    PlaceControl(this, &m_help, IdHelp, QRect(179, 129, 50, 14));
    m_ok.setDefault(true);
    m_quality.setRange(MinQuality, MaxQuality);
    m_quality.setTickPosition(QSlider::TicksBelow);
    m_quality.setTickInterval(5);
    m_quality.setSingleStep(1);
    m_quality.setPageStep(5);
    // Each entry carries its size as item data, which accept reads back. The entries follow
    // SizeTable's order, so a combo box index is also a table row.
    for (const SSizeRow& row : SizeTable)
        m_size.addItem(TQFormat(u"%d Pixel", row.size), row.size);
    connect(&m_quality, &QSlider::valueChanged, this, &CDlgThumbOptions::OnQualityChanged);
    connect(&m_size, &QComboBox::currentIndexChanged, this, &CDlgThumbOptions::UpdateEstimate);
    connect(&m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_help, &QPushButton::clicked, this, [this] { CallHelpHook(HelpIdBase + GetTemplateId(), HelpContext); });
}

void CDlgThumbOptions::OnInitDialog() {
    CDialogBase::OnInitDialog();
    m_quality.setValue(int(m_info.Quality));
    // valueChanged is silent when the slider already has this value, so the percentage text is set
    // by a direct call. The slider's own value is passed because setValue clamps to the allowed
    // range.
    OnQualityChanged(m_quality.value());
    m_embedded.setChecked((m_info.Flags & STQThumbInfoNew::FlagUseEmbeddedPreview) != 0);
    m_size.setCurrentIndex(SizeRowFor(m_info.MaxWidth, m_info.MaxHeight));
    UpdateEstimate();
}

// Finds the last row whose size does not exceed the longer side, and row 0 if all are larger. The
// search needs SizeTable sorted by rising size. If it held 100, 150 and 200, a side of 160 would
// give row 1.
int CDlgThumbOptions::SizeRowFor(uint32_t width, uint32_t height) {
    const uint32_t side = std::max(width, height);
    const auto after = std::upper_bound(SizeTable.begin(), SizeTable.end(), side,
                                        [](uint32_t value, const SSizeRow& row) { return value < row.size; });
    return after == SizeTable.begin() ? 0 : int(after - SizeTable.begin()) - 1;
}

// The factor is the size in kilobytes at quality 75, and the estimate grows in proportion: quality
// 60 with factor 10 gives 60 * 10 / 75 = 8.
double CDlgThumbOptions::EstimateKilobytes(int quality, uint32_t factor) {
    return double(quality) * double(factor) / 75.0;
}

QString CDlgThumbOptions::EstimateText() const {
    const int row = m_size.currentIndex();
    if (row < 0 || row >= int(SizeTable.size()))
        return QString();
    const double kilobytes = EstimateKilobytes(m_quality.value(), SizeTable[size_t(row)].factor);
    QString text = TQFormat(u"The required disk space per thumbnail is about %s KB.", m_locale.FormatNumber(kilobytes));
    // Dividing by 1024 turns kilobytes into megabytes: 8 KB for each of 12800 images makes 100 MB.
    if (m_images)
        text += TQFormat(u"\r\nFor all %s images in the database this would result in a disk space usage of "
                         u"approx. %s MB.",
                         m_imagesText, m_locale.FormatNumber(kilobytes * double(*m_images) / 1024.0));
    return text;
}

void CDlgThumbOptions::OnQualityChanged(int quality) {
    m_qualityText.setText(TQFormat(u"%d%%", quality));
    UpdateEstimate();
}

void CDlgThumbOptions::UpdateEstimate() {
    m_diskSpace.setText(EstimateText());
}

void CDlgThumbOptions::accept() {
    // The message comes before the record is written, with the dialog still open as its parent.
    ShowCoachMessage(CoachMessageId, CDlgPrompt::IconInformation, 0, QString(), this);
    const uint32_t size = m_size.currentData().toUInt();
    // Both limits get the same value, so the stored bounds are square even if the record came with
    // two different sides.
    m_info.MaxWidth = size;
    m_info.MaxHeight = size;
    m_info.Quality = uint32_t(m_quality.value());
    m_info.Flags = m_embedded.isChecked() ? uint32_t(STQThumbInfoNew::FlagUseEmbeddedPreview) : 0u;
    CDialogBase::accept();
}

// An id other than these three gives null, so callers must check the result.
QPushButton* CDlgThumbOptions::Button(int32_t id) {
    switch (id) {
    case IdOk: return &m_ok;
    case IdCancel: return &m_cancel;
    case IdHelp: return &m_help;
    default: return nullptr;
    }
}
