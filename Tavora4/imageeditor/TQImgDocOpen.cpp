/*
 * Loads the document's file through the image engine, at first opening and again in place. Both
 * ways choose a page or resolution, decode through Load, take the file's time, settle the
 * read-only state and put the engine's load resolution back. That resolution belongs to the
 * application's engine, so it is changed only around one load. OnOpenDocument also asks for raw
 * options and leaves the bitmap for the view to fetch, while ReloadDocument hands it to the view
 * that is already there.
 */
#include "imageeditor/TQImgDoc.h"

#include "DlgPrompt.h"
#include "QDLLogfile.h"
#include "RAWParameters.h"
#include "TQMessageBox.h"
#include "TQWinEngine.h"
#include "imageeditor/DlgCRWOptions.h"
#include "imageeditor/DlgImgPageMultiResChooser.h"
#include "res/Tavora4Strings.h"
#include "shell/DCFHelper.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QFileInfo>
#include <QMessageBox>
#include <exception>

namespace {

constexpr uint32_t kLoadingTextId = 384;
constexpr uint32_t kIdleTextId = 57345;
constexpr uint32_t kReadOnlyTextId = 396;
constexpr uint32_t kLzwTextId = 179;
constexpr uint32_t kLzwCode = 18146;
constexpr uint32_t kLayersCoachId = 13007;
constexpr uint32_t kNoWriteBackCoachId = 13008;
constexpr uint32_t kWhyNotCoachId = 12996;
constexpr uint32_t kErrorHelpId = 19;
constexpr uint32_t kChangedOnDiskTextId = 156;

// Not writable: missing, a folder, or without the owner's write permission.
bool IsWritable(const QString& path) {
    const QFileInfo file(path);
    return file.exists() && !file.isDir() && (file.permissions() & QFileDevice::WriteOwner);
}

// The default resolution of a load when the user is not asked.
int DefaultLoadResolution() {
    const CSettings* settings = TavoraApp()->GetSettings();
    if (!settings || settings->Data.EditorLoadFullResolution == 1)
        return 0;
    return settings->Data.EditorLoadResolution;
}

CMainFrame* MainFrame() {
    return TavoraApp() ? TavoraApp()->GetMainFrame() : nullptr;
}

// The status text and busy indicator around a decode.
class CLoadingStatus {
public:
    // The busy state is set here and cleared in the destructor, so it also ends when the decode
    // throws. Without a main frame both do nothing.
    CLoadingStatus() : m_frame(MainFrame()) {
        if (m_frame) {
            m_frame->SetStatusTextId(int32_t(kLoadingTextId));
            m_frame->SetBusy(true);
        }
    }
    ~CLoadingStatus() {
        if (m_frame) {
            m_frame->SetBusy(false);
            m_frame->SetStatusTextId(int32_t(kIdleTextId));
        }
    }
    CLoadingStatus(const CLoadingStatus&) = delete;
    CLoadingStatus& operator=(const CLoadingStatus&) = delete;

private:
    CMainFrame* m_frame;
};

void LogOpenFailure(const QString& where, uint32_t code) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(code, where);
}

} // namespace

bool CTQImgDoc::ChoosePageOrResolution(const QString& path, int& previousResolution) {
    CTQImgEngine& engine = TavoraApp()->GetImgEngine();
    std::vector<CTQImgEngine::SResolution> resolutions;
    int pageCount = 0;
    // This reads only what the file offers, before any pixels are decoded. If it fails, the load
    // goes on with page 1 and no requested size, and the decode reports the error.
    const uint32_t result = CTQImgEngine::GetLoadResolutions(path, resolutions, pageCount);
    m_page = 1;
    m_requestedWidth = m_requestedHeight = 0;
    // Handed back to the caller, which must restore it after the decode. When this method returns
    // false the engine has not been changed, so there is nothing to restore.
    previousResolution = engine.GetLoadResolution();
    if (result != 10001 || (resolutions.empty() && pageCount <= 1))
        return true;
    if (!AskForPageOrResolution() && m_fileInfo.PageCount <= 1) {
        engine.SetLoadResolution(DefaultLoadResolution());
        return true;
    }
    CDlgImgPageMultiResChooser chooser(resolutions, 1, pageCount);
    if (chooser.exec() != QDialog::Accepted)
        return false;
    const auto [width, height] = chooser.GetResolution();
    m_requestedWidth = int(width);
    m_requestedHeight = int(height);
    m_page = int(chooser.GetPage());
    // A requested size counts only when both sides are given: 1024 x 768 sets UseRequestedSize,
    // while 0 x 0 sets 0. Load passes the same width and height to the decoder.
    engine.SetLoadResolution(width != 0 && height != 0 ? CTQImgEngine::UseRequestedSize : 0);
    return true;
}

bool CTQImgDoc::AskRawOptions(const QString& path) {
    if (!m_raw) {
        // The settings are read once per document and kept for later loads.
        m_raw = std::make_unique<CRAWParameters>(CTavoraApp::GetAppDataFolder());
        m_raw->LoadSettings();
    }
    // m_load holds a plain pointer into m_raw, so m_raw must not be replaced or released while
    // m_load is still used for a load. It is set even when no dialog follows, so the other file
    // types get the stored options as well.
    m_load.RawParameters = m_raw.get();
    const QString extension = u'.' + QFileInfo(path).suffix().toUpper();
    // The suffix was put in upper case, so "img.cr2" and "img.CR2" both lead to the dialog.
    if ((extension != u".CRW"_qs && extension != u".CR2"_qs) || m_raw->NoDialog)
        return true;
    CDlgCRWOptions options(m_raw.get());
    if (options.exec() != QDialog::Accepted)
        return false;
    m_raw->StoreSettings();
    return true;
}

uint32_t CTQImgDoc::Load(const QString& path, int bitsPerPixel) {
    const CLoadingStatus status;
    m_loaded = true;
    // This must come before the decode, which reads m_load.
    CDCFHelper::CheckColorSpace(path, m_load);
    const uint32_t result = m_loader(path, m_loadBitmap, m_fileInfo, m_load, bitsPerPixel, m_page,
                                     m_requestedWidth, m_requestedHeight);
    // Remembered for the save: WriteImage passes it on with the metadata, because the pixels may
    // already be upright while the file on disk still carries its old orientation.
    m_turnedOnLoad = result == 10001 && m_loadBitmap.ExifOrientationApplied();
    return result;
}

void CTQImgDoc::ShowLoadResult(uint32_t code) const {
    if (code == kLzwCode)
        TQMessageBox::Show(LoadTavora4String(kLzwTextId), MB_OK | MB_ICONERROR);
    else
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, kErrorHelpId);
}

bool CTQImgDoc::OnOpenDocument(const QString& path) {
    try {
        DeleteContents();
        SetModifiedFlag(false);
        m_loaded = false;
        ResetLoadParameters();
        m_readOnly = !IsWritable(path);
        int previousResolution = 0;
        if (!ChoosePageOrResolution(path, previousResolution))
            return false;
        if (!AskRawOptions(path)) {
            // ChoosePageOrResolution may already have changed the engine's resolution, so a cancel
            // here has to put it back.
            TavoraApp()->GetImgEngine().SetLoadResolution(previousResolution);
            return false;
        }
        const uint32_t result = Load(path, 32);
        // The time is taken right after the decode, as the reference for later checks whether
        // another program changed the file.
        m_fileTime = QFileInfo(path).lastModified();
        // Restored before the result is looked at, so that a failed decode does not leave this
        // file's resolution set for the next one.
        TavoraApp()->GetImgEngine().SetLoadResolution(previousResolution);
        if (result != 10001) {
            ShowLoadResult(result);
            return false;
        }
        constexpr uint32_t wanted = STQImgFileInfo::FlagWritable | STQImgFileInfo::FlagWholeImage;
        // Both flags must be present; if either is missing, the messages about writing back are
        // shown.
        if ((m_fileInfo.Flags & wanted) != wanted) {
            const bool psd = QFileInfo(path).suffix().compare(u"psd"_qs, Qt::CaseInsensitive) == 0;
            ShowCoachMessage(psd ? kLayersCoachId : kNoWriteBackCoachId);
            ShowCoachMessage(kWhyNotCoachId);
        }
        // The file's permission was judged before the load. The decoder's flags can add a reason
        // for read-only, never take one away.
        if (!m_readOnly)
            m_readOnly = !(m_fileInfo.Flags & STQImgFileInfo::FlagWritable);
        FindView();
        Notify(0, path);
        return true;
    } catch (const std::exception& e) {
        TQMessageBox::ShowException(e);
        LogOpenFailure(u"CTQImgDoc::OnOpenDocument"_qs, 10002);
    } catch (...) {
        LogOpenFailure(u"CTQImgDoc::OnOpenDocument"_qs, 10002);
    }
    return false;
}

void CTQImgDoc::ReloadDocument() {
    try {
        m_loaded = false;
        DeleteContents();
        SetModifiedFlag(false);
        // The path is read from the document, so GoTo must set it before it calls this method.
        const QString path = GetPathName();
        m_readOnly = !IsWritable(path);
        if (!IsWritable(path))
            SetTitle(QStringLiteral("%1 %2").arg(GetTitle(), LoadTavora4String(kReadOnlyTextId)));
        int previousResolution = 0;
        if (!ChoosePageOrResolution(path, previousResolution)) {
            // The path may be a new one set by GoTo. Without its time the next check would compare
            // this file with the time of the one shown before.
            m_fileTime = QFileInfo(path).lastModified();
            return;
        }
        // The depth passed is the one the last load reported, whereas a first opening asks for 32
        // bits.
        const uint32_t result = Load(path, m_fileInfo.BitsPerPixel);
        m_fileTime = QFileInfo(path).lastModified();
        if (!m_readOnly)
            m_readOnly = !(m_fileInfo.Flags & STQImgFileInfo::FlagWritable);
        TavoraApp()->GetImgEngine().SetLoadResolution(previousResolution);
        if (result != 10001) {
            ShowLoadResult(result);
            OnCloseDocument();
            return;
        }
        ViewTakesBitmap();
    } catch (const std::exception& e) {
        TQMessageBox::ShowException(e);
        LogOpenFailure(u"ReloadDocument"_qs, 10002);
    } catch (...) {
        LogOpenFailure(u"ReloadDocument"_qs, 10002);
    }
}

void CTQImgDoc::OfferReloadWhenChanged() {
    // The new time is stored before the question is put, so answering No does not bring the same
    // question back at the next activation.
    if (IsFileChangedOnDisk(true) &&
        TQMessageBox::Show(LoadTavora4String(kChangedOnDiskTextId), MB_YESNO | MB_ICONWARNING) == IDYES)
        ReloadDocument();
}
