#pragma once

#include <QString>
#include <cstdint>
#include <vector>

struct SImportExportRequest;

// The files an import or export module is to work on, and what they are to the user.
struct SCurrentSelection {
    // The kinds are the ids of their texts (KindText).
    enum EKind : int32_t {
        Selection = 40500,
        PreviewImage = 40501,
        Folder = 40502,
        Category = 40503,
        AllBookmarks = 40504,
        SelectionWithCount = 40505,
        ResultSet = 40506,
        HistoryEntry = 40507,
        PersistentResultSet = 40508,
        AllFolders = 40509,
    };

    // The kind's text as the user reads it, "%s" and "%lu" still in it; empty for a
    // value that names no kind.
    static QString KindText(int32_t kind);
    // The document's request that opens the import and export dialog for this selection.
    SImportExportRequest DialogRequest() const;

    int32_t Leading = 0;
    int32_t Kind = Selection;
    // What the kind refers to: the image's file (40501), the original's file (40506), the
    // persistent result set (40508).
    int32_t ObjectId = 0;
    std::vector<uint32_t> Files;
    bool First = false;
    // The result number of kind 40506, the history entry of kind 40507.
    int32_t ResultNumber = 0;
    int16_t Short = 0;
    int32_t Further = 0;
    QString Name;
    bool Last = true;
};
