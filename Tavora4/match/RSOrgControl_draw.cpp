// The card of one original: background and frame, the thumbnail box with its markers,
// the category strip and the five text lines; thumbnails are made when first drawn.
#include "match/RSOrgControl.h"

#include "Locale.h"
#include "OleDateTime.h"
#include "TQFolder.h"
#include "TQFormat.h"
#include "TQGUIWinDefs.h"
#include "TQGroup.h"
#include "TQImageLoader.h"
#include "TQResultCodes.h"
#include "TQThumb.h"
#include "TQWinEngine.h"
#include "document/TavoraDoc.h"
#include "res/Tavora4Bitmaps.h"
#include "res/Tavora4Strings.h"
#include "shell/RessourceCache.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QMetaObject>
#include <QPainter>
#include <QStyle>

namespace {

constexpr uint32_t kSizeString = 206;
constexpr uint32_t kMultiResString = 212;
constexpr int kColorShift = 64;

// The colour set of the thumbnail windows; fixed greys without an application.
const CRessourceCache* Resources() {
    CTavoraApp* app = TavoraApp();
    return app ? &app->GetResourceCache() : nullptr;
}

// The pointer to member lets a caller name a colour of the cache without having the cache, so the
// fallback is chosen here in one place.
QColor ColorOf(COLORREF CRessourceCache::*member, QColor fallback) {
    const CRessourceCache* resources = Resources();
    return resources ? QColorOf(resources->*member) : fallback;
}

// All four edges lie inside the rectangle, as QRect's right() and bottom() are its last pixels.
// The top and left lines stop one pixel short, which gives the top right and bottom left corners
// to the second colour.
void Frame(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    painter.fillRect(r.left(), r.top(), r.width() - 1, 1, topLeft);
    painter.fillRect(r.left(), r.top(), 1, r.height() - 1, topLeft);
    painter.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
}

// Moves each channel by the same amount and holds it within 0 to 255. With a shift of 64, a
// channel of 100 becomes 164 for the light edge and 36 for the dark one, while 220 stops at 255.
QColor Shifted(const QColor& color, int by) {
    return QColor(std::clamp(color.red() + by, 0, 255), std::clamp(color.green() + by, 0, 255),
                  std::clamp(color.blue() + by, 0, 255));
}

// Each bitmap is loaded once and kept for the life of the program. The returned references stay
// good while others are added, since a std::map does not move its elements. The map has no lock,
// so it belongs to the drawing thread alone.
const QImage& Marker(uint32_t id) {
    static std::map<uint32_t, QImage> markers;
    auto found = markers.find(id);
    if (found == markers.end())
        found = markers.emplace(id, LoadTavora4Bitmap(id)).first;
    return found->second;
}

int DisplayGamma() {
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    // Negative values become 0 because callers cast the result to unsigned, where -1 would turn
    // into a huge gamma.
    return settings ? std::max(0, settings->Data.MonitorGamma) : 0;
}

bool ColorCoding() {
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    return settings && settings->Data.ShowColorCoding != 0;
}

} // namespace

// Divides the strip, less one pixel at either end, into equal cells; Right is exclusive. For three
// colours in a width of 102 the cell is 100 / 3 = 33, giving 1 to 34, 34 to 67 and 67 to 100, and
// the last is then stretched to 101. This assumes MinCellWidth is no more than 33.
std::vector<CRSOrgControl::SStripCell> CRSOrgControl::StripCells(const std::vector<QColor>& colors, int width) {
    size_t count = colors.size();
    // Colours are dropped from the end until the remaining cells are wide enough. The test for 0
    // comes first to keep the division valid; a strip too narrow for even one cell gets none.
    while (count > 0 && (width - 2) / int(count) < MinCellWidth)
        --count;
    std::vector<SStripCell> cells;
    if (count == 0)
        return cells;
    const int cell = (width - 2) / int(count);
    for (size_t k = 0; k < count; ++k)
        cells.push_back({1 + int(k) * cell, 1 + int(k + 1) * cell, colors[k]});
    // The last cell takes the pixels lost in the integer division, so no gap shows before the
    // right border.
    cells.back().Right = width - 1;
    return cells;
}

std::vector<QColor> CRSOrgControl::CategoryColors(uint32_t oid) const {
    const CTQWinEngine* engine = Engine();
    std::vector<uint32_t> groups;
    if (!engine)
        return {};
    if (const uint32_t code = engine->GetFileGroups(oid, groups, false); code != TQErr::Ok) {
        LogError(code, __LINE__);
        return {};
    }
    std::vector<QColor> colors;
    for (uint32_t id : groups) {
        CTQGroup group(id);
        // One group that cannot be read leaves the card without any colours, rather than with a
        // part of them.
        if (engine->GetGroup(id, group) != TQErr::Ok)
            return {};
        // Groups without this flag bit are members of the file's categories all the same, but
        // contribute no cell.
        if (group.Flags() & 1u)
            colors.push_back(QColorOf(group.Color()));
    }
    return colors;
}

// Returns exactly five lines on every path: name, dimensions or the multi-page text, size, date
// and path. DrawTexts reads them by index 0 to 4 without checking, so a line must not be left out
// here, only left empty.
QStringList CRSOrgControl::CardTexts(const SOriginalItem& item) const {
    const CTQCatFile::SData& file = item.File.Properties();
    const CLocale& locale = m_locale;
    QStringList lines{file.Name};
    if (file.Flags & CTQCatFile::eFlagMultiPage)
        lines << LoadTavora4String(kMultiResString);
    else
        lines << TQFormat(u"%d x %d x %lu", file.Width, file.Height, file.BitsPerPixel);
    // The size is shown in units of 1024 bytes, so 1536 bytes are passed to the formatter as 1.5.
    QString size = TQFormat(LoadTavora4String(kSizeString), locale.FormatNumber(double(file.FileSize) / 1024.0));
    CTQFolder folder;
    // The folder's media ID is added only for an original with a record whose folder can be read;
    // otherwise the line ends after the size.
    if (const CTQWinEngine* engine = Engine();
        item.Oid != 0 && engine && engine->GetFolder(file.FolderOid, folder) == TQErr::Ok)
        size += u" ["_qs + folder.MediaID() + u"]"_qs;
    lines << size;
    const COleDateTime date = COleDateTime::FromTimeT(file.Modified);
    lines << TQFormat(u"%s %s", locale.FormatDate(date, DATE_SHORTDATE), locale.FormatTime(date));
    const QString path = item.URI.Path();
    // Only local addresses that are not POSIX ones are turned into Windows notation; all others
    // show their path as it is.
    lines << (item.URI.Type() == CTQURI::eLocal && !item.URI.IsPosixAddress() ? CTQURI::MakeWindowsPath(path) : path);
    return lines;
}

// Texts and colours are made on the first paint and kept in the record, which spares the engine
// queries on later ones. They therefore reflect the settings and file data of that moment until
// ForgetDescriptions is called.
void CRSOrgControl::Describe(SOriginalItem& item) const {
    if (item.Described)
        return;
    item.Texts = CardTexts(item);
    item.Colors = item.Oid != 0 && ColorCoding() ? CategoryColors(item.Oid) : std::vector<QColor>();
    item.Described = true;
}

// Clears only the mark; the old texts stay until the next paint of the card replaces them. Records
// not yet loaded have nothing to forget.
void CRSOrgControl::ForgetDescriptions() {
    for (std::optional<SOriginalItem>& item : m_records)
        if (item)
            item->Described = false;
}

void CRSOrgControl::DrawItem(QPainter& painter, int row, const QRect& item, bool selected) {
    SOriginalItem* record = GetItem(row);
    if (!record)
        return;
    ++m_paints;
    // Has to precede the drawing: the strip uses the colours and the text lines are read by index
    // from the list filled here.
    Describe(*record);
    painter.setFont(m_view.font());
    // Each step paints over the one before it. The background fills the whole card, so it comes
    // first, and the focus rectangle goes on after it and before the texts.
    DrawBackground(painter, *record, item, selected);
    DrawThumbnailBox(painter, row, *record, item);
    DrawStrip(painter, *record, item, selected);
    if (selected && m_view.hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.rect = item.adjusted(2, 2, -2, -2);
        focus.state = QStyle::State_HasFocus;
        m_view.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, &m_view);
    }
    DrawTexts(painter, *record, item, selected);
}

void CRSOrgControl::DrawBackground(QPainter& painter, const SOriginalItem& item, const QRect& card, bool selected) {
    if (selected) {
        const bool focus = m_view.hasFocus();
        painter.fillRect(card, focus ? ColorOf(&CRessourceCache::ThCtrlPanelBkColorSelectedFocus, QColor(49, 106, 197))
                                     : ColorOf(&CRessourceCache::ThCtrlPanelBkColorSelected, QColor(160, 160, 160)));
        Frame(painter, card, ColorOf(&CRessourceCache::ThCtrlHiliteColorSelected, Qt::white),
              ColorOf(&CRessourceCache::ThCtrlShadowColorSelected, Qt::darkGray));
    } else {
        painter.fillRect(card, ColorOf(&CRessourceCache::ThCtrlPanelBkColor, QColor(236, 233, 216)));
        Frame(painter, card, ColorOf(&CRessourceCache::ThCtrlHiliteColor, Qt::white),
              ColorOf(&CRessourceCache::ThCtrlShadowColor, Qt::darkGray));
    }
    if (item.Oid == 0) {
        const QImage& outside = Marker(OutsideMarker);
        // The + 1 makes up for right() being the last pixel inside the card. On a card from 0 to
        // 199 a marker 16 wide starts at 180 and leaves four pixels free on its right.
        painter.drawImage(card.right() + 1 - outside.width() - 4, card.top() + 2, outside);
    }
}

void CRSOrgControl::DrawThumbnailBox(QPainter& painter, int row, SOriginalItem& item, const QRect& card) {
    const QRect box(card.left() + m_nHorzMargin, card.top() + m_nVertMargin, m_nBoxWidth, m_nBoxHeight);
    // The two flags keep a paint from repeating work: without ThumbnailFailed a broken file would
    // be tried on every paint, without ThumbnailPending each paint would start another decode. A
    // stored thumbnail is there on return and is drawn in this same paint.
    if (item.Thumbnail.isNull() && !item.ThumbnailFailed && !item.ThumbnailPending)
        LoadThumbnail(row);
    painter.save();
    // Keeps an image or icon larger than its box from running into the neighbouring cards; the
    // clip ends with the restore below, before the box is framed.
    painter.setClipRect(card);
    if (!item.Thumbnail.isNull()) {
        const QImage& thumb = item.Thumbnail;
        painter.drawImage(box.left() + (box.width() - thumb.width()) / 2,
                          box.top() + (box.height() - thumb.height()) / 2, thumb);
    } else if (CTQWinEngine* engine = Engine()) {
        // The icon goes by the file's name and fills in while a decode runs as well as after one
        // has failed.
        QIcon icon;
        if (engine->FileSys().GetIcon(item.File.Properties().Name, icon)) {
            const int side = m_view.style()->pixelMetric(QStyle::PM_LargeIconSize);
            icon.paint(&painter, QRect(box.center().x() - side / 2, box.center().y() - side / 2, side, side));
        }
    }
    painter.restore();
    Frame(painter, box, ColorOf(&CRessourceCache::ThCtrlHiliteColor, Qt::white),
          ColorOf(&CRessourceCache::ThCtrlShadowColor, Qt::darkGray));
    const CTQWinEngine* engine = Engine();
    if (!engine)
        return;
    bool missing = false;
    bool readOnly = false;
    // An original with a record is looked up by its Oid, an outside one by its address. These
    // queries run on each paint, so the markers follow the present state of the file and not the
    // kept description.
    if (item.Oid != 0) {
        if (engine->Bookmarks().Test(item.Oid)) {
            const QImage& mark = Marker(BookmarkMarker);
            painter.drawImage(box.right() + 1 - mark.width() - 1, box.top() + 2, mark);
        }
        missing = engine->FileSys().IsFileOnline(item.Oid) != TQErr::Ok;
        readOnly = !engine->FileSys().IsFileMutable(item.Oid);
    } else {
        missing = !engine->FileSys().FileExists(item.URI);
        readOnly = !engine->FileSys().IsFileMutable(item.URI);
    }
    // Both markers use the same corner, so only one is drawn, and a missing file takes precedence
    // over a read-only one.
    if (missing)
        painter.drawImage(box.topLeft(), Marker(MissingMarker));
    else if (readOnly)
        painter.drawImage(box.topLeft(), Marker(ReadOnlyMarker));
}

void CRSOrgControl::DrawStrip(QPainter& painter, const SOriginalItem& item, const QRect& card, bool selected) {
    if (item.Oid == 0 || !ColorCoding())
        return;
    const QRect strip(card.left() + m_nHorzMargin, card.top() + m_nVertMargin + m_nBoxHeight, m_nBoxWidth,
                      m_nStripHeight);
    painter.fillRect(strip, m_view.palette().color(QPalette::Button));
    // A strip lower than 8 pixels shows only its ground and frame.
    if (strip.height() >= 8) {
        for (const SStripCell& cell : StripCells(item.Colors, strip.width())) {
            // Right is exclusive, so the difference is the cell's width; one pixel above and below
            // stays free for the strip's frame.
            const QRect r(strip.left() + cell.Left, strip.top() + 1, cell.Right - cell.Left, strip.height() - 2);
            painter.fillRect(r, cell.Color);
            Frame(painter, r, Shifted(cell.Color, kColorShift), Shifted(cell.Color, -kColorShift));
        }
    }
    if (selected)
        Frame(painter, strip, ColorOf(&CRessourceCache::ThCtrlHiliteColorSelected, Qt::white),
              ColorOf(&CRessourceCache::ThCtrlShadowColorSelected, Qt::darkGray));
    else
        Frame(painter, strip, ColorOf(&CRessourceCache::ThCtrlHiliteColor, Qt::white),
              ColorOf(&CRessourceCache::ThCtrlShadowColor, Qt::darkGray));
}

void CRSOrgControl::DrawTexts(QPainter& painter, const SOriginalItem& item, const QRect& card, bool selected) {
    painter.save();
    painter.setPen(selected ? ColorOf(&CRessourceCache::ThCtrlTextColorSelected, Qt::white)
                            : ColorOf(&CRessourceCache::ThCtrlTextColor, Qt::black));
    const QStringList& lines = item.Texts;
    // The text begins after the margin, the box and a second margin. With a margin of 4, a box
    // width of 100 and a card from 0 to 299, left is 108 and the width is 300 - 4 - 108 = 188.
    const int left = card.left() + m_nBoxWidth + 2 * m_nHorzMargin;
    const int width = card.right() + 1 - m_nHorzMargin - left;
    const QFontMetrics metrics(painter.font());
    for (int i = 0; i < 4; ++i) {
        const QRect line(left, card.top() + m_nVertMargin + i * m_nLineHeight, width, m_nLineHeight);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         metrics.elidedText(lines[i], Qt::ElideRight, width));
    }
    // The path gets all the height the four single lines leave down to the bottom margin.
    const QRect path(left, card.top() + m_nVertMargin + 4 * m_nLineHeight, width,
                     card.bottom() + 1 - m_nVertMargin - (card.top() + m_nVertMargin + 4 * m_nLineHeight));
    // At least one row is assumed even if the rest is too low, and the inner max prevents a
    // division by zero.
    const int rows = std::max(1, path.height() / std::max(1, metrics.height()));
    // The path is measured as one long line against the total width of its rows: two rows of 188
    // pixels hold up to 376. A longer one is cut in the middle, which keeps both its beginning and
    // the file name at its end.
    const QString shown = metrics.horizontalAdvance(lines[4]) <= width * rows
                              ? lines[4]
                              : metrics.elidedText(lines[4], Qt::ElideMiddle, width * rows);
    painter.drawText(path, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, shown);
    painter.restore();
}

// True means the thumbnail is in the record now. False is also the answer for an outside original
// whose decode has only just been started, so it does not by itself mean failure.
bool CRSOrgControl::LoadThumbnail(int row) {
    SOriginalItem* item = GetItem(row);
    if (!item)
        return false;
    // The old image and the failure mark are cleared first, so a call also serves to make a
    // thumbnail afresh or to retry a failed one.
    item->Thumbnail = QImage();
    item->ThumbnailFailed = false;
    if (item->Oid == 0) {
        StartOutsideThumbnail(m_model.KeyAt(row), *item);
        return false;
    }
    const bool made = LoadStoredThumbnail(*item);
    item->ThumbnailFailed = !made;
    if (made)
        KeepThumbnail(m_model.KeyAt(row), *item);
    return made;
}

// Limits how many images are held in memory by dropping the one made longest ago; being drawn
// again does not make an image younger. A record that loses its image is not marked as failed, so
// its next paint loads it again.
void CRSOrgControl::KeepThumbnail(int32_t key, SOriginalItem& item) {
    item.ThumbnailSerial = ++m_thumbnailSerial;
    // A record made twice has two entries. If key 7 was made as serial 3 and again as serial 9,
    // the entry with 3 finds 9 in the record and leaves the image alone; only the entry with 9
    // removes it.
    m_keptThumbnails.emplace_back(key, item.ThumbnailSerial);
    while (m_keptThumbnails.size() > MaxKeptThumbnails) {
        const auto [oldest, serial] = m_keptThumbnails.front();
        m_keptThumbnails.pop_front();
        // A record whose thumbnail was made again since keeps the newer one.
        if (SOriginalItem* kept = FindRecord(oldest); kept && kept->ThumbnailSerial == serial)
            kept->Thumbnail = QImage();
    }
}

bool CRSOrgControl::LoadStoredThumbnail(SOriginalItem& item) {
    CTQWinEngine* engine = Engine();
    if (!engine)
        return false;
    try {
        CTQThumb thumb;
        if (engine->GetThumb(item.Oid, thumb) != TQErr::Ok)
            return false;
        CTQWinEngine::SScaleInfo scale;
        // The smallest of the four lengths: a thumbnail of 160 x 120 in a box of 100 x 100 gives
        // 100, one of 80 x 60 gives 60.
        scale.BoxSize = std::min({int(thumb.Width()), int(thumb.Height()), m_nBoxWidth, m_nBoxHeight});
        std::unique_ptr<QImage> bitmap;
        if (engine->ExtractThumb(thumb, bitmap, unsigned(DisplayGamma()), scale, nullptr, true) != TQErr::Ok || !bitmap)
            return false;
        item.Thumbnail = std::move(*bitmap);
        return true;
    } catch (...) {
        // This is called from painting, and Qt does not support exceptions passing through its
        // event handling. The caller turns false into ThumbnailFailed.
        return false;
    }
}

// What a decode of an outside file gives back to the list.
struct CRSOrgControl::SOutsideThumb {
    QImage Image;
    // Stays false until an image has been stored, so every early way out of the decode reports a
    // failure.
    bool Ok = false;
};

// An outside file is decoded on a worker, once; the card shows the type's icon meanwhile
// and repaints when the thumbnail arrives.
void CRSOrgControl::StartOutsideThumbnail(int32_t key, SOriginalItem& item) {
    CTQWinEngine* engine = Engine();
    CTQImgEngine* images = engine ? engine->ImageEngine() : nullptr;
    ++m_outsideLoads;
    if (!images) {
        // Marked as failed, not pending: nothing will arrive later, and the next paint must not
        // try again.
        item.ThumbnailFailed = true;
        return;
    }
    // Set before the worker starts, so paints in the meantime do not queue the same file twice.
    // TakeOutsideThumbnail clears it.
    item.ThumbnailPending = true;
    // Everything the decode needs is read here, on the list's thread, and captured by value. The
    // worker must not touch the record or the list's fields, which can change or vanish while it
    // runs; the image engine is captured as a bare pointer and has to outlive the decode.
    const STQThumbInfoNew settings = engine->GetThumbInfo();
    const CTQWinEngine::SThumbOptions options = engine->GetThumbOptions();
    const QString path = item.URI.WindowsPath();
    const int boxWidth = m_nBoxWidth;
    const int boxHeight = m_nBoxHeight;
    const unsigned gamma = unsigned(DisplayGamma());
    // Goes with the job and comes back with its result, so that a late arrival can be recognised.
    const uint64_t generation = m_generation;
    QPointer<CRSOrgControl> self(this);
    m_decoders.start([=] {
        SOutsideThumb result;
        try {
            CTQImageLoader loader(images);
            CTQThumb thumb;
            // The loader is given the longer side of the thumbnail settings: a maximum of 160 x
            // 120 asks for 160.
            const int side = int(std::max(settings.MaxWidth, settings.MaxHeight));
            const bool preview = settings.Flags & STQThumbInfoNew::FlagUseEmbeddedPreview;
            if (loader.LoadImageForProcessing(path, nullptr, side, preview) == TQErr::Ok &&
                loader.Thumbnail(thumb, settings, options) == TQErr::Ok) {
                CTQWinEngine::SScaleInfo scale;
                scale.BoxSize = std::min({int(thumb.Width()), int(thumb.Height()), boxWidth, boxHeight});
                std::unique_ptr<QImage> bitmap;
                if (loader.ExtractThumb(thumb, bitmap, gamma, scale, nullptr, nullptr) == TQErr::Ok && bitmap) {
                    result.Image = std::move(*bitmap);
                    result.Ok = true;
                }
            }
        } catch (...) {
            // An exception leaving the worker would end the program. Caught here, it goes back as
            // a failed result, which still clears the pending mark.
            result.Ok = false;
        }
        // Records belong to the list's thread, so the result is posted there instead of being
        // stored from the worker. The pointer is tested again on arrival because the list may be
        // gone by then.
        QMetaObject::invokeMethod(
            self, [self, generation, key, result] {
                if (self)
                    self->TakeOutsideThumbnail(generation, key, result.Image, result.Ok);
            },
            Qt::QueuedConnection);
    });
}

// Runs on the list's thread. The record is found by key and not by row, since the row can change
// during the decode.
void CRSOrgControl::TakeOutsideThumbnail(uint64_t generation, int32_t key, const QImage& image, bool ok) {
    SOriginalItem* found = FindRecord(key);
    // A result from another generation is dropped even if a record with the same key exists, and
    // so is one whose record is no longer there.
    if (generation != m_generation || !found)
        return;
    SOriginalItem& item = *found;
    item.ThumbnailPending = false;
    // A failure is remembered so that the repaint below shows the icon without starting the decode
    // once more; the image is null in that case.
    item.ThumbnailFailed = !ok;
    item.Thumbnail = image;
    // Only a thumbnail that was made takes a place among the kept ones.
    if (ok)
        KeepThumbnail(key, item);
    else
        LogText(u"LoadImage failed"_qs, __LINE__);
    Repaint();
}

void CRSOrgControl::WaitForThumbnails() {
    // The order matters: once the workers are done, all results have been posted; the next call
    // delivers them to the records, and processEvents then carries out the repaints they asked
    // for. A card first painted during that last step can start a new decode, which is not waited
    // for. Call it on the list's own thread, as sendPostedEvents requires.
    m_decoders.waitForDone();
    QCoreApplication::sendPostedEvents(this);
    QCoreApplication::processEvents();
}
