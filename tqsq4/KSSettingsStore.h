#pragma once

#include "OleDateTime.h"
#include "TQBase.h"
#include "TQSQLite.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class CQDLLogfile;
class CTQFile;
class KSBlob;

// Named, typed settings in one table of a database, each global, per user, or per user
// and machine. The store opens a database file of its own or attaches to the connection
// object of an open database. Machine and user names are arguments where a null text
// stands for '' (not per machine, not per user); the U forms use the current user, the
// UM forms the current machine and user. One settings table per database file.
class KSSettingsStore : public CTQBase {
public:
    KSSettingsStore();
    KSSettingsStore(const KSSettingsStore&) = delete;
    KSSettingsStore& operator=(const KSSettingsStore&) = delete;
    ~KSSettingsStore() override;

    bool Open(const QString& file, bool create, const QString& table);
    bool Attach(CTQSQLite* db, const QString& table);
    bool Close();

    void SetLogFile(CQDLLogfile* log);
    CTQSQLite* DB() const { return m_db; }
    const QString& CurrentMachine() const { return m_machine; }
    const QString& CurrentUser() const { return m_user; }
    const QString& TableName() const { return m_table; }

    bool Has(const QString& name, const QString& machine, const QString& user);
    bool HasU(const QString& name) { return Has(name, QString(), m_user); }
    bool HasUM(const QString& name) { return Has(name, m_machine, m_user); }
    // A null name deletes every setting of the machine and user scope.
    bool Delete(const QString& name, const QString& machine, const QString& user);

    // Each Get gives whether the setting was found; a missing one leaves the default in
    // value (a date gets status null, a blob is cleared, a stream is untouched).
    bool Get(const QString& name, bool& value, bool def, const QString& machine,
             const QString& user);
    bool Get(const QString& name, int32_t& value, int32_t def, const QString& machine,
             const QString& user);
    bool Get(const QString& name, int64_t& value, int64_t def, const QString& machine,
             const QString& user);
    bool Get(const QString& name, uint32_t& value, uint32_t def, const QString& machine,
             const QString& user);
    bool Get(const QString& name, double& value, double def, const QString& machine,
             const QString& user);
    bool Get(const QString& name, QString& value, const QString& def, const QString& machine,
             const QString& user);
    bool Get(const QString& name, COleDateTime& value, const QString& machine, const QString& user);
    bool Get(const QString& name, KSBlob* value, const QString& machine, const QString& user);
    // Writes the stored bytes at the stream's position; found only when all were written.
    bool Get(const QString& name, CTQFile* value, const QString& machine, const QString& user);

    bool Set(const QString& name, bool value, const QString& machine, const QString& user);
    bool Set(const QString& name, int32_t value, const QString& machine, const QString& user);
    bool Set(const QString& name, int64_t value, const QString& machine, const QString& user);
    bool Set(const QString& name, uint32_t value, const QString& machine, const QString& user);
    bool Set(const QString& name, double value, const QString& machine, const QString& user);
    bool Set(const QString& name, const QString& value, const QString& machine,
             const QString& user);
    bool Set(const QString& name, const char16_t* value, const QString& machine,
             const QString& user) {
        return Set(name, QString::fromUtf16(value), machine, user);
    }
    bool Set(const QString& name, const COleDateTime& value, const QString& machine,
             const QString& user);
    bool Set(const QString& name, const KSBlob* value, const QString& machine, const QString& user);
    // Stores as many bytes as the stream holds, read from its current position (callers
    // rewind first; bytes the stream does not yield are stored as zeros).
    bool Set(const QString& name, CTQFile* value, const QString& machine, const QString& user);

    template <class T> T GetU(const QString& name, const T& def) {
        T value{};
        Get(name, value, def, QString(), m_user);
        return value;
    }
    template <class T> T GetUM(const QString& name, const T& def) {
        T value{};
        Get(name, value, def, m_machine, m_user);
        return value;
    }
    // Dates have no default: a missing one comes back with status null.
    COleDateTime GetU(const QString& name) { return GetDate(name, QString(), m_user); }
    COleDateTime GetUM(const QString& name) { return GetDate(name, m_machine, m_user); }
    bool GetU(const QString& name, KSBlob* value) { return Get(name, value, QString(), m_user); }
    bool GetUM(const QString& name, KSBlob* value) { return Get(name, value, m_machine, m_user); }
    bool GetU(const QString& name, CTQFile* value) { return Get(name, value, QString(), m_user); }
    bool GetUM(const QString& name, CTQFile* value) { return Get(name, value, m_machine, m_user); }
    template <class T> bool SetU(const QString& name, const T& value) {
        return Set(name, value, QString(), m_user);
    }
    template <class T> bool SetUM(const QString& name, const T& value) {
        return Set(name, value, m_machine, m_user);
    }

    static constexpr char16_t VersionName[] = u"#ksss_version";

protected:
    bool CommonInit();

private:
    using Reader = std::function<void(CTQSQLite::CStatement&)>;
    using Binder = std::function<void(CTQSQLite::CStatement&)>;

    // Runs the read of one setting; take gets the statement positioned on its row.
    bool Read(const QString& name, const QString& machine, const QString& user, const Reader& take);
    // Writes one setting; bind binds its value to ?1 (tvalue) or ?2 (nvalue).
    bool Write(const QString& name, const QString& machine, const QString& user,
               const Binder& bind);
    COleDateTime GetDate(const QString& name, const QString& machine, const QString& user);
    bool IndexBelongsToAnotherTable();
    QString Sql(const char16_t* text) const;
    void MakeOwnConnection();
    CQDLLogfile* Log() const;

    std::unique_ptr<CTQSQLite> m_own;
    CTQSQLite* m_db = nullptr;
    bool m_attached = false;
    QString m_table;
    QString m_machine;
    QString m_user;
};
