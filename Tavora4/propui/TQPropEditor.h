#pragma once

#include "propui/STQPropEditorItem.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QKeySequence>
#include <QPixmap>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class CCmdUI;
class CLocale;
class CPropWndCombo;
class CPropWndDateTime;
class CPropWndEdit;
class CPropWndRefCombo;
class CTQPropDB;
class CTQWinEngine;
class KSWindowMessageEvent;

// The values of one property record as a two-column list: property names on the left,
// values on the right. A click on a value lays an in-place editor over it; what the user
// typed or chose is parsed into the row's type when editing ends, the row gets a red mark
// and the parent hears of it ("Tavora_TQPropEditorMsg", wParam 0, lParam the row). Each
// row has a small button at its left: a reference expands the referenced record as
// read-only sub-rows, a hyperlink chooses a file, any other value is copied from another
// record of the set. The editor keeps no database state: the owner hands it the rows and
// reads the edited ones back.
class CTQPropEditor : public QAbstractScrollArea {
public:
    // The shortcut table the editor puts in its frame while it has the focus.
    static constexpr uint32_t FrameAccelTableId = 733;
    static constexpr uint32_t LinkTimerId = 9981;
    static constexpr int LinkTimerMs = 500;
    static constexpr int LabelExtra = 27;
    static constexpr int ButtonSize = 11;

    struct SAccel {
        QKeySequence key;
        uint32_t command;
    };
    // Picks a record of the set for the column to copy a value from; none when the user
    // cancels.
    using RecordPicker =
        std::function<std::optional<uint32_t>(CTQPropEditor& editor, uint32_t set, uint32_t column)>;
    // Opens a hyperlink's text with the program for web pages.
    using LinkOpener = std::function<bool(const QString& link)>;

    explicit CTQPropEditor(QWidget* parent = nullptr);
    ~CTQPropEditor() override;

    static uint32_t EditorMessage();
    // The record a Reference value (or a bare unsigned number) names; 0 for any other.
    static uint32_t ReferencedRecord(const CTQProperty& value);
    // The keys of table 733 and their commands, in the order of the table.
    static const std::vector<SAccel>& FrameAccelTable();
    // Installs a picker (by default the record picker dialog; a test's) and returns the
    // one it replaces; an empty one makes the copy button do nothing.
    static RecordPicker SetRecordPicker(RecordPicker picker);
    static LinkOpener SetLinkOpener(LinkOpener opener);

    void Init(CTQWinEngine* engine, bool frameAccelerators);
    void SetItems(const std::vector<STQPropEditorItem>& items);
    // The rows of the record (no sub-rows) in the order they were set, as edited.
    void GetItems(std::vector<STQPropEditorItem>& items) const;
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    int GetEditIndex() const { return m_editRow; }
    // Selects the row, scrolls it to the top and edits it; a negative index means the
    // remembered scroll position. The caller ends an open edit first.
    void EditItem(int index);
    void EndEdit(bool discard);
    bool StartEdit(int index);
    // Ends the open edit, storing the typed value unless discard; false when what was
    // typed is no value of the row's type (the row keeps its value).
    bool StopEdit(bool discard);
    void MoveEdit(bool backwards);
    void ExpandReference(int index, bool expand);
    void OnItemButton(int index);
    void OnTimer(uint32_t id);
    // Copy, Cut, Paste and Undo reach the in-place text editor while it has the focus.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui);

    int GetCount() const { return int(m_entries.size()); }
    int GetCurSel() const { return m_curSel; }
    int GetTopIndex() const;
    // The row of the list entry; null for an index outside the list.
    const STQPropEditorItem* GetRow(int index) const;
    // Where the entry lies in the viewport; its rows of pixels may lie outside it.
    QRect GetItemRect(int index) const;
    QRect GetButtonRect(int index) const;
    int GetLabelWidth() const { return m_labelWidth; }
    int GetLineHeight() const { return m_lineHeight; }
    // The entry under a viewport point, -1 when none.
    int ItemFromPoint(const QPoint& point) const;
    // The picture index of the row's button (0 to 7 without the pressed step), -1 for none.
    int ButtonIndex(int index) const;
    // The tip of a viewport point: the column description of the row under a value.
    QString ToolTipText(const QPoint& point) const;
    // The shown text of a row's value.
    QString ValueText(const STQPropEditorItem& row) const;
    const QPixmap& ButtonPicture(int index) const { return m_buttons.at(size_t(index)); }
    QWidget* InPlaceEditor() const;
    CPropWndEdit* TextEditor() const { return m_edit.get(); }
    CPropWndCombo* YesNoEditor() const { return m_combo.get(); }
    CPropWndRefCombo* ReferenceEditor() const { return m_refCombo.get(); }
    CPropWndDateTime* DateTimeEditor() const { return m_dateTime.get(); }
    const QTimer& LinkTimer() const { return m_linkTimer; }
    bool IsButtonPressed() const { return m_buttonPressed; }

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct SEntry {
        uint32_t key;
        int height;
    };

    static RecordPicker& Picker();
    void SetUpFonts(const QFont& font);
    static LinkOpener& Opener();
    STQPropEditorItem* Row(int index);
    CTQPropDB* Database() const;
    int RowHeight(const CTQTable::STQColumn& column) const;
    int LabelTextWidth(const QString& label) const;
    void RecomputeLabelWidth();
    void UpdateScrollRange();
    void ScrollTo(int index);
    void EnsureVisible(int index);
    bool InValueArea(int index, const QPoint& point) const;
    bool IsUsableReference(const CTQTable::STQColumn& column) const;
    // The referenced set's definition; false when it cannot be read.
    bool ReadReferencedSet(const CTQTable::STQColumn& column, CTQTable& set) const;

    void CreateButtonPictures();
    void DrawRow(QPainter& painter, int index, const QRect& item);
    void DrawItemButton(QPainter& painter, int index, const QRect& item, bool pressed);
    void DrawItemValue(QPainter& painter, const STQPropEditorItem& row, const QRect& area);
    void RepaintButton(int index, bool pressed);

    QRect ValueRect(const QRect& item) const;
    void OpenTextEditor(const STQPropEditorItem& row, const QRect& item);
    void OpenDateTimeEditor(const STQPropEditorItem& row, const QRect& item);
    void OpenYesNoEditor(const STQPropEditorItem& row, const QRect& item);
    bool OpenReferenceEditor(const STQPropEditorItem& row, const QRect& item);
    void PlaceEditor(QWidget& editor, const QRect& viewportRect);
    // The value the open in-place editor holds, written into value; false when the text
    // is no value of the type.
    bool ReadEditor(const CTQTable::STQColumn& column, const CLocale& locale, CTQProperty& value) const;
    void DestroyEditors();
    bool OnEditorMessage(const KSWindowMessageEvent& message);
    void OnReferenceChanged();
    void MarkChanged(int index);
    void ReleaseButton();
    void UpdateCursor(const QPoint& point);
    void ChooseLinkFile(int index);
    void CopyFromRecord(int index);
    void LogException(const char* what, int line) const;

    CTQWinEngine* m_engine = nullptr;
    bool m_frameAccelerators = false;
    bool m_initialised = false;
    QFont m_font;
    QFont m_underlined;
    QColor m_linkColour{0, 0, 255};
    int m_lineHeight = 0;
    int m_externalLeading = 0;
    std::map<uint32_t, STQPropEditorItem> m_rows;
    uint32_t m_lastKey = 0;
    std::vector<SEntry> m_entries;
    int m_labelWidth = 0;
    std::array<QPixmap, 8> m_buttons;
    bool m_buttonPressed = false;
    int m_hotRow = -1;
    // The row whose button shows pressed, -1 for none.
    int m_pressedShown = -1;
    int m_curSel = -1;
    int m_editRow = -1;
    // The row's value when its edit began: a reference chooser may change the row while
    // it edits, and the end of the edit still tells that change.
    CTQProperty m_editStartValue;
    bool m_modified = false;
    bool m_forceStore = false;
    bool m_pendingLinkEdit = false;
    // Set while an in-place editor is taken down: what it says then is not acted on.
    bool m_closingEditor = false;
    // Set while the editor moves its own scroll bar.
    bool m_scrollingItself = false;
    std::unique_ptr<CPropWndEdit> m_edit;
    std::unique_ptr<CPropWndCombo> m_combo;
    std::unique_ptr<CPropWndRefCombo> m_refCombo;
    std::unique_ptr<CPropWndDateTime> m_dateTime;
    int m_scrollPos = 0;
    QTimer m_linkTimer;
};
