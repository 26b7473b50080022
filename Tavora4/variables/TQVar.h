#pragma once

#include "TQBase.h"
#include "TQProperty.h"

#include <QString>
#include <cstdint>

class CTQFile;

// The kinds of a variable. The date and time kinds hold the current moment whenever they
// are read; any value outside 0..9 keeps its stored value and shows no text.
enum EVarType : int32_t {
    vtValue = 0,
    vtTimeNoSec = 1,
    vtTime = 2,
    vtDateShort = 3,
    vtDateLong = 4,
    vtYear = 5,
    vtMonth = 6,
    vtMonthNum = 7,
    vtDay = 8,
    vtDayNum = 9,
};

// One named value that texts refer to as {name}: a file name, a camera setting, the
// current date, a text the user typed in. Names are compared code unit by code unit.
class CTQVar : public CTQBase {
public:
    CTQVar(const QString& name = QString(), const CTQProperty& value = CTQProperty(),
           const QString& description = QString(), EVarType type = vtValue, bool flag = false);
    CTQVar(const CTQVar& other);
    CTQVar& operator=(const CTQVar& other);
    ~CTQVar() override;

    // The value as text according to the kind, in the user's locale.
    virtual QString GetText();
    virtual const CTQProperty& GetValue();
    virtual void SetValue(const CTQProperty& value);
    // Puts the current moment into the date and time kinds; other kinds stay as they are.
    virtual const CTQProperty& Update();

    EVarType GetType() const { return m_type; }
    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    const QString& GetDescription() const { return m_description; }
    void SetDescription(const QString& description) { m_description = description; }
    // Set by the creators of the date and time variables; stored and copied, never tested.
    bool GetFlag() const { return m_flag; }
    void SetFlag(bool flag) { m_flag = flag; }

    friend CTQFile& operator<<(CTQFile& file, const CTQVar& var);
    friend CTQFile& operator>>(CTQFile& file, CTQVar& var);

private:
    EVarType m_type;
    QString m_name;
    bool m_flag;
    QString m_description;
    CTQProperty m_value;
};

// The variable record (version 1): version, kind, name, description, the value's own
// stored form, then the flag as a 32-bit number. Reading takes the fields as stored and
// does not refresh the date and time kinds.
CTQFile& operator<<(CTQFile& file, const CTQVar& var);
CTQFile& operator>>(CTQFile& file, CTQVar& var);
