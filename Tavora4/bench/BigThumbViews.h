#pragma once

// What the benchmarks of the thumbnail views over the million-file catalog share: the
// catalog made before any widget, the program's main frame showing the progress, and the
// baselines' bare list view of the grid's cell size over a model of OIDs.
#include "BigThumbDatabase.h"
#include "TQGUIMessages.h"
#include "shell/MainFrame.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QListView>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace bigthumbs {

// Made before any widget: the application and the catalog.
struct SCatalogFirst {
    SCatalogFirst() { Big(); }
};

// The main frame with its progress bar, the program's main window while it lives.
struct SBenchFrame {
    CMainFrame frame;
    SBenchFrame() {
        frame.LoadFrame();
        frame.CreateProgressBar();
        CTQGUIMessages::SetTQMainWindow(&frame);
    }
    ~SBenchFrame() { CTQGUIMessages::SetTQMainWindow(nullptr); }
};

} // namespace bigthumbs

// One row per OID, shown as its number (or the text given for it) in cells of the thumbnail
// grid's size.
class COidListModel : public QAbstractListModel {
public:
    void SetText(std::function<QString(uint32_t)> text) { m_text = std::move(text); }
    // The OIDs 1 to count.
    void Reset(int count) {
        std::vector<uint32_t> rows(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            rows[size_t(i)] = uint32_t(i + 1);
        Reset(std::move(rows));
    }
    void Reset(std::vector<uint32_t> rows) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole)
            return m_text ? m_text(m_rows[size_t(index.row())]) : QString::number(m_rows[size_t(index.row())]);
        if (role == Qt::SizeHintRole)
            return QSize(160, 180);
        return {};
    }

private:
    std::vector<uint32_t> m_rows;
    std::function<QString(uint32_t)> m_text;
};

// A shown icon-mode list view of 800 x 600 with cells of the grid's size over the model.
inline void ShowAsThumbnailGrid(QListView& view, QAbstractItemModel& model) {
    view.setViewMode(QListView::IconMode);
    view.setUniformItemSizes(true);
    view.setMovement(QListView::Static);
    view.setGridSize(QSize(164, 184));
    view.setModel(&model);
    view.resize(800, 600);
    view.show();
    QApplication::processEvents();
}
