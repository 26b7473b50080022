#pragma once

#include "TQGeometry.h"
#include "shell/DialogPopup.h"

#include <cstdint>
#include <memory>

class CSelTemplateAccess;
class CTQWinEngine;
class QTreeWidget;

// The drop-down that picks one of the database's persistent selections: a tree of their
// names below (or, near the screen's bottom, above) the anchor, closed by a pick with
// IDOK and the selection's OID, or by anything else with IDCANCEL.
class CDlgPersSelSel : public CDialogPopup {
public:
    static constexpr uint32_t TemplateId = 5031;
    static constexpr uint32_t BitmapId = 703;
    static constexpr int SelectionImage = 11;
    enum : int32_t { IdTree = 1211 };

    // anchor: left, top, right and bottom in screen coordinates.
    CDlgPersSelSel(const CRect& anchor, CTQWinEngine& engine, QWidget* parent = nullptr);
    // The same over access, which tests give failures.
    CDlgPersSelSel(const CRect& anchor, std::unique_ptr<CSelTemplateAccess> access, QWidget* parent = nullptr);
    ~CDlgPersSelSel() override;

    void OnInitDialog() override;
    // The OID picked, 0 until one is.
    uint32_t GetSelection() const { return m_nSelection; }
    // The anchor moved inside the work area of its screen.
    static CRect PlaceInWorkArea(const CRect& anchor, const CRect& workArea);

    QTreeWidget* Tree() const { return m_tree; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool Fill();
    void Pick();
    void EndWithCancel();

    CRect m_anchor;
    std::unique_ptr<CSelTemplateAccess> m_access;
    uint32_t m_nSelection = 0;
    bool m_bInitialising = false;
    QTreeWidget* m_tree;
};
