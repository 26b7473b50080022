#pragma once

#include "TQBase.h"
#include "variables/TQVar.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CTQFile;
class CTQProperty;

// A named set of variables ("Globals", "User", "Image", "Contact Sheets"...), kept in
// ascending order of the names' UTF-16 code units, so upper case sorts before lower case.
// The live map and the maps saved by PushState share their variables: a variable lives
// while any of them holds it, so a restored map never refers to a freed variable and one
// that leaves through a pop is freed with it.
class CTQVarTable : public CTQBase {
public:
    // Plain code-unit order; also takes views, so a lookup builds no string.
    struct SNameLess {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const;
    };
    using VarMap = std::map<QString, std::shared_ptr<CTQVar>, SNameLess>;

    explicit CTQVarTable(const QString& name);
    ~CTQVarTable() override;
    CTQVarTable(const CTQVarTable&) = delete;
    CTQVarTable& operator=(const CTQVarTable&) = delete;

    QString GetName() const { return m_name; }
    // How many parsers list the table; it does not govern the table's life.
    int32_t GetRegistrationCount() const { return m_registrationCount; }
    // The variables in name order, for the lists that show them.
    const VarMap& GetVarMap() const { return m_vars; }
    size_t GetCount() const { return m_vars.size(); }

    // Every lookup by name, the parser's included, goes through HasVar and GetVar: a
    // table may answer for whole families of names and fill them on demand.
    virtual bool HasVar(const QString& name);
    // Takes the variable under its name; one of the same name leaves the map.
    virtual void SetVar(std::unique_ptr<CTQVar> var);
    virtual bool RemoveVar(const QString& name);
    virtual void PushState();
    // False when nothing was pushed; otherwise the map pushed last is back.
    virtual bool PopState();
    // Valid until the table next changes; null for an unknown name.
    virtual CTQVar* GetVar(const QString& name);
    // False for an unknown name; the date and time kinds keep showing the current moment.
    virtual bool SetVarValue(const QString& name, const CTQProperty& value);

    void RemoveAll();
    // Sets every variable to an empty value; the first failure ends the walk.
    void ClearValues();
    // Writes (store) or reads the table's stored form; false on any failure. A failed load
    // leaves the table empty, a wrong checksum keeps what was read.
    bool Serialize(CTQFile* file, bool store);

private:
    friend class CTQVarParser;

    void Store(CTQFile& file) const;
    bool Load(CTQFile& file);

    int32_t m_registrationCount = 0;
    QString m_name;
    VarMap m_vars;
    std::vector<VarMap> m_savedMaps;
};
