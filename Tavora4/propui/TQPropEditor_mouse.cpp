/*
 * Turns mouse events on the property list into selection, button clicks, in-place edits and opened
 * links. A press stores the hit row in m_hotRow, and the release, double-click and timer handlers
 * act on that stored row. m_buttonPressed lasts from a press on a row's button to its release,
 * while m_pendingLinkEdit and m_linkTimer hold back a click on a filled link until the timer
 * starts the edit or a double click opens the link. A completed button click ends in OnItemButton,
 * which toggles a reference, picks a link file or copies a value from a record.
 */
#include "propui/TQPropEditor.h"

#include "TQFileDialog.h"
#include "TQPropDB.h"
#include "WaitCursor.h"
#include "propui/PropUIStrings.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace {

constexpr uint32_t Ok = 10001;
constexpr uint32_t AllFilesFilter = 148;

} // namespace

void CTQPropEditor::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // As a list box does first: the entry is selected and the list takes the focus, which
    // ends an open in-place edit through its message.
    const QPoint point = event->position().toPoint();
    const int hit = ItemFromPoint(point);

    // A negative hit keeps the old selection, yet m_hotRow still takes it below, so the handlers
    // that follow do not act on a row from an earlier press.
    if (hit >= 0)
        m_curSel = hit;
    setFocus(Qt::MouseFocusReason);
    m_hotRow = hit;
    const STQPropEditorItem* row = GetRow(m_hotRow);
    if (!row)
        return;
    // Tested before the read-only check, so the button of a read-only row still reacts;
    // OnItemButton decides what such a row allows.
    if (GetButtonRect(m_hotRow).contains(point) && ButtonIndex(m_hotRow) >= 0) {
        m_buttonPressed = true;
        RepaintButton(m_hotRow, true);
        return;
    }
    if (!InValueArea(m_hotRow, point) || row->readOnly)
        return;
    // An empty link has nothing to open, so it skips the wait and goes straight to StartEdit.
    if (row->column.valueType == CTQProperty::eURL && !ValueText(*row).isEmpty()) {
        // A double click within the wait opens the link instead of editing it.
        m_pendingLinkEdit = true;
        m_linkTimer.start();
        return;
    }
    StartEdit(m_hotRow);
}

void CTQPropEditor::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (m_buttonPressed) {
        const bool inside = GetButtonRect(m_hotRow).contains(point);
        // Repaints only when the drawn state is out of date. With m_hotRow and m_pressedShown both
        // 3, a pointer that leaves the button gives false against true, and the button is drawn
        // released.
        if (inside != (m_pressedShown == m_hotRow))
            RepaintButton(m_hotRow, inside);
        return;
    }
    UpdateCursor(point);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CTQPropEditor::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_buttonPressed || event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const bool inside = GetButtonRect(m_hotRow).contains(event->position().toPoint());
    RepaintButton(m_hotRow, false);
    // Cleared before OnItemButton, which may run a dialog; a flag still set then would make
    // mouseMoveEvent treat later moves as a button drag. A release outside the button drops the
    // click.
    m_buttonPressed = false;
    if (inside)
        OnItemButton(m_hotRow);
}

// Qt delivers the second press of a double click here and not to mousePressEvent, so m_hotRow is
// still the row of the first press. The waiting edit is cancelled before any other test, whatever
// the button.
void CTQPropEditor::mouseDoubleClickEvent(QMouseEvent* event) {
    m_pendingLinkEdit = false;
    m_linkTimer.stop();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const STQPropEditorItem* row = GetRow(m_hotRow);
    if (!row || !InValueArea(m_hotRow, point))
        return;
    const CWaitCursor wait;
    const QString text = ValueText(*row);
    if (row->column.valueType == CTQProperty::eURL && !text.isEmpty()) {
        if (const LinkOpener& opener = Opener())
            opener(text);
    }
}

void CTQPropEditor::OnTimer(uint32_t id) {
    if (id != LinkTimerId)
        return;
    // Stopped by hand so that one click leads to one edit at most.
    m_linkTimer.stop();
    if (!m_pendingLinkEdit)
        return;
    m_pendingLinkEdit = false;
    StartEdit(m_hotRow);
}

// Ends a button press without performing its click: OnItemButton is not called.
void CTQPropEditor::ReleaseButton() {
    if (!m_buttonPressed)
        return;
    RepaintButton(m_hotRow, false);
    m_buttonPressed = false;
}

// Leaves the cursor alone while a row is being edited. A filled link shows the hand even when
// read-only, an empty link shows the arrow, and other values show the I-beam only if they can be
// edited.
void CTQPropEditor::UpdateCursor(const QPoint& point) {
    if (m_editRow >= 0)
        return;
    const int index = ItemFromPoint(point);
    const STQPropEditorItem* row = GetRow(index);
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (row && InValueArea(index, point)) {
        if (row->column.valueType != CTQProperty::eURL)
            shape = row->readOnly ? Qt::ArrowCursor : Qt::IBeamCursor;
        else if (!ValueText(*row).isEmpty())
            shape = Qt::PointingHandCursor;
    }
    viewport()->setCursor(shape);
}

bool CTQPropEditor::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = ToolTipText(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // Qt hides the tip once the pointer leaves this rectangle. A position of (100, 50)
            // gives corners (99, 49) and (115, 65), 17 pixels each way.
            const QRect tool(help->pos() - QPoint(1, 1), help->pos() + QPoint(15, 15));
            QToolTip::showText(help->globalPos(), text, viewport(), tool);
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CTQPropEditor::OnItemButton(int index) {
    const STQPropEditorItem* row = GetRow(index);
    if (!row)
        return;
    // Qt does not support exceptions passing through its event handling, so failures end here with
    // a beep.
    try {
        if (row->column.valueType == CTQProperty::eReference) {
            if (IsUsableReference(row->column))
                ExpandReference(index, !row->expanded);
            return;
        }
        if (row->readOnly)
            return;
        if (row->column.valueType == CTQProperty::eURL)
            ChooseLinkFile(index);
        else
            CopyFromRecord(index);
    } catch (const std::exception& e) {
        LogException(e.what(), __LINE__);
        QApplication::beep();
    } catch (...) {
        QApplication::beep();
    }
}

void CTQPropEditor::ChooseLinkFile(int index) {
    TQFileDialog dialog(this, QString(), QString(), PropUIString(AllFilesFilter), false);
    if (dialog.Run() != QDialog::Accepted)
        return;
    viewport()->update();
    const QString path = dialog.GetPathName();
    // Looked up only after the dialog has closed, because its event loop can run code that changes
    // the rows.
    STQPropEditorItem* row = Row(index);
    if (!row || (!m_forceStore && path == row->value.Text()))
        return;
    row->value.SetURL(path);
    MarkChanged(index);
}

void CTQPropEditor::CopyFromRecord(int index) {
    const RecordPicker picker = Picker();
    STQPropEditorItem* row = Row(index);
    CTQPropDB* database = Database();
    if (!picker || !row || !database)
        return;
    // Both ids are copied out first, since the row pointer is not relied on once the picker has
    // run.
    const uint32_t set = row->setOid;
    const uint32_t column = row->column.columnOid;
    const std::optional<uint32_t> picked = picker(*this, set, column);
    if (!picked)
        return;
    CTQPropDB::Record cells;
    if (database->GetRecord(set, *picked, cells) != Ok)
        return;
    CTQTable::Cells::const_iterator cell;
    if (!CTQTable::GetColumnData(column, std::as_const(cells), cell) || cell->value.String().isEmpty())
        return;
    // The cell's value as it is: a text round trip would cut a Double's digits.
    row = Row(index);
    if (!row)
        return;
    row->value = cell->value;
    MarkChanged(index);
}
