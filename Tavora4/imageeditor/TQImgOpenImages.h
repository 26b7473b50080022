#pragma once

#include "shell/TQDocument.h"

#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

class CTQImgDoc;
class LBitmap;

// The images open in the editor, as the combine dialogs list them: by title in ordinal,
// case-sensitive order, documents of one title in the order the template holds them.
// A document that holds no image yet is left out: it has nothing to combine.
class CTQImgOpenImages {
public:
    struct SEntry {
        QString title;
        CTQImgDoc* document;
    };
    using Documents = std::vector<QPointer<TQDocument>>;
    // None without the editor's document template.
    static std::optional<std::vector<SEntry>> List();
    // The image of a listed document by its place in the list; null for a place outside
    // it or a document closed since it was listed.
    static const LBitmap* BitmapOf(const Documents& documents, int entry);
};
