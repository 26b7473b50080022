#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

class CTQWinEngine;

// Page 0 of the thumbnail property window: the user-defined properties of the shown
// files. Until the property editor is bound to it the page shows nothing: it takes the
// file lists, has no edits to commit or drop and no row being edited.
class CThumbPropImagePage : public QWidget {
public:
    static constexpr uint32_t ControlId = 101;

    void AttachEngine(CTQWinEngine*) {}
    void SetFiles(const std::vector<uint32_t>&, uint32_t) {}
    // Writes the edits back to the files.
    void Commit() {}
    bool IsModified() const { return false; }
    // The row being edited in place, -1 for none.
    int GetEditRow() const { return -1; }
    // Takes the value being edited into the page.
    void EndEdit() {}
    void SelectRow(int) {}
};
