/*
 * Asks for one folder, typed or browsed, and whether its sub-folders count. The caller sets
 * m_strPath and calls DoModal, which fills the controls and then runs an installed runner or the
 * modal loop. m_strPath follows the edit while the dialog is open, so it may have changed even
 * after Cancel; the check box and the edit's own text are taken over only in accept().
 */
#include "match/DlgExternalMatchSelFolder.h"

#include "DialogBase.h"
#include "DialogLayout.h"
#include "TQPathFunctions.h"
#include "TQFileDialog.h"

#include <utility>

namespace {

CDlgExternalMatchSelFolder::Browser& CurrentBrowser() {
    static CDlgExternalMatchSelFolder::Browser browser;
    return browser;
}

CDlgExternalMatchSelFolder::Runner& CurrentRunner() {
    static CDlgExternalMatchSelFolder::Runner runner;
    return runner;
}

bool Browse(QObject* owner, const QString& start, QString& chosen) {
    if (const auto& browser = CurrentBrowser())
        return browser(owner, start, QString(), chosen);
    // The answer has no separate sign for Cancel: an empty path stands for it.
    chosen = TQFileDialog::ChooseFolder(qobject_cast<QWidget*>(owner), QString(), start);
    return !chosen.isEmpty();
}

} // namespace

CDlgExternalMatchSelFolder::CDlgExternalMatchSelFolder(CTQWinEngine* engine, QWidget* parent)
    : QDialog(parent), m_engine(engine) {
    setWindowTitle(u"Select folder"_qs);
    DialogLayout::SizeDialog(this, 246, 62);
    DialogLayout::PlaceControl(this, &m_edit, IdPath, QRect(7, 7, 212, 14));
    m_browse.setText(u"..."_qs);
    DialogLayout::PlaceControl(this, &m_browse, IdBrowse, QRect(223, 7, 16, 14));
    m_recursive.setText(u"&Recursively include sub-folders"_qs);
    DialogLayout::PlaceControl(this, &m_recursive, IdRecursive, QRect(7, 26, 232, 10));
    m_ok.setText(u"OK"_qs);
    m_ok.setDefault(true);
    DialogLayout::PlaceControl(this, &m_ok, IdOK, QRect(81, 41, 50, 14));
    m_cancel.setText(u"Cancel"_qs);
    DialogLayout::PlaceControl(this, &m_cancel, IdCancel, QRect(135, 41, 50, 14));
    m_help.setText(u"&Help"_qs);
    DialogLayout::PlaceControl(this, &m_help, IdHelp, QRect(189, 41, 50, 14));
    connect(&m_edit, &QLineEdit::textChanged, this, [this] { OnPathChanged(); });
    connect(&m_browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(&m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(&m_help, &QPushButton::clicked, this,
            [] { CDialogBase::CallHelpHook(CDialogBase::HelpIdBase + TemplateId, CDialogBase::HelpContext); });
}

CDlgExternalMatchSelFolder::~CDlgExternalMatchSelFolder() = default;

CDlgExternalMatchSelFolder::Browser CDlgExternalMatchSelFolder::SetBrowser(Browser browser) {
    return std::exchange(CurrentBrowser(), std::move(browser));
}

CDlgExternalMatchSelFolder::Runner CDlgExternalMatchSelFolder::SetRunner(Runner runner) {
    return std::exchange(CurrentRunner(), std::move(runner));
}

int CDlgExternalMatchSelFolder::DoModal() {
    OnInitDialog();
    if (const Runner& runner = CurrentRunner())
        return runner(*this);
    return exec();
}

void CDlgExternalMatchSelFolder::OnInitDialog() {
    m_recursive.setChecked(m_nIncludeSubFolders == 1);
    m_ok.setEnabled(false);
    QString path = m_strPath;
    RemoveTrailingSlash(path);
    m_edit.setText(path);
    // Setting an unchanged text raises no change: the start folder is taken all the same.
    OnPathChanged();
}

void CDlgExternalMatchSelFolder::OnPathChanged() {
    // An empty edit counts as no path and is not resolved. OK is then disabled, while m_strPath
    // keeps the last path that could be resolved.
    const QString full = m_edit.text().isEmpty() ? QString() : GetFullPath(m_edit.text());
    if (!full.isEmpty())
        m_strPath = full;
    m_ok.setEnabled(!full.isEmpty());
}

void CDlgExternalMatchSelFolder::OnBrowse() {
    // Browsing starts from what is typed now; with an empty edit it starts from the last path
    // kept.
    if (!m_edit.text().isEmpty())
        m_strPath = GetFullPath(m_edit.text());
    QString chosen;
    if (!Browse(this, m_strPath, chosen))
        return;
    RemoveTrailingSlash(chosen);
    m_strPath = chosen;
    // A changed text raises textChanged and so runs OnPathChanged. If the chosen folder is already
    // in the edit no signal comes, which is why the path and the button are also set directly
    // here.
    m_edit.setText(chosen);
    m_ok.setEnabled(!chosen.isEmpty());
}

void CDlgExternalMatchSelFolder::accept() {
    // The members are filled before the base call, because that call ends the modal run and the
    // caller reads them next.
    m_nIncludeSubFolders = m_recursive.isChecked() ? 1 : 0;
    m_strEditText = m_edit.text();
    QDialog::accept();
}
