/*
 * Turns a category dropped on the builder's grid into a filled cell. OnDrop lets the base class
 * take in the data, reads the payload from it and passes the first category to DropCategory, which
 * finds the cell through the grid's mouse position. The cell's column decides the operator the
 * category gets in the formula. A failure on the way gives an ignored drop, and the coach message
 * is shown in either case.
 */
#include "dbwindow/GroupBuilderDropTarget.h"

#include "QDLLogfile.h"
#include "TQGroup.h"
#include "TQPaintManager.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "dbwindow/GroupBuilderGrid.h"
#include "dbwindow/GroupBuilderHost.h"
#include "dialogs/DialogBeep.h"
#include "document/TQOleDataSource.h"

#include <algorithm>
#include <exception>

CGroupBuilderDropTarget::CGroupBuilderDropTarget(CGroupBuilderGrid& grid) : m_grid(grid) {}

CGroupBuilderDropTarget::~CGroupBuilderDropTarget() = default;

bool CGroupBuilderDropTarget::HandlesKind(int32_t kind) const {
    return kind == STransferItems::KindFiles || kind == STransferItems::KindCategories;
}

Qt::DropAction CGroupBuilderDropTarget::OnDragEnter(QWidget* window, const QMimeData* data,
                                                    Qt::KeyboardModifiers keys, const QPoint& point) {
    return CTQOleDropTarget::OnDragEnter(window, data, keys, point);
}

// Pure red, 255, 0, 0, becomes 255, 1, 1, and black becomes 1, 1, 1 instead of the 0 that would
// read as no colour.
COLORREF CGroupBuilderDropTarget::CellColor(COLORREF color) {
    return RGB(std::max(GetRValue(color), 1), std::max(GetGValue(color), 1), std::max(GetBValue(color), 1));
}

// The target is not registered, so the drag source learns of the drop here.
Qt::DropAction CGroupBuilderDropTarget::OnDrop(QWidget* window, const QMimeData* data, Qt::DropAction action,
                                               const QPoint& point) {
    CTQOleDataSource::MarkDropped();
    CTQOleDropTarget::OnDrop(window, data, action, point);
    bool taken = false;
    try {
        const STransferItems& payload = GetPayload();
        // Only the first of several dragged categories is used; files and an empty list leave
        // taken false.
        if (payload.Kind == STransferItems::KindCategories && !payload.ContainerOids.empty())
            taken = DropCategory(payload.ContainerOids.front());
    } catch (const std::exception& e) {
        Log(QString::fromUtf8(e.what()), __LINE__);
        taken = false;
    }
    m_grid.Host().ShowCoachMessage(DropCoach);
    return taken ? Qt::CopyAction : Qt::IgnoreAction;
}

bool CGroupBuilderDropTarget::DropCategory(uint32_t category) {
    const int32_t row = m_grid.MouseRow();
    const int32_t col = m_grid.MouseCol();
    if (row < m_grid.FixedRows() || row >= m_grid.Rows() || col < m_grid.FixedCols() || col >= m_grid.Cols())
        return false;
    CTQWinEngine* engine = GetEngine();
    if (!engine)
        return false;
    // The formula of @Interactive is what the grid makes: it cannot name itself.
    if (category == engine->Catalog().GetInteractiveGroup()) {
        CDialogBeep::Beep();
        return false;
    }
    QString name;
    CTQGroup group;
    // Both reads come before the row is cleared, so a category that cannot be read leaves the row
    // as it was.
    if (engine->GetFullGroupName(category, name) != TQErr::Ok || engine->GetGroup(category, group) != TQErr::Ok)
        return false;
    // A row holds one category: dropping B under NOT in a row with A under OR removes A together
    // with its colours.
    for (int32_t column = m_grid.FixedCols(); column < m_grid.Cols(); ++column) {
        m_grid.SetTextMatrix(row, column, QString());
        m_grid.SetCellBackColor(row, column, 0);
        m_grid.SetCellForeColor(row, column, 0);
    }
    m_grid.SetTextMatrix(row, col, name);
    if (group.Flags() & ColorCoded) {
        const COLORREF color = CellColor(group.Color());
        m_grid.SetCellBackColor(row, col, color);
        // The text turns white when the cell's colour is less than 125 in brightness from black,
        // where black text would be hard to read.
        if (CTQPaintManager::BrightnessDifference(RGB(0, 0, 0), color) < DarkColorLimit)
            m_grid.SetCellForeColor(row, col, RGB(255, 255, 255));
    }
    return true;
}

void CGroupBuilderDropTarget::Log(const QString& text, int line) const {
    if (CTQWinEngine* engine = GetEngine(); engine && engine->LogFile())
        engine->LogFile()->AddError(text, line, u"GroupBuilderGrid");
}
