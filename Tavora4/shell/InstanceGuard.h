#pragma once

#include "WFile.h"

#include <QLocalServer>
#include <QString>
#include <functional>
#include <memory>

// Keeps one running copy of the program per user: a lock file held without sharing for the
// life of the process, and beside it a user-only local socket through which a later start
// hands over the file it was asked to open.
class CInstanceGuard {
public:
    using OpenHandler = std::function<void(const QString& path)>;

    // The lock file's name and the longest path a start hands over, in UTF-8 bytes.
    static constexpr char16_t LockName[] = u"TavoraIsRunningMutx4";
    static constexpr int MaxPathBytes = 4096;

    CInstanceGuard() = default;
    ~CInstanceGuard();
    CInstanceGuard(const CInstanceGuard&) = delete;
    CInstanceGuard& operator=(const CInstanceGuard&) = delete;

    // $XDG_RUNTIME_DIR/Kestrane/Tavora4/ (made 0700), else the temporary folder.
    static QString Folder();
    // False only when another process holds the lock; a lock that cannot be made lets the
    // program run unguarded. The holder listens for hand-overs, given to handler.
    bool Acquire(OpenHandler handler);
    // Sends path to the running copy; true once it acknowledged.
    static bool HandOver(const QString& path);

private:
    void OnConnection();

    CWFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
    OpenHandler m_handler;
};
