#pragma once

#include "TQWnd.h"

#include <cstdint>
#include <memory>

class CSelDefMaster;
class CTQWinEngine;

// The child window with which the program edits a stored selection template in place:
// a criteria master filling the client area, loaded from the template and written back
// through the document engine when the edits changed it.
class CSelDefWnd : public CTQWnd {
public:
    static constexpr uint32_t MasterId = 101;

    CSelDefWnd();
    ~CSelDefWnd() override;

    // Before the window is created.
    void SetEngine(CTQWinEngine* engine);
    // Loads the template; 10001, else the engine's or a page's code with an empty editor.
    uint32_t SetSelector(uint32_t oid);
    uint32_t GetSelector() const { return m_oid; }
    // Writes the edits into the template when they changed it; 10001, 10000 when the shown
    // page refuses its values, else the code of what failed. Nothing is written on failure.
    uint32_t Save();
    // Loads the template again, dropping the edits.
    uint32_t Reset();

    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    CSelDefMaster& Master() { return *m_master; }

protected:
    int OnCreate() override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    uint32_t StoreChanges();

    uint32_t m_oid = 0;
    CTQWinEngine* m_engine = nullptr;
    std::unique_ptr<CSelDefMaster> m_master;
    bool m_masterCreated = false;
};
