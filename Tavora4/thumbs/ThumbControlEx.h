#pragma once

#include "Locale.h"
#include "TQEngine.h"
#include "thumbs/TIIcon.h"
#include "thumbs/TIIconHost.h"
#include "thumbs/TIIconTextCache.h"
#include "thumbs/TIStatusBitmaps.h"
#include "thumbs/ThumbControlWnd.h"
#include "thumbs/ThumbEngineEvent.h"
#include "thumbs/ThumbFileEntry.h"
#include "thumbs/ThumbFileIndex.h"
#include "thumbs/ThumbListEdit.h"

#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <Qt>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CCmdUI;
class CTQCatFile;
class CTQOleDataSource;
class CThumbControlExDropTarget;
class CThumbWindow;
class QMenu;

// The thumbnail grid of a database view: one database cell per file of the list its window
// gives it, drawn from its own thumbnail cache, with the file operations the views call
// (load, select, find, refresh, mark matches), renaming in place, type-ahead by file name,
// the focused file in the status bar and the changes the document engine reports. A file
// finds its item through an index, and removals the engine reports are gathered and carried
// out in one pass: when a batch of changes ends, else before the next paint, layout, input
// or question to the control. GUI thread only.
class CThumbControlEx : public CThumbControlWnd, public CTIIconHost {
public:
    // The update hints of the document that the control answers.
    static constexpr intptr_t HintEngineEvent = 3;
    static constexpr intptr_t HintSettingsChanged = 4;
    static constexpr intptr_t HintReopened = 12;
    static constexpr intptr_t HintBatchEnds = 14;
    // The files whose thumbnails give the set statistics.
    static constexpr size_t SetInfoFiles = 21;
    // The smallest size an absolute zoom is limited to.
    static constexpr int32_t ZoomLimitFloor = 200;
    // A pause this long between two typed keys starts a new prefix.
    static constexpr std::chrono::milliseconds TypeAheadPause{2000};
    // The longest file name the file system takes, in bytes of the file-name encoding.
    static constexpr int MaxNameBytes = 255;
    static constexpr uint32_t RenameEditId = 1501;
    static constexpr int32_t LoadingTextId = 30;

    // Sounds the refusal of a rename; a test counts them. The hook it replaces is returned.
    using BeepHook = std::function<void()>;
    static BeepHook SetBeepHook(BeepHook hook);
    // Sounds through the hook; the thumbnail window's refusals sound the same way.
    static void SoundBeep();

    // The tool tip's delays with and without info tips, the wait after a drag that took no
    // action (in which another program may still move the files), the coach message of a
    // drag that found no light-table order and the pointer over a file name.
    static constexpr int InfoTipDelay = 50;
    static constexpr int HotSpotTipDelay = 1000;
    static constexpr std::chrono::milliseconds NoEffectPause{1000};
    static constexpr uint32_t LightTableCoachId = 13024;
    static constexpr uint32_t CaptionCursorId = 146;
    // Runs the drag of the source's offered formats; the action the drop took. The hook
    // it replaces is returned; an empty one brings back the real drag.
    using DragRunner = std::function<Qt::DropAction(CTQOleDataSource& source, QObject* from)>;
    static DragRunner SetDragRunner(DragRunner runner);
    using DragPause = std::function<void(std::chrono::milliseconds)>;
    static DragPause SetDragPause(DragPause pause);
    // Shows the rating and label menu at the screen point; the chosen command, 0 for none.
    using MenuRunner = std::function<uint32_t(QMenu& menu, const QPoint& screen)>;
    static MenuRunner SetMenuRunner(MenuRunner runner);

    CThumbControlEx();
    ~CThumbControlEx() override;

    void AttachEngine(CTQWinEngine* engine);
    void SetDocument(TQDatabaseDocument* document) override;
    // The thumbnail window's display mode, which picks the cells' custom panel settings.
    void SetDisplayMode(int mode) { m_displayMode = mode; }

    // Shows the files with the display flags at the zoom: 10001, 10003 after a framework
    // exception, 10002 after any other; the items made before an exception stay.
    uint32_t SetFiles(const std::vector<SThumbFileEntry>& files, uint32_t flags, double zoom);
    void ResetContent();
    bool GetSelectedFiles(std::vector<uint32_t>& files);
    bool GetAllFiles(std::vector<uint32_t>& files);
    // The file of the item at the focus index; 0 when it names no item.
    uint32_t GetFocusedFile();
    // The index of the file's last item; -1 when none.
    int FindFileIndex(uint32_t file);
    void RefreshItem(int index, bool reload);
    void SelectFiles(const std::vector<uint32_t>& files);
    void MarkMatches(const std::vector<uint32_t>& originals, const CTQCatFile& reference);
    // Mode 1 opens the editor over the item's name; any other mode only selects it.
    bool BeginRename(int index, int mode);
    // True when it ran to its end.
    bool EndRename(bool cancel);
    const CTQEngine::SThumbSetInfo& GetThumbSetInfo() const;
    // Moves the shown files among the dragged ones before (side 0) or after (side 1) the
    // target item, keeping their dragged order, and stores the new order as the custom
    // order of the window's folder, category or bookmarks. False after an exception.
    bool MoveFiles(int target, int side, const std::vector<uint32_t>& files);
    // The window holding the control shows its content in the light-table order.
    bool IsLightTableShown() const;
    const CThumbControlExDropTarget& GetDropTarget() const { return *m_dropTarget; }
    // Removes from the database the files whose folder is on line but which are gone from
    // it, as after a move by another program.
    void RemoveVanished(const std::vector<uint32_t>& files);
    // File 0 clears the whole cache; the set statistics are then measured again.
    void RemoveCachedThumb(uint32_t file);
    // A hint of the document, with the engine's notification for hint 3.
    void OnEngineEvent(intptr_t code, const SThumbEngineEvent* event);
    // Commands reach the editor of a rename first.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui);

    bool IsMatchMode() const { return m_matchMode; }
    bool IsManualOrder() const { return m_manualOrder; }
    // The user rearranged the items since the files were last set, which clears it.
    void SetManualOrder(bool rearranged) { m_manualOrder = rearranged; }
    bool IsDragging() const { return m_dragging; }
    int GetRenameIndex() const { return m_renameIndex; }
    int GetRenameState() const { return m_renameState; }
    CThumbListEdit* GetRenameEdit() const { return m_editor.data(); }
    CTIIcon* GetIcon(int index);

    // The grid's answers, with the gathered removals carried out first.
    int GetItemCount() const;
    CThumbItem* GetItem(int index) const;
    int GetFocusIndex() const;
    int GetFirstSelected() const;

    // Of the cells' host.
    CTQWinEngine* GetEngine() const override { return m_engine; }
    CThumbCache& GetThumbCache() override { return *m_cache; }
    CTIIconTextCache& GetTextCache() override { return m_texts; }
    const STIStatusBitmaps& GetStatusBitmaps() const override { return m_bitmaps; }
    const CLocale& GetLocale() const override { return m_locale; }
    double GetZoom() const override { return m_zoom; }
    CTQGUIHTMLRenderer* GetHTMLRenderer() override { return m_renderer.get(); }
    CTQImgVarTable* GetImgVarTable() override;
    bool HasKeyboardFocus() const override;
    bool IsItemShown(const CThumbItem* item) const override;

    // Of the grid.
    int GetDisplaySettingsIndex() override;
    void SetFocusItem(int index, bool focus) override;
    int AdjustFocusForKey(uint32_t key) override;
    bool BeginDrag() override;
    // The tip of the status icon or bar under the cursor, else the file's information text
    // when info tips are on.
    bool GetToolTipText(int index, QString& text) override;
    void DeleteAllItems() override;
    int AddItem(std::unique_ptr<CThumbItem> item) override;
    bool InsertItem(int index, std::unique_ptr<CThumbItem> item) override;
    bool DeleteItem(int index) override;
    void RecalcLayout(bool keepSizes) override;
    void ClearItemStates() override;
    void ClearFocusMarks() override;
    void SetItemSelected(int index, bool select) override;
    void EnsureVisible(int index) override;

protected:
    // The drop target scrolls the grid as its scroll bar would.
    friend class CThumbControlExDropTarget;

    // The index follows the selection, so that it is read without a walk over the cells.
    void SelectionChanged(int index, bool selected) override;

    int OnCreate() override;
    void OnDestroy() override;
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void OnSetFocus() override;
    void OnKillFocus(QWidget* gaining) override;
    void OnCancelMode() override;
    void OnVScroll(uint32_t code, int position) override;
    bool OnMouseWheel(uint32_t flags, int delta, const CPoint& point) override;
    void OnPaint(QPainter& painter) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A press on a file name renames the file, one on the rating bar opens the rating and
    // label menu; a move sets the pointer over file names.
    void OnLButtonDown(uint32_t flags, const CPoint& point) override;
    void OnMouseMove(uint32_t flags, const CPoint& point) override;

    // The cell of one file of the list.
    virtual std::unique_ptr<CTIIcon> MakeIcon(const SThumbFileEntry& entry, const STIIconLayout& layout);

private:
    // SetFiles in its steps.
    void FillItems(const std::vector<SThumbFileEntry>& files, uint32_t flags);
    void MeasureSetInfo(const std::vector<SThumbFileEntry>& files);
    void MeasureSetInfo(const std::vector<uint32_t>& first);
    void MeasureShownSetInfo();
    void LimitZoom();
    // The name the user typed, with the extension of the old one when it has no dot;
    // empty when the file system cannot take it under this folder.
    static QString CheckedName(const QString& typed, const QString& oldName);
    bool OpenEditor(int index);
    void DestroyEditor();
    // Hides the edit and deletes it once its own event is done.
    static void Discard(QPointer<CThumbListEdit> editor);
    void Beep() const;

    // Notifications.
    void OnDatabaseEvent(const SThumbEngineEvent& event);
    void GatherRemoval(uint32_t file);
    void PostFlush();
    // Carries out the gathered removals in one pass of the grid.
    void Flush();
    void FlushQuietly() const;
    void FlushBefore(QEvent::Type type);
    void RebuildIndex();
    void AppendToIndex(const CThumbItem& item);
    bool CellsKeepTheirSize() const;
    // The items of the rows on screen and the partly shown one below them: [first, end).
    std::pair<int, int> ShownRange() const;
    void OnFileChanged(uint32_t file, bool dropThumb);
    void OnFileRenamed(uint32_t file);
    void OnCategoriesAddedOrRemoved();
    void OnCategoryChanged(uint32_t category);
    void ClearCache();
    void RepaintAll();
    void InvalidateItem(int index);
    int IndexOf(uint32_t file) const;

    // Dragging and dropping.
    CThumbWindow* OwnerWindow() const;
    Qt::DropAction RunDrag(CTQOleDataSource& source);
    void EndDrag(bool repaint);
    bool DragResult(Qt::DropAction action, const CTQOleDataSource& source);
    void StoreOrder();
    void PaintDropMarker(QPainter& painter) const;

    // Hot spots.
    QString HotSpotTip(int index, const CPoint& point);
    QString FileInfoTip(int index);
    bool OpenRatingMenu(int index, uint32_t flags, const CPoint& point);
    bool IsOverCaption(const CPoint& point) const;

    TQDatabaseDocument* m_doc = nullptr;
    CTQWinEngine* m_engine = nullptr;
    CLocale m_locale;
    int m_renameState = 0;
    int m_renameIndex = -1;
    QPointer<CThumbListEdit> m_editor;
    STIStatusBitmaps m_bitmaps;
    bool m_matchMode = false;
    std::unique_ptr<CThumbCache> m_cache;
    QString m_prefix;
    std::chrono::steady_clock::time_point m_lastKey;
    double m_zoom = 1.0;
    std::unique_ptr<CTQImgVarTable> m_variables;
    bool m_dragging = false;
    bool m_manualOrder = false;
    std::unique_ptr<CTQGUIHTMLRenderer> m_renderer;
    int m_displayMode = 0;
    // The text of the key being handled, for type-ahead of any letter.
    QString m_keyText;
    bool m_inKey = false;
    CThumbFileIndex m_index;
    // The slots of the removals not yet carried out, and whether a pass is queued.
    std::vector<int32_t> m_pending;
    bool m_flushPosted = false;
    bool m_flushing = false;
    std::unique_ptr<CThumbControlExDropTarget> m_dropTarget;
    bool m_captionCursor = false;
    CTIIconTextCache m_texts;
};
