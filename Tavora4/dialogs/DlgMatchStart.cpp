/*
 * Runs the modal chooser that precedes a selection run. Construction lays out the controls, and
 * OnInitDialog then fills the list through the template access object and picks the entry shown
 * first. Each entry carries its template id as item data, with 0 for the fixed entries, so only
 * the position in the list tells those apart. Finish turns the current entry into the public
 * result members and remembers the choice in the settings before it ends the dialog.
 */
#include "dialogs/DlgMatchStart.h"

#include "DialogLayout.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "dialogs/ImageStrip.h"
#include "dialogs/SelTemplateAccess.h"
#include "res/Tavora4Strings.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace {

constexpr char16_t Source[] = u"DlgMatchStart";
constexpr uint32_t UseCurrentSettings = 97;
constexpr uint32_t NewInteractiveSelection = 95;

// Null without an application object or without its settings. SelectInitialEntry then falls back
// to the first entry and StoreLastTemplate stores nothing.
CSettings* AppSettings() {
    CTavoraApp* app = TavoraApp();
    return app ? app->GetSettings() : nullptr;
}

} // namespace

CDlgMatchStart::CDlgMatchStart(CTQWinEngine& engine, bool originalsAvailable, bool offerCurrent, QWidget* parent)
    : CDlgMatchStart(std::make_unique<CSelTemplateAccess>(engine), originalsAvailable, offerCurrent, parent) {}

CDlgMatchStart::CDlgMatchStart(std::unique_ptr<CSelTemplateAccess> access, bool originalsAvailable,
                               bool offerCurrent, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_access(std::move(access)), m_bOriginals(originalsAvailable),
      m_bOfferCurrent(offerCurrent), m_list(new QComboBox), m_warningText(new QLabel), m_warningIcon(new QLabel),
      m_run(new QPushButton(QStringLiteral("&Run"))), m_edit(new QPushButton(QStringLiteral("&Edit..."))),
      m_cancel(new QPushButton(QStringLiteral("Cancel"))) {
    setWindowTitle(QStringLiteral("Run Selection"));
    CreateControls();
}

CDlgMatchStart::~CDlgMatchStart() = default;

void CDlgMatchStart::CreateControls() {
    using namespace DialogLayout;
    SizeDialog(this, 250, 100);
    auto* label = new QLabel(QStringLiteral("Available Selection Templates: "));
    label->setBuddy(m_list);
    PlaceControl(this, label, -1, QRect(7, 7, 180, 8));
    PlaceControl(this, m_list, IdTemplates, QRect(7, 18, 180, 14));
    m_list->setIconSize(QSize(CImageStrip::ImageWidth, CImageStrip::ImageWidth));
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    m_warningIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(side, side));
    PlaceControl(this, m_warningIcon, IdNoOriginalsIcon, QRect(7, 42, 20, 20));
    m_warningText->setWordWrap(true);
    m_warningText->setText(LoadTavora4String(IdNoOriginalsText));
    PlaceControl(this, m_warningText, IdNoOriginalsText, QRect(32, 42, 155, 40));
    m_run->setDefault(true);
    PlaceControl(this, m_run, IdRun, QRect(193, 7, 50, 14));
    PlaceControl(this, m_edit, IdEdit, QRect(193, 24, 50, 14));
    PlaceControl(this, m_cancel, IdCancel, QRect(193, 41, 50, 14));
    connect(m_run, &QPushButton::clicked, this, [this] { Finish(ActionRun); });
    connect(m_edit, &QPushButton::clicked, this, [this] { Finish(ActionEdit); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Filling the list emits this as well, because the first item added to an empty combo box
    // becomes the current one.
    connect(m_list, &QComboBox::currentIndexChanged, this, &CDlgMatchStart::UpdateRunButton);
}

void CDlgMatchStart::OnInitDialog() {
    CDialogBase::OnInitDialog();
    m_warningText->setVisible(!m_bOriginals);
    m_warningIcon->setVisible(!m_bOriginals);
    if (!FillList())
        return EndWithCancel();
    SelectInitialEntry();
    // Called directly because setCurrentIndex emits no signal when the index is already current,
    // as it is for entry 0 after the fill.
    UpdateRunButton();
}

// The dialog may not end while it is being shown: the end waits for the dialog's loop.
void CDlgMatchStart::EndWithCancel() {
    // The timer has the dialog as its context, so nothing fires if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this] { done(IDCANCEL); });
}

bool CDlgMatchStart::FillList() {
    m_list->clear();
    std::vector<CSelTemplateAccess::STemplateEntry> entries;
    bool listRead = false;
    if (const uint32_t code = m_access->ReadTemplatesByName(entries, listRead); code != TQErr::Ok) {
        m_access->ReportError(code, __LINE__, Source);
        return false;
    }
    const CImageStrip images(BitmapId);
    // NewSelectionIndex relies on this order. With the current settings offered they are entry 0,
    // the new selection is 1 and templates start at 2; otherwise the new selection is 0 and
    // templates start at 1.
    if (m_bOfferCurrent)
        m_list->addItem(images.Icon(ImageFixed), LoadTavora4String(UseCurrentSettings), 0u);
    m_list->addItem(images.Icon(ImageFixed), LoadTavora4String(NewInteractiveSelection), 0u);
    for (const CSelTemplateAccess::STemplateEntry& entry : entries) {
        // A template that needs originals is left out while there are none. If it was the last one
        // used, findData does not find it later.
        if (entry.needsOriginals && !m_bOriginals)
            continue;
        m_list->addItem(images.Icon(entry.needsOriginals ? ImageNeedsOriginals : ImageTemplate), entry.name,
                        entry.id);
    }
    return true;
}

void CDlgMatchStart::SelectInitialEntry() {
    int index = 0;
    if (!m_bOfferCurrent) {
        const CSettings* settings = AppSettings();
        // findData gives -1 for an id that is not listed, and max turns that into entry 0. With
        // templates 12 and 15 listed and 15 stored, the result is index 2; a stored 0 matches the
        // new selection at index 0.
        const int last = settings ? m_list->findData(uint32_t(settings->Data.LastSelectionTemplate)) : -1;
        index = std::max(last, 0);
    }
    m_list->setCurrentIndex(index);
}

void CDlgMatchStart::UpdateRunButton() {
    const int index = m_list->currentIndex();
    // A new selection can only be edited, not run. The index is -1 while the list is empty.
    m_run->setEnabled(index >= 0 && index != NewSelectionIndex());
}

// Leaves the stored template alone when the current settings are offered, matching
// SelectInitialEntry, which does not read it in that case. A new interactive selection is stored
// as 0.
void CDlgMatchStart::StoreLastTemplate() const {
    if (m_bOfferCurrent)
        return;
    if (CSettings* settings = AppSettings())
        settings->Data.LastSelectionTemplate = int32_t(m_list->currentData().toUInt());
}

void CDlgMatchStart::Finish(EAction action) {
    StoreLastTemplate();
    m_nAction = action;
    m_nTemplateId = m_list->currentData().toUInt();
    if (m_nTemplateId != 0)
        m_nSource = SourceTemplate;
    else
        m_nSource = m_bOfferCurrent && m_list->currentIndex() == 0 ? SourceCurrent : SourceNew;
    done(IDOK);
}
