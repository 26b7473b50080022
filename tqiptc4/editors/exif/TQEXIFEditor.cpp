// The EXIF editor's entry: the selection sorted, the questions asked, the viewer shown
// and, after an edit, the walk that writes the edits into every writable file.
#include "TQEXIFEditor.h"

#include "OleDateTime.h"
#include "QDLLogfile.h"
#include "TQFileSystemAccessor.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQProperty.h"
#include "TQResultCodes.h"
#include "TQStringTable.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "editors/exif/DlgEXIFEditor.h"
#include "editors/exif/EXIFDateText.h"
#include "editors/exif/TQEXIFEditorEdits.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// String looks the texts up under this name, so it must match the one the string table is
// registered with.
const QString kModule = QStringLiteral("tqiptc4");
constexpr char16_t kSource[] = u"TQEXIFEditor";

CTQEXIFEditor::ViewerRunner& Runner() {
    static CTQEXIFEditor::ViewerRunner runner;
    return runner;
}

// The read-only message for a single file comes once per process.
std::atomic<bool> g_readOnlyShown{false};

} // namespace

// Sift fills the first three fields and Warn sets the last. The valid list keeps the caller's
// order and still holds read-only files, which Walk passes over later.
struct CTQEXIFEditor::SSift {
    std::vector<uint32_t> valid;
    bool unsupported = false;
    bool readOnly = false;
    bool viewReadOnly = false;
};

CTQEXIFEditor::ViewerRunner CTQEXIFEditor::SetViewerRunner(ViewerRunner runner) {
    return std::exchange(Runner(), std::move(runner));
}

QString CTQEXIFEditor::String(uint32_t id) {
    return TQStringTable::Lookup(kModule, id).value_or(QString());
}

CTQEXIFEditor::CTQEXIFEditor(CTQWinEngine* engine) : m_pEngine(engine) {}

CTQEXIFEditor::~CTQEXIFEditor() = default;

// No exception leaves this method: each is logged and turned into a result code. Files already
// added to written before the exception stay there, so the caller can still tell which ones were
// changed.
uint32_t CTQEXIFEditor::ShowEditor(const std::vector<uint32_t>& files, uint32_t current,
                                   std::vector<uint32_t>& written, int flags, QWidget* parent) {
    const TQStringTable::ModuleScope scope(kModule);
    try {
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

bool CTQEXIFEditor::GetDateTime(const CTQProperty& value, COleDateTime& date) {
    return tqeditors::CEXIFDateText::Read(value, date);
}

void CTQEXIFEditor::LogError(const QString& text, int line) const {
    if (CQDLLogfile* log = m_pEngine->LogFile())
        log->AddError(text, line, kSource);
}

void CTQEXIFEditor::LogError(uint32_t code, int line) const {
    if (CQDLLogfile* log = m_pEngine->LogFile())
        log->AddError(code, line, kSource);
}

uint32_t CTQEXIFEditor::Run(const std::vector<uint32_t>& files, uint32_t current, std::vector<uint32_t>& written,
                            int flags, QWidget* parent) {
    SSift sift;
    if (const uint32_t code = Sift(files, sift); code != TQErr::Ok)
        return code;
    if (!Warn(sift))
        return Declined;
    // Sift may have dropped the file the caller was showing; the first valid one then takes its
    // place. Calling front() relies on Warn having refused an empty list.
    if (std::find(sift.valid.begin(), sift.valid.end(), current) == sift.valid.end())
        current = sift.valid.front();
    CTQURI uri;
    if (const uint32_t code = m_pEngine->GetFileURI(current, uri); code != TQErr::Ok)
        return code;
    const CTQEXIF::EError loaded = m_exif.LoadFile(uri.WindowsPath());
    // A file with no EXIF data or with an unknown structure still opens in the viewer; other load
    // errors end the run here.
    if (loaded != CTQEXIF::eOK && loaded != CTQEXIF::eUnknownStructure && loaded != CTQEXIF::eNoExif) {
        LogError(TQFormat(u"EXIFEdit: Failed to parse template file: %lu", uint32_t(loaded)), __LINE__);
        return UnsupportedFile;
    }
    tqeditors::CDlgEXIFEditor viewer(&m_exif, sift.viewReadOnly, parent);
    const int answer = Runner() ? Runner()(viewer) : viewer.exec();
    if (answer != QDialog::Accepted || viewer.ChangedTags().empty())
        return TQErr::Ok;
    // The windows behind the closed viewer repaint before the long work.
    QCoreApplication::processEvents();
    // The edits must be copied out before the walk, because Walk loads every file it edits into
    // the same m_exif and so replaces the values of the shown file.
    const SEdits edits = SEdits::From(viewer, m_exif);
    return Walk(sift.valid, edits, written, flags);
}

// An unsupported format only sets a flag and leaves the file out, while a failed URI lookup ends
// the whole run with its code.
uint32_t CTQEXIFEditor::Sift(const std::vector<uint32_t>& files, SSift& sift) const {
    sift.valid.reserve(files.size());
    for (const uint32_t oid : files) {
        CTQURI uri;
        if (const uint32_t code = m_pEngine->GetFileURI(oid, uri); code != TQErr::Ok) {
            LogError(code, __LINE__);
            return code;
        }
        const QString path = uri.WindowsPath();
        if (!CTQEXIF::IsSupportedFormat(path)) {
            sift.unsupported = true;
            continue;
        }
        sift.valid.push_back(oid);
        // Only a format that can be written counts as read-only here. A file whose format can only
        // be read stays valid and raises no read-only question.
        if (CTQEXIF::CanWriteFormat(path) && !m_pEngine->FileSys().IsFileMutable(oid))
            sift.readOnly = true;
    }
    return TQErr::Ok;
}

// A false result makes Run return Declined. With three files, one unsupported and one read-only,
// two remain valid: question 212 comes first, then 214, and after two yes answers both files go on
// to Walk, which skips the read-only one.
bool CTQEXIFEditor::Warn(SSift& sift) const {
    if (sift.unsupported) {
        if (sift.valid.empty()) {
            TQMessageBox::Show(String(211), MB_OK | MB_ICONINFORMATION);
            return false;
        }
        if (TQMessageBox::Show(String(212), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    if (sift.readOnly) {
        if (sift.valid.size() == 1) {
            sift.viewReadOnly = true;
            // The exchange tests and sets the flag in one step, so only the first caller sees
            // false and shows the message.
            if (!g_readOnlyShown.exchange(true))
                TQMessageBox::Show(String(213), MB_OK | MB_ICONINFORMATION);
        } else if (sift.valid.size() > 1 &&
                   TQMessageBox::Show(String(214), MB_YESNO | MB_ICONQUESTION) != IDYES) {
            return false;
        }
    }
    // An empty list with unsupported files has already returned above, so this is reached only
    // when the caller passed no files at all.
    if (sift.valid.empty()) {
        TQMessageBox::Show(String(215), MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}
