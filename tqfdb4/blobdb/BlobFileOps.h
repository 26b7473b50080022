#pragma once

#include <QString>

// The few whole-file calls the blob database needs beside its streams.
namespace BlobFileOps {
bool Exists(const QString& path);
// Removes the file; a missing file is no failure.
bool Delete(const QString& path);
// Renames, replacing a file of the new name.
bool Rename(const QString& path, const QString& newPath);
// Makes the folder entry of a newly created file durable.
bool SyncFolderOf(const QString& path);
} // namespace BlobFileOps
