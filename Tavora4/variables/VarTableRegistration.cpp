/*
 * Remembers whether the parser accepted the table, so that the destructor removes by name only
 * what this object itself added.
 */
#include "variables/VarTableRegistration.h"

#include "variables/TQVarParser.h"
#include "variables/TQVarTable.h"

CVarTableRegistration::CVarTableRegistration(CTQVarParser& parser, CTQVarTable& table)
    : m_parser(parser), m_name(table.GetName()), m_added(parser.AddTable(&table)) {}

CVarTableRegistration::~CVarTableRegistration() {
    if (m_added)
        m_parser.RemoveTable(m_name);
}
