#pragma once

#include "thumbs/ThumbMetadataEditor.h"

#include <memory>

class CTQEXIFEditor;
class CTQIPTCEditor;

// The IPTC or the EXIF editor of the metadata library behind a thumbnail window's editor
// commands; the editor is made with the setup and lives as long as this object.
class CThumbLandedEditor : public CThumbMetadataEditor {
public:
    // Null for a kind without an editor of the library.
    static std::unique_ptr<CThumbMetadataEditor> Make(const SSetup& setup);

    explicit CThumbLandedEditor(std::unique_ptr<CTQIPTCEditor> editor);
    explicit CThumbLandedEditor(std::unique_ptr<CTQEXIFEditor> editor);
    ~CThumbLandedEditor() override;

    uint32_t ShowEditor(const std::vector<uint32_t>& files, uint32_t current, std::vector<uint32_t>& changed,
                        const SOptions& options, QWidget* owner) override;

private:
    std::unique_ptr<CTQIPTCEditor> m_iptc;
    std::unique_ptr<CTQEXIFEditor> m_exif;
};
