/*
 * Passes database events on to the registered sinks. They arrive in two ways: code that knows what
 * happened calls a Fire_ method, and engine notifications go through FireDatabaseEvent, which uses
 * a table to find the event, the kind of object to build and the extra data to send. Both ways end
 * in FireEvent. The test whether events are enabled sits in FireDatabaseEvent, so direct Fire_
 * calls do not pass it.
 */
#include "document/TavoraDoc.h"

#include "TQEngineNotification.h"
#include "document/TavoraDocText.h"

#include <QObject>
#include <algorithm>
#include <iterator>

void CTavoraDoc::AdviseDatabaseEvents(ITavoraDatabaseEvents* sink) {
    m_EventSinks.Advise(sink);
}

void CTavoraDoc::UnadviseDatabaseEvents(ITavoraDatabaseEvents* sink) {
    m_EventSinks.Unadvise(sink);
}

// Packs the arguments into one structure and returns the answer of the sink list unchanged. The
// object is only passed along and remains the caller's to delete. The callback lets the sink list
// report a failure through this document's log.
int32_t CTavoraDoc::FireEvent(int32_t id, QObject* object, int32_t value, const QString& name) {
    SDatabaseEventArgs args;
    args.Object = object;
    args.Value = value;
    args.Name = name;
    return m_EventSinks.Fire(id, args, [this] { LogFailure(u"CTavoraDoc::FireEvent"_qs, __LINE__, false); });
}

using Event = ITavoraDatabaseEvents;

int32_t CTavoraDoc::Fire_Open() { return FireEvent(Event::Open); }
int32_t CTavoraDoc::Fire_Close() { return FireEvent(Event::Close); }
int32_t CTavoraDoc::Fire_FileAdded(QObject* file) { return FireEvent(Event::FileAdded, file); }
int32_t CTavoraDoc::Fire_FileUpdated(QObject* file) { return FireEvent(Event::FileUpdated, file); }
// The object is passed here because the file still exists; the event after the deletion can carry
// only its OID.
int32_t CTavoraDoc::Fire_BeforeFileDeleted(QObject* file) {
    return FireEvent(Event::BeforeFileDeleted, file);
}
// The file is gone, so the object is null and its OID travels in the value instead.
int32_t CTavoraDoc::Fire_AfterFileDeleted(int32_t oid) {
    return FireEvent(Event::AfterFileDeleted, nullptr, oid);
}
// The former name goes into the name argument, which leaves the value at 0.
int32_t CTavoraDoc::Fire_FileRenamed(QObject* file, const QString& originalName) {
    return FireEvent(Event::FileRenamed, file, 0, originalName);
}
// The value argument carries the OID of the replaced file, in the same place where the table's
// DataValue rows put theirs.
int32_t CTavoraDoc::Fire_FileMoved(QObject* file, int32_t replacedFileOid) {
    return FireEvent(Event::FileMoved, file, replacedFileOid);
}
int32_t CTavoraDoc::Fire_FileTransformationsChanged(QObject* file) {
    return FireEvent(Event::FileTransformationsChanged, file);
}
int32_t CTavoraDoc::Fire_CategoryAdded(QObject* category) {
    return FireEvent(Event::CategoryAdded, category);
}
// The flags travel in the value argument, as they do for change 30 in the table below.
int32_t CTavoraDoc::Fire_CategoryUpdated(QObject* category, int32_t flags) {
    return FireEvent(Event::CategoryUpdated, category, flags);
}
int32_t CTavoraDoc::Fire_BeforeCategoryDeleted(QObject* category) {
    return FireEvent(Event::BeforeCategoryDeleted, category);
}
int32_t CTavoraDoc::Fire_AfterCategoryDeleted(int32_t oid) {
    return FireEvent(Event::AfterCategoryDeleted, nullptr, oid);
}
int32_t CTavoraDoc::Fire_FolderAdded(QObject* folder) { return FireEvent(Event::FolderAdded, folder); }
int32_t CTavoraDoc::Fire_FolderUpdated(QObject* folder) {
    return FireEvent(Event::FolderUpdated, folder);
}
int32_t CTavoraDoc::Fire_FolderRenamed(QObject* folder, const QString& originalName) {
    return FireEvent(Event::FolderRenamed, folder, 0, originalName);
}
int32_t CTavoraDoc::Fire_BeforeFolderDeleted(QObject* folder) {
    return FireEvent(Event::BeforeFolderDeleted, folder);
}
int32_t CTavoraDoc::Fire_AfterFolderDeleted(int32_t oid) {
    return FireEvent(Event::AfterFolderDeleted, nullptr, oid);
}
int32_t CTavoraDoc::Fire_BookmarksChanged() { return FireEvent(Event::BookmarksChanged); }
// Sends the same event that FireObjectEvent chooses for its code 0.
int32_t CTavoraDoc::Fire_FilePropDBUpdated(QObject* file) {
    return FireEvent(Event::FilePropDBUpdated, file);
}
int32_t CTavoraDoc::Fire_DoubleClickedFile(QObject* file) {
    return FireEvent(Event::DoubleClickedFile, file);
}

namespace {

using Kind = STavoraDocServices::EObjectKind;

// What the event of a catalog change carries beside its object: nothing, the OID alone
// (the object is gone), the former name, or the 32-bit value of the change's data.
enum class EExtra { None, OidOnly, Name, DataValue };

// One row of the translation: code is what the notification carries in Value1, and kind tells the
// object factory what to build for the OID.
struct SChangeEvent {
    uint32_t code;
    int32_t event;
    Kind kind;
    EExtra extra;
};

// The first row with a matching code wins, so codes must stay unique. Change 24, for example,
// becomes FileRenamed with an image object and the former name. A code without a row, such as 19,
// sends no event.
constexpr SChangeEvent ChangeEvents[] = {
    {14, Event::FolderAdded, Kind::Folder, EExtra::None},
    {15, Event::BeforeFolderDeleted, Kind::Folder, EExtra::None},
    {16, Event::AfterFolderDeleted, Kind::Folder, EExtra::OidOnly},
    {17, Event::FolderUpdated, Kind::Folder, EExtra::None},
    {18, Event::FolderRenamed, Kind::Folder, EExtra::Name},
    {20, Event::FileAdded, Kind::Image, EExtra::None},
    {21, Event::BeforeFileDeleted, Kind::Image, EExtra::None},
    {22, Event::AfterFileDeleted, Kind::Image, EExtra::OidOnly},
    {23, Event::FileUpdated, Kind::Image, EExtra::None},
    {24, Event::FileRenamed, Kind::Image, EExtra::Name},
    {25, Event::FileMoved, Kind::Image, EExtra::DataValue},
    {26, Event::FileTransformationsChanged, Kind::Image, EExtra::None},
    {27, Event::CategoryAdded, Kind::Category, EExtra::None},
    {28, Event::BeforeCategoryDeleted, Kind::Category, EExtra::None},
    {29, Event::AfterCategoryDeleted, Kind::Category, EExtra::OidOnly},
    {30, Event::CategoryUpdated, Kind::Category, EExtra::DataValue},
};

// CatalogChange and PropertyChange are compared with the record's Code, the other two with its
// Value1.
constexpr uint32_t CatalogChange = 13;
constexpr uint32_t PropertyChange = 72;
constexpr uint32_t PropertyRowChanged = 79;
constexpr uint32_t BookmarksChanged = 37;

} // namespace

// Sorts an engine notification into a bookmark event, an object event or nothing. Exceptions from
// building the object or firing the event are logged and do not reach the caller.
void CTavoraDoc::FireDatabaseEvent(const STQEngineNotification& record) {
    try {
        // Asked first, so that no event object is built while events are switched off.
        if (!AreDatabaseEventsEnabled())
            return;
        // Bookmarks have no object and no row in the table, so they must be caught before the
        // general branch, where the lookup would drop them.
        if (record.Code == CatalogChange && record.Value1 == BookmarksChanged)
            FireEvent(Event::BookmarksChanged);
        else if (record.Code == CatalogChange || (record.Code == PropertyChange &&
                                                  record.Value1 == PropertyRowChanged))
            FireObjectEvent(int32_t(record.Code == CatalogChange ? record.Value1 : 0), record.Value2,
                            record);
    } catch (...) {
        LogFailure(u"CTavoraDoc::FireDatabaseEvent"_qs, __LINE__, false);
    }
}

// Code 0: the property record of a file changed.
void CTavoraDoc::FireObjectEvent(int32_t code, uint32_t oid, const STQEngineNotification& record) {
    // This row serves code 0 and is replaced by the table's row for any other code.
    SChangeEvent change{0, Event::FilePropDBUpdated, Kind::Image, EExtra::None};
    if (code != 0) {
        const auto* found = std::find_if(std::begin(ChangeEvents), std::end(ChangeEvents),
                                         [code](const SChangeEvent& e) { return e.code == uint32_t(code); });
        if (found == std::end(ChangeEvents))
            return;
        change = *found;
    }
    // This must come before the object is built, since there is nothing left to build it from.
    // Change 22 for OID 512 fires AfterFileDeleted with a null object and the value 512.
    if (change.extra == EExtra::OidOnly) {
        FireEvent(change.event, nullptr, int32_t(oid));
        return;
    }
    const auto& create = Services().CreateEventObject;
    // The object belongs to this method and is destroyed when it returns, so a sink must not keep
    // the pointer.
    const std::unique_ptr<QObject> object = create ? create(*this, change.kind, oid) : nullptr;
    // Without a factory, or when it yields no object, the event is dropped rather than sent with a
    // null object.
    if (!object)
        return;
    // Data is untyped: for changes 25 and 30 it must point to a 32-bit unsigned value. A null
    // pointer gives 0.
    const int32_t value = change.extra == EExtra::DataValue && record.Data
                              ? int32_t(*static_cast<const uint32_t*>(record.Data))
                              : 0;
    FireEvent(change.event, object.get(), value, change.extra == EExtra::Name ? record.Text : QString());
}
