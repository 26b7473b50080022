#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class CIPTC;
class QWidget;

// What a thumbnail window asks of its database document: the category assignment dialog
// follows the selection. Both calls do nothing while that dialog is not open.
class CThumbDocHost {
public:
    // What the transformation of one image file came to: Code 10001 or the image engine's
    // failure, IPTCCode the failure of writing its saved IPTC record back (0 when it was
    // written or the file had none). Skipped: the file had no address or record, and nothing
    // was tried.
    struct SFileTransformResult {
        uint32_t Code = 10002;
        int32_t IPTCCode = 0;
        bool Skipped = true;
        QString Path;
    };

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
    // Rating 0 to 5, or the label by its number in the label list (0 clears it); with toggle
    // files that all have the value already lose it.
    virtual void SetRating(const std::vector<uint32_t>& /*files*/, int32_t /*rating*/, bool /*toggle*/) {}
    virtual void SetLabelByIndex(const std::vector<uint32_t>& /*files*/, int32_t /*number*/, bool /*toggle*/) {}
    // Turns, mirrors or flips one image file without loss (code 0 to 7; flag: the trim of
    // partial blocks), keeping its IPTC record (through iptc), its EXIF comments and, when the
    // settings say so, its times, then takes it into the database again.
    virtual SFileTransformResult TransformImageFile(uint32_t /*file*/, int32_t /*code*/, uint32_t /*flag*/,
                                                    CIPTC& /*iptc*/) {
        return {};
    }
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
