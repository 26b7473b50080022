#pragma once

// The renames that never replace use RENAME_NOREPLACE, and where the file system lacks it
// a hard link with the removal of the old name. Tests take the second way on any file
// system: unsupported makes every such rename answer as one without RENAME_NOREPLACE.
namespace TQNoReplaceRename {

void SetUnsupported(bool unsupported);

} // namespace TQNoReplaceRename
