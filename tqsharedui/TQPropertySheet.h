#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <vector>

class QPushButton;
class QStackedWidget;
class QTabBar;
class TQPropertyPage;

// A dialog holding property pages as tabs with OK, Cancel and Apply, or, in wizard mode,
// one page at a time with Back, Next, Finish and Cancel. The pages stay owned by the
// caller; the sheet only shows them.
class TQPropertySheet : public QDialog {
public:
    // The command ids of the sheet's buttons (also their control ids) and DoModal's results.
    static constexpr int IdOK = 1;
    static constexpr int IdCancel = 2;
    static constexpr int IdApplyNow = 12321;
    static constexpr int IdWizBack = 12323;
    static constexpr int IdWizNext = 12324;
    static constexpr int IdWizFinish = 12325;
    // The flags of SetWizardButtons.
    static constexpr uint32_t WizBack = 1;
    static constexpr uint32_t WizNext = 2;
    static constexpr uint32_t WizFinish = 4;
    static constexpr uint32_t WizDisabledFinish = 8;

    explicit TQPropertySheet(const QString& caption, QWidget* parent = nullptr, int selectPage = 0);
    ~TQPropertySheet() override;

    void AddPage(TQPropertyPage* page);
    void RemovePage(TQPropertyPage* page);
    int GetPageCount() const { return int(m_pages.size()); }
    TQPropertyPage* GetPage(int index) const;
    int GetPageIndex(const TQPropertyPage* page) const;

    // Activates the page after asking the active one (OnKillActive) and the new one
    // (OnSetActive); false when either refused or the page is not in the sheet.
    bool SetActivePage(int index);
    bool SetActivePage(TQPropertyPage* page);
    TQPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_active; }

    // Switches to wizard mode; call before DoModal.
    void SetWizardMode();
    bool IsWizardMode() const { return m_wizard; }
    // Which of Back, Next and Finish the wizard offers (the Wiz flags).
    void SetWizardButtons(uint32_t flags);

    // Shows the sheet modally: IdOK, IdCancel, or IdWizFinish in wizard mode.
    int DoModal();
    // Clicks a button of the sheet by its id, as the user would.
    void PressButton(int id);
    // The button with that id, or null (tests look at their state).
    QPushButton* GetButton(int id) const;

    void reject() override;

private:
    QPushButton* AddButton(int id, const QString& text);
    void Activate(int index);
    void OnTabChanged(int index);
    void OnOK();
    void OnApplyNow();
    void OnWizardStep(bool forward);
    void OnWizardFinish();
    bool ApplyPages();
    void UpdateApply();
    void EndRun();
    void ShowMode();
    friend class TQPropertyPage;

    std::vector<QPointer<TQPropertyPage>> m_pages;
    QTabBar* m_tabs;
    QStackedWidget* m_stack;
    std::vector<QPushButton*> m_buttons;
    int m_active = -1;
    int m_startPage;
    bool m_wizard = false;
};
