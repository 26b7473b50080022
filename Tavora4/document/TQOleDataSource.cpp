/*
 * Builds the payload a drag or copy carries and turns it into mime data, and reads such a payload
 * back from the clipboard. SetItems or SetCategories fills m_payload, CacheFormats renders it into
 * m_data, and DoDragDrop or TakeData gives m_data away, so the calls belong in that order. The
 * payload also carries the identifier of the source database, by which a reader tells whether the
 * file numbers in it are its own. Exceptions from filling, rendering and clipboard reading are
 * caught here and become a false result or an answer code.
 */
#include "document/TQOleDataSource.h"

#include "BitVector.h"
#include "QDLLogfile.h"
#include "TQGroup.h"
#include "TQGuid.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "document/CaughtException.h"
#include "document/UriListBuilder.h"

#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>
#include <cstring>

namespace {

constexpr char16_t Source[] = u"TQOleDataSource";
constexpr uint32_t StreamSize = 64 * 1024;
constexpr uint32_t StreamGrowth = 4 * 1024;

// Whether the last drag ended on one of the program's own drop targets.
bool s_dropped = false;

} // namespace

// Without an engine the source identifier keeps its default, and categories and file lists cannot
// be produced, while plain file payloads still can.
CTQOleDataSource::CTQOleDataSource(CTQWinEngine* engine) : m_engine(engine) {
    if (m_engine)
        m_payload.Source = SourceBytes(m_engine->GetUniqueId());
    s_dropped = false;
}

CTQOleDataSource::~CTQOleDataSource() = default;

QString CTQOleDataSource::Format() {
    return QString::fromUtf16(STransferItems::FormatName);
}

// Writes the three integer fields little-endian at offsets 0, 4 and 6 and copies the last eight
// bytes as they are, so the result does not depend on the host's byte order. A Data1 of 0x11223344
// is stored as 44 33 22 11. GuidOf must mirror these offsets.
std::array<uint8_t, 16> CTQOleDataSource::SourceBytes(const TQGuid& id) {
    std::array<uint8_t, 16> bytes{};
    qToLittleEndian(id.Data1, bytes.data());
    qToLittleEndian(id.Data2, bytes.data() + 4);
    qToLittleEndian(id.Data3, bytes.data() + 6);
    std::memcpy(bytes.data() + 8, id.Data4, sizeof id.Data4);
    return bytes;
}

TQGuid CTQOleDataSource::GuidOf(const std::array<uint8_t, 16>& bytes) {
    TQGuid id;
    id.Data1 = qFromLittleEndian<uint32_t>(bytes.data());
    id.Data2 = qFromLittleEndian<uint16_t>(bytes.data() + 4);
    id.Data3 = qFromLittleEndian<uint16_t>(bytes.data() + 6);
    std::memcpy(id.Data4, bytes.data() + 8, sizeof id.Data4);
    return id;
}

bool CTQOleDataSource::ReadPayload(const QByteArray& block, STransferItems& payload) {
    CTQMemFile file(false, 0, 0);
    file.SetSize(uint32_t(block.size()));
    if (!block.isEmpty())
        std::memcpy(file.GetBuffer(), block.constData(), size_t(block.size()));
    // Reading has to start at the first byte of the block.
    file.Rewind();
    return payload.Serialize(file, true);
}

// Containers are cleared so that categories of an earlier call do not travel with the new files.
bool CTQOleDataSource::SetItems(const std::vector<uint32_t>& files) {
    s_dropped = false;
    try {
        m_payload.Kind = STransferItems::KindFiles;
        m_payload.ContainerOids.clear();
        m_payload.FileOids = files;
        return true;
    } catch (...) {
        ReportException(__LINE__);
        return false;
    }
}

bool CTQOleDataSource::SetCategories(const std::vector<uint32_t>& categories) {
    s_dropped = false;
    try {
        m_payload.Kind = STransferItems::KindCategories;
        m_payload.ContainerOids = categories;
        const uint32_t code = UniteCategories(categories);
        if (code == TQErr::Ok)
            return true;
        LogError(code, __LINE__);
        return false;
    } catch (...) {
        ReportException(__LINE__);
        return false;
    }
}

// Collects the sets in a local vector first and writes FileOids only once every category has been
// evaluated. Sets {3, 7} and {7, 9} give 3, 7, 9: a file in two categories appears once.
uint32_t CTQOleDataSource::UniteCategories(const std::vector<uint32_t>& categories) {
    if (!m_engine)
        return TQErr::Error;
    CBitVector files;
    for (const uint32_t oid : categories) {
        CTQGroup group;
        uint32_t code = m_engine->GetGroup(oid, group);
        CBitVector set;
        if (code == TQErr::Ok)
            code = group.Calculate(&m_engine->Catalog(), set);
        if (code != TQErr::Ok)
            return code;
        files |= set;
    }
    files.Convert(m_payload.FileOids);
    return TQErr::Ok;
}

bool CTQOleDataSource::CacheFormats(uint32_t flags) {
    s_dropped = false;
    try {
        // Formats accumulate in one object across calls until TakeData empties it.
        if (!m_data)
            m_data = std::make_unique<CFileListMimeData>();
        if (flags & FormatOwn) {
            const QByteArray block = RenderOwnFormat();
            if (block.isEmpty())
                return false;
            m_data->setData(Format(), block);
        }
        if ((flags & FormatFileList) && !RenderFileList(*m_data))
            return false;
        // No text form of a payload is defined.
        return (flags & (FormatText | FormatUnicodeText)) == 0;
    } catch (...) {
        ReportException(__LINE__);
        return false;
    }
}

QByteArray CTQOleDataSource::RenderOwnFormat() const {
    if (m_payload.Kind == STransferItems::KindNone)
        return {};
    CTQMemFile stream(false, StreamSize, StreamGrowth);
    // Serialize works in both directions and may alter its object, so this const method hands it a
    // copy.
    STransferItems payload = m_payload;
    if (!payload.Serialize(stream, false)) {
        LogError(u"Unable to serialize data"_qs, __LINE__);
        return {};
    }
    try {
        // The byte array makes its own copy, as the stream's buffer ends with this method.
        return QByteArray(reinterpret_cast<const char*>(stream.GetBuffer()),
                          qsizetype(stream.GetFileSize()));
    } catch (const std::bad_alloc&) {
        LogError(u"Unable to get global memory for clipboard"_qs, __LINE__);
        return {};
    }
}

bool CTQOleDataSource::RenderFileList(CFileListMimeData& data) const {
    if (m_payload.Kind == STransferItems::KindNone || !m_engine)
        return false;
    CUriListBuilder list;
    for (const uint32_t oid : m_payload.FileOids) {
        CTQURI uri;
        // A file whose address cannot be had is left out; the list stays well formed.
        if (m_engine->GetFileURI(oid, uri) == TQErr::Ok)
            list.Append(uri);
    }
    // Also reached when files were given but none had an address; an empty list would promise
    // other programs something to drop.
    if (list.IsEmpty())
        return false;
    data.SetFileList(list.Take());
    return true;
}

// A missing format and a block that does not parse both answer ClipboardNoPayload; an empty block
// or an exception answers ClipboardUnreadable. A successful read replaces the whole payload,
// including its source identifier, so GetSourceId then names the database the data came from.
int CTQOleDataSource::ReadClipboard() {
    try {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
        if (!data || !data->hasFormat(Format()))
            return ClipboardNoPayload;
        const QByteArray block = data->data(Format());
        if (block.isEmpty())
            return ClipboardUnreadable;
        if (!ReadPayload(block, m_payload))
            return ClipboardNoPayload;
        // Without an engine there is nothing to compare with, and the answer is
        // ClipboardOtherDatabase.
        const bool same = m_engine && m_payload.Source == SourceBytes(m_engine->GetUniqueId());
        return same ? ClipboardThisDatabase : ClipboardOtherDatabase;
    } catch (...) {
        return ClipboardUnreadable;
    }
}

void CTQOleDataSource::GetSourceId(TQGuid& id) const {
    id = GuidOf(m_payload.Source);
}

// Without an engine no file can be checked, so every listed file counts as missing; an empty
// payload never does. The search stops at the first missing file.
bool CTQOleDataSource::AnyFileMissing() const {
    if (!m_engine)
        return !m_payload.FileOids.empty();
    for (const uint32_t oid : m_payload.FileOids)
        if (!m_engine->FileSys().FileExists(oid))
            return true;
    return false;
}

std::unique_ptr<QMimeData> CTQOleDataSource::TakeData() {
    return std::move(m_data);
}

// Blocks until the drag ends. The drag object takes ownership of the mime data, which leaves
// m_data null: a second drag needs CacheFormats again, else it returns IgnoreAction at once.
Qt::DropAction CTQOleDataSource::DoDragDrop(QObject* source, Qt::DropActions actions) {
    if (!m_data || !source)
        return Qt::IgnoreAction;
    const auto drag = std::make_unique<QDrag>(source);
    drag->setMimeData(TakeData().release());
    return drag->exec(actions, Qt::MoveAction);
}

// Meaningful between the end of DoDragDrop and the next source: constructing one, or calling
// SetItems, SetCategories or CacheFormats, clears the flag.
bool CTQOleDataSource::WasDropped() {
    return s_dropped;
}

void CTQOleDataSource::MarkDropped() {
    s_dropped = true;
}

void CTQOleDataSource::ReportException(int line) const {
    ReportCaughtException(m_engine ? m_engine->LogFile() : nullptr, line, Source, false);
}

// Without an engine there is no log, and the message is dropped.
void CTQOleDataSource::LogError(const QString& text, int line) const {
    if (CQDLLogfile* log = m_engine ? m_engine->LogFile() : nullptr)
        log->AddError(text, line, Source);
}

void CTQOleDataSource::LogError(uint32_t code, int line) const {
    if (CQDLLogfile* log = m_engine ? m_engine->LogFile() : nullptr)
        log->AddError(code, line, Source);
}
