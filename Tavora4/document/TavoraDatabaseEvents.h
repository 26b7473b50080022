#pragma once

#include <QString>
#include <cstdint>

class QObject;

// The arguments of one database event: the automation object it concerns (a file,
// category or folder object; null allowed), the number it carries (an OID, the flags of
// a category update or the OID a moved file replaced) and the original name of a rename.
struct SDatabaseEventArgs {
    QObject* Object = nullptr;
    int32_t Value = 0;
    QString Name;
};

// A listener to the events of a database, as the automation Database object connects
// scripts to them. The result is the call's status: 0 success, negative a failure.
class ITavoraDatabaseEvents {
public:
    // The dispatch ids of the events.
    enum EEvent : int32_t {
        Open = 1,
        Close,
        FileAdded,
        FileUpdated,
        BeforeFileDeleted,
        AfterFileDeleted,
        FileRenamed,
        FileMoved,
        FileTransformationsChanged,
        CategoryAdded,
        CategoryUpdated,
        BeforeCategoryDeleted,
        AfterCategoryDeleted,
        FolderAdded,
        FolderUpdated,
        FolderRenamed,
        BeforeFolderDeleted,
        AfterFolderDeleted,
        BookmarksChanged,
        FilePropDBUpdated,
        DoubleClickedFile,
    };

    virtual ~ITavoraDatabaseEvents() = default;
    virtual int32_t Invoke(int32_t dispatchId, const SDatabaseEventArgs& args) = 0;
};
