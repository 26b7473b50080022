/*
 * Holds a new or opened image until a view takes it over, and ties it to its file and its place in
 * a list of database images. ViewTakesBitmap passes m_loadBitmap to the view and empties it; from
 * then on GetBitmap asks the view instead. FindView caches that view in m_view and is repeated
 * wherever the set of views may have changed. Notify tells the application of opening with action
 * 0 and of closing with action 1.
 */
#include "imageeditor/TQImgDoc.h"

#include "QDLLogfile.h"
#include "RAWParameters.h"
#include "TQCmdUI.h"
#include "document/TQDatabaseDocument.h"
#include "imageeditor/ITQImgDocView.h"
#include "res/Tavora4Strings.h"
#include "shell/MainFrame.h"
#include "shell/TQImgMultiDocTemplate.h"
#include "shell/TQView.h"
#include "shell/TavoraApp.h"

#include <QFileInfo>
#include <algorithm>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kNewSide = 100;

void LogFailure(const QString& where) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(where);
}

} // namespace

CTQImgDoc::CTQImgDoc()
    : m_loader([](const QString& path, CTQImgBitmap& bitmap, STQImgFileInfo& info,
                  const CTQImgEngine::SLoadFileInfo& load, int bits, int page, int width, int height) {
          return TavoraApp()->GetImgEngine().LoadImageW(path, bitmap, info, load, bits, page, width,
                                                        height, 4);
      }),
      m_replacer([](const QString& temporary, const QString& target) {
          // Yields 0 on success and otherwise the system's errno. On POSIX systems an existing
          // target is replaced.
          return std::rename(QFile::encodeName(temporary).constData(),
                             QFile::encodeName(target).constData()) == 0
                     ? 0
                     : errno;
      }),
      m_notifier([](TQDocument* document, int32_t action, const QString& path) {
          if (CTavoraApp* app = TavoraApp())
              app->HandleImageFileChanged(document, action, path);
      }) {
    RegisterTavora4Strings();
}

CTQImgDoc::~CTQImgDoc() = default;

void CTQImgDoc::ResetLoadParameters() {
    // Resetting m_load would lose this pointer, so it is put back afterwards. m_load only borrows
    // the object, which m_raw owns.
    const CRAWParameters* raw = m_raw.get();
    m_load = CTQImgEngine::SLoadFileInfo();
    m_load.RawParameters = raw;
}

// Picks the first view that implements ITQImgDocView and leaves m_view null when there is none, so
// users of m_view must test it.
void CTQImgDoc::FindView() {
    m_view = nullptr;
    for (TQView* view : GetViews())
        if (auto* image = dynamic_cast<ITQImgDocView*>(view)) {
            m_view = image;
            return;
        }
}

void CTQImgDoc::Notify(int32_t action, const QString& path) {
    if (m_notifier)
        m_notifier(this, action, path);
}

// Starts with a white square of 100 by 100 pixels at 24 bits. If the bitmap cannot be made, it
// returns false and the application is not notified.
bool CTQImgDoc::OnNewDocument() {
    if (!TQDocument::OnNewDocument())
        return false;
    m_loaded = false;
    ResetLoadParameters();
    if (m_loadBitmap.Create(kNewSide, kNewSide, 24) != LBase::Success ||
        m_loadBitmap.Fill(kWhite) != LBase::Success)
        return false;
    FindView();
    Notify(0, QString());
    return true;
}

bool CTQImgDoc::OpenFromBitmap(const LBitmap& bitmap, const QString& title) {
    m_loaded = false;
    ResetLoadParameters();
    m_navigation.clear();
    m_currentIndex = 0;
    if (!OnNewDocument())
        return false;
    FindView();
    if (!title.isEmpty())
        SetTitle(title);
    // Must follow OnNewDocument, which would otherwise overwrite the image with its blank square.
    // That call has already sent action 0 for the blank, so it is sent again below for the real
    // image.
    m_loadBitmap = bitmap;
    m_turnedOnLoad = false;
    Notify(0, QString());
    return true;
}

void CTQImgDoc::OnCloseDocument() {
    // A repeated close stops here, so the application is told just once.
    if (IsClosed())
        return;
    Notify(1, GetPathName());
    m_navigation.clear();
    m_currentIndex = 0;
    TQDocument::OnCloseDocument();
}

void CTQImgDoc::SetNavigationList(const std::vector<int32_t>& oids, int32_t current,
                                  TQDatabaseDocument* database) {
    m_database = database;
    m_navigation = oids;
    // A current of 0 means no image is chosen; that and an id missing from the list both give
    // index 0.
    const auto at = current == 0 ? m_navigation.end() : std::find(m_navigation.begin(), m_navigation.end(), current);
    m_currentIndex = at == m_navigation.end() ? 0 : int32_t(at - m_navigation.begin());
    FindView();
    if (m_view)
        m_view->UpdateStatusInfo(false);
}

// Positions count from 1: with ids 7, 9 and 12 and 9 as the current one, the result is 2 of 3.
// Without a list or a database both outputs are -1.
bool CTQImgDoc::GetNavigationPosition(int32_t& pos, int32_t& count) const {
    if (m_navigation.empty() || !m_database) {
        pos = count = -1;
        return false;
    }
    pos = m_currentIndex + 1;
    count = int32_t(m_navigation.size());
    return true;
}

QDateTime CTQImgDoc::FileTime() const {
    const QFileInfo file(GetPathName());
    return file.exists() ? file.lastModified() : QDateTime();
}

// A document without a path, or whose file is gone, counts as unchanged and keeps its stored time.
// With update true the new time is stored, so the same change is reported once.
bool CTQImgDoc::IsFileChangedOnDisk(bool update) {
    if (GetPathName().isEmpty() || !QFileInfo::exists(GetPathName()))
        return false;
    const QDateTime now = FileTime();
    const bool changed = now != m_fileTime;
    if (update)
        m_fileTime = now;
    return changed;
}

// The pointer is borrowed and may be null. It should not be kept across ViewTakesBitmap, which
// empties the document's own bitmap.
const LBitmap* CTQImgDoc::GetBitmap() const {
    if (m_loadBitmap.IsAllocated())
        return &m_loadBitmap;
    return m_view ? m_view->GetDisplayBitmap() : nullptr;
}

void CTQImgDoc::ViewTakesBitmap() {
    FindView();
    if (!m_view)
        return;
    CMainFrame* frame = TavoraApp() ? TavoraApp()->GetMainFrame() : nullptr;
    m_view->ShowBitmap(m_loadBitmap, frame ? frame->GetZoomFactor() : 1.0);
    // Emptied only after the view has been given the image; with no view the method returned
    // earlier and the document keeps it.
    m_loadBitmap = CTQImgBitmap();
}

void CTQImgDoc::DoIdle() {
    try {
        UpdateAllViews(nullptr, 1);
    } catch (...) {
        // Exceptions end here in the log instead of reaching the caller of the idle work.
        LogFailure(u"CTQImgDoc::DoIdle"_qs);
    }
}

void CTQImgDoc::OnOptionsChanged(int32_t code, int32_t, int32_t, const QString&) {
    try {
        if (code == 1)
            UpdateAllViews(nullptr, 2);
        else if (code == 2)
            UpdateAllViews(nullptr, 19);
    } catch (...) {
        LogFailure(u"CTQImgDoc::OnOptionsChanged"_qs);
    }
}

void CTQImgDoc::OnDocumentAction(int32_t action) {
    // Drops the borrowed database pointer, after which GetNavigationPosition reports no position
    // even though the id list remains.
    if (action == 2)
        m_database = nullptr;
}

void CTQImgDoc::OnDuplicateImage() {
    // GetBitmap makes this work both before and after the view has taken the image.
    const LBitmap* bitmap = GetBitmap();
    if (CTQImgMultiDocTemplate* images = TavoraApp() ? TavoraApp()->GetImgMultiDocTemplate() : nullptr;
        images && bitmap)
        images->OpenBitmapDocument(*bitmap, QString(), true);
}
