#pragma once

#include "TQTable.h"
#include "foundation/PropertyPageBase.h"
#include "propui/BeforeDropComboBox.h"
#include "propui/MDEToolbar.h"
#include "propui/MetaDataLabelDelegate.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTreeWidget>
#include <cstdint>
#include <memory>
#include <unordered_map>

class CPropWndDateTime;
class CTQPropDB;
class CTQWinEngine;

// The schema editor of the property database, the first page of the database-properties
// sheet: a tree of every property set with its properties in display order, tool bar
// commands and keys that add, rename, retype, reorder and delete them, and beside the
// tree the panel with the selected property's description, default value and the
// attributes of its type. Every command writes to the database at once; the panel's
// edits are written when the user leaves the property or the page.
class CPPDBPropsMetaDataEdit : public CPropertyPageBase {
public:
    static constexpr uint32_t TemplateId = 129;
    static constexpr int MaxLabelLength = 32;
    static constexpr int MinDisplayHeight = 1;
    static constexpr int MaxDisplayHeight = 10;

    enum EControl : uint32_t {
        IdToolBarPlaceholder = 1019,
        IdRebar = 197,
        IdTree = 970,
        IdReset = 1106,
        IdTypeLabel = 1035,
        IdTypeName = 1101,
        IdDescriptionLabel = 1107,
        IdDescription = 1004,
        IdDefaultLabel = 1023,
        IdDefaultText = 911,
        IdDefaultBool = 913,
        IdDefaultDate = 1020,
        IdHeightLabel = 1024,
        IdHeight = 1013,
        IdHeightSpin = 992,
        IdCurrencyLabel = 1111,
        IdCurrency = 1110,
        IdSetLabel = 1025,
        IdSet = 909,
        IdLinkLabel = 1026,
        IdLink = 910,
        IdRecordLabel = 1028,
        IdRecord = 912,
    };
    enum ECommand : uint32_t {
        CmdAddSet = 32781,
        CmdAddProperty = 32775,
        CmdRename = 32783,
        CmdEditProperty = 34119,
        CmdDeleteProperty = 32778,
        CmdDeleteSet = 32774,
        CmdMoveUp = 35381,
        CmdMoveDown = 35382,
    };
    enum ENodeKind : int { NodeNone = 0, NodeSet = 1, NodeProperty = 2 };

    // What a tree item stands for; the items carry no data of their own.
    struct SMetaDataNode {
        ENodeKind kind = NodeNone;
        uint32_t set = 0;
        uint32_t property = 0;
    };

    CPPDBPropsMetaDataEdit();
    ~CPPDBPropsMetaDataEdit() override;

    // Given by the sheet before it runs; neither is owned.
    void SetDatabase(CTQWinEngine* engine, CTQPropDB* db);

    bool OnInitDialog() override;
    bool OnKillActive() override;

    // Empties the tree and fills it anew from the database: sets in the database's order,
    // each expanded, its properties by display order. A set that cannot be read ends the
    // build with the sets read so far; false then, after the code's message.
    bool BuildTree();
    // The selected item's node, or none when nothing (or an unknown item) is selected.
    SMetaDataNode GetSelectedNode() const;
    QTreeWidgetItem* FindItem(uint32_t set, uint32_t property) const;

    // The panel: loaded from a definition of a set, cleared, written back (true only
    // when the definition was written).
    void ShowColumn(const CTQTable::STQColumn& column, uint32_t set);
    void ClearColumn();
    bool SaveColumn();
    bool IsPanelModified() const { return m_bModified; }

    // The controls, for the sheet's tests.
    QTreeWidget& Tree() { return m_tree; }
    CMDEToolbar& ToolBar() { return m_toolBar; }
    QPushButton& ResetButton() { return m_reset; }
    QLabel& TypeName() { return m_typeName; }
    QPlainTextEdit& Description() { return m_description; }
    QLineEdit& DefaultText() { return m_defaultText; }
    QComboBox& DefaultBool() { return m_defaultBool; }
    CPropWndDateTime* DefaultDate() { return m_defaultDate.get(); }
    QLineEdit& HeightEdit() { return m_heightEdit; }
    QScrollBar& HeightSpin() { return m_heightSpin; }
    QComboBox& CurrencyList() { return m_currency; }
    QComboBox& SetList() { return m_setList; }
    QComboBox& LinkList() { return m_linkList; }
    QComboBox& RecordList() { return m_recordList; }
    // Whether the default-record list was filled since its last marking.
    bool IsRecordListFilled() const { return m_bRecordListFilled; }

    // The currency codes of the currency list, in the order the list holds them.
    static const std::vector<QString>& CurrencyCodes();

protected:
    std::span<const uint32_t> OwnCommands() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // One set's definition read for the tree's build.
    virtual uint32_t ReadSet(CTQTable& set);

private:
    // A control with its place in dialog units and its id.
    struct SPlace {
        QWidget* control;
        QRect place;
        uint32_t id;
    };
    void PlaceControls(std::initializer_list<SPlace> controls);
    static std::vector<CTQTable::STQColumn> InDisplayOrder(const CTQTable& set);
    // Tree and commands.
    void MakeControls();
    void MakePanelControls();
    bool IsEnabled(uint32_t command) const override;
    void RunCommand(uint32_t command) override;
    void OnAddSet();
    void OnAddProperty();
    void OnRename();
    void OnEditProperty();
    void OnDeleteProperty();
    void OnDeleteSet();
    void OnMove(bool up);
    bool OnTreeKey(int key);
    bool CanEditLabel(const QModelIndex& index) const;
    void OnEndLabelEdit(const QModelIndex& index, const QString& text);
    void OnCurrentItemChanged();
    void OnSelChanged();
    void OnReset();
    void ShowError(uint32_t code) const;
    void Select(QTreeWidgetItem* item);
    uint32_t RecordCount(uint32_t set) const;

    // Panel.
    void ShowTypeControls(CTQProperty::EType type);
    void ShowGroup(std::initializer_list<QWidget*> controls, bool show);
    void FillSetList(uint32_t ownSet);
    void OnSetChoice();
    void OnLinkChoice();
    void OnRecordDropDown();
    void OnCurrencyChoice();
    void MakeDateControl(CTQProperty::EType type);
    bool ParseDefault(CTQTable::STQColumn& column);
    bool ReadDisplayHeight(uint32_t& height);
    void MarkModified(bool modified = true);
    void MarkRecordListUnfilled();

    CTQWinEngine* m_pEngine = nullptr;
    CTQPropDB* m_pDB = nullptr;
    std::unordered_map<const QTreeWidgetItem*, SMetaDataNode> m_nodes;
    ENodeKind m_selectedKind = NodeNone;
    // The property the panel shows.
    SMetaDataNode m_shown;
    bool m_bModified = false;
    bool m_bRecordListFilled = false;
    // While true, the panel's edits do not count (the panel is being loaded).
    bool m_bLoading = false;

    QFrame m_placeholder;
    QTreeWidget m_tree;
    CMetaDataLabelDelegate m_labelDelegate;
    QPushButton m_reset;
    CMDEToolbar m_toolBar;

    QLabel m_typeLabel;
    QLabel m_typeName;
    QLabel m_descriptionLabel;
    QPlainTextEdit m_description;
    QLabel m_defaultLabel;
    QLineEdit m_defaultText;
    QComboBox m_defaultBool;
    std::unique_ptr<CPropWndDateTime> m_defaultDate;
    QLabel m_heightLabel;
    QLineEdit m_heightEdit;
    QRegularExpressionValidator m_heightDigits;
    QScrollBar m_heightSpin;
    QLabel m_currencyLabel;
    QComboBox m_currency;
    QLabel m_setLabel;
    QComboBox m_setList;
    QLabel m_linkLabel;
    QComboBox m_linkList;
    QLabel m_recordLabel;
    CBeforeDropComboBox m_recordList;
};
