#pragma once

#include "DialogBase.h"
#include "variables/TQVar.h"
#include "variables/VarDialogButtons.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <vector>

class CTQVarTable;

// The dialog "Variables" in which the user picks one variable: a node per table of the
// application's parser with the table's variables below it, a filter on the names, tips
// with each variable's description and value, and the last choice selected again next
// time. In copy mode the chosen reference "{name}" goes to the clipboard as well.
class CDlgVarList : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 2550;
    static constexpr uint32_t IdTree = 3168;
    static constexpr uint32_t IdHint = 3170;
    static constexpr uint32_t IdFilter = 20107;
    static constexpr int FilterDelayMs = 250;

    // excluded: names of tables the tree leaves out (compared exactly); may be null.
    CDlgVarList(bool copyMode, const std::vector<QString>* excluded, QWidget* parent);
    ~CDlgVarList() override;

    void OnInitDialog() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    // Stores the selected item's text as "LastSel" whichever way the dialog ends.
    void done(int result) override;

    // Refills the tree from the parser's tables under the filter, selecting "LastSel".
    void FillTree();
    // Takes the selected variable and ends the dialog; nothing without one.
    void OnOK();
    // The tip of an item: none for a table node or without description and value text.
    QString GetInfoTip(const QTreeWidgetItem* item) const;

    // Fewer significant dots (dots not followed by a blank) first, then code units.
    static bool CompareVarNames(const QString& a, const QString& b);

    // After IDOK, a copy of the chosen variable.
    CTQVar& GetSelectedVar() { return m_selected; }
    QTreeWidget& Tree() { return m_tree; }
    QLineEdit& FilterEdit() { return m_filter; }
    QTimer& FilterTimer() { return m_timer; }
    QPushButton& OkButton() { return m_buttons.m_ok; }
    QLabel& Hint() { return m_hint; }

private:
    class CItem;

    void OnTimer();
    void StoreLastSel();
    QTreeWidgetItem* SelectedItem() const;
    // The variable of a child item in its table, null for a table node or a variable gone.
    CTQVar* VarOf(const QTreeWidgetItem* item) const;
    void FillTable(CTQVarTable& table, const QString& filter, const QString& lastSel,
                   QTreeWidgetItem*& remembered);

    bool m_copyMode;
    CTQVar m_selected;
    std::vector<QString> m_excluded;

    QVBoxLayout m_layout;
    QHBoxLayout m_filterRow;
    QHBoxLayout m_buttonRow;
    QTreeWidget m_tree;
    QLabel m_filterLabel;
    QLineEdit m_filter;
    QLabel m_hint;
    CVarDialogButtons m_buttons;
    QTimer m_timer;
};
