#pragma once

#include "TQBase.h"
#include "document/FileListMimeData.h"
#include "shell/TransferItems.h"

#include <QByteArray>
#include <QString>
#include <Qt>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CTQWinEngine;
class QObject;
struct TQGuid;

// The program's drag source and clipboard payload: files of one open database, or
// categories with every file they hold, offered in the program's own format and, for other
// programs, as a list of file addresses. Bound to the engine of that database (not owned);
// lives on the stack of the operation that drags or copies.
//
// One process-wide flag tells a drag source whether its drop landed on one of the
// program's own targets: the source clears it, every target's drop sets it, and as a drop
// inside the program runs within the drag, the source reads it once the drag has ended.
class CTQOleDataSource : public CTQBase {
public:
    // The formats CacheFormats offers, in the order of its bits. The two text forms are not
    // defined and are never offered.
    enum EFormat : uint32_t {
        FormatOwn = 1,
        FormatText = 2,
        FormatUnicodeText = 4,
        FormatFileList = 8,
    };
    // ReadClipboard's answers.
    enum EClipboard : int {
        ClipboardThisDatabase = 0,
        ClipboardUnreadable = 1,
        ClipboardNoPayload = 2,
        ClipboardOtherDatabase = 3,
    };
    // The file list's format.
    static constexpr char FileListFormat[] = "text/uri-list";

    explicit CTQOleDataSource(CTQWinEngine* engine);
    ~CTQOleDataSource() override;
    CTQOleDataSource(const CTQOleDataSource&) = delete;
    CTQOleDataSource& operator=(const CTQOleDataSource&) = delete;

    // The program's own format, the same in every source and target of every running
    // program.
    static QString Format();
    // A database identifier in its stored byte order, and back.
    static std::array<uint8_t, 16> SourceBytes(const TQGuid& id);
    static TQGuid GuidOf(const std::array<uint8_t, 16>& bytes);
    // Reads a block of the own format; false (and kind none) when it is no payload.
    static bool ReadPayload(const QByteArray& block, STransferItems& payload);

    // A payload of files, in their order, duplicates kept.
    bool SetItems(const std::vector<uint32_t>& files);
    // A payload of categories, with the union of their file sets in ascending order as
    // its files; false, with the files as they were, when a category cannot be evaluated.
    bool SetCategories(const std::vector<uint32_t>& categories);
    // Offers the payload in the formats of the flags; false as soon as one of them cannot
    // be made, with the formats before it still offered. Nothing is offered for a payload
    // of kind none, and no file list for a payload without files.
    bool CacheFormats(uint32_t flags);
    // Reads the own format from the clipboard into the payload (EClipboard).
    int ReadClipboard();

    void GetSourceId(TQGuid& id) const;
    const std::vector<uint32_t>& GetFiles() const { return m_payload.FileOids; }
    const STransferItems& GetPayload() const { return m_payload; }
    // Whether a file of the payload is gone from disk, as after another program moved it.
    bool AnyFileMissing() const;

    // The formats offered so far; null before CacheFormats.
    const QMimeData* GetData() const { return m_data.get(); }
    // Hands the offered formats over, for a drag or the clipboard.
    std::unique_ptr<QMimeData> TakeData();
    // Drags the offered formats from the source object; the action the drop took.
    Qt::DropAction DoDragDrop(QObject* source, Qt::DropActions actions);

    static bool WasDropped();
    static void MarkDropped();

private:
    // The blocks of the formats; empty when there is nothing to offer.
    QByteArray RenderOwnFormat() const;
    bool RenderFileList(CFileListMimeData& data) const;
    uint32_t UniteCategories(const std::vector<uint32_t>& categories);
    // Inside a catch block: logs the exception and tells the user.
    void ReportException(int line) const;
    void LogError(const QString& text, int line) const;
    void LogError(uint32_t code, int line) const;

    CTQWinEngine* m_engine;
    STransferItems m_payload;
    std::unique_ptr<CFileListMimeData> m_data;
};
