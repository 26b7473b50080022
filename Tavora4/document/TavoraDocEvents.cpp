#include "document/TavoraDoc.h"

#include "document/TavoraDocText.h"

#include <algorithm>

namespace {

constexpr int32_t SinkFailed = int32_t(0x80004005);

} // namespace

void CTavoraDoc::AdviseDatabaseEvents(ITavoraDatabaseEvents* sink) {
    if (sink && std::find(m_EventSinks.begin(), m_EventSinks.end(), sink) == m_EventSinks.end())
        m_EventSinks.push_back(sink);
}

void CTavoraDoc::UnadviseDatabaseEvents(ITavoraDatabaseEvents* sink) {
    m_EventSinks.erase(std::remove(m_EventSinks.begin(), m_EventSinks.end(), sink), m_EventSinks.end());
}

// Every sink hears the event, whatever the one before it answered; the last one's answer
// is the result. A sink may leave the list while it is called: the walk is over a copy.
int32_t CTavoraDoc::FireEvent(int32_t id, QObject* object, int32_t value, const QString& name) {
    SDatabaseEventArgs args;
    args.Object = object;
    args.Value = value;
    args.Name = name;
    int32_t result = 0;
    const std::vector<ITavoraDatabaseEvents*> sinks = m_EventSinks;
    for (ITavoraDatabaseEvents* sink : sinks) {
        if (std::find(m_EventSinks.begin(), m_EventSinks.end(), sink) == m_EventSinks.end())
            continue;
        try {
            result = sink->Invoke(id, args);
        } catch (...) {
            LogFailure(u"CTavoraDoc::FireEvent"_qs, __LINE__, false);
            result = SinkFailed;
        }
    }
    return result;
}

using Event = ITavoraDatabaseEvents;

int32_t CTavoraDoc::Fire_Open() { return FireEvent(Event::Open); }
int32_t CTavoraDoc::Fire_Close() { return FireEvent(Event::Close); }
int32_t CTavoraDoc::Fire_FileAdded(QObject* file) { return FireEvent(Event::FileAdded, file); }
int32_t CTavoraDoc::Fire_FileUpdated(QObject* file) { return FireEvent(Event::FileUpdated, file); }
int32_t CTavoraDoc::Fire_BeforeFileDeleted(QObject* file) {
    return FireEvent(Event::BeforeFileDeleted, file);
}
int32_t CTavoraDoc::Fire_AfterFileDeleted(int32_t oid) {
    return FireEvent(Event::AfterFileDeleted, nullptr, oid);
}
int32_t CTavoraDoc::Fire_FileRenamed(QObject* file, const QString& originalName) {
    return FireEvent(Event::FileRenamed, file, 0, originalName);
}
int32_t CTavoraDoc::Fire_FileMoved(QObject* file, int32_t replacedFileOid) {
    return FireEvent(Event::FileMoved, file, replacedFileOid);
}
int32_t CTavoraDoc::Fire_FileTransformationsChanged(QObject* file) {
    return FireEvent(Event::FileTransformationsChanged, file);
}
int32_t CTavoraDoc::Fire_CategoryAdded(QObject* category) {
    return FireEvent(Event::CategoryAdded, category);
}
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
int32_t CTavoraDoc::Fire_FilePropDBUpdated(QObject* file) {
    return FireEvent(Event::FilePropDBUpdated, file);
}
int32_t CTavoraDoc::Fire_DoubleClickedFile(QObject* file) {
    return FireEvent(Event::DoubleClickedFile, file);
}
