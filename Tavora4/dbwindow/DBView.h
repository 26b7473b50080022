#pragma once

#include "dbwindow/TQBaseView.h"
#include "document/TavoraDBView.h"

#include <cstdint>

class CTQWinEngine;

// The right pane of the database window. Until its caption and thumbnail windows are there
// it shows nothing and answers the document's questions with nothing.
class CDBView : public CTQBaseView, public ITavoraDBView {
public:
    void ShowFolder(uint32_t folder, bool driveNode) override;
    void ShowCategory(uint32_t category) override;
    void ShowBookmarks() override;
    void ShowSelectionTemplate(uint32_t selection) override;
    void EnableView(bool enable) override;
    void SetCaption(const QString& first, const QString& second) override;
    uint32_t GetFocusedFile() override;
    void SelectFile(uint32_t file) override;
    void GetSelectedFiles(std::vector<uint32_t>& files) override;
    bool AnyFileSelected() override;
    void StoreWindowSettings(CTQWorkspace& workspace) override;
    bool LoadWindowSettings(const CTQWorkspace& workspace) override;
    void PrepareClose() override;

    // Whether the caption may let the user edit the description of content of the caption's
    // kind: a folder while the database can be written, a category too unless it is a
    // system or sealed one; the super category, a record that cannot be read and any other
    // content never.
    static bool MayEditDescription(CTQWinEngine* engine, int32_t kind, uint32_t id);
};
