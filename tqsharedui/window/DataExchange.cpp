/*
 * Moves values between a dialog's controls and variables, in the direction set by
 * m_bSaveAndValidate: true reads the controls, false fills them. Run builds the exchange object
 * and calls the given function, which makes a DDX call for each value. Each DDX function first
 * prepares its control, so that the object knows which one is being worked on. When a value cannot
 * be read, Fail throws, the remaining calls are skipped, and Run puts the focus on the last
 * prepared control and returns false.
 */
#include "DataExchange.h"

#include "TQWnd.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// A combo box matches none of these types, so after a failure it gets the focus without a
// selection.
void SelectAll(QWidget* widget) {
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->selectAll();
    else if (auto* rich = qobject_cast<QTextEdit*>(widget))
        rich->selectAll();
}

// A null or unsupported widget reads as an empty text.
QString EditText(const QWidget* widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return plain->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        return rich->toPlainText();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    return {};
}

// Plain text setters are used so that markup in a value shows literally. A combo box takes the
// text only if it is editable.
void SetEditText(QWidget* widget, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(widget))
        rich->setPlainText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->setEditText(text);
}

} // namespace

CDataExchange::CDataExchange(QWidget* dialog, bool saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

// Values read before the failing one keep what they were given; nothing is rolled back. Exceptions
// other than Failure pass through to the caller.
bool CDataExchange::Run(QWidget* dialog, bool saveAndValidate,
                        const std::function<void(CDataExchange&)>& exchange) {
    CDataExchange dx(dialog, saveAndValidate);
    try {
        exchange(dx);
        return true;
    } catch (const Failure&) {
        if (QWidget* control = dx.m_prepared) {
            control->setFocus(Qt::OtherFocusReason);
            if (dx.m_preparedEdit)
                SelectAll(control);
        }
        return false;
    }
}

QWidget* CDataExchange::Control(uint32_t id) const {
    if (!m_pDlgWnd)
        return nullptr;
    // The direct lookup comes first; the search after it goes through all descendants, so a
    // control nested in a group or page is found too. Null if no control has the id.
    if (QWidget* direct = CTQWnd::GetDlgItem(m_pDlgWnd, id))
        return direct;
    for (QWidget* child : m_pDlgWnd->findChildren<QWidget*>())
        if (CTQWnd::GetDlgCtrlID(child) == id)
            return child;
    return nullptr;
}

QWidget* CDataExchange::PrepareCtrl(uint32_t id) {
    return PrepareCtrl(Control(id));
}

QWidget* CDataExchange::PrepareEditCtrl(uint32_t id) {
    return PrepareEditCtrl(Control(id));
}

// A null control is noted as well, so that a later failure does not focus the control prepared
// before it.
QWidget* CDataExchange::PrepareCtrl(QWidget* control) {
    m_prepared = control;
    m_preparedEdit = false;
    return control;
}

QWidget* CDataExchange::PrepareEditCtrl(QWidget* control) {
    PrepareCtrl(control);
    // Set after PrepareCtrl, which clears the flag.
    m_preparedEdit = true;
    return m_prepared;
}

void CDataExchange::Fail() {
    throw Failure{};
}

// A missing control, or one that is not a button, leaves the value untouched.
void DDX_Check(CDataExchange& dx, uint32_t id, int& value) {
    if (auto* box = qobject_cast<QAbstractButton*>(dx.PrepareCtrl(id)))
        DDX_Check(dx, *box, value);
}

void DDX_Check(CDataExchange& dx, QAbstractButton& box, int& value) {
    dx.PrepareCtrl(&box);
    if (dx.m_bSaveAndValidate)
        value = box.isChecked() ? 1 : 0;
    else
        box.setChecked(value != 0);
}

// The value is the position in the group's button list, with -1 for none checked; an empty group
// also reads as -1.
void DDX_Radio(CDataExchange& dx, QButtonGroup& group, int& value) {
    const QList<QAbstractButton*> buttons = group.buttons();
    if (!buttons.isEmpty())
        dx.PrepareCtrl(buttons.front());
    if (dx.m_bSaveAndValidate) {
        value = -1;
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked())
                value = i;
        return;
    }
    const bool exclusive = group.exclusive();
    // An exclusive group refuses to uncheck its checked button, so a value of -1 could not clear
    // it. The group's own setting is restored afterwards.
    group.setExclusive(false);
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setChecked(i == value);
    group.setExclusive(exclusive);
}

void DDX_Text(CDataExchange& dx, uint32_t id, QString& value) {
    if (QWidget* edit = dx.PrepareEditCtrl(id))
        DDX_Text(dx, *edit, value);
}

void DDX_Text(CDataExchange& dx, QWidget& edit, QString& value) {
    dx.PrepareEditCtrl(&edit);
    if (dx.m_bSaveAndValidate)
        value = EditText(&edit);
    else if (EditText(&edit) != value)
        // An edit that shows the text already keeps its cursor and costs no new layout.
        SetEditText(&edit, value);
}

void DDX_Text(CDataExchange& dx, uint32_t id, int32_t& value) {
    if (QWidget* edit = dx.PrepareEditCtrl(id))
        DDX_Text(dx, *edit, value);
}

void DDX_Text(CDataExchange& dx, QWidget& edit, int32_t& value) {
    dx.PrepareEditCtrl(&edit);
    if (!dx.m_bSaveAndValidate) {
        if (const QString text = QString::number(value); EditText(&edit) != text)
            SetEditText(&edit, text);
        return;
    }
    // Spaces around the number are accepted: " 12 " gives 12. An empty text, "12x" or a number
    // outside the int range fails.
    bool ok = false;
    const int32_t number = EditText(&edit).trimmed().toInt(&ok);
    // Fail throws, so value is assigned only from a text that converted.
    if (!ok)
        dx.Fail();
    value = number;
}

// An index of -1 means no selection in both directions.
void DDX_CBIndex(CDataExchange& dx, uint32_t id, int& value) {
    auto* combo = qobject_cast<QComboBox*>(dx.PrepareCtrl(id));
    if (!combo)
        return;
    if (dx.m_bSaveAndValidate)
        value = combo->currentIndex();
    else
        combo->setCurrentIndex(value);
}
