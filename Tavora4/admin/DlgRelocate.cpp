/*
 * Asks for the new place of a database folder and checks it against the disk. Typing restarts a
 * timer whose end decides whether OK is enabled; accept repeats the check, reads the medium's
 * label and serial number, and compares the place with the folder's record through
 * HoldsEverything. The new address and medium are left in members for the caller, who may rely on
 * them only after the dialog was accepted. The database itself is only read here.
 */
#include "admin/DlgRelocate.h"

#include "DialogLayout.h"
#include "QDLLogfile.h"
#include "TQCatFile.h"
#include "TQFileDialog.h"
#include "TQFileFunctions.h"
#include "TQFolder.h"
#include "TQMessageBox.h"
#include "TQPathFunctions.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "res/Tavora4Strings.h"
#include "shell/ProgressScope.h"

#include <exception>

namespace {

constexpr char16_t SourceName[] = u"DlgRelocate";
// The status bar's progress moves on after this many files.
constexpr size_t kProgressStep = 50;

} // namespace

CDlgRelocate::CDlgRelocate(CTQWinEngine& engine, uint32_t folder, const QString& suggested, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_engine(engine), m_nFolder(folder), m_strSuggested(suggested),
      m_timer(this) {
    CTQFolder record;
    // If the record cannot be read, the dialog still opens, with an empty old location and the
    // error in the log.
    if (const uint32_t code = m_engine.GetFolder(folder, record); code != TQErr::Ok) {
        Log(code, __LINE__);
    } else {
        m_old.setText(record.URI().WindowsPath());
        // These are the values of the old medium; accept overwrites them with those of the new
        // one.
        m_strMediaLabel = record.MediaID();
        m_strMediaSerial = record.MediaSerial();
    }
    setWindowTitle(u"Relocate Folders"_qs);
    DialogLayout::SizeDialog(this, 300, 136);
    m_intro.setText(u"When you move a folder to a different media, drive, or folder on your hard disk, you need to "
                    u"tell Tavora that new location so the database can be updated accordingly."_qs);
    m_intro.setWordWrap(true);
    DialogLayout::PlaceControl(this, &m_intro, -1, QRect(7, 6, 286, 29));
    m_oldLabel.setText(u"&Old Location: "_qs);
    m_oldLabel.setBuddy(&m_old);
    DialogLayout::PlaceControl(this, &m_oldLabel, -1, QRect(7, 41, 58, 8));
    m_old.setReadOnly(true);
    DialogLayout::PlaceControl(this, &m_old, IdOldLocation, QRect(67, 38, 226, 14));
    m_newLabel.setText(u"&New Location: "_qs);
    m_newLabel.setBuddy(&m_new);
    DialogLayout::PlaceControl(this, &m_newLabel, -1, QRect(7, 59, 58, 8));
    DialogLayout::PlaceControl(this, &m_new, IdNewLocation, QRect(67, 56, 206, 14));
    m_browse.setText(u"..."_qs);
    DialogLayout::PlaceControl(this, &m_browse, IdBrowse, QRect(277, 56, 16, 14));
    m_note.setText(u"Note: Tavora makes no assumptions about the new target. It simply relocates all references of "
                   u"the old folder to the new folder you select."_qs);
    m_note.setWordWrap(true);
    DialogLayout::PlaceControl(this, &m_note, -1, QRect(7, 78, 286, 26));
    m_ok.setText(u"OK"_qs);
    m_ok.setDefault(true);
    DialogLayout::PlaceControl(this, &m_ok, IdOK, QRect(135, 115, 50, 14));
    m_cancel.setText(u"Cancel"_qs);
    DialogLayout::PlaceControl(this, &m_cancel, IdCancel, QRect(189, 115, 50, 14));
    m_help.setText(u"&Help"_qs);
    DialogLayout::PlaceControl(this, &m_help, IdHelp, QRect(243, 115, 50, 14));
    m_timer.setObjectName(QString::number(CheckTimerId));
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { UpdateOK(); });
    // Each change starts the 500 ms anew, so the disk is not asked at every keystroke. Until the
    // timer ends, OK keeps the state of the earlier text.
    connect(&m_new, &QLineEdit::textChanged, this, [this] { m_timer.start(CheckDelayMs); });
    connect(&m_browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(&m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(&m_help, &QPushButton::clicked, this, [] { CallHelpHook(HelpIdBase + TemplateId, HelpContext); });
}

// Members are destroyed before the base class, so the timer, which is both a member and a child of
// the dialog, has left the list of children before Qt deletes what remains there.
CDlgRelocate::~CDlgRelocate() = default;

void CDlgRelocate::OnInitDialog() {
    CDialogBase::OnInitDialog();
    m_new.setText(m_strSuggested.isEmpty() ? m_old.text() : m_strSuggested);
    // Setting the text may have started the timer; the first check is made at once instead, so OK
    // is right when the dialog appears.
    m_timer.stop();
    UpdateOK();
}

void CDlgRelocate::UpdateOK() {
    // A direct call makes a pending check needless.
    m_timer.stop();
    m_ok.setEnabled(FolderExists(m_new.text()));
}

void CDlgRelocate::OnBrowse() {
    const QString chosen =
        TQFileDialog::ChooseFolder(this, u"Select the new location of this folder"_qs, m_strSuggested);
    if (chosen.isEmpty())
        return;
    // The choice is remembered as the suggestion for the next browse. Setting the text below
    // starts the delayed check if the text differs.
    m_strSuggested = chosen;
    m_new.setText(chosen);
}

void CDlgRelocate::accept() {
    const QString place = m_new.text().trimmed();
    m_new.setText(place);
    const CTQURI address(place, true);
    const CTQFileSystemAccessor& disk = m_engine.FileSys();
    // OK may still be enabled for an earlier text when it is pressed within the delay, so the
    // place is tested again. The second call also fills in the label and serial number.
    if (!disk.FolderExists(address) || !disk.GetFolderMediaInfo(address, m_strMediaLabel, m_strMediaSerial)) {
        TQMessageBox::Show(LoadTavora4String(TargetMissingText), MB_ICONERROR);
        return;
    }
    // The address is stored before the remaining checks, so it can be set although the dialog
    // stays open.
    m_newURI = address;
    CTQFolder folder;
    if (const uint32_t code = m_engine.GetFolder(m_nFolder, folder); code != TQErr::Ok) {
        Log(code, __LINE__);
        return;
    }
    // Stays false when the user answers No or an exception is shown; the dialog then remains open
    // for another try.
    bool relocate = false;
    try {
        QString inside = place;
        // HoldsEverything appends names directly: "/new/pics/" and "May" give "/new/pics/May". The
        // slash goes into a copy, so the stored address is unaffected.
        AddTrailingSlash(inside);
        // The question appears only when something is missing, since the right side is not
        // evaluated otherwise.
        relocate = HoldsEverything(folder, inside) ||
                   TQMessageBox::Show(LoadTavora4String(ContentMissingText), MB_YESNO | MB_ICONWARNING) == IDYES;
    } catch (const std::exception& e) {
        TQMessageBox::ShowException(e);
    }
    if (relocate)
        CDialogBase::accept();
}

// Stops at the first missing entry. Sub-folders are tested for existence only; their contents are
// not looked into here.
bool CDlgRelocate::HoldsEverything(const CTQFolder& folder, const QString& place) {
    const CProgressScope progress(int32_t(folder.Files().size()));
    const CTQFileSystemAccessor& disk = m_engine.FileSys();
    bool complete = true;
    for (const uint32_t oid : folder.Children()) {
        CTQFolder sub;
        // A record that cannot be read does not count as missing, here and for the files below.
        if (m_engine.GetFolder(oid, sub) == TQErr::Ok && !disk.FolderExists(CTQURI(place + sub.URI().LastName(), true))) {
            complete = false;
            break;
        }
    }
    for (size_t i = 0; complete && i < folder.Files().size(); ++i) {
        CTQCatFile file;
        if (m_engine.GetFile(folder.Files()[i], file) == TQErr::Ok &&
            !disk.FileExists(CTQURI(place + file.Properties().Name, false)))
            complete = false;
        // With 120 files the display is set at 0, 50 and 100.
        if (i % kProgressStep == 0)
            progress.Set(int32_t(i));
    }
    progress.Set(100);
    return complete;
}

void CDlgRelocate::Log(uint32_t code, int line) const {
    // The engine may have no log; the error is then dropped silently.
    if (CQDLLogfile* log = m_engine.LogFile())
        log->AddError(code, line, SourceName);
}
