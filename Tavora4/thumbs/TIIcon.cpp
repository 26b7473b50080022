/*
 * Measures the cell of one thumbnail and gathers the texts and marks that belong to it.
 * MeasureLayout needs no cell, so its result can be handed to many cells, each of which copies it
 * in ApplyLayout. LoadData reads the catalogue record once and MakeTexts derives the rest from it,
 * until SetDataStale asks for a new read. The layout has to be in place first, because its flags
 * choose what is read and the cell's width limits the folder text. The on-line and writable states
 * are kept apart from this data and expire on their own clock.
 */
#include "thumbs/TIIcon.h"

#include "Locale.h"
#include "OleDateTime.h"
#include "QDLLogfile.h"
#include "TQCatFileTransform.h"
#include "TQFolder.h"
#include "TQFormat.h"
#include "TQGroup.h"
#include "TQImgEngine.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "TQXMPDB.h"
#include "res/Tavora4Strings.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbCache.h"
#include "thumbs/TIIconHost.h"
#include "thumbs/TIIconSupport.h"
#include "thumbs/TIStatusBitmaps.h"
#include "variables/TQImgVarTable.h"
#include "variables/TQVarParser.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScopeGuard>
#include <algorithm>
#include <exception>

namespace {

constexpr uint32_t kSizeString = 206;
constexpr uint32_t kMultiResString = 212;
// Separators are followed by a space, so that the folder lines break after them.
constexpr char16_t kSpacedSeparator[] = u"/ ";

// The folder text after drop of the protocol and the trailing separator.
QString SpacedFolderText(const CTQFolder& folder) {
    QString text = CTQURI::StripTrailer(folder.URI().NoProtocol());
    text.replace(u'/', QString::fromUtf16(kSpacedSeparator));
    if (text.size() >= 4 && (text.endsWith(u'\\') || text.endsWith(u'/')))
        text.chop(1);
    return text;
}

// "date time" in the user's short date and time forms.
QString DateTimeText(const COleDateTime& date, const CLocale& locale) {
    return TQFormat(u"%s %s", locale.FormatDate(date, DATE_SHORTDATE), locale.FormatTime(date));
}

// How many leading characters of the text fit into width pixels.
qsizetype FittingCount(const QString& text, int width, const QFontMetrics& metrics) {
    // A binary search, which relies on longer text not being narrower. The middle is rounded up so
    // that low = middle moves forward; rounded down, low 4 and high 5 would give 4 again and the
    // loop would not end. The result is 0 when not even the first character fits.
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

} // namespace

CTIIcon::CTIIcon(CTIIconHost& host, uint32_t file, double similarity, uint32_t flags,
                 int32_t folderLines, QPainter* painter)
    : m_host(host), m_file(file), m_similarity(similarity) {
    // CalcLayout reads the flags and the line count back from m_layout, so both are set before it
    // runs.
    m_layout.Flags = flags;
    m_layout.FolderLines = std::max(1, folderLines);
    CalcLayout(painter);
}

CTIIcon::CTIIcon(CTIIconHost& host, uint32_t file, double similarity, const STIIconLayout& layout)
    : m_host(host), m_file(file), m_similarity(similarity) {
    ApplyLayout(layout);
}

STIIconLayout CTIIcon::MeasureLayout(CTIIconHost& host, uint32_t flags, int32_t folderLines) {
    const SSettingsData& settings = TIIconSettings();
    STIIconLayout layout;
    layout.Flags = flags;
    if (settings.ShowColorCoding)
        layout.Flags |= TIF_COLORCODING;
    if (settings.ShowXMPRatingLabel)
        layout.Flags |= TIF_RATING;
    if (settings.ShowThumbFrame)
        layout.Flags |= TIF_THUMBFRAME;
    // The settings can add flags to those passed in. The local copy takes the merged set, or the
    // tests below would miss what the settings turned on.
    flags = layout.Flags;
    layout.FolderLines = std::max(1, folderLines);
    const CTQEngine::SThumbSetInfo& set = host.GetThumbCache().GetThumbSetInfo();
    layout.LargestWidth = set.MaxWidth;
    layout.LargestHeight = set.MaxHeight;

    const QFontMetrics metrics(TIIconResources().GUIFont);
    const int fontHeight = metrics.height();
    int width = 8;
    int height = 8;
    layout.ColorBarHeight = 2 * fontHeight / 3;
    // The color bar replaces the starting height of 8 instead of adding to it: a font 18 high
    // gives a bar of 12 and a height of 24.
    if (flags & TIF_COLORCODING)
        height = layout.ColorBarHeight + 12;
    if (flags & TIF_THUMB) {
        const CSize area = TIThumbArea(host.GetZoom(), layout.LargestWidth, layout.LargestHeight, true);
        width += area.cx;
        height += area.cy;
    }
    // From here top is where the next fixed rectangle starts, while height sums up the whole cell;
    // the two part once text lines are added.
    int top = height;
    const int star = host.GetStatusBitmaps().DarkStar.height();
    layout.RatingBarHeight = star + 4;
    if (flags & TIF_RATING) {
        // Stars 16 high give a bar of 20 in a band of 24, and the caption starts 24 lower.
        height += star + 8;
        layout.RatingRect = {4, top, width - 4, top + star + 4};
        top += star + 8;
    }
    if (flags & ~TIF_THUMB)
        height += 4;
    int line = fontHeight + metrics.leading();
    layout.CaptionRect = {4, top, width - 4, top + line};

    const int index = host.GetDisplaySettingsIndex();
    if (index >= 0 && size_t(index) < settings.ThumbLabels.size()) {
        const SThumbLabel& panel = settings.ThumbLabels[size_t(index)];
        layout.PanelHeight = int16_t(panel.First);
        layout.PanelWidth = int16_t(panel.Second);
        // A label with an empty text takes no room, even when it has a size.
        layout.HasPanel = !panel.Text.isEmpty();
    }
    if (layout.HasPanel)
        height += layout.PanelHeight + 4;

    if (flags & TIF_NAME)
        height += line;
    if (flags & TIF_FOLDER)
        height += line * layout.FolderLines + 4;
    line += 4;
    for (const uint32_t flag : {TIF_SIMILARITY, TIF_MEDIA, TIF_FRIENDLYNAME, TIF_SIZE, TIF_FORMAT})
        if (flags & flag)
            height += line;
    // Widths come from sample texts, because no file is read here and the cells that share a
    // layout need one size.
    const auto widen = [&width, &metrics](const QString& sample) {
        width = std::max(width, metrics.horizontalAdvance(sample) + 16);
    };
    for (const uint32_t flag : {TIF_DATE, TIF_EXIFDATE})
        if (flags & flag) {
            height += line;
            widen(u"99.99.1999 99.99:99"_qs);
        }
    if (flags & TIF_DIMENSIONS) {
        height += line;
        // Other unit settings leave the width alone, such as 0, whose pattern in
        // MakeDimensionsText has no unit.
        if (settings.DimensionUnits == 1 || settings.DimensionUnits == 2)
            widen(u"99,99 x 99,99 uu x 99"_qs);
        else if (settings.DimensionUnits == 3)
            widen(u"999,99 x 999,99 uu x 99"_qs);
    }
    if (layout.HasPanel)
        width = std::max(width, layout.PanelWidth + 16);
    // The samples and the panel may have widened the cell since the rectangle was first set, so
    // its sides are taken again.
    if (flags & TIF_RATING) {
        layout.RatingRect.left = 4;
        layout.RatingRect.right = width - 4;
    }
    // The caption was placed below the thumbnail even when no text line made room for it. If it
    // would hang out of the cell it moves up by its own height: with a line of 18 and a height of
    // 120, 120 to 138 becomes 102 to 120, over the foot of the thumbnail.
    if (height < layout.CaptionRect.bottom) {
        const int32_t captionHeight = RectHeight(layout.CaptionRect);
        layout.CaptionRect.top -= captionHeight;
        layout.CaptionRect.bottom -= captionHeight;
    }
    layout.Size = {width, height};
    return layout;
}

void CTIIcon::CalcLayout(QPainter*) {
    ApplyLayout(MeasureLayout(m_host, m_layout.Flags, m_layout.FolderLines));
}

void CTIIcon::ApplyLayout(const STIIconLayout& layout) {
    // The copy comes before SetSize, which corrects the caption's right edge inside it:
    // MeasureLayout set that edge before the width could grow.
    m_layout = layout;
    SetSize(layout.Size);
}

void CTIIcon::SetSize(const CSize& size) {
    CThumbItem::SetSize(size);
    m_layout.CaptionRect.right = size.cx - 4;
}

// Only the stored number changes; the size and the folder text stay until they are measured and
// made again.
void CTIIcon::SetPathLines(int lines) {
    m_layout.FolderLines = std::max(1, lines);
}

bool CTIIcon::GetRatingRect(CRect& rect) const {
    if (!(m_layout.Flags & TIF_RATING))
        return false;
    rect = m_layout.RatingRect;
    return true;
}

CRect CTIIcon::GetBookmarkRect() const {
    const QImage& mark = m_host.GetStatusBitmaps().Bookmark;
    const int32_t width = GetWidth();
    // In a cell 100 wide, a mark 16 wide spans 82 to 98.
    return {width - mark.width() - 2, 2, width - 2, mark.height() + 2};
}

CRect CTIIcon::GetTransformRect() const {
    const QImage& mark = m_host.GetStatusBitmaps().Rotation;
    const int32_t width = GetWidth();
    // Room for one mark of the same width is left on the right: 16 wide in a cell of 100 it spans
    // 64 to 80, 2 pixels short of a bookmark of that size.
    return {width - 2 * mark.width() - 4, 2, width - mark.width() - 4, mark.height() + 2};
}

// A failed read is logged, and the cell still counts as loaded with what m_catFile holds, so later
// calls do not repeat it. An exception is logged too but leaves m_dataLoaded false, and the next
// call tries again.
void CTIIcon::LoadData(QPainter*) {
    if (m_dataLoaded)
        return;
    try {
        if (const uint32_t code = ReadFile(m_catFile); code != TQErr::Ok)
            TIIconLogError(code, __LINE__);
        MakeTexts();
        m_dataLoaded = true;
    } catch (...) {
        TIIconLogCaught(__LINE__);
    }
}

void CTIIcon::MakeTexts() {
    m_textSerial = 0;
    const uint32_t flags = m_layout.Flags;
    const QFontMetrics metrics(TIIconResources().GUIFont);
    // The three texts come from one folder record, so any of the flags is reason enough to fetch
    // it.
    if (flags & (TIF_FOLDER | TIF_MEDIA | TIF_FRIENDLYNAME))
        MakeFolderTexts(metrics);
    // Called without a test of the flag, because it empties the codes itself when color coding is
    // off.
    BuildColorCoding();
    if (flags & TIF_RATING)
        ReadRating();
    if (flags & TIF_DIMENSIONS)
        MakeDimensionsText();
    const CTQCatFile::SData& data = m_catFile.Properties();
    if (flags & TIF_FORMAT) {
        m_formatText = CTQImgEngine::GetTQImgFormatName(data.FormatId);
        // The name is cut at its first bracket, so "ABC (x)" becomes "ABC " with the space kept.
        if (const qsizetype bracket = m_formatText.indexOf(u'('); bracket >= 0)
            m_formatText.truncate(bracket);
    }
    if (flags & TIF_SIZE)
        m_sizeText = TQFormat(LoadTavora4String(kSizeString),
                              m_host.GetLocale().FormatNumber(double(data.FileSize) / 1024.0));
    MakeDateTexts();
    MakePanelText();
    m_hasTransform = ReadTransform();
}

void CTIIcon::MakeFolderTexts(const QFontMetrics& metrics) {
    CTQWinEngine* engine = m_host.GetEngine();
    CTQFolder folder;
    // A missing engine is treated like a failed read, so one branch handles both.
    const uint32_t code = engine ? engine->GetFolder(m_catFile.Properties().FolderOid, folder) : TQErr::Error;
    if (code != TQErr::Ok) {
        TIIconLogError(code, __LINE__);
        m_friendlyText.clear();
        return;
    }
    m_mediaText = u"["_qs + folder.MediaID() + u"]"_qs;
    // The text is fitted as one run as long as all folder lines together: 2 lines in a cell 120
    // wide allow 240 pixels.
    if (m_layout.Flags & TIF_FOLDER)
        m_folderText = FitPath(SpacedFolderText(folder), m_layout.FolderLines * GetWidth(), metrics);
    m_friendlyText = folder.FriendlyName();
}

// Shortens the middle and keeps the last folder. The pixel width is first turned into a number of
// characters, and the rest is counted in those. With 15 fitting, "photos/ 2019/ summer" becomes
// "phot.../ summer"; with 6, only the end of the tail remains, "summer". Text with no separator
// after its first character comes back whole, however long it is.
QString CTIIcon::FitPath(const QString& text, int width, const QFontMetrics& metrics) {
    const qsizetype fitting = FittingCount(text, width, metrics);
    if (fitting >= text.size())
        return text;
    const qsizetype separator = text.lastIndexOf(u'/');
    if (separator < 1)
        return text;
    QString tail = u"..."_qs + text.mid(separator);
    if (tail.size() > fitting)
        tail = tail.right(fitting);
    const qsizetype remaining = fitting - tail.size();
    return remaining > 0 ? text.left(remaining) + tail : tail;
}

void CTIIcon::MakeDimensionsText() {
    const CTQCatFile::SData& data = m_catFile.Properties();
    m_dimensionsText.clear();
    // A file that was not decoded keeps an empty text, and a multi-page file gets a fixed text in
    // place of one page's size.
    if (data.Flags & CTQCatFile::eFlagNotDecoded)
        return;
    if (data.Flags & CTQCatFile::eFlagMultiPage) {
        m_dimensionsText = LoadTavora4String(kMultiResString);
        return;
    }
    const CTavoraApp* app = TavoraApp();
    if (!app)
        return;
    // The %lu has to come through FormatDimensions unchanged, because the replace below puts the
    // bit depth there.
    const QString pattern = TIIconSettings().DimensionUnits == 0 ? u"#w x #h x %lu"_qs : u"#w x #h #u x %lu"_qs;
    m_dimensionsText = app->FormatDimensions(data.Width, data.Height, pattern);
    m_dimensionsText.replace(u"%lu"_qs, QString::number(data.BitsPerPixel));
}

void CTIIcon::MakeDateTexts() {
    const CLocale& locale = m_host.GetLocale();
    CTQCatFile::SData data = m_catFile.Properties();
    // A time below zero is shown as two question marks, one for the date and one for the time.
    if (m_layout.Flags & TIF_DATE)
        m_dateText = data.Modified < 0 ? u"? ?"_qs : DateTimeText(COleDateTime::FromTimeT(data.Modified), locale);
    if (m_layout.Flags & TIF_EXIFDATE)
        m_exifDateText = DateTimeText(COleDateTime(data.EffectiveDate()), locale);
    else
        m_exifDateText.clear();
}

void CTIIcon::MakePanelText() {
    m_panelText.clear();
    const SSettingsData& settings = TIIconSettings();
    const int index = m_host.GetDisplaySettingsIndex();
    if (index < 0 || size_t(index) >= settings.ThumbLabels.size())
        return;
    const QString& pattern = settings.ThumbLabels[size_t(index)].Text;
    const CTavoraApp* app = TavoraApp();
    CTQImgVarTable* table = m_host.GetImgVarTable();
    CTQVarParser* parser = app ? app->GetVarParser() : nullptr;
    if (pattern.isEmpty() || !table || !parser)
        return;
    // The table is pointed at this file before the parser can read from it.
    table->SetImage(m_file, false);
    parser->AddTable(table);
    // The parser is the application's, so the host's table may stay in it only for this parse. The
    // guard takes it out on every way out, an exception included.
    const auto leave = qScopeGuard([parser, table] { parser->RemoveTable(table->GetName()); });
    parser->Parse(pattern, m_panelText, false);
}

void CTIIcon::ReadRating() {
    // Both values are reset first, so without an engine or a record the cell has no label and a
    // rating of -1, not those of an earlier read.
    m_label.clear();
    m_rating = -1;
    CTQWinEngine* engine = m_host.GetEngine();
    SXMPRecord record(m_file);
    if (engine && engine->GetXMP(&record, true) == TQErr::Ok) {
        m_rating = record.rnk;
        m_label = record.lbl;
    }
}

void CTIIcon::BuildColorCoding() {
    // The old codes and the stale mark go before anything can fail. A failed list of categories
    // therefore leaves the bar empty, while a failure at one category only leaves that one out.
    m_colorCodes.clear();
    m_colorStale = false;
    CTQWinEngine* engine = m_host.GetEngine();
    if (!(m_layout.Flags & TIF_COLORCODING) || !engine)
        return;
    std::vector<uint32_t> categories;
    if (const uint32_t code = engine->GetFileGroups(m_file, categories, false); code != TQErr::Ok) {
        TIIconLogError(code, __LINE__);
        return;
    }
    for (const uint32_t category : categories) {
        CTQGroup group;
        if (const uint32_t code = engine->GetGroup(category, group); code != TQErr::Ok) {
            TIIconLogError(code, __LINE__);
            continue;
        }
        // Only categories with the lowest flag bit set get a color.
        if (!(group.Flags() & 1))
            continue;
        STIColorCode entry{category, group.Color(), QString()};
        if (const uint32_t code = engine->GetFullGroupName(category, entry.FullName); code != TQErr::Ok) {
            TIIconLogError(code, __LINE__);
            continue;
        }
        m_colorCodes.push_back(std::move(entry));
    }
    // The order is that of the full names, compared by character code and not by the user's
    // language; equal names keep the engine's order.
    std::stable_sort(m_colorCodes.begin(), m_colorCodes.end(),
                     [](const STIColorCode& a, const STIColorCode& b) { return a.FullName < b.FullName; });
}

// When the folder text is shown the whole cell is marked stale, since only MakeTexts reads the
// folder again. Otherwise just the catalogue record is read, at once.
void CTIIcon::ReloadFile() {
    if (m_layout.Flags & TIF_FOLDER) {
        SetDataStale();
        return;
    }
    // The name may have changed: it is laid out again.
    m_textSerial = 0;
    if (const uint32_t code = ReadFile(m_catFile); code != TQErr::Ok)
        TIIconLogError(code, __LINE__);
}

void CTIIcon::SetDataStale() {
    m_dataLoaded = false;
}

// Goes further than SetDataStale: the next on-line question also goes to the file system, even
// within the 5 seconds.
void CTIIcon::MarkStale() {
    SetDataStale();
    m_onlineAsked = false;
}

// The result tells the caller whether the cell's color bar is affected.
bool CTIIcon::UpdateColorCoding(uint32_t category) {
    if (!(m_layout.Flags & TIF_COLORCODING))
        return false;
    // Such a cell has its categories still to read, so there is nothing to do now.
    if (!m_dataLoaded || m_colorStale)
        return true;
    // Category 0 skips this test and so stands for a change to any category; another one concerns
    // the cell only if it is among its codes.
    if (category != 0 && std::none_of(m_colorCodes.begin(), m_colorCodes.end(),
                                      [category](const STIColorCode& code) { return code.Category == category; }))
        return false;
    // A cell out of sight reads its categories when it is painted next.
    if (m_host.IsItemShown(this))
        BuildColorCoding();
    else
        m_colorStale = true;
    return true;
}

bool CTIIcon::IsOnline() {
    RefreshOnline();
    return m_online;
}

// The writable state is asked together with the on-line state, so a paint within the
// 5 seconds asks the disk nothing.
void CTIIcon::RefreshOnline() {
    const Clock::time_point now = m_host.Now();
    if (m_onlineAsked && now - m_onlineTick < OnlineFor)
        return;
    m_online = AskOnline();
    // The writable state of an off-line file is not asked for; it counts as not writable.
    m_mutable = m_online ? AskMutable() : false;
    m_onlineTick = now;
    m_onlineAsked = true;
}

// Loads the data on demand, so asking for the name can cost a full read of the cell.
QString CTIIcon::GetName() {
    LoadData(nullptr);
    return m_catFile.Properties().Name;
}

uint32_t CTIIcon::ReadFile(CTQCatFile& file) {
    CTQWinEngine* engine = m_host.GetEngine();
    return engine ? engine->GetFile(m_file, file) : TQErr::Error;
}

bool CTIIcon::AskOnline() {
    const CTQWinEngine* engine = m_host.GetEngine();
    // The file has to be on-line and present; the order keeps the existence check from running for
    // a file that is off-line.
    return engine && engine->FileSys().IsFileOnline(m_file) == TQErr::Ok && engine->FileSys().FileExists(m_file);
}

bool CTIIcon::AskMutable() {
    const CTQWinEngine* engine = m_host.GetEngine();
    return engine && engine->FileSys().IsFileMutable(m_file);
}

// Only the success of the call matters: the transform itself is dropped, and MakeTexts keeps the
// answer in m_hasTransform.
bool CTIIcon::ReadTransform() {
    CTQWinEngine* engine = m_host.GetEngine();
    CTQCatFileTransform transform;
    return engine && engine->GetFileTransform(m_file, transform) == TQErr::Ok;
}
