#pragma once

#include <cstdint>
#include <vector>

struct SImportExportRequest;

// What the thumbnail window's tool, module and category commands ask of the database
// document; the program's document answers through CThumbTavoraDocCommands.
class CThumbDocCommands {
public:
    virtual ~CThumbDocCommands() = default;
    // Bookmarks every file when one of them has none, else takes the bookmarks away.
    virtual void SetBookmarks(const std::vector<uint32_t>& files) = 0;
    // Opens the selection builder for the files with the run flags.
    virtual void RunSelection(const std::vector<uint32_t>& files, uint32_t flags) = 0;
    virtual void ShowCategoryAssignment(bool show) = 0;
    virtual void RunImportExport(const SImportExportRequest& request) = 0;
    // Reads the files' XMP data again.
    virtual void RefreshXMPCache(const std::vector<uint32_t>& files) = 0;
    // Asks for an XMP template and writes it into the files.
    virtual void ApplyXMPTemplate(const std::vector<uint32_t>& files) = 0;
    // Shows the category in the database window.
    virtual void GotoCategory(uint32_t category) = 0;
    // Hands the file to the database scripts' double-click event.
    virtual void FireDoubleClickedFile(uint32_t file) = 0;
};
