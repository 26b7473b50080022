/*
 * Passes the thumbnail window's commands on to the document that was given at construction. Most
 * calls go through unchanged; RunSelection and RefreshXMPCache first pack their arguments into the
 * request records the document expects. Nothing is kept between calls, and no result is returned
 * to the caller.
 */
#include "thumbs/ThumbTavoraDocCommands.h"

#include "document/SelectionRequest.h"
#include "document/TavoraDoc.h"
#include "document/TavoraDocRequests.h"

void CThumbTavoraDocCommands::SetBookmarks(const std::vector<uint32_t>& files) {
    m_document.SetBookmarks(files);
}

void CThumbTavoraDocCommands::RunSelection(const std::vector<uint32_t>& files, uint32_t flags) {
    SSelectionRequest request;
    request.Files = files;
    request.Flags = flags;
    m_document.HandleSelectionForFiles(request);
}

void CThumbTavoraDocCommands::ShowCategoryAssignment(bool show) {
    m_document.ShowCategoryAssignment(show);
}

void CThumbTavoraDocCommands::RunImportExport(const SImportExportRequest& request) {
    m_document.RunImportExport(request);
}

void CThumbTavoraDocCommands::RefreshXMPCache(const std::vector<uint32_t>& files) {
    SXMPCacheRequest request;
    // The kind tells the document how to read the request, so it has to match the file OIDs stored
    // in the next line.
    request.Kind = SXMPCacheRequest::Files;
    request.Oids = files;
    m_document.RefreshXMPCache(request);
}

void CThumbTavoraDocCommands::ApplyXMPTemplate(const std::vector<uint32_t>& files) {
    m_document.ApplyXMPTemplate(files, nullptr, false);
}

void CThumbTavoraDocCommands::GotoCategory(uint32_t category) {
    m_document.GotoCategory(category);
}

void CThumbTavoraDocCommands::FireDoubleClickedFile(uint32_t file) {
    m_document.FireDoubleClickedFile(file);
}
