#pragma once

#include "TQWnd.h"
#include "dbwindow/SelDefEditor.h"

#include <cstdint>
#include <functional>
#include <memory>

class CTQWinEngine;
class CTQWorkspace;
class TQView;
struct CDocHint;

// The pane of the database view that shows one stored selection template in the editor of
// its criteria ("SelTemplMaster"), so that the user edits the template in the right pane.
// The view gives it the engine and the template, and makes it save the template when the
// view leaves it, shows another template or closes. The editor is the selection builder's
// template editor unless a maker of another is set; without an editor (an empty maker) the
// pane shows nothing and its actions succeed.
class CDBSelTemplWnd : public CTQWnd {
public:
    static constexpr uint32_t EditorId = 101;
    static constexpr uint32_t RestoreCommand = 32901;

    // Makes the editor of every new pane (by default the selection builder's); tests set
    // their own. An empty maker makes none.
    using EditorMaker = std::function<std::unique_ptr<ISelDefEditor>()>;
    static EditorMaker SetEditorMaker(EditorMaker maker);

    CDBSelTemplWnd();
    ~CDBSelTemplWnd() override;

    // Called before the window is made.
    void SetEngine(CTQWinEngine* engine);
    // Saves the template shown (while saving is on), then loads the new one; the code of
    // loading it.
    uint32_t SetTemplate(uint32_t selector);
    // Stores the shown template when the engine still lists it; a failing look or save is
    // shown in a message box. 10001 also when there was nothing to save.
    uint32_t SaveSelector();
    uint32_t GetSelector() const;
    // Only a change of the shown template reloads it.
    void OnDocumentUpdate(TQView* sender, intptr_t hint, const CDocHint* object);
    // The pane keeps nothing of the layout record.
    bool ApplyWindowSettings(const CTQWorkspace&) { return true; }
    bool StoreWindowSettings(CTQWorkspace&) const { return true; }
    void EnableSaving(bool enable) { m_saveEnabled = enable; }
    ISelDefEditor* GetEditor() const { return m_editor.get(); }

    // The editor's commands first, then the pane's restore command.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

protected:
    int OnCreate() override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool CanRestore() const;
    void Restore();

    bool m_saveEnabled = true;
    std::unique_ptr<ISelDefEditor> m_editor;
    CTQWinEngine* m_engine = nullptr;
};
