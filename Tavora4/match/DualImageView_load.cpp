/*
 * Decides what each pane displays and loads it: the file's image, its offline cache image or a
 * text. LoadPane compares the requested descriptor with the one shown last and calls ReloadPane
 * only when something has to be loaded. ReloadPane asks for the online state, the cache and the
 * existence of the file in that order, and every bitmap reaches its pane through ShowTransformed.
 * The small helpers at the end also give usable answers without a document or an engine.
 */
#include "match/DualImageView.h"

#include "LBitmap.h"
#include "TQFolder.h"
#include "TQFormat.h"
#include "TQImgFileInfo.h"
#include "TQStringTable.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "document/TavoraDoc.h"
#include "foundation/TQImgTransform.h"
#include "shell/DCFHelper.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QFileInfo>

namespace {

enum : uint32_t { OfflineFolderText = 1400, OfflineText = 1401, MissingText = 1402 };

QString Text(uint32_t id) {
    // The static object registers the texts on the first call and must stay ahead of the lookup,
    // which would otherwise find nothing. An unknown id gives an empty text.
    static const TQStringTable::Registrar texts(
        u"Tavora4"_qs,
        {{OfflineFolderText,
          u"The image media is offline.\nMedia '%s' with Media ID %s\n%s\nFolder comment: %s\n\nYou may want to "
          u"create an off-line cache for this folder when the media is on-line or enable the usage of thumbnails "
          u"under Options > Preferences > Off-line Caching (<Shift>+<Ctrl>+<F12>)."},
         {OfflineText, u"The image media is offline.\nPlease insert the correct media into the drive to display the "
                       u"image.\n\nYou may want to create an off-line cache for this folder when the media is "
                       u"on-line or enable the usage of thumbnails under Options > Preferences > Off-line Caching."},
         {MissingText, u"The image does not exist or cannot be accessed at this time."}});
    return TQStringTable::Lookup(u"Tavora4"_qs, id).value_or(QString());
}

// The settings prefer the cache image to the file even when the file is on line.
bool PreferCacheImages() {
    // Without an application or settings the file is preferred to the cache.
    const CTavoraApp* app = TavoraApp();
    return app && app->GetSettings() && app->GetSettings()->Data.CacheAlwaysUse;
}

} // namespace

void CDualImageView::LoadPane(int32_t index) {
    CWaitCursor wait;
    CDIVVovaWnd& pane = GetPane(index);
    STQFileDescriptor& shown = index == 0 ? m_shownLeft : m_shownRight;
    // A copy is needed, because shown is a reference to the member that the next line overwrites.
    const STQFileDescriptor previous = shown;
    shown = GetRequested(index);
    if (!m_bPreview || shown.IsEmpty()) {
        pane.ShowMessage(QString());
        pane.Clear();
        return;
    }
    // Only the address counts: a descriptor that differs just in its Oid or folder is not a
    // change.
    const bool changed = shown.URI.AsString() != previous.URI.AsString();
    // A hidden view loads nothing. The new file is already recorded as shown, so a later call
    // would see no change; clearing the pane makes the missing image trigger the load then.
    if (!isVisible()) {
        if (changed)
            pane.Clear();
        return;
    }
    pane.ShowMessage(QString());
    if (m_bForceReload || changed || !pane.HasImage()) {
        ReloadPane(pane, shown);
        return;
    }
    // The pane already holds the right image, so a repaint is enough.
    update();
}

// A file whose medium is missing shows its cache image, else a text saying why it cannot
// be shown; a file that is not there says so, also when its folder can be read.
void CDualImageView::ReloadPane(CDIVVovaWnd& pane, const STQFileDescriptor& file) {
    m_bForceReload = false;
    const uint32_t online = FileOnlineState(file);
    const bool hasCache = file.Oid != 0 && HasCacheImage(file.Oid);
    bool cacheShown = false;
    LBitmap bitmap;
    // A file that is not online is first tried from the cache, and cacheShown remembers the
    // success so that the branches below do not clear that image again.
    if (online != Online && hasCache && LoadCacheImage(file.Oid, bitmap)) {
        ShowTransformed(pane, bitmap, file.Oid);
        cacheShown = true;
    }
    // These three states end the load, as the file cannot be read. A cache image stands without
    // any text; otherwise the pane is emptied and says why.
    if (online == Offline || online == WrongMedium || online == NotAccessible) {
        if (!cacheShown) {
            pane.Clear();
            pane.ShowMessage(online == NotAccessible ? Text(MissingText) : OfflineText(file));
        }
        return;
    }
    // The state said nothing against reading, yet the file itself may be gone. Here the text
    // appears even when a cache image is shown.
    if (!FileExists(file)) {
        if (!cacheShown)
            pane.Clear();
        pane.ShowMessage(Text(MissingText));
        return;
    }
    const bool preferCache = PreferCacheImages();
    // If the preferred cache image cannot be loaded, control falls through to the file.
    if (hasCache && preferCache && LoadCacheImage(file.Oid, bitmap)) {
        ShowTransformed(pane, bitmap, file.Oid);
        return;
    }
    CTQImgEngine::SLoadFileInfo info;
    info.DisplaySizeFlag = 1;
    // The requested size is that of the whole view, not of one pane, and at least 1 by 1 because a
    // widget can have no extent yet.
    info.RequestedWidth = std::max(1, width());
    info.RequestedHeight = std::max(1, height());
    info.LoadMode = hasCache && preferCache ? 2 : 3;
    info.Path = file.URI.WindowsPath();
    CDCFHelper::CheckColorSpace(info.Path, info);
    if (LoadFileImage(info, bitmap))
        ShowTransformed(pane, bitmap, file.Oid);
    else if (info.LoadMode == 3)
        pane.Clear();
}

// Every bitmap a catalogued file shows is turned and mirrored as the catalog stores it.
void CDualImageView::ShowTransformed(CDIVVovaWnd& pane, LBitmap& bitmap, uint32_t oid) const {
    // The transform changes the bitmap in place, so it must run before the pane receives it. A
    // file without an Oid is shown as decoded.
    if (oid != 0 && Engine())
        CTQImgTransform(Engine()).Apply(bitmap, oid);
    pane.ShowBitmap(bitmap);
}

// Null without a document, so each caller tests the result before using it.
CTQWinEngine* CDualImageView::Engine() const {
    return m_pDocument ? m_pDocument->GetWinEngine() : nullptr;
}

// The Oid is preferred to the address when there is one. Without an engine the file counts as
// online, which leaves the decision to FileExists.
uint32_t CDualImageView::FileOnlineState(const STQFileDescriptor& file) const {
    if (const CTQWinEngine* engine = Engine()) {
        const CTQFileSystemAccessor& files = engine->FileSys();
        return file.Oid != 0 ? files.IsFileOnline(file.Oid) : files.IsFileOnline(file.URI);
    }
    return Online;
}

// Without an engine only local addresses can be checked, and a directory does not count as a file.
bool CDualImageView::FileExists(const STQFileDescriptor& file) const {
    if (const CTQWinEngine* engine = Engine())
        return engine->FileSys().FileExists(file.URI);
    return file.URI.Type() == CTQURI::eLocal && QFileInfo(file.URI.WindowsPath()).isFile();
}

bool CDualImageView::HasCacheImage(uint32_t oid) const {
    return m_pDocument && m_pDocument->HasOfflineCacheImage(oid);
}

bool CDualImageView::LoadCacheImage(uint32_t oid, LBitmap& bitmap) const {
    return m_pDocument && m_pDocument->LoadOfflineCacheImage(oid, bitmap, false);
}

// The decode is reduced in the DCT as far as the view's size allows: the engine takes that
// size from its width and height arguments, not from the record.
bool CDualImageView::LoadFileImage(const CTQImgEngine::SLoadFileInfo& info, LBitmap& bitmap) const {
    CTQImgEngine engine;
    // Has to be set before the load so that the width and height passed below are used.
    engine.SetLoadResolution(CTQImgEngine::UseRequestedSize);
    STQImgFileInfo fileInfo;
    return engine.LoadImageW(info.Path, bitmap, fileInfo, info, 24, 0, info.RequestedWidth, info.RequestedHeight, 4) ==
           10001;
}

QString CDualImageView::OfflineText(const STQFileDescriptor& file) const {
    CTQFolder folder;
    // The general text serves when the folder is unknown or cannot be read. The global qualifier
    // is needed because inside this method the plain name means the method, not the text id.
    if (!Engine() || file.FolderOid == 0 || Engine()->GetFolder(file.FolderOid, folder) != 10001)
        return Text(::OfflineText);
    // The arguments fill the placeholders by position, so a changed text must keep their number
    // and order.
    return TQFormat(Text(OfflineFolderText), folder.MediaID(), folder.MediaSerialWindows(), ShownPath(folder.URI()),
                    folder.Comment());
}
