/*
 * Opens an in-memory bitmap as a new image document, in the order document, frame, contents,
 * display; a failed step closes the document again and returns null.
 */
#include "shell/TQImgMultiDocTemplate.h"

#include "TQMessageBox.h"
#include "imageeditor/TQImageDocument.h"
#include "shell/TQChildFrame.h"

namespace {

void FailedToCreate() {
    TQMessageBox::Show(QStringLiteral("Failed to create empty document."), MB_OK | MB_ICONWARNING);
}

} // namespace

TQImageDocument* CTQImgMultiDocTemplate::OpenBitmapDocument(const LBitmap& bitmap, const QString& title,
                                                            bool visible) {
    TQDocument* document = CreateNewDocument();
    auto* image = dynamic_cast<TQImageDocument*>(document);
    if (!image) {
        // The template made some other kind of document, which must not stay open unused.
        if (document)
            document->OnCloseDocument();
        FailedToCreate();
        return nullptr;
    }
    TQChildFrame* frame = CreateNewFrame(image);
    if (!frame) {
        FailedToCreate();
        image->OnCloseDocument();
        return nullptr;
    }
    image->SetTitle(GetDefaultTitle());
    if (!image->OpenFromBitmap(bitmap, title)) {
        image->OnCloseDocument();
        return nullptr;
    }
    // Only an untitled image uses up a number, and only once it has opened successfully.
    if (title.isEmpty())
        RaiseUntitledCount();
    frame->setWindowTitle(image->GetTitle());
    ShowFrame(frame, visible);
    return image;
}
