#include "propui/PropWndRefCombo.h"

#include "KSWindowMessage.h"
#include "TQPropDB.h"
#include "WaitCursor.h"
#include "propui/PropUIStrings.h"
#include "propui/PropWndComboKeys.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <vector>

namespace {

constexpr uint32_t Ok = 10001;

} // namespace

CPropWndRefCombo::CPropWndRefCombo(CTQPropDB* database, QWidget* parent)
    : QComboBox(parent), m_database(database), m_notifier(Message()) {
    setEditable(false);
    setFrame(false);
    connect(this, &QComboBox::activated, this, [this] {
        m_changed = true;
        m_notifier.Changed(this);
    });
}

uint32_t CPropWndRefCombo::Message() {
    static const uint32_t message = KSWindowMessage::Register(QStringLiteral("TQPropWndRefCombo_Message"));
    return message;
}

bool CPropWndRefCombo::LinkText(uint32_t record, QString& text) const {
    if (!m_database)
        return false;
    STQPropColumnData cell;
    if (m_database->GetColumn(m_column.referencedSet, record, m_column.referencedColumn, cell) != Ok)
        return false;
    text = cell.value.String();
    return true;
}

void CPropWndRefCombo::SetValue(const CTQTable::STQColumn& column, uint32_t record) {
    m_column = column;
    if (column.referencedSet == 0 || column.referencedColumn == 0 || record == 0)
        return;
    QString text;
    if (!LinkText(record, text))
        return;
    addItem(text, record);
    setCurrentIndex(count() - 1);
}

uint32_t CPropWndRefCombo::GetValue() const {
    return currentIndex() < 0 ? 0 : currentData().toUInt();
}

void CPropWndRefCombo::FillList() {
    if (m_listFilled)
        return;
    const CWaitCursor wait;
    try {
        const uint32_t current = GetValue();
        const bool hadCurrent = currentIndex() >= 0;
        clear();
        addItem(PropUIString(NoSelectionText), 0u);
        CTQTable set(m_column.referencedSet);
        if (!m_database || m_database->GetTable(set) != Ok)
            return;
        std::vector<uint32_t> records;
        const std::vector<CTQPropDB::SSortItem> sort{{m_column.referencedColumn, true}};
        int selected = -1;
        if (m_database->GetRecordOids(m_column.referencedSet, records, &sort) == Ok) {
            for (const uint32_t record : records) {
                QString text;
                if (!LinkText(record, text))
                    continue;
                addItem(text, record);
                if (hadCurrent && record == current)
                    selected = count() - 1;
            }
        }
        setCurrentIndex(selected);
        m_listFilled = true;
    } catch (...) {
        // The list keeps what it holds; the next drop-down tries again.
    }
}

void CPropWndRefCombo::showPopup() {
    FillList();
    QComboBox::showPopup();
}

void CPropWndRefCombo::CancelMode() {
    if (!m_notifier.IsFinished())
        m_notifier.Finish(this, m_changed ? 1 : 0);
}

bool CPropWndRefCombo::event(QEvent* event) {
    return PropWndComboKeys::Handle(*this, m_notifier, *event) || QComboBox::event(event);
}

void CPropWndRefCombo::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // The drop-down list takes the focus while it is open; the control still edits.
    if (event->reason() != Qt::PopupFocusReason && !view()->isVisible())
        CancelMode();
}
