#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class QWidget;

// What a thumbnail window asks of its database document: the category assignment dialog
// follows the selection. Both calls do nothing while that dialog is not open.
class CThumbDocHost {
public:
    virtual ~CThumbDocHost() = default;

    virtual void UpdateCategoryAssignment(const std::vector<uint32_t>& files, bool show) = 0;
    // Immediate: a click in the dialog assigns at once; deferred: on its OK.
    virtual void SetCategoryAssignmentImmediate(bool immediate) = 0;
    // The document keeps a cached copy of the file for when its disk is away.
    virtual bool HasOfflineImage(uint32_t /*file*/) const { return false; }
    // Shows the folder in the database window with the file selected; folder 0 shows the
    // database window without a folder.
    virtual void GotoFolder(uint32_t /*folder*/, uint32_t /*file*/) {}
    // Stores a virtual transformation (its code and parameter) of each file's thumbnail.
    virtual void SetFileTransform(int32_t /*code*/, int32_t /*parameter*/, const std::vector<uint32_t>& /*files*/) {}
    // Renames the file on disk and in the database, never replacing another file; the
    // window owns the processor's questions. 10001 or the code of the failure.
    virtual uint32_t RenameFile(uint32_t /*file*/, const QString& /*newName*/, QWidget* /*window*/) { return 10002; }
    // After a metadata editor wrote the files: the IPTC data of the originals into their
    // off-line cache images, the cache images made again (with force also those that look
    // up to date) and their XMP read again (with force also unchanged files).
    virtual void UpdateOfflineCacheIPTC(const std::vector<uint32_t>& /*files*/) {}
    virtual void UpdateOfflineCacheImages(const std::vector<uint32_t>& /*files*/, bool /*force*/) {}
    virtual void UpdateFilesXMP(const std::vector<uint32_t>& /*oids*/, bool /*force*/) {}
};
