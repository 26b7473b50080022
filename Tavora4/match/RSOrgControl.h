#pragma once

#include "Locale.h"
#include "TQCatFile.h"
#include "TQResultSetEntry.h"
#include "TQGeometry.h"
#include "TQURI.h"
#include "match/RSOrgList.h"
#include "match/RSOrgListModel.h"
#include "thumbs/ThumbListEdit.h"

#include <QColor>
#include <QImage>
#include <QListView>
#include <QPointer>
#include <QThreadPool>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <unordered_map>
#include <memory>
#include <vector>

class CRSOrgCardDelegate;
class CTQWinEngine;
class QPainter;

// The originals of a result set as cards, one line each: thumbnail with markers, the
// category strip and five lines of text. The selected line's original is the one whose
// matches the result window shows; a click on a writable original's name renames its file.
// The list follows the catalog's changes while the window is open.
class CRSOrgControl : public IRSOrgControl {
public:
    // The record of one original. Only the record kept in the map holds a thumbnail.
    struct SOriginalItem {
        SOriginalItem() = default;
        // The record of a result-set entry, without a thumbnail.
        explicit SOriginalItem(const STQResultSetEntry& entry)
            : EntryNumber(entry.Number), File(entry.File), Oid(entry.Original.Oid),
              FolderOid(entry.Original.FolderOid), URI(entry.Original.URI) {}

        uint32_t EntryNumber = 0;
        CTQCatFile File;
        uint32_t Oid = 0;
        uint32_t FolderOid = 0;
        CTQURI URI;
        QImage Thumbnail;
        // A thumbnail that could not be made waits for a thumbnail-changed notification
        // or the next fill instead of being tried at every paint.
        bool ThumbnailFailed = false;
        bool ThumbnailPending = false;
        // Which making of the list's thumbnails this one was, for letting the oldest go.
        uint64_t ThumbnailSerial = 0;
        // The card's texts and category colours as last drawn; read again after a change of
        // the record or of the catalog's categories and folders.
        QStringList Texts;
        std::vector<QColor> Colors;
        bool Described = false;
    };
    // One cell of the category strip, in strip coordinates.
    struct SStripCell {
        int Left = 0;
        int Right = 0;
        QColor Color;
    };

    enum : uint32_t {
        RenameEditId = 1062,
        SwitchPanesCommand = 127,
        RenameCommand = 32929,
        DeleteCommand = 32930,
        RenameCursor = 146,
        BookmarkMarker = 195,
        ReadOnlyMarker = 202,
        MissingMarker = 712,
        OutsideMarker = 726,
    };
    static constexpr int MaxBoxSide = 200;
    static constexpr int MinCellWidth = 6;
    static constexpr int Margin = 4;
    // The thumbnails kept at most: scrolling through 100,000 originals keeps only the most
    // recently made ones, and a card whose thumbnail was let go makes it again when drawn.
    static constexpr size_t MaxKeptThumbnails = 512;

    // The commands of the list's menu for the selected line, with the codes of OnCmdMsg:
    // carried out, asked whether it has a handler, or updated; false for a command the list
    // does not know.
    using CommandHandler = std::function<bool(CRSOrgControl& list, uint32_t id, int code, CCmdUI* ui)>;
    static CommandHandler SetCommandHandler(CommandHandler handler);

    CRSOrgControl();
    ~CRSOrgControl() override;

    void Init(CTavoraDoc* document, CResultWnd* window) override;
    void ShowResult(uint32_t resultNumber) override;
    bool HasPrevious() const override;
    void SelectPrevious() override;
    bool HasNext() const override;
    void SelectNext() override;
    void OnDocumentUpdate(intptr_t hint, const CDocHint* object) override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

    SOriginalItem* GetItem(int row);
    const SOriginalItem* GetItem(int row) const;
    int FindRowByOID(uint32_t oid) const;
    bool IsDatabaseWritable() const;
    bool IsBusy() const;
    bool IsItemOnline(const SOriginalItem* item) const;
    bool IsItemReadOnly(const SOriginalItem* item) const;
    CRect GetNameRect(const CRect& item) const;
    QString GetMediaSerial(uint32_t oid) const;
    bool LoadThumbnail(int row);
    bool BeginRename(int row);
    bool EndRename(bool cancel);

    CTavoraDoc* GetDocument() const { return m_document; }
    CResultWnd* GetResultWnd() const { return m_window; }
    uint32_t GetResultNumber() const { return m_nResultNumber; }
    // The line under the point of the list's viewport, -1 for none.
    int RowAtPoint(const QPoint& at) const {
        CRect item;
        return RowAt(at, item);
    }
    void RepaintItems() { Repaint(); }

    int GetCount() const { return m_model.rowCount(); }
    int GetCurSel() const;
    void SetCurSel(int row);
    // The selection change: the result window is told the newly selected original.
    void OnSelChange();

    // Draws the card of the line into the item rectangle of the painter's device.
    void DrawItem(QPainter& painter, int row, const QRect& item, bool selected);
    // The five text lines of a card.
    QStringList CardTexts(const SOriginalItem& item) const;
    // The cells of a strip of that width for the colours, in order; none when even one
    // cell of the least width does not fit.
    static std::vector<SStripCell> StripCells(const std::vector<QColor>& colors, int width);
    // The colours of the file's categories that show one; none when a read fails.
    std::vector<QColor> CategoryColors(uint32_t oid) const;

    int GetItemHeight() const { return m_nItemHeight; }
    int GetBoxWidth() const { return m_nBoxWidth; }
    int GetBoxHeight() const { return m_nBoxHeight; }
    int GetLineHeight() const { return m_nLineHeight; }
    int GetStripHeight() const { return m_nStripHeight; }
    int GetRenameRow() const { return m_nRenameRow; }
    CThumbListEdit* GetEditor() const { return m_editor; }
    QListView& GetListView() { return m_view; }
    // How many cards were drawn and how many outside files were decoded.
    int PaintCount() const { return m_paints; }
    int OutsideLoadCount() const { return m_outsideLoads; }
    // Waits for the decodes of outside files under way and takes their thumbnails in.
    void WaitForThumbnails();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct SOutsideThumb;

    CTQWinEngine* Engine() const;
    SOriginalItem* FindRecord(int32_t key);
    void IndexOids() const;
    void ApplyBoxRule();
    int ItemHeightFor(int boxHeight) const;
    void TakeFont();
    void Repaint();
    void Describe(SOriginalItem& item) const;
    void ForgetDescriptions();
    void RemoveRow(int row);
    void SelectAfterRemoval(int row, bool wasSelected);
    void OnFolderRemoved(uint32_t folder);
    void OnFileRemoved(uint32_t oid);
    void OnFileChanged(uint32_t oid);
    void OnFileMoved(uint32_t oid, uint32_t replaced);
    bool RefreshRecord(int row);
    void LogError(uint32_t code, int line) const;
    void LogText(const QString& text, int line) const;
    bool ReadItemURI(const SOriginalItem& item, CTQURI& uri) const;
    bool LoadStoredThumbnail(SOriginalItem& item);
    void KeepThumbnail(int32_t key, SOriginalItem& item);
    void StartOutsideThumbnail(int32_t key, SOriginalItem& item);
    void TakeOutsideThumbnail(uint64_t generation, int32_t key, const QImage& image, bool ok);
    void OnMousePress(const QPoint& at);
    bool OnSetCursor(const QPoint& at);
    bool OnKeyPress(QKeyEvent* key);
    // The menu key asks for the menu of the selected line.
    void OnKeyboardContextMenu();
    int RowAt(const QPoint& at, CRect& item) const;
    bool RenameOnDisk(SOriginalItem& item, const CTQURI& oldUri, const QString& name);
    void DestroyEditor();
    void DrawBackground(QPainter& painter, const SOriginalItem& item, const QRect& card, bool selected);
    void DrawThumbnailBox(QPainter& painter, int row, SOriginalItem& item, const QRect& card);
    void DrawStrip(QPainter& painter, const SOriginalItem& item, const QRect& card, bool selected);
    void DrawTexts(QPainter& painter, const SOriginalItem& item, const QRect& card, bool selected);

    CTavoraDoc* m_document = nullptr;
    CResultWnd* m_window = nullptr;
    uint32_t m_nResultNumber = 0;
    // The records by key: a line's key is its position when the list was filled, so the keys
    // of one fill are dense and removed records leave an empty place.
    std::vector<std::optional<SOriginalItem>> m_records;
    // The keys of each OID's lines in line order, made at the first look-up after a fill.
    mutable std::unordered_map<uint32_t, std::vector<int32_t>> m_oidKeys;
    mutable bool m_oidIndexed = false;
    int m_nItemHeight = 0;
    int m_nBoxWidth = 0;
    int m_nBoxHeight = 0;
    int m_nLineHeight = 0;
    int m_nStripHeight = 8;
    int m_nHorzMargin = Margin;
    int m_nVertMargin = Margin;
    int m_nRenameRow = -1;
    QPointer<CThumbListEdit> m_editor;
    int m_nLastShownRow = -1;
    CRSOrgListModel m_model;
    QListView m_view;
    std::unique_ptr<CRSOrgCardDelegate> m_delegate;
    // Fills and removals move the view's selection themselves; the list decides instead.
    bool m_quiet = false;
    uint64_t m_generation = 0;
    // The records given a thumbnail, oldest first, with the serial each was given.
    std::deque<std::pair<int32_t, uint64_t>> m_keptThumbnails;
    uint64_t m_thumbnailSerial = 0;
    int m_paints = 0;
    int m_outsideLoads = 0;
    CLocale m_locale;
    QThreadPool m_decoders;
};
