/*
 * Shows a list of visited folders or categories and hands back the id of the one picked. Run
 * builds the dialog, OnInitDialog turns each id of the history into an entry through AddEntry and
 * EntryText, and accept stores the selected entry's id in m_nOid. That field has two roles: before
 * the choice it holds the entry to preselect, afterwards the result. Each entry carries its id in
 * Qt::UserRole, which links the displayed text back to the record.
 */
#include "dialogs/DlgFolderGroupHistory.h"

#include "DialogLayout.h"
#include "QDLLogfile.h"
#include "TQFolder.h"
#include "TQGroup.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "dialogs/DialogBeep.h"

#include <memory>

namespace {

constexpr char16_t LogName[] = u"CDlgFolderGroupHistory";
constexpr char16_t SourceName[] = u"DlgFolderGroupHistory";

} // namespace

CDlgFolderGroupHistory::CDlgFolderGroupHistory(CTQWinEngine* engine, const std::vector<uint32_t>& history,
                                               bool categories, uint32_t current, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_engine(engine), m_history(history), m_bCategories(categories),
      m_nOid(current) {
    setWindowTitle(u"History"_qs);
    DialogLayout::SizeDialog(this, 226, 166);
    m_list.setSortingEnabled(true);
    DialogLayout::PlaceControl(this, &m_list, IdEntries, QRect(7, 7, 212, 133));
    m_goto.setText(u"Go to"_qs);
    m_goto.setDefault(true);
    DialogLayout::PlaceControl(this, &m_goto, IdGoto, QRect(115, 145, 50, 14));
    m_cancel.setText(u"Cancel"_qs);
    DialogLayout::PlaceControl(this, &m_cancel, IdCancel, QRect(169, 145, 50, 14));
    connect(&m_list, &QListWidget::itemSelectionChanged, this, [this] { UpdateGoto(); });
    // A double click and the button both end in accept, which checks the selection itself and so
    // does not rely on the button's state.
    connect(&m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(&m_goto, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

CDlgFolderGroupHistory::~CDlgFolderGroupHistory() = default;

bool CDlgFolderGroupHistory::Run(CTQWinEngine& engine, const std::vector<uint32_t>& history, bool categories,
                                 uint32_t current, uint32_t& chosen, QWidget* parent) {
    CDlgFolderGroupHistory dialog(&engine, history, categories, current, parent);
    // chosen keeps its old value when the dialog is cancelled.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = dialog.GetOid();
    return true;
}

void CDlgFolderGroupHistory::OnInitDialog() {
    CDialogBase::OnInitDialog();
    const CWaitCursor wait;
    // Room for long paths without measuring each entry.
    m_list.SetHorizontalExtent(1000);
    for (const uint32_t oid : m_history)
        AddEntry(oid);
    // The list sorts itself, so a row does not match a position in m_history and the current entry
    // has to be found by its id. If it was left out, nothing is preselected.
    for (int row = 0; row < m_list.count(); ++row) {
        if (m_list.item(row)->data(Qt::UserRole).toUInt() == m_nOid) {
            m_list.setCurrentRow(row);
            break;
        }
    }
}

void CDlgFolderGroupHistory::AddEntry(uint32_t oid) {
    const QString text = EntryText(oid);
    if (text.isEmpty())
        return;
    auto item = std::make_unique<QListWidgetItem>(text);
    item->setData(Qt::UserRole, oid);
    // addItem takes ownership, so the pointer is released to the list. The id is already set by
    // then, so the entry is complete when it is added.
    m_list.addItem(item.release());
}

QString CDlgFolderGroupHistory::EntryText(uint32_t oid) const {
    if (!m_engine)
        return {};
    if (m_bCategories) {
        CTQGroup group;
        QString full;
        if (const uint32_t code = m_engine->GetGroup(oid, group); code != TQErr::Ok) {
            LogFailure(code, __LINE__);
            return {};
        }
        // A failure here also leaves the entry out, but only the failure of GetGroup above is
        // logged.
        return m_engine->GetFullGroupName(oid, full) == TQErr::Ok ? full : QString();
    }
    CTQFolder folder;
    if (const uint32_t code = m_engine->GetFolder(oid, folder); code != TQErr::Ok) {
        LogFailure(code, __LINE__);
        return {};
    }
    return folder.URI().WindowsPath();
}

void CDlgFolderGroupHistory::LogFailure(uint32_t code, int line) const {
    // Uses m_engine unchecked: EntryText, the caller, has already returned when it is null.
    if (CQDLLogfile* log = m_engine->LogFile())
        log->AddError(code, LogName, line, SourceName);
}

void CDlgFolderGroupHistory::UpdateGoto() {
    m_goto.setEnabled(!m_list.selectedItems().isEmpty());
}

// Without a chosen entry the dialog stays open: there is nowhere to go.
void CDlgFolderGroupHistory::accept() {
    const QList<QListWidgetItem*> selected = m_list.selectedItems();
    if (selected.isEmpty()) {
        CDialogBeep::Beep();
        m_nOid = 0;
        return;
    }
    m_nOid = selected.front()->data(Qt::UserRole).toUInt();
    CDialogBase::accept();
}
