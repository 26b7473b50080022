/*
 * Runs a set of caller-owned pages in one modal dialog. DoModal initialises the start page and
 * enters the event loop; from then on tab clicks and wizard steps go through SetActivePage, which
 * asks the page being left and the page being entered before Activate moves the stack and the tab
 * bar together. A page is initialised when it is first shown, and only initialised pages take part
 * in applying and cancelling. m_pages, the tabs and the stack share one index, so a page is added
 * to or removed from all three at once. EndRun clears the state of the run after the loop ends.
 */
#include "TQPropertySheet.h"

#include "TQPropertyPage.h"
#include "TQWnd.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

TQPropertySheet::TQPropertySheet(const QString& caption, QWidget* parent, int selectPage)
    : QDialog(parent), m_tabs(new QTabBar(this)), m_stack(new QStackedWidget(this)),
      m_startPage(selectPage) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_stack, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    layout->addLayout(row);
    for (const auto& [id, text] : {std::pair{IdWizBack, tr("< &Back")}, {IdWizNext, tr("&Next >")},
                                   {IdWizFinish, tr("Finish")}, {IdOK, tr("OK")},
                                   {IdCancel, tr("Cancel")}, {IdApplyNow, tr("&Apply")}})
        row->addWidget(AddButton(id, text));
    // The sheet changes the current tab itself only under a QSignalBlocker, so this slot hears the
    // user's changes alone.
    connect(m_tabs, &QTabBar::currentChanged, this, &TQPropertySheet::OnTabChanged);
    connect(GetButton(IdOK), &QPushButton::clicked, this, &TQPropertySheet::OnOK);
    connect(GetButton(IdCancel), &QPushButton::clicked, this, &TQPropertySheet::reject);
    connect(GetButton(IdApplyNow), &QPushButton::clicked, this, &TQPropertySheet::OnApplyNow);
    connect(GetButton(IdWizBack), &QPushButton::clicked, this, [this] { OnWizardStep(false); });
    connect(GetButton(IdWizNext), &QPushButton::clicked, this, [this] { OnWizardStep(true); });
    connect(GetButton(IdWizFinish), &QPushButton::clicked, this, &TQPropertySheet::OnWizardFinish);
    // Needs the buttons made above, as it looks each one up by id and uses it unchecked.
    ShowMode();
}

TQPropertySheet::~TQPropertySheet() {
    // The pages belong to the caller: give them back before the children are deleted.
    for (const QPointer<TQPropertyPage>& page : m_pages) {
        if (!page)
            continue;
        // Without this the page's destructor would later call RemovePage on a sheet that is gone.
        page->m_sheet = nullptr;
        // The stack is the page's parent and would delete it along with itself.
        page->setParent(nullptr);
    }
}

QPushButton* TQPropertySheet::AddButton(int id, const QString& text) {
    auto* button = new QPushButton(text, this);
    // A QPushButton in a dialog is auto-default and would take over Enter on getting the focus;
    // SetWizardButtons alone picks the default button.
    button->setAutoDefault(false);
    CTQWnd::SetDlgCtrlID(button, uint32_t(id));
    m_buttons.push_back(button);
    return button;
}

QPushButton* TQPropertySheet::GetButton(int id) const {
    const auto found = std::find_if(m_buttons.begin(), m_buttons.end(), [id](const QPushButton* b) {
        return CTQWnd::GetDlgCtrlID(b) == uint32_t(id);
    });
    return found == m_buttons.end() ? nullptr : *found;
}

void TQPropertySheet::AddPage(TQPropertyPage* page) {
    if (!page || GetPageIndex(page) >= 0)
        return;
    page->m_sheet = this;
    m_pages.emplace_back(page);
    m_stack->addWidget(page);
    // A tab bar makes its first tab current and signals it, which would activate the page before
    // DoModal has begun.
    const QSignalBlocker block(m_tabs);
    m_tabs->addTab(page->GetCaption());
}

void TQPropertySheet::RemovePage(TQPropertyPage* page) {
    const int index = GetPageIndex(page);
    if (index < 0)
        return;
    m_pages.erase(m_pages.begin() + index);
    page->m_sheet = nullptr;
    m_stack->removeWidget(page);
    // Removing the current tab selects a neighbour; unblocked, that signal would switch pages from
    // inside the removal.
    const QSignalBlocker block(m_tabs);
    m_tabs->removeTab(index);
    // With page 2 active, removing page 0 keeps the same page active as index 1; removing page 2
    // itself leaves none active.
    if (m_active == index)
        m_active = -1;
    else if (m_active > index)
        --m_active;
}

TQPropertyPage* TQPropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[size_t(index)].data() : nullptr;
}

int TQPropertySheet::GetPageIndex(const TQPropertyPage* page) const {
    const auto found = std::find(m_pages.begin(), m_pages.end(), page);
    return found == m_pages.end() ? -1 : int(found - m_pages.begin());
}

TQPropertyPage* TQPropertySheet::GetActivePage() const { return GetPage(m_active); }

bool TQPropertySheet::SetActivePage(TQPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

bool TQPropertySheet::SetActivePage(int index) {
    TQPropertyPage* page = GetPage(index);
    if (!page)
        return false;
    if (index == m_active)
        return true;
    if (TQPropertyPage* active = GetActivePage(); active && !active->OnKillActive())
        return false;
    if (!page->m_initialised) {
        page->m_initialised = true;
        page->OnInitDialog();
    }
    // A refusal returns before Activate, so the stack and m_active stay on the old page.
    if (!page->OnSetActive())
        return false;
    Activate(index);
    return true;
}

// Shows the page at index as the active one, without asking anyone.
void TQPropertySheet::Activate(int index) {
    m_active = index;
    m_stack->setCurrentIndex(index);
    const QSignalBlocker block(m_tabs);
    m_tabs->setCurrentIndex(index);
}

void TQPropertySheet::OnTabChanged(int index) {
    // The tab bar has already moved when the signal arrives, so a refusal has to move it back to
    // the page still shown.
    if (!SetActivePage(index)) {
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(m_active);
    }
}

void TQPropertySheet::SetWizardMode() {
    m_wizard = true;
    ShowMode();
}

void TQPropertySheet::ShowMode() {
    m_tabs->setVisible(!m_wizard);
    for (int i = 0; i < GetPageCount(); ++i)
        m_tabs->setTabText(i, m_pages[size_t(i)]->GetCaption());
    for (int id : {IdWizBack, IdWizNext, IdWizFinish})
        GetButton(id)->setVisible(m_wizard);
    for (int id : {IdOK, IdApplyNow})
        GetButton(id)->setVisible(!m_wizard);
    SetWizardButtons(WizBack | WizNext);
    UpdateApply();
}

void TQPropertySheet::SetWizardButtons(uint32_t flags) {
    // Flags 9 (WizBack and WizDisabledFinish) show a greyed Finish instead of Next, flags 5 show
    // it enabled, and flags 3 show Back and Next.
    const bool finish = (flags & (WizFinish | WizDisabledFinish)) != 0;
    GetButton(IdWizBack)->setEnabled((flags & WizBack) != 0);
    GetButton(IdWizNext)->setEnabled((flags & WizNext) != 0);
    // Finish takes the place of Next when the wizard offers it.
    GetButton(IdWizNext)->setVisible(m_wizard && !finish);
    GetButton(IdWizFinish)->setVisible(m_wizard && finish);
    GetButton(IdWizFinish)->setEnabled((flags & WizFinish) != 0);
    // Enter presses the button that goes on.
    GetButton(!m_wizard ? IdOK : finish ? IdWizFinish : IdWizNext)->setDefault(true);
}

void TQPropertySheet::UpdateApply() {
    const bool modified = std::any_of(m_pages.begin(), m_pages.end(),
                                      [](const QPointer<TQPropertyPage>& p) { return p && p->m_modified; });
    GetButton(IdApplyNow)->setEnabled(modified);
}

int TQPropertySheet::DoModal() {
    if (GetPageCount() == 0)
        return IdCancel;
    m_active = -1;
    // With three pages, a start page of 7 becomes 2 and -3 becomes 0.
    const int start = std::clamp(m_startPage, 0, GetPageCount() - 1);
    TQPropertyPage* page = GetPage(start);
    page->m_initialised = true;
    page->OnInitDialog();
    // The answer is not used: the start page is shown even when it refuses.
    page->OnSetActive();
    Activate(start);
    const int result = exec();
    EndRun();
    return result;
}

// The page windows end with the run: each page is initialised anew the next time.
void TQPropertySheet::EndRun() {
    for (const QPointer<TQPropertyPage>& page : m_pages) {
        if (!page)
            continue;
        page->m_initialised = false;
        page->m_modified = false;
    }
    m_active = -1;
    UpdateApply();
}

void TQPropertySheet::PressButton(int id) {
    // isVisible is false while the dialog is closed and for the buttons of the other mode, so such
    // a press does nothing.
    if (QPushButton* button = GetButton(id); button && button->isVisible() && button->isEnabled())
        button->click();
}

// Every page that was shown commits; one that refuses becomes active and the sheet stays.
bool TQPropertySheet::ApplyPages() {
    // The active page gets its chance to refuse before any page commits.
    if (TQPropertyPage* active = GetActivePage(); active && !active->OnKillActive())
        return false;
    for (int i = 0; i < GetPageCount(); ++i) {
        TQPropertyPage* page = GetPage(i);
        if (!page->m_initialised)
            continue;
        if (!page->OnApply()) {
            SetActivePage(i);
            return false;
        }
        page->m_modified = false;
    }
    UpdateApply();
    return true;
}

void TQPropertySheet::OnOK() {
    if (ApplyPages())
        done(IdOK);
}

void TQPropertySheet::OnApplyNow() { ApplyPages(); }

// QDialog also calls this for Escape and for closing the window, so the pages hear OnCancel on
// those ways out too.
void TQPropertySheet::reject() {
    for (const QPointer<TQPropertyPage>& page : m_pages)
        if (page && page->m_initialised)
            page->OnCancel();
    done(IdCancel);
}

void TQPropertySheet::OnWizardStep(bool forward) {
    TQPropertyPage* active = GetActivePage();
    if (!active)
        return;
    // An answer of 0 means the neighbour, -1 means stay, and any other value is the template id of
    // the page to go to. Past either end GetPage finds no page, so the step does nothing.
    const int32_t target = forward ? active->OnWizardNext() : active->OnWizardBack();
    if (target == -1)
        return;
    if (target == 0) {
        SetActivePage(m_active + (forward ? 1 : -1));
        return;
    }
    const auto found = std::find_if(m_pages.begin(), m_pages.end(), [target](const QPointer<TQPropertyPage>& p) {
        return p && p->GetTemplateId() == uint32_t(target);
    });
    if (found != m_pages.end())
        SetActivePage(int(found - m_pages.begin()));
}

void TQPropertySheet::OnWizardFinish() {
    TQPropertyPage* active = GetActivePage();
    if (active && active->OnWizardFinish())
        done(IdWizFinish);
}
