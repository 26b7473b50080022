#pragma once

#include "builder/SelDefSelectionModel.h"

#include <QIcon>
#include <QTreeWidget>
#include <array>

class CPPSelBase;

// The criteria tree: groups and criteria with their images; a criterion switched on is
// shown bold. An item's page is its data (none for groups and columns without a page).
class CSelDefTree : public QTreeWidget {
public:
    static constexpr int ImageCount = 8;

    explicit CSelDefTree(QWidget* parent);
    ~CSelDefTree() override;

    CSelDefSelectionModel& Selection() { return m_selection; }
    const QIcon& Image(int index) const { return m_images.at(size_t(index)); }

    static CPPSelBase* PageOf(const QTreeWidgetItem* item);
    static void SetPage(QTreeWidgetItem* item, CPPSelBase* page);
    static bool IsBold(const QTreeWidgetItem* item);
    static void SetBold(QTreeWidgetItem* item, bool bold);

private:
    CSelDefSelectionModel m_selection;
    std::array<QIcon, ImageCount> m_images;
};
