#pragma once

#include "CheckTreeCtrl.h"
#include "SelFolders.h"
#include "builder/PPSelBase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>
#include <memory>

// The folders criterion: the files of the active folder, or of the folders checked in a
// tree of the database's folders, optionally with their sub-folders. The tree is filled
// only when it is first needed; until then the loaded list stands.
class CPPSelFolders : public CPPSelBase {
public:
    static constexpr uint32_t TemplateId = 134;
    static constexpr uint32_t InteractiveId = 15027;
    static constexpr uint32_t ActiveFolderId = 15013;
    static constexpr uint32_t SelectedFoldersId = 15014;
    static constexpr uint32_t TreeId = 14030;
    static constexpr uint32_t SubFoldersId = 14037;

    explicit CPPSelFolders(QWidget* parent);
    ~CPPSelFolders() override;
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

protected:
    void DoDataExchange(CDataExchange& dx) override;
    bool event(QEvent* event) override;

private:
    void FillTree();

    SSelFolders m_record;
    QCheckBox m_interactiveBox;
    QRadioButton m_activeFolder;
    QRadioButton m_selectedFolders;
    CCheckTreeCtrl m_tree;
    QCheckBox m_subFolders;
    QButtonGroup m_modeGroup;
    int m_mode = 0;
    int m_includeSubFolders = 0;
    int m_interactive = 0;
    bool m_treeFilled = false;
};
