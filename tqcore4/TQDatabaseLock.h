#pragma once

#include <QString>

// One writer per database file: an exclusive lock on a small file beside the database
// (its name with ".lock" added), held while the engine has the database open for writing.
// The kernel drops it with the process, however that ends. The database file itself is
// never locked this way: SQLite locks byte ranges of it, and closing any descriptor of it
// would drop a record lock of the whole process.
class CTQDatabaseLock {
public:
    enum EResult {
        Taken,         // this object holds the lock now
        HeldElsewhere, // another engine, in this process or another, holds it
        NoLockFile     // the lock file cannot be made (a read-only folder): nobody can lock
    };

    CTQDatabaseLock() = default;
    CTQDatabaseLock(const CTQDatabaseLock&) = delete;
    CTQDatabaseLock& operator=(const CTQDatabaseLock&) = delete;
    ~CTQDatabaseLock();

    // Takes the lock of the database at the path; a lock this object holds for the same
    // database is kept, one for another database is given up first.
    EResult Take(const QString& database);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

    // The lock file of a database: beside the file its path leads to, also through links.
    static QString LockFileOf(const QString& database);

private:
    int m_fd = -1;
    QString m_lockFile;
};
