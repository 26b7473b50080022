/*
 * Looks a name up; an unknown one gives a null string.
 */
#include "HTMLDictionary.h"

QString CHTMLDictionary::Get(const QString& name) const {
    const auto found = m_map.find(name);
    return found == m_map.end() ? QString() : found->second;
}
