#include "foundation/TQClipboardHelper.h"

#include "QDLLogfile.h"
#include "TQGuid.h"
#include "TQResultCodes.h"
#include "TQMemFile.h"
#include "TQWinEngine.h"
#include "document/TQOleDataSource.h"
#include "shell/TransferItems.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <memory>

namespace {

constexpr char16_t kFolderFormat[] = u"application/x-com.kestrane.tavora-3.0-folder";
constexpr char16_t kLogSource[] = u"TQClipboardHelper";

QByteArray FolderRefBytes(bool copy, uint32_t oid, const TQGuid& id) {
    QByteArray bytes(CTQClipboardHelper::FolderRefSize, '\0');
    char* at = bytes.data();
    qToLittleEndian<int32_t>(copy ? 1 : 0, at);
    qToLittleEndian<uint32_t>(oid, at + 4);
    const std::array<uint8_t, 16> source = CTQOleDataSource::SourceBytes(id);
    std::copy(source.begin(), source.end(), at + 8);
    return bytes;
}

TQGuid GuidAt(const char* at) {
    std::array<uint8_t, 16> source{};
    std::copy(at, at + source.size(), source.begin());
    return CTQOleDataSource::GuidOf(source);
}

constexpr int SerializeWarningLevel = 1;

// The clipboard takes the data over.
void SetClipboard(std::unique_ptr<QMimeData> data) {
    QGuiApplication::clipboard()->setMimeData(data.release());
}

} // namespace

void CTQClipboardHelper::LogCurrentException(int line) const {
    CQDLLogfile* log = m_engine ? m_engine->LogFile() : nullptr;
    if (!log)
        return;
    try {
        throw;
    } catch (const std::exception& e) {
        log->AddError(e, line, kLogSource);
    } catch (...) {
        log->AddError(TQErr::Unknown, line, kLogSource);
    }
}

QString CTQClipboardHelper::GetFolderFormat() {
    return QString::fromUtf16(kFolderFormat);
}

bool CTQClipboardHelper::CopyHTML(const QString& fragment) {
    try {
        auto data = std::make_unique<QMimeData>();
        data->setData(QStringLiteral("text/html"), fragment.toUtf8());
        data->setText(fragment);
        SetClipboard(std::move(data));
        return true;
    } catch (...) {
        return false;
    }
}

bool CTQClipboardHelper::CopyFolderRef(uint32_t folderOid, bool copy) {
    if (!m_engine)
        return false;
    try {
        auto data = std::make_unique<QMimeData>();
        data->setData(GetFolderFormat(), FolderRefBytes(copy, folderOid, m_engine->GetUniqueId()));
        SetClipboard(std::move(data));
        return true;
    } catch (...) {
        LogCurrentException(__LINE__);
        return false;
    }
}

uint32_t CTQClipboardHelper::GetFolderRef(bool& copy) {
    try {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        const QString format = GetFolderFormat();
        if (!data || !data->hasFormat(format))
            return 0;
        const QByteArray bytes = data->data(format);
        if (bytes.size() < FolderRefSize)
            return 0;
        std::array<char, FolderRefSize> ref;
        std::copy_n(bytes.cbegin(), ref.size(), ref.begin());
        copy = qFromLittleEndian<int32_t>(ref.data()) != 0;
        const uint32_t oid = qFromLittleEndian<uint32_t>(ref.data() + 4);
        const bool same = m_engine && GuidAt(ref.data() + 8) == m_engine->GetUniqueId();
        return same ? oid : 0;
    } catch (...) {
        LogCurrentException(__LINE__);
        return 0;
    }
}

QString CTQClipboardHelper::GetItemFormat() {
    return QString::fromUtf16(STransferItems::FormatName);
}

QByteArray CTQClipboardHelper::ImageAttributesRecord(uint32_t fileOid) const {
    if (!m_engine)
        return {};
    STransferItems items;
    items.Kind = STransferItems::KindFiles;
    items.Source = CTQOleDataSource::SourceBytes(m_engine->GetUniqueId());
    items.FileOids = {fileOid};
    CTQMemFile file(false, 0, 0);
    if (!items.Serialize(file, false)) {
        if (CQDLLogfile* log = m_engine->LogFile())
            log->AddWarning(u"Failed to serialize clipboard data", SerializeWarningLevel, __LINE__, kLogSource);
        return {};
    }
    return QByteArray(reinterpret_cast<const char*>(file.GetBuffer()), qsizetype(file.GetFileSize()));
}

bool CTQClipboardHelper::CopyImageAttributes(uint32_t fileOid, QMimeData* data) {
    try {
        const QByteArray record = ImageAttributesRecord(fileOid);
        if (record.isEmpty())
            return false;
        if (data) {
            data->setData(GetItemFormat(), record);
            return true;
        }
        auto own = std::make_unique<QMimeData>();
        own->setData(GetItemFormat(), record);
        SetClipboard(std::move(own));
        return true;
    } catch (...) {
        LogCurrentException(__LINE__);
        return false;
    }
}
