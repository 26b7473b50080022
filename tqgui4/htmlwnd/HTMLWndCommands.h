/*
 * Numbers the commands that the window's routing and its fragment table name. The string table and
 * the tool bar repeat the same numbers as literals, so an id changed here must be changed there
 * too.
 */
#pragma once

#include <cstdint>

// The command ids of the HTML window.
namespace HTMLWndCommand {
constexpr uint32_t FileOpen = 57601;
constexpr uint32_t FileSave = 57603;
constexpr uint32_t EditCopy = 57634;
constexpr uint32_t EditCut = 57635;
constexpr uint32_t EditPaste = 57637;
constexpr uint32_t EditUndo = 57643;
constexpr uint32_t InsertTable = 41001;
constexpr uint32_t InsertRow = 41002;
constexpr uint32_t InsertCol = 41003;
constexpr uint32_t FontBold = 41004;
constexpr uint32_t FontItalic = 41005;
constexpr uint32_t FontSelector = 41006;
constexpr uint32_t Color = 41007;
constexpr uint32_t InsertBody = 41008;
constexpr uint32_t InsertLink = 41009;
constexpr uint32_t InsertImage = 41010;
constexpr uint32_t InsertVar = 41011;
constexpr uint32_t InsertSpacer = 41012;
} // namespace HTMLWndCommand
