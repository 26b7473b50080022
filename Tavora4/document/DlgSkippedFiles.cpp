/*
 * Lists the files that could not be added, one address with its error messages each, and lets the
 * user open or move the selected ones or send the local ones to the trash. The map of files is
 * read but not changed: after a move the list is rebuilt from it, and the disk decides which local
 * files still appear. Opening and moving go by the selected rows, while deleting walks the whole
 * map and then closes the dialog. File changes go through the engine, and failures are written to
 * the application log when there is one. OnInitDialog must run before the list is used, since it
 * sets the headers and fills the rows.
 */
#include "document/DlgSkippedFiles.h"

#include "DialogLayout.h"
#include "DlgPrompt.h"
#include "QDLLogfile.h"
#include "TQException.h"
#include "TQFileDialog.h"
#include "TQFolder.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "TQWnd.h"
#include "res/Tavora4Strings.h"
#include "shell/TavoraApp.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <utility>

namespace {

constexpr char16_t Source[] = u"DlgSkippedFiles";
// The help context of the texts of result codes.
constexpr uint32_t ResultCodeHelp = 19;
constexpr int FileNameWidth = 120;
constexpr uint32_t TextFileName = 110;
constexpr uint32_t TextErrorMessage = 111;

// Holds the replacement for the modal loop; as a function-local static it is created on first use
// and shared by every instance of the dialog.
CDlgSkippedFiles::Runner& RunnerSeam() {
    static CDlgSkippedFiles::Runner runner;
    return runner;
}

CDlgSkippedFiles::Opener& OpenerSeam() {
    static CDlgSkippedFiles::Opener opener;
    return opener;
}

// May be null, so callers test it before adding an error.
CQDLLogfile* Log() {
    return CTavoraApp::GetLogFile();
}

// The address of a row that names a file, on its first column.
constexpr int AddressRole = Qt::UserRole;

// Addresses that are not local cannot be looked up on the disk and count as present.
bool IsPresent(const CTQURI& uri) {
    return uri.Type() != CTQURI::eLocal || QFileInfo::exists(uri.WindowsPath());
}

} // namespace

// Returns the runner that was installed before, so a caller can put it back; an empty one makes
// Run use exec() again.
CDlgSkippedFiles::Runner CDlgSkippedFiles::SetRunner(Runner runner) {
    return std::exchange(RunnerSeam(), std::move(runner));
}

CDlgSkippedFiles::Opener CDlgSkippedFiles::SetOpener(Opener opener) {
    return std::exchange(OpenerSeam(), std::move(opener));
}

// The map is kept by pointer, not copied, so it has to outlive the dialog. Both it and the engine
// may be null: the list then stays empty or the file operations do nothing.
CDlgSkippedFiles::CDlgSkippedFiles(CTQWinEngine* engine, const CDlgScanFiles::SkippedMap* files,
                                   QWidget* parent)
    : CDialogBase(TemplateId, parent), m_engine(engine), m_files(files), m_list(new QTreeWidget),
      m_open(new QPushButton(QStringLiteral("&Open..."))),
      m_move(new QPushButton(QStringLiteral("&Move to folder..."))),
      m_delete(new QPushButton(QStringLiteral("&Delete these files"))),
      m_close(new QPushButton(QStringLiteral("Close"))), m_help(new QPushButton(QStringLiteral("&Help"))) {
    setWindowTitle(QStringLiteral("Skipped Files"));
    CreateControls();
}

CDlgSkippedFiles::~CDlgSkippedFiles() = default;

void CDlgSkippedFiles::CreateControls() {
    using namespace DialogLayout;
    // The layout keeps a margin of 7 on both sides: the list starts at 7 and is 366 wide, so it
    // ends at 373 of 380, as does the Help button (323 + 50).
    SizeDialog(this, 380, 220);
    auto* intro = new QLabel(QStringLiteral("Tavora is unable to add these images to your database."));
    PlaceControl(this, intro, -1, QRect(7, 7, 366, 8));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    PlaceControl(this, m_list, IdList, QRect(7, 20, 366, 140));
    auto* hint = new QLabel(QStringLiteral("Select files to open them, move them to another folder, "
                                           "or delete them all."));
    hint->setWordWrap(true);
    PlaceControl(this, hint, -1, QRect(7, 164, 366, 16));
    PlaceControl(this, m_open, IdOpen, QRect(7, 199, 70, 14));
    PlaceControl(this, m_move, IdMove, QRect(81, 199, 80, 14));
    PlaceControl(this, m_delete, IdDelete, QRect(165, 199, 80, 14));
    PlaceControl(this, m_close, IdClose, QRect(269, 199, 50, 14));
    PlaceControl(this, m_help, IdHelp, QRect(323, 199, 50, 14));
    m_close->setDefault(true);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CDlgSkippedFiles::OnSelectionChanged);
    // Qt drops the item and column arguments of this signal, so a double click opens the whole
    // selection, just like the button.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &CDlgSkippedFiles::OnOpen);
    connect(m_open, &QPushButton::clicked, this, &CDlgSkippedFiles::OnOpen);
    connect(m_move, &QPushButton::clicked, this, &CDlgSkippedFiles::OnMove);
    connect(m_delete, &QPushButton::clicked, this, &CDlgSkippedFiles::OnDelete);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_help, &QPushButton::clicked, this,
            [this] { CallHelpHook(HelpIdBase + GetTemplateId(), HelpContext); });
}

void CDlgSkippedFiles::OnInitDialog() {
    CDialogBase::OnInitDialog();
    m_list->setHeaderLabels({LoadTavora4String(TextFileName), LoadTavora4String(TextErrorMessage)});
    m_list->setColumnWidth(0, FileNameWidth);
    for (QPushButton* button : {m_open, m_move, m_delete})
        button->setEnabled(false);
    // The first fill takes every entry, including local files that have since disappeared.
    Fill(false);
    ShowCoachMessage(CoachMessageId, CDlgPrompt::IconInformation, 0, QString(), this);
}

int CDlgSkippedFiles::Run() {
    if (const Runner& runner = RunnerSeam())
        return runner(*this);
    return exec();
}

QString CDlgSkippedFiles::AddressText(const CTQURI& uri) {
    return uri.Type() == CTQURI::eLocal ? uri.WindowsPath() : uri.AsString();
}

// Null when the id belongs to a control that is not a push button, such as the list.
QPushButton* CDlgSkippedFiles::Button(int32_t id) const {
    return qobject_cast<QPushButton*>(CTQWnd::GetDlgItem(this, uint32_t(id)));
}

// Rebuilds the rows from the map; with present set, local files no longer at their address are
// left out. A file with three errors takes three rows: the first has the address and the first
// message, the other two have an empty first column.
void CDlgSkippedFiles::Fill(bool present) {
    m_list->clear();
    if (!m_files)
        return;
    for (const auto& [uri, errors] : *m_files) {
        if (present && !IsPresent(uri))
            continue;
        // Passing the list as parent appends the row and gives the list ownership, so clear() also
        // deletes it.
        auto* first = new QTreeWidgetItem(m_list, {AddressText(uri), errors.empty() ? QString() : errors.front().Message});
        // The address is stored apart from the shown text, because a local file is displayed as a
        // Windows path while SelectedFiles rebuilds the CTQURI from this string.
        first->setData(0, AddressRole, QVariant::fromValue(uri.AsString()));
        for (size_t i = 1; i < errors.size(); ++i)
            new QTreeWidgetItem(m_list, {QString(), errors[i].Message});
    }
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(1);
}

void CDlgSkippedFiles::OnSelectionChanged() {
    const bool selected = !m_list->selectedItems().isEmpty();
    for (QPushButton* button : {m_open, m_move, m_delete})
        button->setEnabled(selected);
}

std::vector<CTQURI> CDlgSkippedFiles::SelectedFiles() const {
    std::vector<CTQURI> files;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        const QVariant address = item->data(0, AddressRole);
        // Rows with a further error message hold no address, so selecting one adds no file and no
        // duplicate.
        if (item->isSelected() && address.isValid())
            files.emplace_back(address.toString(), false);
    }
    return files;
}

void CDlgSkippedFiles::OnOpen() {
    const Opener& opener = OpenerSeam();
    for (const CTQURI& file : SelectedFiles()) {
        const QString path = AddressText(file);
        // A file that fails to open is logged and the loop goes on with the next one.
        if (!(opener ? opener(path) : CTavoraApp::OpenWithBrowser(path)) && Log())
            Log()->AddError(QStringLiteral("Cannot open %1").arg(path), __LINE__, Source);
    }
}

void CDlgSkippedFiles::OnMove() {
    const QString folder = TQFileDialog::ChooseFolder(this, QString(), QString());
    // An empty folder means nothing was chosen; the list and the selection stay as they are.
    if (folder.isEmpty())
        return;
    if (m_engine) {
        for (const CTQURI& file : SelectedFiles()) {
            if (file.Type() != CTQURI::eLocal)
                continue;
            // The file keeps its name: folder D:/Rest and a file a.jpg give D:/Rest/a.jpg.
            const CTQURI target(folder + u'/' + QFileInfo(AddressText(file)).fileName(), false);
            // An existing file of that name is never replaced: the file then stays listed.
            m_engine->FileSys().MoveFileW(file, target, true);
        }
    }
    // What remains is decided by the disk rather than by the results of the moves: a moved file is
    // missing at its old address and drops out.
    Fill(true);
    const bool any = m_list->topLevelItemCount() > 0;
    for (QPushButton* button : {m_open, m_move, m_delete})
        button->setEnabled(any);
}

// Works from the map and ignores the selection.
void CDlgSkippedFiles::OnDelete() {
    if (!m_files || !m_engine) {
        accept();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        uint32_t last = TQErr::Ok;
        bool any = false;
        for (const auto& entry : *m_files) {
            const CTQURI& file = entry.first;
            // Files moved away earlier are still in the map, so they are passed over here instead
            // of being reported as failed deletions.
            if (file.Type() != CTQURI::eLocal || !IsPresent(file))
                continue;
            any = true;
            // Into the trash only: a refused trash keeps the file (16003).
            last = m_engine->FileSys().DeleteFileW(file, true, true);
            if (last != TQErr::Ok) {
                if (Log())
                    Log()->AddError(last, u"SkippedFiles::Delete", __LINE__, Source);
                continue;
            }
            // Reached after a successful deletion; a failed one has already gone on to the next
            // file.
            TouchFolder(file);
        }
        // Restored before a message box can open, so that the box does not appear under the wait
        // cursor; the handlers below keep the same order.
        QApplication::restoreOverrideCursor();
        if (any && last != TQErr::Ok)
            TQMessageBox::Show(CTQWinEngine::GetErrorMessage(last), MB_OK | MB_ICONERROR, ResultCodeHelp);
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        ReportException(e, __LINE__);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        if (Log())
            Log()->AddError(uint32_t(10002), __LINE__, Source);
    }
    accept();
}

// Marks the stored record of the file's folder as touched. Needs a non-null engine, which OnDelete
// has checked.
void CDlgSkippedFiles::TouchFolder(const CTQURI& file) {
    CTQFolder folder;
    m_engine->GetFolderProperties(QFileInfo(AddressText(file)).path(), folder);
    // The properties read from the path serve to find the folder's id. GetFolder then loads the
    // record for that id into the same object, and that record is what gets touched and written
    // back; with id 0 nothing is written.
    const uint32_t id = m_engine->LookupFolder(folder.URI(), folder.MediaID(), folder.MediaSerial());
    if (id == 0 || m_engine->GetFolder(id, folder) != TQErr::Ok)
        return;
    folder.Touch();
    if (const uint32_t code = m_engine->SetFolder(folder); code != TQErr::Ok && Log())
        Log()->AddError(code, u"SkippedFiles::Delete", __LINE__, Source);
}

// Logs and shows a caught exception. The line comes from the caller, so the log points to the
// catch site; a CTQException is logged with its own code and message, others with what() read as
// UTF-8.
void CDlgSkippedFiles::ReportException(const std::exception& e, int line) {
    if (const auto* tq = dynamic_cast<const CTQException*>(&e)) {
        if (Log())
            Log()->AddError(tq->GetCode(), tq->GetErrorMessage(), line, Source);
        TQMessageBox::Show(tq->GetErrorMessage(), MB_OK | MB_ICONERROR, ResultCodeHelp);
        return;
    }
    if (Log())
        Log()->AddError(QString::fromUtf8(e.what()), line, Source);
    TQMessageBox::ShowException(e);
}
