/*
 * Lists application names in a fixed-size dialog and gives back the entry of the current row. Rows
 * are added in the order of m_applications, so a row number is also an index into it.
 */
#include "thumbs/DlgChooseApplication.h"

#include <utility>


namespace {

constexpr int Width = 360;
constexpr int Height = 300;
constexpr int Margin = 8;
constexpr int ButtonsHeight = 32;

CDlgChooseApplication::Runner& CurrentRunner() {
    static CDlgChooseApplication::Runner runner;
    return runner;
}

} // namespace

// Returns the runner it replaces; installing an empty one brings back exec.
CDlgChooseApplication::Runner CDlgChooseApplication::SetRunner(Runner runner) {
    return std::exchange(CurrentRunner(), std::move(runner));
}

CDlgChooseApplication::CDlgChooseApplication(std::vector<CDesktopLauncher::SApplication> applications,
                                             QWidget* parent)
    : QDialog(parent), m_applications(std::move(applications)), m_list(this),
      m_buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this) {
    setWindowTitle(u"Choose Application"_qs);
    setFixedSize(Width, Height);
    // The list is 360 - 16 = 344 wide and 300 - 24 - 32 = 244 high. It ends at 252 and the buttons
    // start at 260, one margin below.
    m_list.setGeometry(Margin, Margin, Width - 2 * Margin, Height - 3 * Margin - ButtonsHeight);
    m_buttons.setGeometry(Margin, Height - Margin - ButtonsHeight, Width - 2 * Margin, ButtonsHeight);
    for (const CDesktopLauncher::SApplication& application : m_applications)
        m_list.addItem(application.Name);
    if (!m_applications.empty())
        m_list.setCurrentRow(0);
    connect(&m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(&m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(&m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

int CDlgChooseApplication::Run() {
    const Runner& runner = CurrentRunner();
    return runner ? runner(*this) : exec();
}

// An empty list has row -1 and gives an empty string. Cancel does not clear the row, so callers
// need Run's result too.
QString CDlgChooseApplication::GetChosenEntry() const {
    const int row = m_list.currentRow();
    return row >= 0 && size_t(row) < m_applications.size() ? m_applications[size_t(row)].Entry : QString();
}
