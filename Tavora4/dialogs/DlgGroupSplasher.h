#pragma once

#include "CheckTreeCtrl.h"
#include "DialogBase.h"
#include "TQWinEngine.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <cstdint>
#include <vector>

class QEvent;

// "Category Splashers": the user adds, names, deletes and edits the database's splashers
// (a short code and the ticked categories each) on a working copy that OK writes back as a
// whole; Cancel writes nothing. With files, their categories can be ticked in one step.
class CDlgGroupSplasher : public CDialogBase {
public:
    using SGroupSplasher = CTQWinEngine::SGroupSplasher;
    static constexpr uint32_t TemplateId = 745;
    enum EControl : uint32_t {
        IdOk = 1,
        IdCancel = 2,
        IdList = 930,
        IdTree = 931,
        IdCode = 932,
        IdAdd = 933,
        IdDelete = 934,
        IdSetCategories = 14721,
        IdSetExplanation = 8040,
        IdHelp = 57670,
    };
    enum EString : uint32_t {
        DefaultNameId = 986,
        DuplicateNameId = 987,
        DuplicateCodeId = 999,
        InvalidCodeId = 1008,
    };
    static constexpr int ListColumnWidth = 300;
    // The help context of the message that the list could not be written.
    static constexpr uint32_t WriteFailureHelpId = 19;

    CDlgGroupSplasher(CTQWinEngine* engine, std::vector<uint32_t> files, QWidget* parent = nullptr);
    ~CDlgGroupSplasher() override;

    void OnInitDialog() override;
    void accept() override;

    // Stores the edit's code and the ticks in the current splasher; false (with the message
    // shown) for an empty or another splasher's code.
    bool TakeOver();
    void Add();
    void Delete();
    // Adds the ticks of every category that holds one of the dialog's files.
    void SetCategoriesOfFiles();

    const std::vector<SGroupSplasher>& Splashers() const { return m_splashers; }
    bool IsModified() const { return m_bModified; }
    QListWidget& List() { return m_list; }
    CCheckTreeCtrl& Tree() { return m_tree; }
    QLineEdit& CodeEdit() { return m_code; }
    QPushButton& AddButton() { return m_add; }
    QPushButton& DeleteButton() { return m_delete; }
    QPushButton& OkButton() { return m_ok; }
    QPushButton& SetCategoriesButton() { return m_setCategories; }
    QLabel& SetExplanation() { return m_setExplanation; }

protected:
    bool event(QEvent* event) override;

private:
    SGroupSplasher* Named(const QString& name);
    SGroupSplasher* Current();
    bool TakeOver(SGroupSplasher* splasher);
    void ShowCurrent();
    void OnCurrentChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void OnRenamed(QListWidgetItem* item);
    void OnEditEnded();
    void Restore(QListWidgetItem* item, const QString& text);
    QString DefaultName() const;
    bool Fill();
    void Fail(uint32_t code, int line);

    CTQWinEngine* m_engine;
    std::vector<uint32_t> m_files;
    std::vector<SGroupSplasher> m_splashers;
    bool m_bModified = false;
    // The item Add made; it becomes the current one once its name edit ends.
    QListWidgetItem* m_added = nullptr;
    QLabel m_listLabel;
    QListWidget m_list;
    QPushButton m_add;
    QPushButton m_delete;
    QLabel m_renameHint;
    QLabel m_codeHint;
    QLabel m_codeLabel;
    QLineEdit m_code;
    QLabel m_treeLabel;
    CCheckTreeCtrl m_tree;
    QPushButton m_setCategories;
    QLabel m_setExplanation;
    QPushButton m_ok;
    QPushButton m_cancel;
    QPushButton m_help;
};
