#include "match/RSFileInfoWnd.h"

#include "KSPIP.h"
#include "Locale.h"
#include "TQFileFunctions.h"
#include "TQWinEngine.h"
#include "shell/RessourceCache.h"
#include "shell/SettingsData.h"
#include "shell/TavoraApp.h"
#include "thumbs/TIIconSupport.h"

#include <QPainter>

namespace {

constexpr int Margin = 4;
constexpr int SizeColumn = 15;
constexpr int TimeColumn = 22;

uint64_t Ticks(const STQFindTime& time) {
    return uint64_t(time.High) << 32 | time.Low;
}

} // namespace

CRSFileInfoWnd::CRSFileInfoWnd() {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(TIIconResources().GUIFont);
}

CRSFileInfoWnd::~CRSFileInfoWnd() = default;

int CRSFileInfoWnd::GetHeight() const {
    const QFontMetrics metrics(TIIconResources().GUIFont);
    return 2 * metrics.height() + metrics.leading() + 8;
}

int CRSFileInfoWnd::DimensionColumnLength(int32_t unit) {
    switch (unit) {
    case 0: return int(QStringView(u" 9,999 x 9,999 uu").size());
    case 1:
    case 2: return int(QStringView(u"99,99 x 99,99 uu").size());
    case 3: return int(QStringView(u"99999,99 x 9999,99 uu").size());
    default: return int(QStringView(u"9,999 x 9,999 uu").size());
    }
}

void CRSFileInfoWnd::SetOriginal(const STQFileDescriptor& file) {
    Read(m_original, file);
    update();
}

void CRSFileInfoWnd::SetMatch(const STQFileDescriptor& file) {
    Read(m_match, file);
    update();
}

// A file elsewhere than on a local disk shows no data: its facts are not read.
void CRSFileInfoWnd::Read(SSlot& slot, const STQFileDescriptor& file) const {
    slot = SSlot();
    slot.File = file;
    if (file.IsEmpty() || file.URI.Type() != CTQURI::eLocal)
        return;
    KSPIP image;
    slot.HasImage = image.GetImageDimensions(file.URI.WindowsPath(), slot.Width, slot.Height);
    slot.HasFileInfo = m_pEngine && m_pEngine->FileSys().GetFileInformation(file.URI, slot.FileInfo);
}

CRSFileInfoWnd::Line CRSFileInfoWnd::LineOf(const SSlot& slot, const SSlot* other) const {
    Line line;
    const CTavoraApp* app = TavoraApp();
    if (slot.HasImage) {
        line[0].Text = app ? app->FormatDimensions(int32_t(slot.Width), int32_t(slot.Height), u"#w x #h #u"_qs)
                           : QString();
        line[0].Larger = other && other->HasImage &&
                         uint64_t(slot.Width) * slot.Height > uint64_t(other->Width) * other->Height;
    }
    if (slot.HasFileInfo) {
        const CLocale locale;
        const uint64_t size = slot.FileInfo.Size();
        line[1].Text = u"  %1 KB"_qs.arg(locale.FormatNumber(double(size) / 1024.0));
        line[1].Larger = other && other->HasFileInfo && size > other->FileInfo.Size();
        const STQFileTime written{Ticks(slot.FileInfo.Write)};
        line[2].Text = u"  %1 - %2"_qs.arg(locale.FormatDate(written, DATE_SHORTDATE),
                                          locale.FormatTime(written, TIME_NOSECONDS));
        line[2].Larger = other && other->HasFileInfo && Ticks(slot.FileInfo.Write) > Ticks(other->FileInfo.Write);
    }
    return line;
}

std::vector<CRSFileInfoWnd::Line> CRSFileInfoWnd::Lines() const {
    if (m_original.File.IsEmpty())
        return {};
    if (m_match.File.IsEmpty())
        return {LineOf(m_original, nullptr)};
    return {LineOf(m_original, &m_match), LineOf(m_match, &m_original)};
}

void CRSFileInfoWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Button));
    const QRect area = rect().adjusted(Margin, Margin, -Margin, -Margin);
    const QFont& font = TIIconResources().GUIFont;
    const QFontMetrics metrics(font);
    painter.setFont(font);
    const int average = metrics.averageCharWidth();
    const int lineHeight = metrics.height() + metrics.leading();
    const int32_t unit = TIIconSettings().DimensionUnits;
    const int edge1 = area.left() + average * DimensionColumnLength(unit);
    const std::array<int, 3> edges = {edge1, edge1 + SizeColumn * average, edge1 + (SizeColumn + TimeColumn) * average};
    int top = area.top();
    for (const Line& line : Lines()) {
        for (size_t i = 0; i < line.size(); ++i) {
            painter.setPen(line[i].Larger ? QColor::fromRgba(LargerColour) : colours.color(QPalette::ButtonText));
            painter.drawText(QRect(area.left(), top, edges[i] - area.left(), lineHeight),
                             Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, line[i].Text);
        }
        top += lineHeight;
    }
}
