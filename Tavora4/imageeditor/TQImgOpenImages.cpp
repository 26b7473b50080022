/*
 * Builds a title-sorted list of the open images and turns a place in such a list back into a
 * bitmap. List hands out plain document pointers; BitmapOf takes guarded ones, which turn null
 * once a document is destroyed, so it can be called after documents have closed.
 */
#include "imageeditor/TQImgOpenImages.h"

#include "imageeditor/TQImgDoc.h"
#include "shell/TQImgMultiDocTemplate.h"
#include "shell/TavoraApp.h"

#include <algorithm>

std::optional<std::vector<CTQImgOpenImages::SEntry>> CTQImgOpenImages::List() {
    CTavoraApp* app = TavoraApp();
    CTQImgMultiDocTemplate* images = app ? app->GetImgMultiDocTemplate() : nullptr;
    if (!images)
        return std::nullopt;
    std::vector<SEntry> entries;
    for (const QPointer<TQDocument>& document : images->GetDocuments())
        if (auto* image = dynamic_cast<CTQImgDoc*>(document.data()); image && image->GetBitmap())
            entries.push_back({image->GetTitle(), image});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SEntry& a, const SEntry& b) { return QString::compare(a.title, b.title) < 0; });
    return entries;
}

const LBitmap* CTQImgOpenImages::BitmapOf(const Documents& documents, int entry) {
    // The sign is tested before the cast, since -1 as size_t would be a huge index.
    const auto* document = entry >= 0 && size_t(entry) < documents.size()
                               ? dynamic_cast<const CTQImgDoc*>(documents[size_t(entry)].data())
                               : nullptr;
    return document ? document->GetBitmap() : nullptr;
}
