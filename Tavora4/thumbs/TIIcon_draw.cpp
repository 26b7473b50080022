/*
 * Paints one cell from top to bottom: background, thumbnail or file icon with its marks, colour
 * bar, rating bar, text lines, custom panel and last the focus outline. Draw first brings layout,
 * texts and colour codes up to date; DrawCell then passes a running y position down the parts. The
 * area and bar methods return the height they took, while DrawTexts returns the new position
 * itself. Painting also changes the cell: it sets the badge rectangles, takes a text serial and
 * may renew the on-line answer.
 */
#include "thumbs/TIIcon.h"

#include "KSPIPWndGadget.h"
#include "Locale.h"
#include "QDLLogfile.h"
#include "TQException.h"
#include "TQFormat.h"
#include "TQGUIHTMLRenderer.h"
#include "TQGUIWinDefs.h"
#include "TQPaintManager.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "shell/RessourceCache.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbBitmapRef.h"
#include "thumbs/ThumbCache.h"
#include "thumbs/TIIconHost.h"
#include "thumbs/TIIconSupport.h"
#include "thumbs/TIIconTextCache.h"
#include "thumbs/TIStatusBitmaps.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <algorithm>

namespace {

constexpr char16_t kSource[] = u"ThumbControlEx";
constexpr int kIconSize = 32;
// Below this brightness against black a bar takes the light star.
constexpr int kStarContrast = 126;

void Edge(QPainter& painter, const QRect& rect, COLORREF hilite, COLORREF shadow) {
    KSPIPWndGadget::Draw3dRect(painter, rect, QColorOf(hilite), QColorOf(shadow));
}

COLORREF Shifted(COLORREF colour, int by) {
    // Clamped per channel, so that bright and dark colours do not wrap round: 230 shifted by 64
    // gives 255, and 20 shifted by -64 gives 0.
    const auto channel = [by](int value) { return std::clamp(value + by, 0, 255); };
    return RGB(channel(GetRValue(colour)), channel(GetGValue(colour)), channel(GetBValue(colour)));
}

} // namespace

void CTIIcon::Draw(int32_t x, int32_t y, QPainter* painter) {
    if (!painter) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(u"Failed to aquire DC", __LINE__, kSource);
        return;
    }
    const CTQEngine::SThumbSetInfo& set = m_host.GetThumbCache().GetThumbSetInfo();
    // Only growth of the set's largest thumbnail forces a new measure; when it shrinks, the
    // roomier layout stays. The texts go stale with the layout, so that LoadData below makes them
    // again for the new cell width.
    if (uint32_t(set.MaxWidth) > uint32_t(m_layout.LargestWidth) ||
        uint32_t(set.MaxHeight) > uint32_t(m_layout.LargestHeight)) {
        CalcLayout(painter);
        SetDataStale();
    }
    // Saved outside the try block and restored after the catch, so the caller gets its pen, brush
    // and font back even when a step throws. The exception ends here, and the cell may stay partly
    // painted.
    painter->save();
    try {
        LoadData(painter);
        if (m_dataLoaded && m_colorStale)
            BuildColorCoding();
        DrawCell(x, y, *painter);
    } catch (...) {
        TIIconLogError(TQCurrentExceptionCode(), __LINE__);
    }
    painter->restore();
}

// A selected cell takes the focus colour only when it is the focused one and the grid has the
// keyboard; an unselected focused cell takes its own focus colour without asking the grid.
COLORREF CTIIcon::PanelColor() const {
    const CRessourceCache& colours = TIIconResources();
    const int32_t state = GetItemInfo().state;
    const bool focused = state & TIS_FOCUSED;
    if (state & TIS_SELECTED)
        return focused && m_host.HasKeyboardFocus() ? colours.ThCtrlPanelBkColorSelectedFocus
                                                    : colours.ThCtrlPanelBkColorSelected;
    return focused ? colours.ThCtrlPanelBkColorFocus : colours.ThCtrlPanelBkColor;
}

void CTIIcon::DrawCell(int32_t x, int32_t y, QPainter& painter) {
    const CRessourceCache& colours = TIIconResources();
    const bool selected = GetItemInfo().state & TIS_SELECTED;
    const CRect cell{x, y, x + GetWidth(), y + GetHeight()};
    const COLORREF background = PanelColor();
    const CTQPaintManager& paint = CTQPaintManager::Instance();
    if (TIIconSettings().GradientPanels)
        paint.GradientFill(&painter, cell, CTQPaintManager::LightenColor(background, 100),
                           CTQPaintManager::DarkenColor(background, 30), false);
    else
        paint.GradientFill(&painter, cell, background, background, false);
    Edge(painter, cell.ToQRect(), selected ? colours.ThCtrlHiliteColorSelected : colours.ThCtrlHiliteColor,
         selected ? colours.ThCtrlShadowColorSelected : colours.ThCtrlShadowColor);
    // Emptied at each paint, because DrawMarks sets a rectangle only for a badge it draws;
    // otherwise a badge that has gone would keep its old place.
    m_originalBadge = CRect();
    m_identicalBadge = CRect();
    int32_t line = y + 4;
    if (m_layout.Flags & TIF_THUMB)
        line += DrawThumbArea(cell, line, painter);
    // A missing bar leaves a 4 pixel gap. With y 0, an area 96 high and no bars the texts start at
    // 4 + 96 + 4 + 4 = 108; a colour bar 10 high takes 18 in place of the first gap and moves them
    // to 122.
    line += (m_layout.Flags & TIF_COLORCODING) ? DrawColorBar(x, line, painter) : 4;
    line += (m_layout.Flags & TIF_RATING) ? DrawRatingBar(x, line, painter) : 4;
    line = DrawTexts(x, line, painter);
    DrawPanel(cell, line, painter);
    if (GetItemInfo().state & TIS_FOCUSED) {
        painter.setPen(QPen(QColorOf(selected ? colours.ThCtrlTextColorSelected : colours.ThCtrlTextColor), 1,
                            Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // Lies one pixel inside the cell's edge: in a cell 100 wide it runs from pixel 1 to pixel
        // 98, as the pen covers one pixel more than the rectangle's width.
        painter.drawRect(QRect(x + 1, y + 1, GetWidth() - 3, GetHeight() - 3));
    }
}

int CTIIcon::DrawThumbArea(const CRect& cell, int32_t line, QPainter& painter) {
    const int32_t x = cell.left;
    const bool noImage = m_catFile.Properties().Flags & CTQCatFile::eFlagNotDecoded;
    // The catalog flag, not a missing bitmap, decides for the file icon. Only then does the
    // minimum apply: zoom 0.125 on a largest size of 160 x 120 gives 32 x 32 instead of 20 x 15.
    const CSize area = TIThumbArea(m_host.GetZoom(), m_layout.LargestWidth, m_layout.LargestHeight, noImage);
    if (noImage)
        DrawFileIcon(x, line, area.cy, painter);
    else
        DrawThumbnail(x, line, area, painter);
    DrawMarks(cell, line, area.cy, painter);
    return area.cy;
}

void CTIIcon::DrawThumbnail(int32_t x, int32_t line, const CSize& area, QPainter& painter) {
    const int areaHeight = area.cy;
    SThumbBitmapRef thumb;
    m_host.GetThumbCache().GetThumbBitmap(m_file, thumb);
    if (!thumb.HasBitmap())
        return;
    const CRessourceCache& colours = TIIconResources();
    const bool framed = m_layout.Flags & TIF_THUMBFRAME;
    const int width = GetWidth();
    if (framed)
        painter.fillRect(QRect(x + 4, line, width - 8, areaHeight), QColorOf(colours.ThCtrlThumbFillColor));
    const QImage& bitmap = thumb.Bitmap;
    // The image is drawn in its own size, not scaled to the area. One larger than the area gets a
    // negative offset and stays centred: 110 pixels in 100 start at -5.
    const int left = (width - bitmap.width()) / 2;
    const int top = (areaHeight - bitmap.height()) / 2;
    painter.drawImage(x + left, line + top, bitmap);
    // Centred in the cell, framed when it leaves room in the area: a thumbnail as large
    // as the area stands unframed, though the cell's margins leave room beside it.
    if ((area.cx - bitmap.width()) / 2 <= 0 && top <= 0)
        return;
    painter.setPen(QPen(framed ? QColorOf(colours.ThCtrlThumbFrameColor) : QColor(Qt::black), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(x + left - 1, line + top - 1, bitmap.width() + 1, bitmap.height() + 1));
}

void CTIIcon::DrawFileIcon(int32_t x, int32_t line, int areaHeight, QPainter& painter) {
    CTQWinEngine* engine = m_host.GetEngine();
    CTQURI uri;
    QIcon icon;
    if (!engine || engine->GetFileURI(m_file, uri) != TQErr::Ok || !engine->FileSys().GetIcon(uri.NoProtocol(), icon))
        return;
    painter.drawPixmap(x + (GetWidth() - kIconSize) / 2, line + (areaHeight - kIconSize) / 2,
                       icon.pixmap(kIconSize, kIconSize));
}

void CTIIcon::DrawMarks(const CRect& cell, int32_t line, int areaHeight, QPainter& painter) {
    const STIStatusBitmaps& marks = m_host.GetStatusBitmaps();
    const int32_t x = cell.left;
    const int32_t top = cell.top;
    const CTQWinEngine* engine = m_host.GetEngine();
    if (engine && engine->Bookmarks().Test(m_file)) {
        const CRect place = GetBookmarkRect();
        painter.drawImage(x + place.left, top + place.top, marks.Bookmark);
    }
    // Must come before the tests below, which read the answers it keeps. Both marks use the cell's
    // top left corner, so off-line wins and read-only shows only for a file that is on-line.
    RefreshOnline();
    if (!m_online)
        painter.drawImage(x, top, marks.Offline);
    else if (!m_mutable)
        painter.drawImage(x, top, marks.ReadOnly);
    if (m_hasTransform) {
        const CRect place = GetTransformRect();
        painter.drawImage(x + place.left, top + place.top, marks.Rotation);
    }
    // Both badges take their top from the height of the first: 16 pixels in an area 96 high start
    // 80 below the area's top. Their rectangles are kept in the painter's coordinates, not
    // relative to the cell.
    const int badgeTop = line + areaHeight - marks.AlsoOriginal.height();
    if (m_alsoOriginal) {
        m_originalBadge = {x + 4, badgeTop, x + 4 + marks.AlsoOriginal.width(), badgeTop + marks.AlsoOriginal.height()};
        painter.drawImage(x + 4, badgeTop, marks.AlsoOriginal);
    }
    if (m_identical) {
        const int left = x + GetWidth() - marks.Identical.width() - 4;
        m_identicalBadge = {left, badgeTop, left + marks.Identical.width(), badgeTop + marks.Identical.height()};
        painter.drawImage(left, badgeTop, marks.Identical);
    }
}

int CTIIcon::DrawColorBar(int32_t x, int32_t line, QPainter& painter) {
    const CRessourceCache& colours = TIIconResources();
    const bool selected = GetItemInfo().state & TIS_SELECTED;
    const CRect bar{x + 4, line + 4, x + GetWidth() - 4, line + 4 + m_layout.ColorBarHeight};
    // The boxes fill the bar's whole height, so the bar's own edge has to be drawn after them.
    DrawColorCoding(painter, bar.left, bar.top, bar.right, bar.bottom);
    Edge(painter, bar.ToQRect(), selected ? colours.ThCtrlHiliteColorSelected : colours.ThCtrlHiliteColor,
         selected ? colours.ThCtrlShadowColorSelected : colours.ThCtrlShadowColor);
    return m_layout.ColorBarHeight + 8;
}

// Boxes of at least 6 pixels: the entries that leave less are not drawn; the last box
// takes what remains of the bar.
void CTIIcon::DrawColorCoding(QPainter& painter, int left, int top, int right, int bottom) {
    size_t count = m_colorCodes.size();
    const int available = right - left - 2;
    if (count == 0 || available <= 0)
        return;
    // A bar 52 wide leaves 50 pixels inside its edges. Twelve entries would get 4 each, so entries
    // drop from the end until eight remain with 6 each; seven boxes take 42 and the last takes 8.
    // Below 6 pixels even a single entry is dropped.
    int box = available / int(count);
    while (box < 6 && --count > 0)
        box = available / int(count);
    if (count == 0)
        return;
    int boxLeft = left + 1;
    for (size_t i = 0; i < count; ++i) {
        const int boxRight = i + 1 == count ? left + 1 + available : boxLeft + box;
        const COLORREF colour = m_colorCodes[i].Color;
        painter.fillRect(QRect(boxLeft, top, boxRight - boxLeft, bottom - top), QColorOf(colour));
        Edge(painter, QRect(boxLeft, top + 1, boxRight - boxLeft, bottom - top - 2), Shifted(colour, 64),
             Shifted(colour, -64));
        boxLeft = boxRight;
    }
}

int CTIIcon::DrawRatingBar(int32_t x, int32_t line, QPainter& painter) {
    const CRessourceCache& colours = TIIconResources();
    const bool selected = GetItemInfo().state & TIS_SELECTED;
    const CRect bar{x + 4, line, x + GetWidth() - 4, line + m_layout.RatingBarHeight};
    const COLORREF black = RGB(0, 0, 0);
    // The star is chosen against what lies behind it: the panel colour without a label, the
    // label's fill with one, or white for a label the settings do not know.
    int contrast = CTQPaintManager::BrightnessDifference(black, PanelColor());
    if (!m_label.isEmpty()) {
        SLabel label;
        const CTavoraApp* app = TavoraApp();
        const CSettings* settings = app ? app->GetSettings() : nullptr;
        COLORREF fill = RGB(255, 255, 255);
        if (settings && settings->FindLabelByName(m_label, label)) {
            fill = label.Color;
            const int32_t factor = TIIconSettings().GradientUI ? 1 : 0;
            CTQPaintManager::Instance().GradientFill(&painter, bar, CTQPaintManager::LightenColor(fill, 100 * factor),
                                                     CTQPaintManager::DarkenColor(fill, 30 * factor), false);
        } else {
            painter.fillRect(bar.ToQRect(), QColorOf(fill));
        }
        contrast = CTQPaintManager::BrightnessDifference(black, fill);
    }
    const QImage& star = contrast < kStarContrast ? m_host.GetStatusBitmaps().LightStar
                                                  : m_host.GetStatusBitmaps().DarkStar;
    const int barWidth = RectWidth(bar);
    if (m_rating > 0 && !star.isNull()) {
        // A wild rating draws as many stars as the bar holds.
        const int stars = std::min(m_rating, barWidth / (star.width() + 2) + 1);
        // Stars stand 2 pixels apart: three of width 10 make a row of 34, which starts 33 into a
        // bar 100 wide. A row that leaves no room starts at the bar's left edge.
        const int row = stars * star.width() + (stars - 1) * 2;
        int left = row < barWidth ? bar.left + (barWidth - row) / 2 : bar.left;
        for (int i = 0; i < stars; ++i, left += star.width() + 2)
            painter.drawImage(left, bar.top + 2, star);
    }
    Edge(painter, bar.ToQRect(), selected ? colours.ThCtrlHiliteColorSelected : colours.ThCtrlHiliteColor,
         selected ? colours.ThCtrlShadowColorSelected : colours.ThCtrlShadowColor);
    return m_layout.RatingBarHeight + 4;
}

int CTIIcon::DrawTexts(int32_t x, int32_t line, QPainter& painter) {
    const CRessourceCache& colours = TIIconResources();
    const bool selected = GetItemInfo().state & TIS_SELECTED;
    // The painter, the metrics and the cache must use the same font: a line cut to its width in
    // one font may not fit in another.
    painter.setFont(colours.GUIFont);
    painter.setPen(QColorOf(selected ? colours.ThCtrlTextColorSelected : colours.ThCtrlTextColor));
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(colours.GUIFont);
    CTIIconTextCache& cache = m_host.GetTextCache();
    if (m_textSerial == 0)
        m_textSerial = cache.NewSerial();
    const int height = metrics.height() + metrics.leading();
    const int width = GetWidth();
    const uint32_t flags = m_layout.Flags;
    // slot: the line's place among the cell's lines in the text cache.
    const auto single = [&](const QString& text, Qt::Alignment align, int right, uint8_t slot) {
        // Taken before line moves on, so the text lands at the old position. In a cell 120 wide
        // textRight leaves 108 pixels, and a centred text 60 wide starts 24 into them.
        const QRect rect(x + 4, line, right - x - 4, height);
        line += height + 4;
        const CTIIconTextCache::SLine& laid = cache.Line(m_textSerial, slot, text, rect.width(), colours.GUIFont);
        const int left = align & Qt::AlignHCenter ? rect.left() + (rect.width() - laid.Advance) / 2 : rect.left();
        painter.drawStaticText(QPoint(left, rect.top()), laid.Text);
    };
    const int textRight = x + width - 8;
    if (flags & TIF_NAME)
        single(m_catFile.Properties().Name, Qt::AlignHCenter, textRight, 0);
    if (flags & TIF_SIMILARITY)
        single(TQFormat(u"%s%%", m_host.GetLocale().FormatNumber(m_similarity)), Qt::AlignLeft, textRight, 8);
    const std::pair<uint32_t, const QString*> lines[] = {{TIF_DIMENSIONS, &m_dimensionsText},
                                                         {TIF_SIZE, &m_sizeText},
                                                         {TIF_DATE, &m_dateText},
                                                         {TIF_EXIFDATE, &m_exifDateText},
                                                         {TIF_FORMAT, &m_formatText}};
    uint8_t slot = 1;
    for (const auto& [flag, text] : lines) {
        if (flags & flag)
            single(*text, Qt::AlignLeft, textRight, slot);
        // Counted for hidden lines too, so that a slot belongs to the same text whatever the
        // flags; the calls outside the loop use 0, 6, 7 and 8.
        ++slot;
    }
    if (flags & TIF_FOLDER) {
        // Drawn without the cache, whose entries are single lines, because this text wraps. It
        // takes its full number of lines even when the text is shorter: 2 lines of 16 pixels move
        // line on by 36.
        const QRect rect(x + 4, line, width - 8, m_layout.FolderLines * height);
        painter.drawText(rect, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), m_folderText);
        line += m_layout.FolderLines * height + 4;
    }
    if (flags & TIF_MEDIA)
        single(m_mediaText, Qt::AlignLeft, x + width - 4, 6);
    if (flags & TIF_FRIENDLYNAME)
        single(m_friendlyText, Qt::AlignLeft, x + width - 4, 7);
    return line;
}

void CTIIcon::DrawPanel(const CRect& cell, int32_t line, QPainter& painter) {
    CTQGUIHTMLRenderer* renderer = m_host.GetHTMLRenderer();
    if (m_panelText.isEmpty() || !renderer)
        return;
    const CRessourceCache& colours = TIIconResources();
    const bool selected = GetItemInfo().state & TIS_SELECTED;
    // The renderer comes from the grid and is not the cell's own, so the colours are set before
    // each text; otherwise those of a cell drawn earlier could remain.
    renderer->SetTextColor(selected ? colours.ThCtrlTextColorSelected : colours.ThCtrlTextColor);
    renderer->SetBgColor(PanelColor());
    renderer->SetTransparentMode(true);
    const CRect rect{cell.left + 4, line, cell.right - 4, cell.bottom - 4};
    unsigned height = 0;
    renderer->RenderText(&painter, m_panelText, &rect, &height);
}
