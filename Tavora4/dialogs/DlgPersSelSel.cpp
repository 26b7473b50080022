/*
 * Shows the stored persistent selections in a popup and ends with the id of the one picked.
 * OnInitDialog places the window within the work area of the anchor's monitor and fills the tree
 * while a flag holds back clicks and selection changes. After that a click, a double click or a
 * selection change leads to Pick, which stores the id and ends the popup.
 */
#include "dialogs/DlgPersSelSel.h"

#include "MultiMonitor.h"
#include "TQMessageBox.h"
#include "TQPersistantSelection.h"
#include "TQResultCodes.h"
#include "dialogs/ImageStrip.h"
#include "dialogs/SelTemplateAccess.h"

#include <QHeaderView>
#include <QTimer>
#include <QTreeWidget>
#include <vector>

CDlgPersSelSel::CDlgPersSelSel(const CRect& anchor, CTQWinEngine& engine, QWidget* parent)
    : CDlgPersSelSel(anchor, std::make_unique<CSelTemplateAccess>(engine), parent) {}

CDlgPersSelSel::CDlgPersSelSel(const CRect& anchor, std::unique_ptr<CSelTemplateAccess> access, QWidget* parent)
    : CDialogPopup(TemplateId, parent), m_anchor(anchor), m_access(std::move(access)), m_tree(new QTreeWidget(this)) {
    m_tree->setProperty("TQCtrlId", uint32_t(IdTree));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setIconSize(QSize(CImageStrip::ImageWidth, CImageStrip::ImageWidth));
    // A click on a row that is already selected changes no selection, so the click is connected
    // besides the selection change.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this] {
        if (!m_bInitialising)
            Pick();
    });
    // Also catches a row reached with the arrow keys.
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_bInitialising)
            Pick();
    });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &CDlgPersSelSel::Pick);
}

CDlgPersSelSel::~CDlgPersSelSel() = default;

// Moves the anchor up by its whole height if it passes the bottom, and left by just the overhang
// if it passes the right edge. With a work area ending at 1920 and 1040, an anchor from 1800, 900
// to 2000, 1100 becomes 1720, 700 to 1920, 900.
CRect CDlgPersSelSel::PlaceInWorkArea(const CRect& anchor, const CRect& workArea) {
    CRect placed = anchor;
    const int32_t height = anchor.bottom - anchor.top;
    if (placed.bottom > workArea.bottom) {
        placed.top -= height;
        placed.bottom -= height;
    }
    if (placed.right > workArea.right) {
        const int32_t shift = placed.right - workArea.right;
        placed.left -= shift;
        placed.right -= shift;
    }
    return placed;
}

void CDlgPersSelSel::OnInitDialog() {
    CDialogPopup::OnInitDialog();
    m_bInitialising = true;
    const CMultiMonitor monitors;
    CRect workArea;
    monitors.GetMonitorWorkArea(workArea, monitors.MonitorFromRect(m_anchor));
    setGeometry(PlaceInWorkArea(m_anchor, workArea).ToQRect());
    // On failure the flag stays set, so clicks and selection changes pick nothing while the cancel
    // is pending.
    if (!Fill())
        return EndWithCancel();
    // The flag is cleared after this, so a selection change caused by the focus would not count as
    // a pick.
    m_tree->setFocus();
    m_bInitialising = false;
}

// The popup may not end while it is being shown: the end waits for its loop.
void CDlgPersSelSel::EndWithCancel() {
    QTimer::singleShot(0, this, [this] { done(IdCancel); });
}

bool CDlgPersSelSel::Fill() {
    m_tree->clear();
    std::vector<uint32_t> ids;
    if (m_access->GetPersistantSelections(ids) != TQErr::Ok)
        return false;
    const QIcon icon = CImageStrip(BitmapId).Icon(SelectionImage);
    bool lastRead = true;
    for (uint32_t id : ids) {
        CTQPersistantSelection selection(id);
        lastRead = m_access->GetPersSel(selection) == TQErr::Ok;
        if (!lastRead)
            continue;
        auto item = std::make_unique<QTreeWidgetItem>(QStringList{selection.Properties().Name});
        item->setIcon(0, icon);
        item->setData(0, Qt::UserRole, id);
        // The tree owns the item from here; until then the unique_ptr frees it if a step throws.
        m_tree->addTopLevelItem(item.release());
    }
    return lastRead;
}

void CDlgPersSelSel::Pick() {
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    m_nSelection = selected.isEmpty() ? 0 : selected.front()->data(0, Qt::UserRole).toUInt();
    done(IDOK);
}

// The tree is in no layout, so it is stretched over the popup by hand.
void CDlgPersSelSel::resizeEvent(QResizeEvent* event) {
    CDialogPopup::resizeEvent(event);
    m_tree->setGeometry(rect());
}
