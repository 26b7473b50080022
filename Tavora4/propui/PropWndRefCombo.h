#pragma once

#include "TQTable.h"
#include "propui/PropWndNotifier.h"

#include <QComboBox>
#include <cstdint>

class CTQPropDB;

// The in-place chooser of a reference value: a drop-down list of the records of the
// referenced set, each shown by its link column, sorted by it, after "<No Selection>".
// It starts with the current record alone and reads the set at its first drop-down only.
// Keys and focus as the Yes/No list; each choice of the user also tells the parent at
// once (wParam 2 of "TQPropWndRefCombo_Message"), so expanded sub-rows can follow it.
class CPropWndRefCombo : public QComboBox {
public:
    static constexpr uint32_t NoSelectionText = 159;

    CPropWndRefCombo(CTQPropDB* database, QWidget* parent);

    static uint32_t Message();

    // Shows the record's link-column text as the only entry when the column can name a
    // record and the record is not 0; otherwise the list stays empty.
    void SetValue(const CTQTable::STQColumn& column, uint32_t record);
    // The chosen record, 0 for "<No Selection>" or when none is chosen.
    uint32_t GetValue() const;

    bool IsFinished() const { return m_notifier.IsFinished(); }
    bool IsChanged() const { return m_changed; }
    bool IsListFilled() const { return m_listFilled; }
    void CancelMode();

    // Reads the set's records into the list, once.
    void FillList();
    void showPopup() override;

protected:
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The link-column text of the record; false when it cannot be read.
    bool LinkText(uint32_t record, QString& text) const;

    CTQPropDB* m_database;
    CTQTable::STQColumn m_column;
    CPropWndNotifier m_notifier;
    bool m_changed = false;
    bool m_listFilled = false;
};
