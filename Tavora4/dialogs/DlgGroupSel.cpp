#include "dialogs/DlgGroupSel.h"

#include "DialogLayout.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "WindowPlacement.h"

#include <QMetaObject>
#include <QScopeGuard>
#include <vector>

namespace {

const QString PlacementSection = u"Settings\\Dialogs\\GroupSel"_qs;

} // namespace

CDlgGroupSel::CDlgGroupSel(const QRect& rect, CTQWinEngine* engine, uint32_t preselect, QWidget* parent,
                           bool withRoot)
    : CDialogPopup(TemplateId, parent), m_rect(rect), m_engine(engine), m_nResult(preselect),
      m_bWithRoot(withRoot) {
    resize(rect.size());
    DialogLayout::PlaceControl(this, &m_tree, IdTree, QRect());
    m_tree.setGeometry(this->rect());
    connect(&m_tree, &QTreeWidget::currentItemChanged, this, [this] { Pick(); });
    connect(&m_tree, &QTreeWidget::itemClicked, this, [this] { Pick(); });
    connect(&m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { Pick(); });
}

CDlgGroupSel::~CDlgGroupSel() {
    if (m_bPlaced)
        CWindowPlacement().Save(PlacementSection, this);
}

void CDlgGroupSel::OnInitDialog() {
    CDialogPopup::OnInitDialog();
    m_bInitialising = true;
    const auto initialised = qScopeGuard([this] { m_bInitialising = false; });
    CWindowPlacement().Restore(PlacementSection, this, SW_HIDE);
    if (pos() != m_rect.topLeft())
        setGeometry(m_rect);
    m_bPlaced = true;
    m_tree.EnableCheckBoxes(false);
    std::vector<uint32_t> ids;
    if (!m_engine || m_engine->GetGroups(ids) != TQErr::Ok) {
        // The pop-up is still being shown: it ends as soon as it can.
        QMetaObject::invokeMethod(this, [this] { done(IdCancel); }, Qt::QueuedConnection);
        return;
    }
    m_tree.FillCategories(m_engine, ids, m_bWithRoot, true, false);
    if (m_bWithRoot && m_tree.topLevelItemCount() > 0)
        m_tree.topLevelItem(0)->setExpanded(true);
    m_tree.setFocus();
    if (m_nResult != 0)
        m_tree.SelectItemByKey(m_nResult);
}

void CDlgGroupSel::Pick() {
    if (m_bInitialising)
        return;
    QTreeWidgetItem* item = nullptr;
    m_tree.GetSelectedKey(&item);
    if (item)
        m_nResult = m_tree.GetItemKey(item);
    done(IDOK);
}

void CDlgGroupSel::resizeEvent(QResizeEvent* event) {
    CDialogPopup::resizeEvent(event);
    m_tree.setGeometry(rect());
}
