#pragma once

#include "builder/SelDefMaster.h"

#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <array>

class CTQSelector;
class CTQWinEngine;

// The modal "Selection Builder": the criteria master above OK, Cancel and Help. OK
// writes the switched-on criteria into the caller's selector; any other ending leaves it
// as it was. The window's placement is kept under "DlgSelBuilderWP".
class CDlgSelBuilder : public QDialog {
public:
    static constexpr uint32_t TemplateId = 14000;
    static constexpr uint32_t MasterId = 3333;
    static constexpr uint32_t HelpId = 57670;
    static constexpr char PlacementSection[] = "DlgSelBuilderWP";

    CDlgSelBuilder(CTQWinEngine* engine, CTQSelector& selector, const QStringList& originals, bool load,
                   const QString& startPage, QWidget* parent);
    ~CDlgSelBuilder() override;

    // Makes the master, loads the selector when asked and restores the placement; false
    // when the master cannot be made.
    bool OnInitDialog();
    const QString& StartPage() const { return m_master.StartPage(); }
    CSelDefMaster& Master() { return m_master; }
    QPushButton& Button(int index) { return m_buttons.at(size_t(index)); }

    void accept() override;
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LayoutChildren();
    void OnHelp();

    const QStringList& m_originals;
    CSelDefMaster m_master{this};
    CTQWinEngine* m_engine;
    bool m_load;
    std::array<int, 3> m_rightDistances{};
    CTQSelector& m_selector;
    std::array<QPushButton, 3> m_buttons;
    bool m_placementSaved = false;
};
