#pragma once

#include <QString>

// The one file call the blob database needs beside its streams and the path functions.
namespace BlobFileOps {
// Makes the folder entry of a newly created file durable.
bool SyncFolderOf(const QString& path);
} // namespace BlobFileOps
