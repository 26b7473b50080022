/*
 * Lists the button configurations found in the document's blob store and works on them through
 * m_current, the configuration of the bar. OnInitDialog fills the list, where each entry carries
 * its OID, and loading, saving and deleting start from SelectedOid. Other records are read and
 * rewritten through scratch configurations, so m_current itself changes only in OnLoad and OnNew.
 * The document may be null, which leaves the list empty; m_current must not be null, as it is used
 * without a check.
 */
#include "shell/DlgOCCConfig.h"

#include "TQBlobStore.h"
#include "document/TQDatabaseDocument.h"
#include "WaitCursor.h"
#include "DialogLayout.h"
#include "shell/OneClickConfig.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>

namespace {

constexpr int SqliteOk = 0;

CTQBlobStore* OneClickStore(TQDatabaseDocument* document) {
    return document ? document->GetOneClickStore() : nullptr;
}

QLabel* WrappedLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

CDlgOCCConfig::CDlgOCCConfig(TQDatabaseDocument* document, IOneClickConfig* current, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_document(document), m_current(current),
      m_list(new QListWidget), m_currentLabel(WrappedLabel(QStringLiteral("&Configurations: (current: %s)"))),
      m_newName(new QLineEdit), m_delete(new QPushButton(QStringLiteral("&Delete"))),
      m_new(new QPushButton(QStringLiteral("&New"))) {
    setWindowTitle(QStringLiteral("Manage One-Click Configurations"));
    CreateControls();
}

CDlgOCCConfig::~CDlgOCCConfig() = default;

void CDlgOCCConfig::CreateControls() {
    using namespace DialogLayout;
    SizeDialog(this, 280, 188);
    PlaceControl(this,
                 WrappedLabel(QStringLiteral("By using multiple configurations for your One-Click Bar you can "
                                             "adapt Tavora for different workflows or usage scenarios.")),
                 -1, QRect(7, 7, 266, 18));
    PlaceControl(this, m_currentLabel, IdCurrent, QRect(7, 30, 200, 8));
    m_currentLabel->setBuddy(m_list);
    PlaceControl(this, m_list, IdList, QRect(7, 41, 206, 80));
    auto* load = new QPushButton(QStringLiteral("&Load"));
    auto* save = new QPushButton(QStringLiteral("&Save"));
    PlaceControl(this, load, IdLoad, QRect(219, 41, 54, 14));
    PlaceControl(this, save, IdSave, QRect(219, 59, 54, 14));
    PlaceControl(this, m_delete, IdDelete, QRect(219, 77, 54, 14));
    auto* newLabel = WrappedLabel(QStringLiteral("Save the current configuration under a ne&w name:"));
    newLabel->setBuddy(m_newName);
    PlaceControl(this, newLabel, -1, QRect(7, 128, 206, 8));
    PlaceControl(this, m_newName, IdNewName, QRect(7, 139, 206, 14));
    PlaceControl(this, m_new, IdNew, QRect(219, 139, 54, 14));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* help = new QPushButton(QStringLiteral("&Help"));
    PlaceControl(this, ok, QDialog::Accepted, QRect(105, 167, 54, 14));
    PlaceControl(this, cancel, 2, QRect(163, 167, 54, 14));
    PlaceControl(this, help, IdHelp, QRect(221, 167, 52, 14));

    connect(load, &QPushButton::clicked, this, &CDlgOCCConfig::OnLoad);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CDlgOCCConfig::OnLoad);
    connect(save, &QPushButton::clicked, this, &CDlgOCCConfig::OnSave);
    connect(m_delete, &QPushButton::clicked, this, &CDlgOCCConfig::OnDelete);
    connect(m_new, &QPushButton::clicked, this, &CDlgOCCConfig::OnNew);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The help key's way: the dialog's own help page.
    connect(help, &QPushButton::clicked, help, [help] {
        // The key press goes to the button itself; a push button does not use F1, so Qt passes the
        // event on to its parents until one accepts it.
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(help, &f1);
    });
    connect(m_list, &QListWidget::currentRowChanged, this, &CDlgOCCConfig::UpdateButtons);
    connect(m_newName, &QLineEdit::textChanged, this, &CDlgOCCConfig::UpdateButtons);
}

void CDlgOCCConfig::OnInitDialog() {
    CDialogBase::OnInitDialog();
    FillList();
    m_currentLabel->setText(QStringLiteral("&Configurations: (current: %1)").arg(m_current->GetName()));
    // Called by hand because an empty list and an empty name field emit no signal, which would
    // leave both buttons enabled.
    UpdateButtons();
}

void CDlgOCCConfig::FillList() {
    m_list->clear();
    std::vector<uint32_t> oids;
    CTQBlobStore* store = OneClickStore(m_document);
    if (!store || store->GetOids(oids) != SqliteOk)
        return;
    const std::unique_ptr<IOneClickConfig> scratch = m_current->MakeScratch();
    int selected = oids.empty() ? -1 : 0;
    for (uint32_t oid : oids) {
        if (!scratch->Load(oid))
            continue;
        // The count before the entry is added is the row it will get. With OIDs 1, 4 and 7, where
        // 4 does not load and 7 is current, that is row 1.
        if (oid == m_current->GetOid())
            selected = m_list->count();
        AddEntry(scratch->GetName(), oid);
    }
    // If the current configuration is not listed, the first row is selected; if no record could be
    // read, count() - 1 is -1 and nothing is selected.
    m_list->setCurrentRow(std::min(selected, m_list->count() - 1));
}

void CDlgOCCConfig::AddEntry(const QString& name, uint32_t oid) {
    // Passing the list to the constructor appends the item and makes the list its owner. Later
    // actions find the record by the OID stored with it, not by the name shown.
    auto* item = new QListWidgetItem(name, m_list);
    item->setData(Qt::UserRole, oid);
}

uint32_t CDlgOCCConfig::SelectedOid() const {
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->data(Qt::UserRole).toUInt() : 0;
}

void CDlgOCCConfig::UpdateButtons() {
    const uint32_t oid = SelectedOid();
    m_delete->setEnabled(oid != 0 && oid != FirstOid);
    m_new->setEnabled(!m_newName->text().isEmpty());
}

void CDlgOCCConfig::OnLoad() {
    const uint32_t oid = SelectedOid();
    if (oid == 0)
        return;
    const CWaitCursor wait;
    // A failed load empties the configuration it reads into: the bar's own one reads only
    // a record that a scratch configuration could read just now.
    const std::unique_ptr<IOneClickConfig> scratch = m_current->MakeScratch();
    // The dialog closes only after a successful load; otherwise it beeps and stays open for
    // another choice.
    if (scratch->Load(oid) && m_current->Load(oid))
        accept();
    else
        QApplication::beep();
}

void CDlgOCCConfig::OnSave() {
    const uint32_t oid = SelectedOid();
    if (oid == 0)
        return;
    const CWaitCursor wait;
    const std::unique_ptr<IOneClickConfig> scratch = m_current->MakeScratch();
    if (!scratch->Load(oid))
        return;
    // The scratch configuration was just loaded from the selected record, so it stands for that
    // record and takes over the bar's buttons, while m_current still belongs to its own record.
    scratch->TakeButtons(*m_current);
    uint32_t stored = 0;
    scratch->Store(stored);
}

void CDlgOCCConfig::OnDelete() {
    const uint32_t oid = SelectedOid();
    CTQBlobStore* store = OneClickStore(m_document);
    if (oid == 0 || oid == FirstOid || !store)
        return;
    const CWaitCursor wait;
    // The row goes only after the store has deleted the record. takeItem hands the entry over
    // without deleting it, so the temporary unique_ptr frees it at the end of the statement.
    if (store->Delete(oid) == SqliteOk)
        std::unique_ptr<QListWidgetItem>(m_list->takeItem(m_list->currentRow()));
    UpdateButtons();
}

void CDlgOCCConfig::OnNew() {
    const QString name = m_newName->text();
    if (name.isEmpty())
        return;
    const QString oldName = m_current->GetName();
    const uint32_t oldOid = m_current->GetOid();
    m_current->SetName(name);
    // OID 0 marks a configuration that has no record yet, so Store makes a new one and returns its
    // OID in stored. The old name and OID are kept above in case that fails.
    m_current->SetOid(0);
    uint32_t stored = 0;
    if (m_current->Store(stored)) {
        m_current->SetOid(stored);
        AddEntry(name, stored);
        m_list->setCurrentRow(m_list->count() - 1);
    } else {
        // The bar keeps saving under its own record: it must not come back renamed.
        m_current->SetName(oldName);
        m_current->SetOid(oldOid);
    }
    // Clearing the field emits textChanged, and UpdateButtons then disables New until a name is
    // typed.
    m_newName->clear();
}
