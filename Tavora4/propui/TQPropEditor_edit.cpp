#include "propui/TQPropEditor.h"

#include "KSCharConvert.h"
#include "Locale.h"
#include "propui/PropUIStrings.h"
#include "propui/PropValueParser.h"
#include "propui/PropWndCombo.h"
#include "propui/PropWndDateTime.h"
#include "propui/PropWndEdit.h"
#include "propui/PropWndRefCombo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <cstring>

namespace {

constexpr uint32_t YesText = 144;
constexpr uint32_t NoText = 145;

// The 8 value bytes of a date or time as the OLE date they hold.
double OleDateOf(const CTQProperty& value) {
    double date = 0;
    std::memcpy(&date, value.Data().value.data(), sizeof date);
    return date;
}

// Takes an in-place editor down after the event that reached it has run its course: the
// editor is often still inside its own message when the row editor ends the edit.
template <class Editor> void Retire(std::unique_ptr<Editor>& editor) {
    if (!editor)
        return;
    editor->hide();
    editor.release()->deleteLater();
}

} // namespace

QWidget* CTQPropEditor::InPlaceEditor() const {
    if (m_edit)
        return m_edit.get();
    if (m_combo)
        return m_combo.get();
    if (m_refCombo)
        return m_refCombo.get();
    return m_dateTime.get();
}

QRect CTQPropEditor::ValueRect(const QRect& item) const {
    return QRect(QPoint(item.left() + m_labelWidth + 2, item.top() + 1),
                 QPoint(item.right() - 1, item.bottom() - 1));
}

void CTQPropEditor::PlaceEditor(QWidget& editor, const QRect& viewportRect) {
    // The editors are children of the row editor itself, which hears their messages, and
    // lie over the viewport.
    editor.setGeometry(viewportRect.translated(viewport()->pos()));
    editor.setFont(m_font);
    editor.show();
}

void CTQPropEditor::OpenTextEditor(const STQPropEditorItem& row, const QRect& item) {
    const bool multiLine = row.column.valueType == CTQProperty::eString && row.column.displayHint > 1;
    const uint32_t style = multiLine ? CPropWndEdit::WS_VSCROLL | CPropWndEdit::ES_MULTILINE |
                                           CPropWndEdit::ES_AUTOVSCROLL | CPropWndEdit::ES_WANTRETURN
                                     : CPropWndEdit::ES_AUTOHSCROLL;
    m_edit = std::make_unique<CPropWndEdit>(style, this);
    m_edit->SetText(row.value.String());
    PlaceEditor(*m_edit, ValueRect(item));
    if (row.column.valueType == CTQProperty::eURL)
        m_edit->setFont(m_underlined);
    m_edit->setFocus(Qt::OtherFocusReason);
}

void CTQPropEditor::OpenDateTimeEditor(const STQPropEditorItem& row, const QRect& item) {
    const bool time = row.column.valueType == CTQProperty::eTime;
    const uint32_t style = CPropWndDateTime::DTS_SHOWNONE |
                           (time ? CPropWndDateTime::DTS_TIMEFORMAT : CPropWndDateTime::DTS_LONGDATEFORMAT);
    m_dateTime = std::make_unique<CPropWndDateTime>(style, this);
    m_dateTime->SetValue(row.value.IsNull() ? std::nullopt : std::optional<double>(OleDateOf(row.value)));
    PlaceEditor(*m_dateTime, QRect(QPoint(item.left() + m_labelWidth + 1, item.top()),
                                   QPoint(item.right(), item.bottom() - 1)));
    m_dateTime->setFocus(Qt::OtherFocusReason);
    m_dateTime->update();
}

void CTQPropEditor::OpenYesNoEditor(const STQPropEditorItem& row, const QRect& item) {
    m_combo = std::make_unique<CPropWndCombo>(this);
    m_combo->addItem(PropUIString(YesText), 1);
    m_combo->addItem(PropUIString(NoText), 0);
    m_combo->setCurrentIndex(row.value.IsNull() ? -1 : (row.value.Data().value[0] ? 0 : 1));
    PlaceEditor(*m_combo, ValueRect(item));
    m_combo->setFocus(Qt::OtherFocusReason);
}

bool CTQPropEditor::OpenReferenceEditor(const STQPropEditorItem& row, const QRect& item) {
    if (!IsUsableReference(row.column))
        return false;
    m_refCombo = std::make_unique<CPropWndRefCombo>(Database(), this);
    m_refCombo->SetValue(row.column, ReferencedRecord(row.value));
    PlaceEditor(*m_refCombo, ValueRect(item));
    m_refCombo->setFocus(Qt::OtherFocusReason);
    return true;
}

bool CTQPropEditor::StartEdit(int index) {
    m_editRow = -1;
    const STQPropEditorItem* row = GetRow(index);
    if (!row || row->readOnly || row->kind != STQPropEditorItem::KindProperty)
        return false;
    const QRect item = GetItemRect(index);
    try {
        switch (row->column.valueType) {
        case CTQProperty::eDate:
        case CTQProperty::eTime:
            OpenDateTimeEditor(*row, item);
            break;
        case CTQProperty::eBool:
            OpenYesNoEditor(*row, item);
            break;
        case CTQProperty::eReference:
            if (!OpenReferenceEditor(*row, item))
                return true;
            break;
        default:
            OpenTextEditor(*row, item);
            break;
        }
    } catch (const std::exception& e) {
        LogException(e.what(), __LINE__);
        DestroyEditors();
        return false;
    }
    m_editStartValue = row->value;
    m_editRow = index;
    return true;
}

bool CTQPropEditor::ReadEditor(const CTQTable::STQColumn& column, const CLocale& locale,
                               CTQProperty& value) const {
    if (m_edit) {
        if (column.valueType == CTQProperty::eCurrency && value.GetCurrencySymbol().isEmpty())
            value.SetCurrencySymbol(column.currencySymbol);
        return CPropValueParser::Parse(column.valueType, m_edit->Text(), locale, value);
    }
    if (m_dateTime) {
        const std::optional<double> date = m_dateTime->GetValue();
        if (!date)
            value.SetNull();
        else if (column.valueType == CTQProperty::eTime)
            value.SetTime(*date, CTQProperty::NoBias);
        else
            value.SetDate(*date, CTQProperty::NoBias);
        return true;
    }
    if (m_combo) {
        value.SetBool(m_combo->currentIndex() >= 0 && m_combo->currentData().toInt() != 0);
        return true;
    }
    if (m_refCombo)
        value.SetReference(m_refCombo->GetValue());
    return true;
}

void CTQPropEditor::DestroyEditors() {
    // Whatever a closing editor still says (its focus going as it hides) is not acted on.
    const bool closing = std::exchange(m_closingEditor, true);
    Retire(m_edit);
    Retire(m_combo);
    Retire(m_refCombo);
    Retire(m_dateTime);
    m_closingEditor = closing;
}

bool CTQPropEditor::StopEdit(bool discard) {
    if (!discard)
        m_modified = true;
    if (m_editRow < 0 || !InPlaceEditor())
        return true;
    const int index = m_editRow;
    bool result = true;
    bool changed = false;
    try {
        // The user's own separators, from an explicit locale: the process locale stays.
        const CLocale locale(KSCharConvert::UserLocale());
        STQPropEditorItem* row = Row(index);
        if (!discard && row) {
            CTQProperty value = row->value;
            if (!ReadEditor(row->column, locale, value)) {
                QApplication::beep();
                result = false;
            } else if (m_forceStore || value != m_editStartValue) {
                row->value = std::move(value);
                changed = true;
            }
        }
    } catch (const std::exception& e) {
        LogException(e.what(), __LINE__);
        result = false;
    } catch (...) {
        LogException(nullptr, __LINE__);
        result = false;
    }
    DestroyEditors();
    m_editRow = -1;
    m_forceStore = false;
    setFocus(Qt::OtherFocusReason);
    // Told last, when the edit has ended: the parent may set new rows while it hears.
    if (changed)
        MarkChanged(index);
    return result;
}
