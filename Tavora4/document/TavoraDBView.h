#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class CTQWorkspace;
class QObject;

// What the database document asks of its right-pane view: which content it shows, its
// caption and its selection, and its share of the window layout.
class ITavoraDBView {
public:
    // What the view shows, as GetViewContent tells it: the kinds with a thumbnail window.
    enum EContent : int32_t { NoContent = 0, FolderContent = 1, CategoryContent = 2, BookmarkContent = 4 };

    virtual ~ITavoraDBView() = default;

    // driveNode: the folder tree's item is a drive node.
    virtual void ShowFolder(uint32_t folder, bool driveNode) = 0;
    virtual void ShowCategory(uint32_t category) = 0;
    virtual void ShowBookmarks() = 0;
    virtual void ShowSelectionTemplate(uint32_t selection) = 0;
    virtual void EnableView(bool enable) = 0;
    virtual void SetCaption(const QString& first, const QString& second) = 0;
    // The focused file, 0 when none.
    virtual uint32_t GetFocusedFile() = 0;
    // Whether the focus of the shown folder is still the file the folder opened at for want
    // of a stored one: storing it would bring nothing back the user did not get anyway.
    virtual bool IsFocusWhereFolderOpens(uint32_t /*folder*/) { return false; }
    virtual void SelectFile(uint32_t file) = 0;
    virtual void GetSelectedFiles(std::vector<uint32_t>& files) = 0;
    virtual bool AnyFileSelected() = 0;
    virtual void StoreWindowSettings(CTQWorkspace& workspace) = 0;
    // False when the layout cannot be applied.
    virtual bool LoadWindowSettings(const CTQWorkspace& workspace) = 0;
    virtual void PrepareClose() = 0;
    // One of the contents above, or another kind (a result set, a selection template).
    virtual int32_t GetViewContent() { return NoContent; }
    // The thumbnail window of a content kind; null when the view has none.
    virtual QObject* GetThumbWindow(int32_t /*content*/) { return nullptr; }
};
