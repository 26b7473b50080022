#pragma once

#include "thumbs/ThumbMetadataEditor.h"

#include <memory>

class CTQEXIFEditor;
class CTQIPTCEditor;
class CTQXMPEditor;

// The IPTC, EXIF or XMP editor of the metadata library behind a thumbnail window's editor
// commands; the editor is made with the setup and lives as long as this object.
class CThumbLandedEditor : public CThumbMetadataEditor {
public:
    static std::unique_ptr<CThumbMetadataEditor> Make(const SSetup& setup);

    explicit CThumbLandedEditor(std::unique_ptr<CTQIPTCEditor> editor);
    explicit CThumbLandedEditor(std::unique_ptr<CTQEXIFEditor> editor);
    explicit CThumbLandedEditor(std::unique_ptr<CTQXMPEditor> editor);
    ~CThumbLandedEditor() override;

    uint32_t ShowEditor(const std::vector<uint32_t>& files, uint32_t current, std::vector<uint32_t>& changed,
                        const SOptions& options, QWidget* owner) override;

private:
    std::unique_ptr<CTQIPTCEditor> m_iptc;
    std::unique_ptr<CTQEXIFEditor> m_exif;
    std::unique_ptr<CTQXMPEditor> m_xmp;
};
