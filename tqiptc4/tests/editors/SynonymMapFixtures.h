/*
 * Map builds a map through Value and Values, and Listed flattens one through TextsOf, so tests can
 * compare whole maps with plain literals.
 */
#pragma once

// Synonym maps written as term -> synonyms, and read back the same way.

#include "TQIPTC.h"
#include "TQProperty.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace synonymfixtures {

inline CTQProperty Value(const QString& text) {
    CTQProperty value;
    value.SetString(text);
    return value;
}

inline QList<CTQProperty> Values(const QStringList& texts) {
    QList<CTQProperty> values;
    for (const QString& text : texts)
        values.append(Value(text));
    return values;
}

inline QStringList TextsOf(const QList<CTQProperty>& values) {
    QStringList texts;
    for (const CTQProperty& value : values)
        texts.append(value.String());
    return texts;
}

using Synonyms = std::vector<std::pair<QString, QStringList>>;

inline CIPTC::SynonymMap Map(const Synonyms& synonyms) {
    CIPTC::SynonymMap map;
    // A term given twice gets both lists joined: {A, {x}}, {A, {y}} gives A with x, y. An empty
    // list still creates its term.
    for (const auto& [term, list] : synonyms)
        map[Value(term)].append(Values(list));
    return map;
}

inline Synonyms Listed(const CIPTC::SynonymMap& map) {
    Synonyms listed;
    // Follows the map's own order, so Tree, Bush comes back as Bush, Tree.
    for (const auto& [term, list] : map)
        listed.emplace_back(term.String(), TextsOf(list));
    return listed;
}

} // namespace synonymfixtures
