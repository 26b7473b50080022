/*
 * Presents the pending XMP updates to a view as a table of three columns. SetRows replaces all
 * rows in a model reset, and SetState then moves single rows on as the work proceeds. A row's
 * state decides its colours and its result text fills the last column, so a change of state is
 * announced for the whole row.
 */
#include "dialogs/XMPPendingListModel.h"

#include "TQGUIWinDefs.h"

#include <QColor>
#include <utility>

namespace {

// In the order of EColumn, because headerData uses the section as the index.
constexpr const char16_t* Headers[CXMPPendingListModel::eColumnCount] = {u"Last XMP Update", u"File Name",
                                                                          u"Result"};

} // namespace

CXMPPendingListModel::CXMPPendingListModel(QObject* parent) : QAbstractTableModel(parent) {}

CXMPPendingListModel::~CXMPPendingListModel() = default;

void CXMPPendingListModel::SetRows(std::vector<SRow> rows) {
    // The swap has to happen between the two reset calls: views drop the indexes they hold and
    // read the model afresh afterwards.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// A row outside the list is ignored. The result is replaced each time, so a call without one
// clears the earlier text.
void CXMPPendingListModel::SetState(int row, EState state, const QString& result) {
    if (row < 0 || row >= Count())
        return;
    SRow& entry = m_rows[size_t(row)];
    entry.State = state;
    entry.Result = result;
    emit dataChanged(index(row, 0), index(row, eColumnCount - 1));
}

int CXMPPendingListModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children. A table model has to answer 0 for a valid parent, or a view could
    // take each cell for the root of another table.
    return parent.isValid() ? 0 : Count();
}

int CXMPPendingListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(eColumnCount);
}

QVariant CXMPPendingListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count())
        return {};
    const SRow& row = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case eColumnUpdated:
            return row.Updated;
        case eColumnFile:
            return row.Path;
        default:
            return row.Result;
        }
    case Qt::BackgroundRole:
        // The colours do not depend on the column, so a row is tinted across its full width.
        return Background(row.State);
    case Qt::ForegroundRole:
        return Foreground(row.State);
    case OidRole:
        return row.Oid;
    default:
        return {};
    }
}

QVariant CXMPPendingListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < eColumnCount)
        return QString::fromUtf16(Headers[section]);
    return {};
}

// A written row takes the system's window colour and so looks like a plain list row; the default
// is the failure colour.
QVariant CXMPPendingListModel::Background(EState state) {
    switch (state) {
    case eListed:
        return QColor(230, 230, 230);
    case eProcessing:
        return QColor(65, 105, 225);
    case eSuccess:
        return QColorOf(GetSysColor(COLOR_WINDOW));
    case eNoRecord:
        return QColor(220, 250, 220);
    default:
        return QColor(178, 34, 34);
    }
}

// Chosen together with Background. A waiting row returns no value and leaves the text colour to
// the view, while the default gives white for the dark fills of processing and failure.
QVariant CXMPPendingListModel::Foreground(EState state) {
    switch (state) {
    case eListed:
        return {};
    case eSuccess:
        return QColorOf(GetSysColor(COLOR_WINDOWTEXT));
    case eNoRecord:
        return QColor(Qt::black);
    default:
        return QColor(Qt::white);
    }
}
