#include "shell/TavoraApp.h"

#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQStringTable.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "imageeditor/TQImageDocument.h"
#include "res/Tavora4Strings.h"
#include "shell/TQChildFrame.h"
#include "shell/TQImgMultiDocTemplate.h"
#include "shell/TQView.h"

namespace {

// The help page of the image editor's error messages.
constexpr uint32_t ImageErrorHelp = 19;
// An image document could not be opened for a plane or a merge.
constexpr uint32_t OpenFailed = 10004;

// The plane names of a colour model, "Red%d" and the like, one format per plane.
QStringList PlaneFormats(int model) {
    static constexpr uint32_t ids[] = {9900, 9903, 9901, 9902};
    if (model < 0 || model > LBitmap::SeparateHLS)
        return {};
    RegisterTavora4Strings();
    return TQStringTable::Lookup(ids[model]).value_or(QString()).split(u'|').mid(0, 4);
}

} // namespace

CTQImgMultiDocTemplate* CTavoraApp::GetImgMultiDocTemplate() const {
    return dynamic_cast<CTQImgMultiDocTemplate*>(m_pImgDocTemplate);
}

TQImageDocument* CTavoraApp::OpenImageEditor(const LBitmap& bitmap) {
    CTQImgMultiDocTemplate* images = GetImgMultiDocTemplate();
    if (!images)
        return nullptr;
    try {
        const CWaitCursor wait;
        return images->OpenBitmapDocument(bitmap, QString(), true);
    } catch (const std::exception& e) {
        TQMessageBox::ShowException(e);
    } catch (...) {
    }
    return nullptr;
}

void CTavoraApp::ShowImageError(uint32_t code) {
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, ImageErrorHelp);
}

bool CTavoraApp::RunImageService(const std::function<bool()>& service) {
    try {
        return service();
    } catch (const std::exception& e) {
        LogException(QString());
        TQMessageBox::ShowException(e);
    } catch (...) {
        LogException(QString(), TQErr::Unknown);
        ShowImageError(TQErr::Unknown);
    }
    return false;
}

bool CTavoraApp::SeparateColors(const LBitmap& bitmap, int model) {
    CTQImgMultiDocTemplate* images = GetImgMultiDocTemplate();
    if (!images || !bitmap.IsAllocated())
        return false;
    return RunImageService([&] {
        LBitmap::Planes planes;
        uint32_t code = CTQImgEngine::MapVOVAErrorCode(bitmap.ColorSeparate(planes, model));
        if (code == TQErr::Ok) {
            const QStringList formats = PlaneFormats(model);
            const int number = images->NextUntitledNumber();
            const size_t count = model == LBitmap::SeparateCMYK ? 4 : 3;
            for (size_t plane = 0; plane < count; ++plane) {
                const QString title = TQFormat(formats.value(int(plane)), number);
                if (!images->OpenBitmapDocument(planes[plane], title, true)) {
                    code = OpenFailed;
                    break;
                }
            }
        }
        if (code != TQErr::Ok)
            ShowImageError(code);
        return code == TQErr::Ok;
    });
}

bool CTavoraApp::MergeColors(const LBitmap::Planes* planes, int model) {
    CTQImgMultiDocTemplate* images = GetImgMultiDocTemplate();
    if (!images || !planes)
        return false;
    return RunImageService([&] {
        LBitmap merged;
        uint32_t code = CTQImgEngine::MapVOVAErrorCode(merged.ColorMerge(*planes, model));
        if (code != TQErr::Ok)
            ShowImageError(code);
        else if (!images->OpenBitmapDocument(merged, QString(), true))
            code = OpenFailed;
        return code == TQErr::Ok;
    });
}

void CTavoraApp::OnPaste() {
    CTQImgMultiDocTemplate* images = GetImgMultiDocTemplate();
    LBitmap bitmap;
    if (images && LBitmap::IsClipboardReady() && bitmap.CopyFromClipboard() == LBitmap::Success)
        images->OpenBitmapDocument(bitmap, QString(), true);
}

void CTavoraApp::OnCloseImageWindows() {
    CTQImgMultiDocTemplate* images = GetImgMultiDocTemplate();
    if (!images)
        return;
    for (const QPointer<TQDocument>& document : images->GetDocuments()) {
        if (!document || document->IsClosed())
            continue;
        const std::vector<TQView*> views = document->GetViews();
        TQChildFrame* frame = views.empty() ? nullptr : views.front()->GetParentFrame();
        if (!document->CanCloseFrame(frame))
            return;
        document->OnCloseDocument();
    }
}
