/*
 * Moves the top-level folders of one drive to another drive in the database, keeping the folder
 * part of their paths. OnInitDialog lists the root folders that IsOnDrive accepts, all of them
 * checked; accept then calls Relocate for the checked rows until the user chooses to stop. A drive
 * is either a mount point, compared exactly, or a drive or server name, compared in upper case,
 * and the two kinds are kept apart throughout.
 */
#include "admin/DlgRelocateDriveNode.h"

#include "DialogLayout.h"
#include "QDLLogfile.h"
#include "TQFileDialog.h"
#include "TQFileFunctions.h"
#include "TQFolder.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQPathFunctions.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQVolumeFunctions.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"

#include <memory>

namespace {

constexpr char16_t SourceName[] = u"DlgRelocateDriveNode";

bool IsLocalDrive(const QString& drive) {
    // "/media/disk" is local in this sense; "//server/share" and "C:" are not.
    return drive.startsWith(u'/') && !drive.startsWith(u"//");
}

bool IsSeparator(QChar c) {
    return c == u'/' || c == u'\\';
}

// The drive followed by the folder part of a path, with one separator between them.
QString JoinDrive(QString drive, const QString& folder) {
    if (drive.isEmpty() || folder.isEmpty())
        return drive + folder;
    // Three cases lead to one separator: "/mnt/a/" and "/pics" lose one and give "/mnt/a/pics",
    // "D:" and "\pics" are joined as they are, and "/mnt/a" and "pics" get one added.
    const bool closed = IsSeparator(drive.back());
    const bool opened = IsSeparator(folder.front());
    if (closed && opened)
        drive.chop(1);
    else if (!closed && !opened)
        AddTrailingSlash(drive);
    return drive + folder;
}

// The drive with a closing separator names an existing folder.
bool DriveExists(QString drive) {
    AddTrailingSlash(drive);
    return FolderExists(drive);
}

} // namespace

// Names other than mount points are put in upper case because IsOnDrive looks for them in an
// upper-cased server name. A mount point keeps its spelling, as case matters in such paths.
CDlgRelocateDriveNode::CDlgRelocateDriveNode(CTQWinEngine& engine, const QString& drive, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_engine(engine), m_strDrive(IsLocalDrive(drive) ? drive : drive.toUpper()) {
    setWindowTitle(u"Relocate Drive Node Folders"_qs);
    DialogLayout::SizeDialog(this, 280, 212);
    m_intro.setText(u"Tavora relocates the folders you check below to the drive you select, assuming that the "
                    u"folder structure on the new drive is unchanged."_qs);
    m_intro.setWordWrap(true);
    DialogLayout::PlaceControl(this, &m_intro, -1, QRect(7, 7, 266, 18));
    m_listLabel.setText(u"Top-level folders on the currently selected drive:"_qs);
    m_listLabel.setBuddy(&m_list);
    DialogLayout::PlaceControl(this, &m_listLabel, -1, QRect(7, 30, 266, 8));
    DialogLayout::PlaceControl(this, &m_list, IdFolders, QRect(7, 40, 266, 70));
    m_targetLabel.setText(u"Relocate the selected folders to this drive: "_qs);
    m_targetLabel.setBuddy(&m_target);
    DialogLayout::PlaceControl(this, &m_targetLabel, -1, QRect(7, 116, 266, 8));
    DialogLayout::PlaceControl(this, &m_target, IdTarget, QRect(7, 126, 210, 14));
    m_browse.setText(u"Browse..."_qs);
    DialogLayout::PlaceControl(this, &m_browse, IdBrowse, QRect(223, 126, 50, 14));
    m_tip.setText(u"If you have changed the physical drive/media, but the drive letter/UNC is the same, just "
                  u"relocate to the current drive/UNC. Tavora will update the database with the current media "
                  u"id/media serial number."_qs);
    m_tip.setWordWrap(true);
    DialogLayout::PlaceControl(this, &m_tip, -1, QRect(7, 146, 266, 34));
    m_ok.setText(u"OK"_qs);
    m_ok.setDefault(true);
    DialogLayout::PlaceControl(this, &m_ok, IdOK, QRect(115, 191, 50, 14));
    m_cancel.setText(u"Cancel"_qs);
    DialogLayout::PlaceControl(this, &m_cancel, IdCancel, QRect(169, 191, 50, 14));
    m_help.setText(u"&Help"_qs);
    DialogLayout::PlaceControl(this, &m_help, IdHelp, QRect(223, 191, 50, 14));
    // textEdited is not sent for setText, so the methods that set the target themselves call
    // UpdateOK afterwards.
    connect(&m_target, &QLineEdit::textEdited, this, [this] { UpdateOK(); });
    connect(&m_browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(&m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(&m_help, &QPushButton::clicked, this, [] { CallHelpHook(HelpIdBase + TemplateId, HelpContext); });
}

CDlgRelocateDriveNode::~CDlgRelocateDriveNode() = default;

// Gives the same form as the stored drive: the mount point for a path with "/" and the upper-cased
// server part for other addresses.
QString CDlgRelocateDriveNode::DriveOf(const CTQURI& address) {
    if (address.IsPosixAddress())
        return MountPointOf(address.WindowsPath());
    return address.Server().toUpper();
}

bool CDlgRelocateDriveNode::IsOnDrive(const CTQURI& address) const {
    if (IsLocalDrive(m_strDrive))
        return address.IsPosixAddress() && DriveOf(address) == m_strDrive;
    // Here it is enough that the drive's text occurs in the server part, whereas a mount point
    // above must be equal. An empty drive would therefore accept all addresses of this kind.
    return !address.IsPosixAddress() && address.Server().toUpper().contains(m_strDrive);
}

void CDlgRelocateDriveNode::OnInitDialog() {
    CDialogBase::OnInitDialog();
    std::vector<uint32_t> roots;
    m_engine.GetRootFolders(roots);
    for (const uint32_t oid : roots) {
        CTQFolder folder;
        // Folders that cannot be read, that have a parent or that lie on another drive are passed
        // over without a message.
        if (m_engine.GetFolder(oid, folder) != TQErr::Ok || folder.ParentFolder() != 0 || !IsOnDrive(folder.URI()))
            continue;
        auto item = std::make_unique<QListWidgetItem>(folder.URI().WindowsPath());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        // accept finds the folder again through this identifier, not through the path shown.
        item->setData(Qt::UserRole, oid);
        m_list.addItem(item.release());
    }
    // The target starts as the current drive. Confirming it unchanged is a valid use: the folders
    // are then relocated to their own paths, for a medium that was replaced under the same name.
    m_target.setText(m_strDrive);
    UpdateOK();
}

void CDlgRelocateDriveNode::UpdateOK() {
    m_ok.setEnabled(DriveExists(m_target.text()));
}

void CDlgRelocateDriveNode::OnBrowse() {
    const QString chosen = TQFileDialog::ChooseFolder(this, u"Select the new target drive"_qs, m_target.text());
    if (chosen.isEmpty())
        return;
    // Only the drive of the chosen folder is kept. If "/media/new" is a mount point, choosing
    // "/media/new/pics" gives "/media/new", because the folder part comes from each relocated
    // folder.
    m_target.setText(DriveOf(CTQURI(chosen, true)));
    UpdateOK();
}

void CDlgRelocateDriveNode::accept() {
    {
        // The inner block ends the wait cursor before the dialog closes.
        const CWaitCursor wait;
        for (int row = 0; row < m_list.count(); ++row) {
            const QListWidgetItem* item = m_list.item(row);
            // Unchecked rows are skipped. A false result ends the loop, but folders relocated
            // before it stay relocated and the dialog still closes as accepted.
            if (item->checkState() == Qt::Checked && !Relocate(item->data(Qt::UserRole).toUInt()))
                break;
        }
    }
    CDialogBase::accept();
}

// The result says whether to go on with the next folder, not whether this one was relocated:
// errors are logged and yield true, and only the user's No yields false.
bool CDlgRelocateDriveNode::Relocate(uint32_t oid) {
    CTQFolder folder;
    if (const uint32_t code = m_engine.GetFolder(oid, folder); code != TQErr::Ok) {
        Log(code, __LINE__);
        return true;
    }
    const QString old = folder.URI().WindowsPath();
    QString part;
    // Only the folder part of the old path is wanted; the null arguments stand for the parts that
    // are not needed.
    SplitPathEx(old, nullptr, &part, nullptr, nullptr);
    const CTQURI target(JoinDrive(m_target.text(), part), true);
    // The record is changed only when the target already exists, so the folders must be on the new
    // drive before the dialog is used.
    if (m_engine.FileSys().FolderExists(target)) {
        if (const uint32_t code = m_engine.RenameFolder(oid, target); code != TQErr::Ok)
            Log(code, __LINE__);
        return true;
    }
    const QString question = TQFormat(u"Failed to relocate '%s' to '%s'.\r\nTarget folder does not exist or is not "
                                      u"accessible.\r\nDo you want to coninue?",
                                      old, target.WindowsPath());
    // Yes skips this folder and continues with the rest; its record stays as it was.
    return TQMessageBox::Show(question, MB_YESNO | MB_ICONWARNING) == IDYES;
}

void CDlgRelocateDriveNode::Log(uint32_t code, int line) const {
    // Without a log file the error leaves no trace, and relocating goes on all the same.
    if (CQDLLogfile* log = m_engine.LogFile())
        log->AddError(code, line, SourceName);
}
