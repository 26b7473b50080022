#include "thumbs/ThumbLandedEditor.h"

#include "TQEXIFEditor.h"
#include "TQIPTCEditor.h"

std::unique_ptr<CThumbMetadataEditor> CThumbLandedEditor::Make(const SSetup& setup) {
    switch (setup.Kind) {
    case EKind::IPTC:
        return std::make_unique<CThumbLandedEditor>(
            std::make_unique<CTQIPTCEditor>(setup.Engine, setup.AppFolder, setup.DataFolder));
    case EKind::EXIF: return std::make_unique<CThumbLandedEditor>(std::make_unique<CTQEXIFEditor>(setup.Engine));
    case EKind::XMP: break;
    }
    return nullptr;
}

CThumbLandedEditor::CThumbLandedEditor(std::unique_ptr<CTQIPTCEditor> editor) : m_iptc(std::move(editor)) {}

CThumbLandedEditor::CThumbLandedEditor(std::unique_ptr<CTQEXIFEditor> editor) : m_exif(std::move(editor)) {}

CThumbLandedEditor::~CThumbLandedEditor() = default;

uint32_t CThumbLandedEditor::ShowEditor(const std::vector<uint32_t>& files, uint32_t current,
                                        std::vector<uint32_t>& changed, const SOptions& options, QWidget* owner) {
    if (m_iptc)
        return m_iptc->ShowEditor(files, current, changed, options.Flags, owner);
    return m_exif->ShowEditor(files, current, changed, options.Flags, owner);
}
