#include "shell/TavoraApp.h"

#include "Locale.h"
#include "TQFormat.h"
#include "TQStringTable.h"
#include "shell/Settings.h"

namespace {

const TQStringTable::Registrar Texts(u"Tavora4"_qs, {
    {90, u"Remaining: %0d minutes"},
    {91, u"Estimated time to complete: %0d seconds"},
    {92, u"Remaining: %0d seconds"},
    {94, u"Estimated time to complete: %0d minutes"},
});

QString String(uint32_t id) { return TQStringTable::Lookup(id).value_or(QString()); }

// A resolution of 0 would divide by nothing; screens were counted at 72 dots per inch.
constexpr uint32_t FallbackDpi = 72;

} // namespace

QString CTavoraApp::FormatRemainingTime(int32_t seconds, bool remaining) const {
    if (seconds <= 60)
        return TQFormat(String(remaining ? 92 : 91), seconds);
    const int32_t minutes = int32_t((int64_t(seconds) + 59) / 60);
    return TQFormat(String(remaining ? 90 : 94), minutes);
}

QString CTavoraApp::FormatDimensions(int32_t width, int32_t height, const QString& pattern) const {
    SSettingsData defaults;
    const SSettingsData& data = m_pSettings ? m_pSettings->Data : defaults;
    const CLocale locale;
    QString w;
    QString h;
    QString unit;
    // Units outside the options' range are shown as pixels.
    const int32_t units = data.DimensionUnits >= 0 && data.DimensionUnits <= 3 ? data.DimensionUnits : 0;
    if (units == 0) {
        w = locale.FormatNumber(width);
        h = locale.FormatNumber(height);
        unit = QStringLiteral("px");
    } else {
        const uint32_t dpi = uint32_t(data.DisplayDPI) != 0 ? uint32_t(data.DisplayDPI) : FallbackDpi;
        static constexpr double Factors[] = {1.0, 1.0, 2.54, 25.4};
        static constexpr const char16_t* Units[] = {u"", u"in", u"cm", u"mm"};
        w = locale.FormatNumber(width * Factors[units] / dpi);
        h = locale.FormatNumber(height * Factors[units] / dpi);
        unit = QString::fromUtf16(Units[units]);
    }
    QString text = pattern.isEmpty() ? QStringLiteral("#w x #h #u") : pattern;
    return text.replace(u"#w"_qs, w).replace(u"#h"_qs, h).replace(u"#u"_qs, unit);
}

QString CTavoraApp::FormatFileSize(int64_t bytes) const {
    constexpr int64_t KB = 1024;
    constexpr int64_t MB = KB * 1024;
    constexpr int64_t GB = MB * 1024;
    const CLocale locale;
    if (bytes > GB)
        return locale.FormatNumber(double(bytes) / double(GB)) + u" GB"_qs;
    if (bytes > MB)
        return locale.FormatNumber(double(bytes) / double(MB)) + u" MB"_qs;
    return locale.FormatNumber(double(bytes) / double(KB)) + u" KB"_qs;
}
