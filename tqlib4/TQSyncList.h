#pragma once

#include <QString>
#include <functional>
#include <vector>

// Copies made now and forced to disk later, all together: a batch of copies then waits
// for the disk once instead of twice per file. Whoever records such a copy anywhere that
// outlives a crash (a database commit) calls SyncAll first, so that no record can name a
// copy the disk lost.
class CTQSyncList {
public:
    // Answers whether a file's sync is to count as failed; consulted before each file.
    using Refusal = std::function<bool(const QString& path)>;

    // Copies source to target as CopyFileWithProgress does, but only to a name nobody
    // holds, and without waiting for the disk; the copy joins the list. False with the
    // system error set where the copy failed: 80 for a taken name, which stays as it was.
    bool Copy(const QString& source, const QString& target);
    bool IsEmpty() const { return m_files.empty(); }
    // Forces every listed copy, then every folder holding one, to disk and empties the
    // list. Gives back the copies that could not be forced, in the order they were made;
    // a copy removed meanwhile needs nothing.
    std::vector<QString> SyncAll(const Refusal& refused = {});

private:
    std::vector<QString> m_files;
};
