#pragma once

#include "foundation/DesktopLauncher.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <functional>
#include <vector>

// Lets the user pick the application that opens a file among those the desktop knows for
// its type.
class CDlgChooseApplication : public QDialog {
public:
    // Runs the dialog and gives its result; the default shows it modally. Tests install
    // their own to pick a row.
    using Runner = std::function<int(CDlgChooseApplication& dialog)>;
    static Runner SetRunner(Runner runner);

    CDlgChooseApplication(std::vector<CDesktopLauncher::SApplication> applications, QWidget* parent);

    int Run();
    QListWidget& List() { return m_list; }
    // The chosen application's desktop entry; empty when none is chosen.
    QString GetChosenEntry() const;

private:
    std::vector<CDesktopLauncher::SApplication> m_applications;
    QListWidget m_list;
    QDialogButtonBox m_buttons;
};
