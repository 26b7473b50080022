#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class CTQWinEngine;
class QWidget;

// One metadata editor as a thumbnail window opens it: modal, starting at the focused file,
// it reports the files it wrote. The IPTC, EXIF and XMP editors each stand behind it, so the
// window's commands do not depend on how an editor is built.
class CThumbMetadataEditor {
public:
    enum class EKind { IPTC, EXIF, XMP };
    // ShowEditor's answers besides the codes of failures.
    static constexpr uint32_t Closed = 10001;
    static constexpr uint32_t Cancelled = 10010;

    // What an editor is made with: the engine, the program and per-user data folders, and
    // for the XMP editor its template folder and whether it writes the files' XMP later.
    struct SSetup {
        EKind Kind = EKind::IPTC;
        CTQWinEngine* Engine = nullptr;
        QString AppFolder;
        QString DataFolder;
        QString XMPTemplateFolder;
        bool AsyncXMP = false;
    };
    // The words ShowEditor passes on: the editor flags, and the XMP editor's load and store
    // options (0 for the others).
    struct SOptions {
        int Flags = 0;
        uint32_t LoadOptions = 0;
        uint32_t StoreOptions = 0;
    };

    virtual ~CThumbMetadataEditor() = default;
    // Closed, Cancelled or the code of a failure; changed receives the files written.
    virtual uint32_t ShowEditor(const std::vector<uint32_t>& files, uint32_t current,
                                std::vector<uint32_t>& changed, const SOptions& options, QWidget* owner) = 0;
};
