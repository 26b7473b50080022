/*
 * Lets the user pick a page and a stored resolution, then hands both back through getters.
 * OnInitDialog fills the list and disables whichever choice does not apply. On OK, accept
 * validates the page first and then looks up the chosen entry, so a refused page leaves the
 * earlier results untouched.
 */
#include "imageeditor/DlgImgPageMultiResChooser.h"

#include "res/Tavora4Strings.h"
#include "DialogLayout.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

namespace {

constexpr uint32_t kDefaultResolution = 356;

} // namespace

// A negative initial page is raised to 0 before the cast, since -1 would become 4294967295 as an
// unsigned value.
CDlgImgPageMultiResChooser::CDlgImgPageMultiResChooser(const Resolutions& resolutions, int32_t initialPage,
                                                       int32_t pageCount, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_resolutions(resolutions), m_initialPage(initialPage),
      m_pageCount(pageCount), m_pageEdit(new QSpinBox), m_resolutionText(new QLabel(QStringLiteral("&Resolution:"))),
      m_pageText(new QLabel(QStringLiteral("&Page:"))), m_resolutionList(new QComboBox),
      m_page(uint32_t(std::max(0, initialPage))) {
    setWindowTitle(QStringLiteral("Multipage / MultiRes Image"));
    CreateControls();
}

CDlgImgPageMultiResChooser::~CDlgImgPageMultiResChooser() = default;

void CDlgImgPageMultiResChooser::CreateControls() {
    using namespace DialogLayout;
    SizeDialog(this, 186, 76);
    m_pageText->setBuddy(m_pageEdit);
    m_resolutionText->setBuddy(m_resolutionList);
    PlaceControl(this, m_pageText, IdPageText, QRect(7, 9, 50, 8));
    PlaceControl(this, m_pageEdit, IdPage, QRect(60, 7, 50, 14));
    PlaceControl(this, m_resolutionText, IdResolutionText, QRect(7, 29, 50, 8));
    PlaceControl(this, m_resolutionList, IdResolutions, QRect(60, 27, 119, 60));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    PlaceControl(this, ok, QDialog::Accepted, QRect(71, 55, 50, 14));
    PlaceControl(this, cancel, 2, QRect(129, 55, 50, 14));
    connect(ok, &QPushButton::clicked, this, &CDlgImgPageMultiResChooser::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Holds the bound to 1..MaxPage: a page count of 0 gives 1, and 20000 gives 9999.
int CDlgImgPageMultiResChooser::PageBound() const { return std::clamp(m_pageCount, 1, MaxPage); }

void CDlgImgPageMultiResChooser::OnInitDialog() {
    CDialogBase::OnInitDialog();
    FillResolutions();
    // The range must come first, because setValue holds the value to it. An initial page of 0
    // shows as 1, while m_page keeps 0 as long as the page box stays disabled.
    m_pageEdit->setRange(1, PageBound());
    m_pageEdit->setValue(m_initialPage);
    if (m_pageCount == 1 || m_initialPage == 0) {
        m_resolutionList->setFocus();
        m_pageEdit->setEnabled(false);
        m_pageText->setEnabled(false);
    }
    if (m_resolutions.empty()) {
        m_pageEdit->setFocus();
        m_resolutionList->setEnabled(false);
        m_resolutionText->setEnabled(false);
    }
}

// Each list entry carries a key as its data: 0 for the default entry, then 1, 2 and so on for the
// stored resolutions. The same key finds the size in m_entries, so the label text is never parsed
// back.
void CDlgImgPageMultiResChooser::FillResolutions() {
    RegisterTavora4Strings();
    m_resolutionList->clear();
    m_resolutionList->addItem(LoadTavora4String(kDefaultResolution), 0);
    for (const CTQImgEngine::SResolution& resolution : m_resolutions) {
        m_entries[++m_entryCounter] = resolution;
        m_resolutionList->addItem(QStringLiteral("%1x%2").arg(resolution.Width).arg(resolution.Height),
                                  m_entryCounter);
    }
    m_resolutionList->setCurrentIndex(0);
}

// Reads the text and not value(), so an emptied box is refused instead of yielding the spin box's
// last number. m_page changes only on success.
bool CDlgImgPageMultiResChooser::TakePage() {
    bool number = false;
    const qlonglong page = m_pageEdit->text().trimmed().toLongLong(&number);
    if (!number || page < 1 || page > PageBound()) {
        ShowRangeMessage();
        return false;
    }
    m_page = uint32_t(page);
    return true;
}

// The message deletes itself when closed and the QPointer then turns null, so a later refusal
// makes a new one; one still showing is reused. open() returns at once, so the page box is focused
// and selected while the message is up.
void CDlgImgPageMultiResChooser::ShowRangeMessage() {
    if (!m_rangeMessage) {
        m_rangeMessage = new QMessageBox(QMessageBox::Warning, windowTitle(), QString(), QMessageBox::Ok, this);
        m_rangeMessage->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_rangeMessage->setText(QStringLiteral("Please enter an integer between 1 and %1.").arg(PageBound()));
    m_rangeMessage->open();
    m_pageEdit->setFocus();
    m_pageEdit->selectAll();
}

// A disabled page box is not checked, and m_page keeps the initial page.
void CDlgImgPageMultiResChooser::accept() {
    if (m_pageEdit->isEnabled() && !TakePage())
        return;
    // Index 0 is the default entry and -1 means no selection; both leave the chosen size at (0,
    // 0).
    if (m_resolutionList->currentIndex() >= 1) {
        const auto entry = m_entries.find(m_resolutionList->currentData().toInt());
        if (entry != m_entries.end()) {
            m_chosenWidth = entry->second.Width;
            m_chosenHeight = entry->second.Height;
        }
    }
    QDialog::accept();
}
