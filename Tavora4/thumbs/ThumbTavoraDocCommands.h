/*
 * Declares the adapter that lets the thumbnail window issue its commands through an interface,
 * without depending on the concrete document class.
 */
#pragma once

#include "thumbs/ThumbDocCommands.h"

class CTavoraDoc;

// The thumbnail window's document commands carried out by the program's database document.
class CThumbTavoraDocCommands : public CThumbDocCommands {
public:
    // The document is taken by reference, so there is no null case to handle in the commands.
    explicit CThumbTavoraDocCommands(CTavoraDoc& document) : m_document(document) {}

    void SetBookmarks(const std::vector<uint32_t>& files) override;
    void RunSelection(const std::vector<uint32_t>& files, uint32_t flags) override;
    void ShowCategoryAssignment(bool show) override;
    void RunImportExport(const SImportExportRequest& request) override;
    void RefreshXMPCache(const std::vector<uint32_t>& files) override;
    void ApplyXMPTemplate(const std::vector<uint32_t>& files) override;
    void GotoCategory(uint32_t category) override;
    void FireDoubleClickedFile(uint32_t file) override;

private:
    // Not owned: the document must outlive this object.
    CTavoraDoc& m_document;
};
