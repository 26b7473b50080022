/*
 * Shows checkable lines in a fixed letter order and answers tool tip events with the synonyms of
 * the line under the mouse. Insertion and exact search both rest on the binary search in
 * SortedRow, which is right only while the rows follow Before. Synonyms are read from the attached
 * record at each tip event, so nothing is cached here.
 */
#include "KeyListBox.h"

#include "TQIPTC.h"
#include "TQProperty.h"
#include "TQStringTable.h"

#include <QHelpEvent>
#include <QToolTip>

namespace tqeditors {

CKeyListBox::CLine::CLine(const QString& text, uint32_t number, bool checked)
    : QListWidgetItem(text), m_nNumber(number) {
    setFlags(flags() | Qt::ItemIsUserCheckable);
    setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

CKeyListBox::CKeyListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
}

bool CKeyListBox::Before(const QString& a, const QString& b) {
    const int blind = QString::compare(a, b, Qt::CaseInsensitive);
    // The case-sensitive comparison only breaks ties: "Apple" goes before "apple" because capital
    // A has the lower code, yet both stay ahead of "Bear".
    return blind != 0 ? blind < 0 : a < b;
}

int CKeyListBox::SortedRow(const QListWidget& list, const QString& text) {
    int low = 0;
    int high = list.count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        // An equal text moves low up, so the result is the row after the last equal one. For
        // "Bear" in Apple, Bear, Cat, middle 1 gives low 2, then middle 2 gives high 2, and row 2
        // is returned.
        if (Before(text, list.item(middle)->text()))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// The lines are in order: the place of a new one is found by halving.
int CKeyListBox::InsertRow(const QString& text) const {
    return SortedRow(*this, text);
}

QListWidgetItem* CKeyListBox::AddLine(const QString& text, uint32_t number, bool checked) {
    auto line = std::make_unique<CLine>(text, number, checked);
    QListWidgetItem* added = line.get();
    // From here the list owns the line; the returned pointer is valid until the item is removed.
    insertItem(InsertRow(text), line.release());
    return added;
}

void CKeyListBox::AppendSorted(std::vector<std::unique_ptr<CLine>> lines) {
    // The view lays the lines out once, not after each of them.
    setUpdatesEnabled(false);
    for (std::unique_ptr<CLine>& line : lines)
        addItem(line.release());
    setUpdatesEnabled(true);
}

QListWidgetItem* CKeyListBox::FindExact(const QString& text) const {
    const int row = InsertRow(text) - 1;
    // Equal texts sort after each other; the one found is the last of them.
    QListWidgetItem* line = row >= 0 ? item(row) : nullptr;
    return line && line->text() == text ? line : nullptr;
}

QString CKeyListBox::SynonymTip(const QString& text) const {
    if (!m_pIPTC)
        return QString();
    CTQProperty term;
    term.SetString(text);
    QList<CTQProperty> synonyms;
    if (!m_pIPTC->GetSynonyms(DsKeywords, term, synonyms))
        return QString();
    QString tip = TQStringTable::Lookup(QStringLiteral("tqiptc4"), SynonymsTitle).value_or(QString());
    for (const CTQProperty& synonym : synonyms)
        tip += QStringLiteral("\n    ") + synonym.String();
    // The cut counts the title and line breaks too, and may fall inside a synonym.
    return tip.left(MaxTipLength);
}

bool CKeyListBox::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QListWidget::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QListWidgetItem* line = itemAt(help->pos());
    const QString tip = line ? SynonymTip(line->text()) : QString();
    // No line, no record and no synonyms all end here: an old tip is taken down and the event
    // counts as handled.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Leaving the line's rectangle hides the tip, so that the next line asks anew.
    QToolTip::showText(help->globalPos(), tip, viewport(), visualItemRect(line));
    return true;
}

} // namespace tqeditors
