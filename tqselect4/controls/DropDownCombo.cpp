#include "controls/DropDownCombo.h"

#include <QListView>
#include <QSignalBlocker>
#include <algorithm>
#include <numeric>
#include <vector>

CDropDownCombo::CDropDownCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Thousands of entries are neither measured nor laid out one by one.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(16);
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
}

CDropDownCombo::~CDropDownCombo() = default;

void CDropDownCombo::AddSorted(const QStringList& texts, const QList<QVariant>& data) {
    const QString text = currentText();
    std::vector<qsizetype> order(size_t(texts.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return texts[a] < texts[b]; });
    QStringList sorted;
    sorted.reserve(texts.size());
    for (const qsizetype i : order)
        sorted.push_back(texts[i]);
    const int first = count();
    addItems(sorted);
    {
        // The data is not shown: thousands of change signals would only be relayed.
        const QSignalBlocker quiet(model());
        for (qsizetype i = 0; i < qsizetype(order.size()); ++i)
            if (order[size_t(i)] < data.size())
                setItemData(first + int(i), data[order[size_t(i)]]);
    }
    // Entries already held stay where they are; the new ones join them in order.
    if (first > 0)
        model()->sort(0);
    // The first item added to an empty list would become the edit's text.
    setCurrentIndex(-1);
    setEditText(text);
}

void CDropDownCombo::showPopup() {
    if (m_beforeDrop)
        m_beforeDrop();
    QComboBox::showPopup();
}
