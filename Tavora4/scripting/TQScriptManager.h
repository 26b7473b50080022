#pragma once

#include "foundation/ServiceCreator.h"

#include <QString>
#include <cstdint>

class QMenu;

// The scripts of the scripts folder and their menus.
class CTQScriptManager {
public:
    // LoadScripts' success.
    static constexpr int32_t Loaded = 10001;
    using Creator = CServiceCreator<CTQScriptManager>;

    virtual ~CTQScriptManager() = default;
    // Reloads the list, when forced even though the folder did not change.
    virtual int32_t LoadScripts(bool force) = 0;
    // A pop-up of the scripts with command ids from firstId: a new one the caller owns when
    // fresh, else the manager's shared one; null on failure.
    virtual QMenu* GetScriptMenu(uint32_t firstId, bool fresh) = 0;
    // The script bound to the command id; empty when none.
    virtual QString GetScriptPath(uint32_t id) const = 0;
    virtual bool IsFolderChanged() const = 0;
    virtual void ShowManagerDialog() = 0;
};
