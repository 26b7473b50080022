#pragma once

#include "CheckTreeCtrl.h"
#include "SelCategories.h"
#include "builder/PPSelBase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <memory>

// The categories criterion: the files of the active category, of the categories ticked
// in a tree, or of the originals' categories, ticked ones combined with Or or And. The
// tree is filled only when it is first needed; until then the loaded list stands. A
// filled tree serves the next loads until the database's categories change.
class CPPSelCategory : public CPPSelBase {
public:
    static constexpr uint32_t TemplateId = 130;
    static constexpr uint32_t InteractiveId = 15026;
    static constexpr uint32_t ActiveCategoryId = 15015;
    static constexpr uint32_t SelectedCategoriesId = 15016;
    static constexpr uint32_t SameAsOriginalsId = 14044;
    static constexpr uint32_t TreeId = 14002;
    static constexpr uint32_t OrId = 14031;
    static constexpr uint32_t AndId = 14032;

    explicit CPPSelCategory(QWidget* parent);
    ~CPPSelCategory() override;
    static std::unique_ptr<CPPSelBase> Make(QWidget* parent);

    QString GetTitle() const override;
    QString GetKey() const override;
    uint32_t Reset() override;
    void Load(CTQMemFile& file) override;
    void Store(CTQMemFile& file) override;
    void OnShowPage() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    // The base's, then the defaults.
    void OnInitDialog() override;

    CCheckTreeCtrl& Tree() { return m_tree; }
    bool TreeFilled() const { return m_treeFilled; }

protected:
    void DoDataExchange(CDataExchange& dx) override;
    bool event(QEvent* event) override;

private:
    void FillTree();
    // Whether the tree's items were made from the categories the engine holds now.
    bool TreeShowsCategoriesOf(const CTQWinEngine* engine) const;
    // The reused tree as a fresh fill leaves it: collapsed, at the top, its first item
    // current.
    void ShowTreeAsFilled();
    // The originals' categories count only while the box can be used.
    bool SameAsOriginals() const;

    SSelCategories m_record;
    QCheckBox m_interactiveBox;
    QRadioButton m_activeCategory;
    QRadioButton m_selectedCategories;
    QCheckBox m_sameAsOriginals;
    CCheckTreeCtrl m_tree;
    QGroupBox m_combineBox;
    QRadioButton m_or;
    QRadioButton m_and;
    QButtonGroup m_scopeGroup;
    QButtonGroup m_combineGroup;
    int m_combine = 0;
    int m_scope = 0;
    int m_interactive = 0;
    int m_sameChecked = 0;
    bool m_treeFilled = false;
    // The engine and its categories' stamp the tree's items were made from; a load only
    // ticks them again while the categories are unchanged.
    const CTQWinEngine* m_treeEngine = nullptr;
    uint64_t m_treeStamp = 0;
};
