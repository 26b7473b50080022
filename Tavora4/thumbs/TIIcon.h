#pragma once

#include "TQCatFile.h"
#include "TQGeometry.h"
#include "TQWinDefs.h"
#include "thumbs/ThumbItem.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <vector>

class CTIIconHost;
class QFont;
class QFontMetrics;
class QPainter;

// What a database thumbnail cell shows; the display option words use the same bits. The
// cell adds TIF_COLORCODING, TIF_RATING and TIF_THUMBFRAME itself from the settings.
constexpr uint32_t TIF_THUMB = 0x1;
constexpr uint32_t TIF_NAME = 0x2;
constexpr uint32_t TIF_FOLDER = 0x4;
constexpr uint32_t TIF_SIZE = 0x8;
constexpr uint32_t TIF_DIMENSIONS = 0x10;
constexpr uint32_t TIF_DATE = 0x20;
constexpr uint32_t TIF_SIMILARITY = 0x40;
constexpr uint32_t TIF_FORMAT = 0x80;
constexpr uint32_t TIF_COLORCODING = 0x100;
constexpr uint32_t TIF_MEDIA = 0x200;
constexpr uint32_t TIF_FRIENDLYNAME = 0x400;
constexpr uint32_t TIF_RATING = 0x800;
constexpr uint32_t TIF_EXIFDATE = 0x1000;
constexpr uint32_t TIF_THUMBFRAME = 0x2000;

// The text lines a caller chooses, by the names the display options show.
struct STIFlagName {
    uint32_t Flag;
    const char16_t* Name;
};
inline constexpr STIFlagName TIFCallerNames[] = {
    {TIF_NAME, u"File Name"},        {TIF_FOLDER, u"Folder Name"},   {TIF_SIZE, u"Size"},
    {TIF_DIMENSIONS, u"Dimensions"}, {TIF_DATE, u"Date and Time"},   {TIF_SIMILARITY, u"Similarity"},
    {TIF_FORMAT, u"File Format"},    {TIF_MEDIA, u"Media Name"},     {TIF_FRIENDLYNAME, u"Friendly Name"},
    {TIF_EXIFDATE, u"EXIF Date/Time"},
};

// One category colour of a cell's colour bar.
struct STIColorCode {
    uint32_t Category = 0;
    COLORREF Color = 0;
    QString FullName;
};

// The measures of a cell. They depend only on the display flags, the folder lines, the
// GUI font, the settings and the thumbnail set's largest size, so a grid measures once
// and gives every cell of a file list the same layout.
struct STIIconLayout {
    uint32_t Flags = 0;
    int32_t FolderLines = 1;
    CSize Size{8, 8};
    CRect CaptionRect;
    CRect RatingRect;
    int32_t ColorBarHeight = 0;
    int32_t RatingBarHeight = 0;
    int32_t PanelWidth = 0;
    int32_t PanelHeight = 0;
    bool HasPanel = false;
    int32_t LargestWidth = 0;
    int32_t LargestHeight = 0;
};

// The cell of one file of a database thumbnail grid: the thumbnail from the grid's cache,
// the status marks (bookmark, off-line or read-only, virtual rotation, match badges), the
// category colour bar, the rating and label bar, the text lines and a custom HTML panel.
// Texts are made once (LoadData) and again only after the grid marks the cell stale; the
// on-line and writable state of the file is asked at most every 5 seconds. GUI thread only.
class CTIIcon : public CThumbItem {
public:
    using Clock = std::chrono::steady_clock;
    // How long an on-line answer holds.
    static constexpr std::chrono::milliseconds OnlineFor{5000};

    // Measures itself. Cells measure and draw their texts in the GUI font, whatever the
    // painter holds, so the painter may be null.
    CTIIcon(CTIIconHost& host, uint32_t file, double similarity, uint32_t flags, int32_t folderLines,
            QPainter* painter);
    // Takes a layout measured for the same flags and folder lines.
    CTIIcon(CTIIconHost& host, uint32_t file, double similarity, const STIIconLayout& layout);

    // The layout a cell of these flags would measure.
    static STIIconLayout MeasureLayout(CTIIconHost& host, uint32_t flags, int32_t folderLines);

    void SetSize(const CSize& size) override;
    void Draw(int32_t x, int32_t y, QPainter* painter) override;
    // At least 1.
    virtual void SetPathLines(int lines);

    void CalcLayout(QPainter* painter);
    // Reads the catalog data and makes the texts; nothing when they are made already. An
    // exception is logged and leaves the data to be read at the next paint.
    void LoadData(QPainter* painter);
    // With TIF_FOLDER every text is made again at the next paint; otherwise only the
    // catalog record is read again, so that the name line shows a new name.
    void ReloadFile();
    // The texts are made again at the next paint.
    void SetDataStale();
    // As SetDataStale, and the file's on-line state is asked again at the next paint.
    void MarkStale();
    // Rebuilds the colour bar when the category (0: any) may have changed it; a cell the
    // grid does not show only notes it for its next paint. Whether it must be repainted.
    bool UpdateColorCoding(uint32_t category);
    // The cached on-line state, asked again when older than 5 seconds.
    bool IsOnline();
    // The file name, the data read first when needed.
    QString GetName();

    uint32_t GetFile() const { return m_file; }
    uint32_t GetFlags() const { return m_layout.Flags; }
    const STIIconLayout& GetLayout() const { return m_layout; }
    const CTQCatFile& GetCatFile() const { return m_catFile; }
    bool IsDataLoaded() const { return m_dataLoaded; }
    void SetAlsoOriginal(bool original) { m_alsoOriginal = original; }
    bool IsAlsoOriginal() const { return m_alsoOriginal; }
    void SetIdentical(bool identical) { m_identical = identical; }
    bool IsIdentical() const { return m_identical; }
    // The match score in percent the cell shows for a result set.
    double GetSimilarity() const { return m_similarity; }
    const std::vector<STIColorCode>& GetColorCodes() const { return m_colorCodes; }
    int32_t GetRating() const { return m_rating; }
    const QString& GetLabel() const { return m_label; }

    // Item-relative: the first text line below the thumbnail and bars (the rename box).
    CRect GetCaptionRect() const { return m_layout.CaptionRect; }
    // False without TIF_RATING.
    bool GetRatingRect(CRect& rect) const;
    CRect GetBookmarkRect() const;
    CRect GetTransformRect() const;
    // Client rectangles of the last paint; empty when not drawn.
    CRect GetOriginalBadgeRect() const { return m_originalBadge; }
    CRect GetIdenticalBadgeRect() const { return m_identicalBadge; }

    // The texts of the lines, as LoadData made them.
    const QString& GetFolderText() const { return m_folderText; }
    const QString& GetDateText() const { return m_dateText; }
    const QString& GetEXIFDateText() const { return m_exifDateText; }
    const QString& GetSizeText() const { return m_sizeText; }
    const QString& GetDimensionsText() const { return m_dimensionsText; }
    const QString& GetFormatText() const { return m_formatText; }
    const QString& GetMediaText() const { return m_mediaText; }
    const QString& GetFriendlyNameText() const { return m_friendlyText; }
    const QString& GetPanelText() const { return m_panelText; }

    // The folder text cut to fit width pixels: its start, "..." and its last element.
    static QString FitPath(const QString& text, int width, const QFontMetrics& metrics);

protected:
    // The engine's and the disk's answers; a test replaces them to count them.
    virtual uint32_t ReadFile(CTQCatFile& file);
    virtual bool AskOnline();
    virtual bool AskMutable();
    virtual bool ReadTransform();

    CTIIconHost& Host() const { return m_host; }

private:
    void ApplyLayout(const STIIconLayout& layout);
    void MakeTexts();
    void MakeFolderTexts(const QFontMetrics& metrics);
    void MakeDimensionsText();
    void MakeDateTexts();
    void MakePanelText();
    void ReadRating();
    void BuildColorCoding();
    void RefreshOnline();

    void DrawCell(int32_t x, int32_t y, QPainter& painter);
    COLORREF PanelColor() const;
    int DrawThumbArea(const CRect& cell, int32_t line, QPainter& painter);
    void DrawThumbnail(int32_t x, int32_t line, const CSize& area, QPainter& painter);
    void DrawFileIcon(int32_t x, int32_t y, int areaHeight, QPainter& painter);
    void DrawMarks(const CRect& cell, int32_t line, int areaHeight, QPainter& painter);
    int DrawColorBar(int32_t x, int32_t y, QPainter& painter);
    int DrawRatingBar(int32_t x, int32_t y, QPainter& painter);
    int DrawTexts(int32_t x, int32_t y, QPainter& painter);
    void DrawPanel(const CRect& cell, int32_t line, QPainter& painter);
    void DrawColorCoding(QPainter& painter, int left, int top, int right, int bottom);

    CTIIconHost& m_host;
    std::vector<STIColorCode> m_colorCodes;
    uint32_t m_file;
    STIIconLayout m_layout;
    bool m_dataLoaded = false;
    // The colour bar is read again at the next paint.
    bool m_colorStale = false;
    bool m_online = true;
    bool m_mutable = true;
    bool m_onlineAsked = false;
    Clock::time_point m_onlineTick;
    bool m_hasTransform = false;
    // The key of the cell's laid-out lines in the grid's text cache; 0 until the first paint
    // and again after the texts were made anew, so that a new serial leaves the old lines
    // to age out.
    uint64_t m_textSerial = 0;
    QString m_folderText;
    QString m_dateText;
    QString m_exifDateText;
    QString m_sizeText;
    QString m_dimensionsText;
    QString m_formatText;
    QString m_mediaText;
    QString m_friendlyText;
    CTQCatFile m_catFile;
    double m_similarity;
    bool m_alsoOriginal = false;
    bool m_identical = false;
    QString m_label;
    int32_t m_rating = -1;
    QString m_panelText;
    CRect m_originalBadge;
    CRect m_identicalBadge;
};
