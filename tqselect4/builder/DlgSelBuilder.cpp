/*
 * Runs one editing session on a selector the caller owns. The constructor only makes the buttons
 * and notes the start page; OnInitDialog must follow before the dialog is shown, as it creates the
 * master and loads the criteria. OK validates the visible page, stores into a copy and hands that
 * back, while both endings pass through done, which saves the window placement. The selector and
 * the list of originals are held by reference and must outlive the dialog.
 */
#include "builder/DlgSelBuilder.h"

#include "DialogBase.h"
#include "DialogLayout.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQSelector.h"
#include "TQWinEngine.h"
#include "TQWnd.h"
#include "WindowPlacement.h"
#include "WindowPlacementRecord.h"
#include "builder/PPSelBase.h"
#include "builder/SelectLog.h"

#include <QKeyEvent>

namespace {

constexpr char16_t kSource[] = u"DlgSelBuilder";

struct SButton {
    uint32_t id;
    const char* text;
    QRect units;
};
// OK, Cancel and Help of template 14000, in dialog units.
constexpr std::array<SButton, 3> kButtons{{
    {1, "OK", {272, 276, 48, 14}},
    {2, "Cancel", {332, 276, 48, 14}},
    {CDlgSelBuilder::HelpId, "&Help", {384, 276, 48, 14}},
}};

} // namespace

CDlgSelBuilder::CDlgSelBuilder(CTQWinEngine* engine, CTQSelector& selector, const QStringList& originals,
                               bool load, const QString& startPage, QWidget* parent)
    : QDialog(parent), m_originals(originals), m_engine(engine), m_load(load), m_selector(selector) {
    // The caption is the dialog template's; string 14000 is a warning of the dimensions page.
    setWindowTitle(QStringLiteral("Selection Builder"));
    setWindowFlags(windowFlags() | Qt::WindowContextHelpButtonHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(CDialogBase::MapDialogRect(QRect(0, 0, 439, 295), font()).size());
    for (size_t i = 0; i < kButtons.size(); ++i) {
        m_buttons[i].setText(QString::fromLatin1(kButtons[i].text));
        DialogLayout::PlaceControl(this, &m_buttons[i], int32_t(kButtons[i].id), kButtons[i].units);
    }
    m_buttons[0].setDefault(true);
    QObject::connect(&m_buttons[0], &QPushButton::clicked, this, [this] { accept(); });
    QObject::connect(&m_buttons[1], &QPushButton::clicked, this, [this] { reject(); });
    QObject::connect(&m_buttons[2], &QPushButton::clicked, this, [this] { OnHelp(); });
    m_master.SetStartPage(startPage);
}

CDlgSelBuilder::~CDlgSelBuilder() = default;

bool CDlgSelBuilder::OnInitDialog() {
    m_master.SetEngine(m_engine);
    m_master.SetOriginals(&m_originals);
    CTQWnd::SetDlgCtrlID(&m_master, MasterId);
    if (!m_master.Create())
        return false;
    // Measured while the window still has its initial size, before the layout and the restored
    // placement use it. OK starts at unit 272 of 439, so it stays about 167 units from the right
    // edge at any width.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_rightDistances[i] = width() - m_buttons[i].x();
    // A failed load is only logged; the dialog still opens.
    if (m_load) {
        if (const uint32_t code = m_master.LoadSelector(m_selector); code != TQErr::Ok)
            SelectLog::Error(m_engine, code, kSource, __LINE__);
    }
    LayoutChildren();
    CWindowPlacement placement;
    placement.Restore(QString::fromLatin1(PlacementSection), this, SW_HIDE);
    return true;
}

void CDlgSelBuilder::LayoutChildren() {
    const QRect margins = CDialogBase::MapDialogRect(QRect(0, 0, 4, 4), font());
    const int mx = margins.width();
    const int my = margins.height();
    const int w = width();
    const int h = height();
    const int b = m_buttons[0].height();
    // Three vertical margins: above the master, between it and the buttons, and below them. With h
    // 600, my 8 and b 28 the master is 548 high and ends at 556, and the buttons start at 564.
    m_master.setGeometry(mx, my, w - 2 * mx, h - 3 * my - b);
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i].move(w - m_rightDistances[i], h - my - b);
}

void CDlgSelBuilder::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayoutChildren();
}

void CDlgSelBuilder::accept() {
    // A page that refuses its values keeps the dialog open, as leaving the page would.
    if (CPPSelBase* shown = m_master.Container().CurrentPage(); shown && !shown->Validate()) {
        shown->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The caller's selector changes only when the whole store succeeded.
    CTQSelector stored(m_selector);
    const uint32_t code = m_master.StoreSelector(stored);
    // On failure the partly filled copy is dropped and the dialog stays open for another try.
    if (code != TQErr::Ok) {
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONWARNING);
        return;
    }
    m_selector = std::move(stored);
    QDialog::accept();
}

void CDlgSelBuilder::done(int result) {
    // Saved before QDialog::done hides the window, and only once even if done is called again.
    if (!m_placementSaved) {
        m_placementSaved = true;
        CWindowPlacement placement;
        placement.Save(QString::fromLatin1(PlacementSection), this);
    }
    QDialog::done(result);
}

void CDlgSelBuilder::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDlgSelBuilder::OnHelp() {
    CDialogBase::CallHelpHook(CDialogBase::HelpIdBase + TemplateId, CDialogBase::HelpContext);
}
