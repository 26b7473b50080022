#pragma once

#include "TQUniqueFd.h"

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

// Copies made now and forced to disk later, all together: a batch of copies then waits
// for the disk once instead of twice per file. Until then each copy waits without its
// name, so that a crash never leaves a copy under its own name that the disk holds only
// part of: as a file without any name where the file system makes one (a killed batch
// leaves nothing), else under its temporary name (a killed batch leaves temporaries only,
// which the clean-up of copy leftovers removes). Whoever records such a copy anywhere that outlives a crash (a
// database commit) calls SyncAll first, so that no record can name a copy the disk lost.
class CTQSyncList {
public:
    // Each waiting copy keeps a descriptor holding its temporary: a full list is synced
    // before more copies join it.
    static constexpr size_t MaxWaiting = 256;

    // Answers whether a file's sync is to count as failed; consulted before each file.
    using Refusal = std::function<bool(const QString& path)>;

    CTQSyncList() = default;
    CTQSyncList(const CTQSyncList&) = delete;
    CTQSyncList& operator=(const CTQSyncList&) = delete;
    // A list dropped before its sync removes the temporaries of its waiting copies.
    ~CTQSyncList();

    // Copies source to target as CopyFileWithProgress does, but only to a name nobody
    // holds, and without waiting for the disk; the copy joins the list without its name. False with the system error set where the copy failed: 80 for a
    // taken name (or one a waiting copy is for), which stays as it was.
    bool Copy(const QString& source, const QString& target);
    bool IsEmpty() const { return m_byTarget.isEmpty(); }
    bool IsFull() const { return size_t(m_byTarget.size()) >= MaxWaiting; }
    // A copy to the target waits in the list (it is not under its name yet).
    bool Holds(const QString& target) const { return m_byTarget.contains(target); }
    // Drops the copy waiting for the target, its temporary with it; false when none waits.
    bool Discard(const QString& target);
    // Forces every listed copy to disk, gives each its name, forces every folder holding
    // one to disk and empties the list. Gives back the targets that did not get their
    // copy, in the order the copies were made: those that could not be forced to disk,
    // whose temporary went meanwhile, or whose name was taken meanwhile. Their
    // temporaries are removed; a name taken meanwhile is left as it is.
    std::vector<QString> SyncAll(const Refusal& refused = {});

private:
    enum class EState { Waiting, Discarded, Failed, Named };
    struct SWaiting {
        QString Target;
        QString Folder;
        QString Temp;
        // Holds the copy, and a temporary's lock, so that the clean-up of leftovers leaves it.
        CTQUniqueFd Held;
        EState State = EState::Waiting;
    };

    // Removes the copy's temporary, unless another file has taken its name, lets go of
    // it and gives it the state.
    static void Drop(SWaiting& copy, EState state);
    // Forces the waiting copies' bytes to disk; those that cannot be forced fail.
    void SyncBytes(const Refusal& refused);
    // Gives each copy forced to disk its name, then forces their folders to disk.
    void NameCopies();

    std::vector<SWaiting> m_copies;
    // Index in m_copies of each target still waiting.
    QHash<QString, size_t> m_byTarget;
};
