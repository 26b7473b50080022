/*
 * Puts one of three library editors behind a common interface. Make builds the editor named by
 * setup.Kind and hands it to the matching constructor, which fills one of three pointers and
 * leaves the other two empty. ShowEditor tests the pointers to find the editor it forwards to.
 */
#include "thumbs/ThumbLandedEditor.h"

#include "TQEXIFEditor.h"
#include "TQIPTCEditor.h"
#include "TQXMPEditor.h"

std::unique_ptr<CThumbMetadataEditor> CThumbLandedEditor::Make(const SSetup& setup) {
    switch (setup.Kind) {
    case EKind::IPTC:
        return std::make_unique<CThumbLandedEditor>(
            std::make_unique<CTQIPTCEditor>(setup.Engine, setup.AppFolder, setup.DataFolder));
    case EKind::EXIF: return std::make_unique<CThumbLandedEditor>(std::make_unique<CTQEXIFEditor>(setup.Engine));
    case EKind::XMP:
        // Mode 1 writes the database's copy now and the files later.
        return std::make_unique<CThumbLandedEditor>(std::make_unique<CTQXMPEditor>(
            setup.Engine, setup.AppFolder, setup.DataFolder, setup.XMPTemplateFolder, setup.AsyncXMP ? 1 : 0));
    }
    // A Kind outside the three enumerators ends here, and the caller gets null.
    return nullptr;
}

CThumbLandedEditor::CThumbLandedEditor(std::unique_ptr<CTQIPTCEditor> editor) : m_iptc(std::move(editor)) {}

CThumbLandedEditor::CThumbLandedEditor(std::unique_ptr<CTQEXIFEditor> editor) : m_exif(std::move(editor)) {}

CThumbLandedEditor::CThumbLandedEditor(std::unique_ptr<CTQXMPEditor> editor) : m_xmp(std::move(editor)) {}

// Defined here because the header merely declares the editors, and unique_ptr needs their full
// types to delete them.
CThumbLandedEditor::~CThumbLandedEditor() = default;

uint32_t CThumbLandedEditor::ShowEditor(const std::vector<uint32_t>& files, uint32_t current,
                                        std::vector<uint32_t>& changed, const SOptions& options, QWidget* owner) {
    if (m_iptc)
        return m_iptc->ShowEditor(files, current, changed, options.Flags, owner);
    if (m_xmp)
        return m_xmp->ShowEditor(files, current, changed, options.Flags, options.LoadOptions, options.StoreOptions,
                                 owner);
    // No test is made: with the other two pointers empty, the object was built from an EXIF
    // editor.
    return m_exif->ShowEditor(files, current, changed, options.Flags, owner);
}
