#pragma once

#include "CheckTreeCtrl.h"
#include "shell/DialogPopup.h"

#include <QRect>
#include <cstdint>

class CTQWinEngine;

// The pop-up that lets the user pick one category from the category tree: it opens on a
// rectangle of the caller's (screen coordinates) and ends with IDOK as soon as an item is
// picked, by click or by keyboard, or with IDCANCEL like every pop-up.
class CDlgGroupSel : public CDialogPopup {
public:
    static constexpr uint32_t TemplateId = 185;
    enum EControl : uint32_t { IdTree = 1076 };

    // preselect is the category shown selected (0 for none); withRoot shows the root item.
    CDlgGroupSel(const QRect& rect, CTQWinEngine* engine, uint32_t preselect, QWidget* parent,
                 bool withRoot);
    ~CDlgGroupSel() override;

    void OnInitDialog() override;

    // The picked category, the preselected one (or 0) when nothing was picked, the root's
    // key when the root item was picked.
    uint32_t GetSelectedGroup() const { return m_nResult; }
    bool IsInitialising() const { return m_bInitialising; }
    CCheckTreeCtrl& Tree() { return m_tree; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Pick();

    QRect m_rect;
    CTQWinEngine* m_engine;
    uint32_t m_nResult;
    bool m_bWithRoot;
    bool m_bInitialising = false;
    bool m_bPlaced = false;
    CCheckTreeCtrl m_tree;
};
