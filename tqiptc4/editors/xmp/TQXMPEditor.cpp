// The XMP editor's entry: the selection sorted, the questions asked, the current file's
// data loaded or built and the dialog shown.
#include "TQXMPEditor.h"

#include "DlgPrompt.h"
#include "QDLLogfile.h"
#include "TQFileSystemAccessor.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQStringTable.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "editors/exif/EXIFDateText.h"
#include "editors/xmp/DlgXMPEditor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <utility>

namespace {

const QString kModule = QStringLiteral("tqiptc4");
constexpr char16_t kSource[] = u"TQXMPEditor";

CTQXMPEditor::DialogRunner& Runner() {
    static CTQXMPEditor::DialogRunner runner;
    return runner;
}

CTQXMPEditor::ModifierQuery& Modifiers() {
    static CTQXMPEditor::ModifierQuery query;
    return query;
}

} // namespace

CTQXMPEditor::DialogRunner CTQXMPEditor::SetDialogRunner(DialogRunner runner) {
    return std::exchange(Runner(), std::move(runner));
}

CTQXMPEditor::ModifierQuery CTQXMPEditor::SetModifierQuery(ModifierQuery query) {
    return std::exchange(Modifiers(), std::move(query));
}

QString CTQXMPEditor::String(uint32_t id) {
    return TQStringTable::Lookup(kModule, id).value_or(QString());
}

CTQXMPEditor::CTQXMPEditor(CTQWinEngine* engine, const QString& configFolder, const QString& userFolder,
                           const QString& schemaFolder, int writeMode)
    : m_pEngine(engine), m_configFolder(configFolder), m_userFolder(userFolder), m_schemaFolder(schemaFolder) {
    m_xmp.SetEngine(engine);
    m_xmp.WriteMode = writeMode == 0 ? CTQXMP::eWriteToFile : CTQXMP::eWriteToCache;
    const CWaitCursor wait;
    m_bIPTCReady = m_iptc.Initialize(m_configFolder, m_userFolder) == CIPTC::eOK;
    m_xmp.IPTC = &m_iptc;
    CopySchemaFile();
}

CTQXMPEditor::~CTQXMPEditor() {
    if (m_bIPTCReady)
        m_iptc.ShutDown();
}

// The schema packet ships with the program's data; the dialog reads it from the schema
// folder, which gets a copy when it has none.
void CTQXMPEditor::CopySchemaFile() const {
    const QString& name = tqeditors::CDlgXMPEditor::SchemaFileName();
    if (m_schemaFolder.isEmpty() || m_configFolder.isEmpty() || QFileInfo::exists(QDir(m_schemaFolder).filePath(name)))
        return;
    const QString source = QDir(m_configFolder).filePath(name);
    if (!QFileInfo::exists(source) || !QDir().mkpath(m_schemaFolder))
        return;
    QFile::copy(source, QDir(m_schemaFolder).filePath(name));
}

bool CTQXMPEditor::GetDateTime(const CTQProperty& value, COleDateTime& date) {
    return tqeditors::CEXIFDateText::Read(value, date);
}

CTQXMP::EError CTQXMPEditor::CopyToFile(uint32_t source, uint32_t target) {
    return m_xmp.CopyToFile(source, target);
}

uint32_t CTQXMPEditor::FileInfo(uint32_t oid) {
    uint32_t info = 0;
    m_xmp.GetFileInfo(oid, info, false);
    return info;
}

void CTQXMPEditor::LogError(const QString& text, int line) const {
    if (CQDLLogfile* log = m_pEngine->LogFile())
        log->AddError(text, line, kSource);
}

void CTQXMPEditor::LogError(uint32_t code, int line) const {
    if (CQDLLogfile* log = m_pEngine->LogFile())
        log->AddError(code, line, kSource);
}

uint32_t CTQXMPEditor::ShowEditor(const std::vector<uint32_t>& files, uint32_t current, std::vector<uint32_t>& written,
                                  int flags, uint32_t loadOptions, uint32_t storeOptions, QWidget* parent) {
    const TQStringTable::ModuleScope scope(kModule);
    try {
        ShowCoachMessage(5015, CDlgPrompt::IconInformation);
        m_xmp.LoadOptions = loadOptions;
        m_xmp.StoreOptions = storeOptions;
        return Run(files, current, written, flags, parent);
    } catch (const std::exception& e) {
        if (CQDLLogfile* log = m_pEngine->LogFile())
            log->AddError(e, __LINE__, kSource);
        return TQErr::Framework;
    } catch (...) {
        LogError(TQErr::Unknown, __LINE__);
        return TQErr::Unknown;
    }
}

uint32_t CTQXMPEditor::Run(const std::vector<uint32_t>& files, uint32_t current, std::vector<uint32_t>& written,
                           int flags, QWidget* parent) {
    SSift sift;
    if (const uint32_t code = Sift(files, sift); code != TQErr::Ok)
        return code;
    if (!Warn(sift))
        return Declined;
    if (std::find(sift.valid.begin(), sift.valid.end(), current) == sift.valid.end())
        current = sift.valid.front();
    CTQURI uri;
    if (const uint32_t code = m_pEngine->GetFileURI(current, uri); code != TQErr::Ok)
        return code;
    const QString path = uri.WindowsPath();
    const Qt::KeyboardModifiers held = Modifiers() ? Modifiers()() : QGuiApplication::queryKeyboardModifiers();
    if ((held & Qt::ControlModifier) && QFileInfo::exists(path))
        m_xmp.LoadOptions |= CTQXMP::eLoadReadFile;
    else
        m_xmp.LoadOptions &= ~uint32_t(CTQXMP::eLoadReadFile);
    bool built = false;
    if (const uint32_t code = Load(current, path, built); code != TQErr::Ok)
        return code;
    tqeditors::CDlgXMPEditor dialog(m_schemaFolder, &m_xmp, &m_iptc, false, sift.valid, current, parent);
    const int answer = Runner() ? Runner()(dialog) : dialog.exec();
    if (answer == QDialog::Accepted && (dialog.IsModified() || built))
        Store(sift.valid, current, written, flags);
    return TQErr::Ok;
}

uint32_t CTQXMPEditor::Sift(const std::vector<uint32_t>& files, SSift& sift) {
    sift.valid.reserve(files.size());
    for (const uint32_t oid : files) {
        CTQURI uri;
        if (const uint32_t code = m_pEngine->GetFileURI(oid, uri); code != TQErr::Ok) {
            LogError(code, __LINE__);
            return code;
        }
        if (!(FileInfo(oid) & CTQXMP::eInfoCarries)) {
            sift.unsupported = true;
            continue;
        }
        if (!m_pEngine->FileSys().IsFileMutable(oid))
            sift.readOnly = true;
        sift.valid.push_back(oid);
    }
    return TQErr::Ok;
}

bool CTQXMPEditor::Warn(const SSift& sift) const {
    if (sift.unsupported) {
        if (sift.valid.empty()) {
            TQMessageBox::Show(String(222), MB_OK | MB_ICONINFORMATION);
            return false;
        }
        if (TQMessageBox::Show(String(226), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    if (sift.readOnly && !(m_xmp.StoreOptions & NoReadOnlyWarning)) {
        if (sift.valid.size() == 1)
            TQMessageBox::Show(String(224), MB_OK | MB_ICONINFORMATION);
        else if (TQMessageBox::Show(String(225), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    if (sift.valid.empty()) {
        TQMessageBox::Show(String(227), MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

uint32_t CTQXMPEditor::Load(uint32_t current, const QString& path, bool& built) {
    CTQXMP::EError code = m_xmp.LoadFile(current, nullptr, nullptr);
    if (code == CTQXMP::eUnsupportedFormat || code == CTQXMP::eXMPNotFound || code == CTQXMP::eFileNotFound) {
        code = Build(path, current, built);
    } else if (code == CTQXMP::eInvalidFormat) {
        LogError(TQFormat(u"XMPEdit: Failed to parse template file: %lu", uint32_t(code)), __LINE__);
        const QString question = QStringLiteral(
            "The file appears to have an incompatible or damaged XMP record.\r\nTavora cannot read or process "
            "the XMP data in this file.\r\n\r\nDo you want to replace the unrecognizable XMP data with a standard "
            "XMP data set?");
        if (TQMessageBox::Show(question, MB_YESNO | MB_ICONQUESTION) == IDYES)
            code = Build(path, current, built);
    }
    if (code == CTQXMP::eOK)
        return TQErr::Ok;
    LogError(TQFormat(u"XMPEdit: Failed to parse template file: %lu", uint32_t(code)), __LINE__);
    return code == CTQXMP::eInvalidFormat ? Unreadable : NoXMP;
}

CTQXMP::EError CTQXMPEditor::Build(const QString& path, uint32_t current, bool& built) {
    built = true;
    return m_xmp.Construct(path, current);
}
