#pragma once

#include <QString>
#include <map>

// The template variables that an HTML window substitutes into its text: variable text to
// replacement text, ordered by the UTF-16 code units of the variable.
class CHTMLDictionary {
public:
    using Map = std::map<QString, QString>;

    CHTMLDictionary() = default;
    CHTMLDictionary(const CHTMLDictionary&) = default;
    CHTMLDictionary& operator=(const CHTMLDictionary&) = default;
    virtual ~CHTMLDictionary() = default;

    // Inserts the variable or replaces its value.
    void Set(const QString& name, const QString& value) { m_map[name] = value; }
    // The value, or an empty string for an unknown variable.
    QString Get(const QString& name) const;
    void Remove(const QString& name) { m_map.erase(name); }
    void Clear() { m_map.clear(); }
    Map& Dict() { return m_map; }
    const Map& Dict() const { return m_map; }

private:
    Map m_map;
};
