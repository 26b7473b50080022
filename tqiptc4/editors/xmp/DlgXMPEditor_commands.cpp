// The XMP editor dialog's commands: save as an XMP file, load or merge one, import the
// image's IPTC and EXIF data, add the IPTC Core namespace; the grid's come first.
#include "editors/xmp/DlgXMPEditor.h"

#include "TQCmdUI.h"
#include "TQFileDialog.h"
#include "TQMessageBox.h"
#include "TQPathFunctions.h"
#include "TQProfile.h"
#include "TQStringTable.h"
#include "TQXMP.h"
#include "WaitCursor.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tqeditors {

namespace {

// Label and pattern alternate between single bars, and a double bar ends the list.
const QString kFilter = QStringLiteral("XMP Files (*.xmp)|*.xmp|All Files (*.*)|*.*||");
constexpr uint32_t LoadFailedString = 229;

// Gives the folder kept under this name by KeepFolder, or DefaultFolder when none was kept yet, so
// a file dialog has a start folder on first use.
QString Setting(const char16_t* name) {
    QString folder = CTQProfile::GetString(QString::fromUtf16(CXMPWnd::kSection), QString::fromUtf16(name), QString());
    RemoveTrailingSlash(folder);
    return folder.isEmpty() ? CDlgXMPEditor::DefaultFolder() : folder;
}

void KeepFolder(const char16_t* name, const QString& path) {
    QString drive;
    QString folder;
    // Name and extension are not requested, so just the directory of the chosen file is stored.
    SplitPathEx(path, &drive, &folder, nullptr, nullptr);
    CTQProfile::WriteString(QString::fromUtf16(CXMPWnd::kSection), QString::fromUtf16(name), drive + folder);
}

void ShowLoadFailed() {
    TQMessageBox::Show(TQStringTable::Lookup(QStringLiteral("tqiptc4"), LoadFailedString).value_or(QString()),
                       MB_OK | MB_ICONERROR);
}

} // namespace

// Qt's dialog would start in the folder it visited last, whichever dialog that was.
QString CDlgXMPEditor::DefaultFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder may be unset or not exist, in which case the home folder serves.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

bool CDlgXMPEditor::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    // A command the grid handles never reaches the dialog's own commands. The null test covers the
    // time after the destructor has reset the grid.
    if (m_grid && m_grid->OnCmdMsg(id, code, ui))
        return true;
    return OnOwnCommand(id, code, ui);
}

// The first switch sorts the ids and the second runs them; IdSave and IdClose are claimed but not
// run here, since their buttons' clicked signals call accept and reject.
bool CDlgXMPEditor::OnOwnCommand(uint32_t id, int code, CCmdUI* ui) {
    switch (id) {
    case IdSaveAs:
    case IdLoad:
    case IdImport:
    case IdAddNamespace:
    case IdHelp:
        break;
    case IdSave:
        if (code == CN_UPDATE_COMMAND_UI && ui)
            ui->Enable(!m_bReadOnly);
        return true;
    case IdClose:
        return true;
    default:
        return false;
    }
    if (code == CN_UPDATE_COMMAND_UI && ui) {
        ui->Enable(true);
        return true;
    }
    // Other notifications for a known id are claimed without effect, so that a command runs for a
    // plain CN_COMMAND only.
    if (code != CN_COMMAND || ui)
        return true;
    switch (id) {
    case IdSaveAs: OnSaveAs(); break;
    case IdLoad: OnLoad(); break;
    case IdImport: OnImport(); break;
    case IdAddNamespace: OnAddNamespace(); break;
    // Only IdHelp is left for this branch, as the first switch let just five ids through.
    default: OnHelp(); break;
    }
    return true;
}

// A write that fails (full disk, no permission) says so: nothing else changes.
void CDlgXMPEditor::OnSaveAs() {
    TQFileDialog dialog(this, QString(), Setting(u"LastSaveDir"), kFilter, false);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("xmp"));
    // Suggests the image's name with its last extension replaced: "/a/photo.v2.jpg" gives
    // "photo.v2.xmp".
    if (const QString image = m_pXMP->ImageFileName(); !image.isEmpty())
        dialog.selectFile(QFileInfo(image).completeBaseName() + QStringLiteral(".xmp"));
    if (dialog.Run() != QDialog::Accepted || dialog.GetPathName().isEmpty())
        return;
    const QString path = dialog.GetPathName();
    // Kept before the write, so the folder is remembered even when storing fails.
    KeepFolder(u"LastSaveDir", path);
    if (const int result = m_pXMP->StoreXMPFile(path, true); result != CTQXMP::eOK)
        TQMessageBox::Show(CTQXMP::GetErrorMessage(result), MB_OK | MB_ICONERROR);
}

void CDlgXMPEditor::OnLoad() {
    TQFileDialog dialog(this, QString(), Setting(u"LastLoadDir"), kFilter, true);
    dialog.setDefaultSuffix(QStringLiteral("xmp"));
    if (dialog.Run() != QDialog::Accepted || dialog.GetPathName().isEmpty())
        return;
    const QString path = dialog.GetPathName();
    KeepFolder(u"LastLoadDir", path);
    const int answer = TQMessageBox::Show(
        QStringLiteral("Do you want to append/merge the current XMP with the contents of the file?\r\n\r\n"
                       "Press 'Yes' to append/merge and 'No' to replace the XMP data with the contents of the file."),
        MB_YESNO | MB_ICONQUESTION);
    CTQXMP::EError result = CTQXMP::eOK;
    {
        // The inner scope ends the wait cursor before an error box can appear.
        const CWaitCursor wait;
        result = answer == IDYES ? m_pXMP->AppendFile(path, true, false)
                                 : m_pXMP->LoadFile(path, m_pXMP->ImageFileName(), false, nullptr, 0);
    }
    if (result != CTQXMP::eOK) {
        // A failed load returns before Changed, so the grid is not refilled and the changed flag
        // stays as it was.
        ShowLoadFailed();
        return;
    }
    Changed();
}

// What the conversions report is not shown: the data take what they could convert.
void CDlgXMPEditor::OnImport() {
    const QString image = m_pXMP->ImageFileName();
    if (image.isEmpty())
        return;
    {
        const CWaitCursor wait;
        // EXIF is loaded first and IPTC second; the data count as changed afterwards even if
        // neither brought anything.
        m_pXMP->LoadEXIF(image, false);
        m_pXMP->LoadIPTC(image, false);
    }
    Changed();
}

void CDlgXMPEditor::OnAddNamespace() {
    // AppendFile gets one joined path, so "/opt/schema" first becomes "/opt/schema/"; an empty
    // folder leaves the bare file name.
    QString folder = m_schemaFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    CTQXMP::EError result = CTQXMP::eOK;
    {
        const CWaitCursor wait;
        result = m_pXMP->AppendFile(folder + SchemaFileName(), false, false);
    }
    if (result != CTQXMP::eOK) {
        ShowLoadFailed();
        return;
    }
    Changed();
}

} // namespace tqeditors
