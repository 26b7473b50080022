#pragma once

#include <QString>
#include <cstdint>

// The texts of the catalog engine's string table, registered under the module name
// "tqcore4". They are always looked up by that name: small ids such as these are used by
// other deliverables' tables too.
namespace TQCoreString {
constexpr uint32_t AllGroupName = 1;            // "@All"
constexpr uint32_t AllGroupDescription = 2;
constexpr uint32_t InteractiveDescription = 3;
constexpr uint32_t InteractiveName = 4;         // "@Interactive"
constexpr uint32_t OperandMarker = 200;         // "@"
constexpr uint32_t SelectionOperand = 201;      // "Selection@"
constexpr uint32_t FolderOperand = 202;         // "Folder@"
constexpr uint32_t RecursiveFolderOperand = 203; // "RFolder@"
constexpr uint32_t CategoryOperand = 204;       // "Category@"

// The text of the id; empty for an id the table does not hold.
QString Text(uint32_t id);
} // namespace TQCoreString
