#pragma once

#include <cstdint>
#include <vector>

class CTQWinEngine;

// A menu of the user's external tools or of the "Send to" entries built from the tools
// folder, which hands files of the database to the program bound to a command.
class CTQToolMenu {
public:
    virtual ~CTQToolMenu() = default;
    // Runs the tool bound to the menu command over the files.
    virtual void RunTool(uint32_t command, CTQWinEngine* engine, const std::vector<uint32_t>& files) = 0;
    // The program's own tool command: the tool chosen in the tool options.
    virtual void OnToolCommand(CTQWinEngine* engine, const std::vector<uint32_t>& files) = 0;
};
