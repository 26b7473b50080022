#pragma once

#include <QString>

class CTQVarParser;
class CTQVarTable;

// Keeps a table in a parser for the object's life: added on construction, removed by its
// name when the object goes, whatever way the owner ends.
class CVarTableRegistration {
public:
    CVarTableRegistration(CTQVarParser& parser, CTQVarTable& table);
    ~CVarTableRegistration();
    CVarTableRegistration(const CVarTableRegistration&) = delete;
    CVarTableRegistration& operator=(const CVarTableRegistration&) = delete;

private:
    CTQVarParser& m_parser;
    QString m_name;
    bool m_added;
};
