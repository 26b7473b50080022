#include "admin/DlgRelocateFile.h"

#include "DialogLayout.h"
#include "Locale.h"
#include "QDLLogfile.h"
#include "TQCatFile.h"
#include "TQFileDialog.h"
#include "TQFolder.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQPathFunctions.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "shell/ProgressScope.h"

#include <exception>

namespace {

constexpr char16_t SourceName[] = u"DlgRelocateFile";
const QString kSection = u"Settings"_qs;
const QString kLastFolder = u"LastSFRelocFolder"_qs;
constexpr uint32_t kErrorHelp = 19;

// Logs the end of a relocation however it ends.
class CRelocationEnd {
public:
    explicit CRelocationEnd(CQDLLogfile* log) : m_log(log) {}
    ~CRelocationEnd() {
        if (m_log)
            m_log->AddInformal(u"Relocating files END", 1);
    }
    CRelocationEnd(const CRelocationEnd&) = delete;
    CRelocationEnd& operator=(const CRelocationEnd&) = delete;

private:
    CQDLLogfile* m_log;
};

} // namespace

CDlgRelocateFile::CDlgRelocateFile(CTQWinEngine& engine, std::vector<uint32_t> files, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_engine(engine), m_files(std::move(files)) {
    setWindowTitle(u"Relocate Files"_qs);
    DialogLayout::SizeDialog(this, 260, 232);
    DialogLayout::PlaceControl(this, &m_count, IdCount, QRect(7, 7, 246, 8));
    m_tree.EnableCheckBoxes(false);
    DialogLayout::PlaceControl(this, &m_tree, IdFolders, QRect(7, 18, 246, 110));
    m_browse.setText(u"&Browse and add to database..."_qs);
    DialogLayout::PlaceControl(this, &m_browse, IdBrowse, QRect(7, 132, 120, 14));
    m_procedure.setText(u"When your images are spread over several CDs or DVDs, relocate them one medium at a time: "
                        u"insert the medium, select its images, add the target folder on the medium with the browse "
                        u"button and relocate; then do the same for the next medium."_qs);
    m_procedure.setWordWrap(true);
    DialogLayout::PlaceControl(this, &m_procedure, -1, QRect(7, 152, 246, 52));
    m_ok.setText(u"OK"_qs);
    m_ok.setDefault(true);
    DialogLayout::PlaceControl(this, &m_ok, IdOK, QRect(95, 211, 50, 14));
    m_cancel.setText(u"Cancel"_qs);
    DialogLayout::PlaceControl(this, &m_cancel, IdCancel, QRect(149, 211, 50, 14));
    m_help.setText(u"&Help"_qs);
    DialogLayout::PlaceControl(this, &m_help, IdHelp, QRect(203, 211, 50, 14));
    connect(&m_browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(&m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(&m_help, &QPushButton::clicked, this, [] { CallHelpHook(HelpIdBase + TemplateId, HelpContext); });
}

CDlgRelocateFile::~CDlgRelocateFile() = default;

void CDlgRelocateFile::OnInitDialog() {
    CDialogBase::OnInitDialog();
    const CWaitCursor wait;
    const CLocale locale;
    m_count.setText(TQFormat(u"%s file(s) selected for relocation.", locale.FormatNumber(uint32_t(m_files.size()))));
    Fill();
    CTQCatFile first;
    if (!m_files.empty() && m_engine.GetFile(m_files.front(), first) == TQErr::Ok)
        m_tree.SetCheckedItems({first.Properties().FolderOid}, true);
}

void CDlgRelocateFile::Fill() {
    std::vector<uint32_t> roots;
    m_engine.GetRootFolders(roots);
    m_tree.Reset();
    m_tree.FillFolders(&m_engine, roots, false);
}

void CDlgRelocateFile::OnBrowse() {
    const QString chosen = TQFileDialog::ChooseFolder(
        this, u"Select the target folder you want to relocate the files to"_qs, CTQProfile::GetString(kSection, kLastFolder));
    if (chosen.isEmpty())
        return;
    CTQProfile::WriteString(kSection, kLastFolder, chosen);
    QString path = chosen;
    AddTrailingSlash(path);
    CTQFolder folder;
    if (const uint32_t code = m_engine.AddFolder(CTQURI(path, true), folder); code != TQErr::Ok) {
        LogError(code, __LINE__);
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONERROR, kErrorHelp);
        return;
    }
    Fill();
    m_tree.SetCheckedItems({folder.Oid()}, true);
}

void CDlgRelocateFile::accept() {
    Log(u"Relocating files BEGIN"_qs);
    std::vector<uint32_t> marked;
    m_tree.GetCheckedItems(marked);
    if (marked.empty())
        return;
    CTQFolder target;
    if (const uint32_t code = m_engine.GetFolder(marked.front(), target); code != TQErr::Ok) {
        LogError(code, __LINE__);
        return;
    }
    const CRelocationEnd end(m_engine.LogFile());
    try {
        Log(TQFormat(u"  Relocating to folder %s", target.URI().WindowsPath()));
        const CProgressScope progress(int32_t(m_files.size()));
        for (size_t i = 0; i < m_files.size(); ++i) {
            Relocate(m_files[i], target);
            progress.Set(int32_t(i + 1));
        }
    } catch (const std::exception& e) {
        TQMessageBox::ShowException(e);
        return;
    }
    CDialogBase::accept();
}

// A file already in the target stays in its list as it is.
void CDlgRelocateFile::Relocate(uint32_t oid, CTQFolder& target) {
    CTQCatFile file;
    if (const uint32_t code = m_engine.GetFile(oid, file); code != TQErr::Ok) {
        LogError(code, __LINE__);
        return;
    }
    Log(TQFormat(u"  Relocating file %s", file.Properties().Name));
    CTQFolder current;
    if (const uint32_t code = m_engine.GetFolder(file.Properties().FolderOid, current); code != TQErr::Ok) {
        LogError(code, __LINE__);
        return;
    }
    if (current.Oid() == target.Oid())
        return;
    current.RemoveFile(oid);
    target.AddFile(oid);
    file.Properties().FolderOid = target.Oid();
    if (const uint32_t code = m_engine.SetFolder(target); code != TQErr::Ok) {
        LogError(code, __LINE__);
        return;
    }
    if (const uint32_t code = m_engine.SetFile(file); code != TQErr::Ok)
        LogError(code, __LINE__);
    if (const uint32_t code = m_engine.SetFolder(current); code != TQErr::Ok)
        LogError(code, __LINE__);
}

void CDlgRelocateFile::Log(const QString& text) const {
    if (CQDLLogfile* log = m_engine.LogFile())
        log->AddInformal(text, 1);
}

void CDlgRelocateFile::LogError(uint32_t code, int line) const {
    if (CQDLLogfile* log = m_engine.LogFile())
        log->AddError(code, line, SourceName);
}
