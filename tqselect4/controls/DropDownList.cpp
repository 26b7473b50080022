#include "controls/DropDownList.h"

#include <QListView>

CDropDownList::CDropDownList(QWidget* parent) : QComboBox(parent), m_model(this) {
    setModel(&m_model);
    // A list of a hundred thousand records is neither measured nor laid out item by item.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(24);
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
}

CDropDownList::~CDropDownList() = default;

std::optional<uint32_t> CDropDownList::SelectedOid() const {
    const int row = currentIndex();
    if (row < 0 || row >= int(m_model.Entries().size()))
        return std::nullopt;
    return m_model.Entries()[size_t(row)].oid;
}

void CDropDownList::SelectOid(std::optional<uint32_t> oid) {
    setCurrentIndex(oid ? m_model.RowOf(*oid) : -1);
}

void CDropDownList::showPopup() {
    if (m_beforeDrop)
        m_beforeDrop();
    QComboBox::showPopup();
}
