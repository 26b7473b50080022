#include "controls/DropDownCombo.h"

#include <QListView>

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
    const int first = count();
    addItems(texts);
    for (qsizetype i = 0; i < data.size() && i < texts.size(); ++i)
        setItemData(first + int(i), data[i]);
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
