/*
 * Keeps the text built so far and wraps it anew with each operand, so the order of the Add calls
 * decides the formula.
 */
#include "dbwindow/GroupBuilderFormula.h"

QString CGroupBuilderFormula::Operator(int column) {
    switch (column) {
    case ColumnOr:
        return u"OR"_qs;
    case ColumnAnd:
        return u"AND"_qs;
    case ColumnNot:
        return u"NOT"_qs;
    default:
        return QString();
    }
}

void CGroupBuilderFormula::Add(int column, const QString& fullName) {
    ++m_count;
    m_operator = Operator(column);
    const QString operand = u"\"%1\""_qs.arg(fullName);
    if (m_text.isEmpty())
        m_text = operand;
    else if (m_count <= 2)
        m_text = u"%1 %2 %3"_qs.arg(m_text, m_operator, operand);
    else
        m_text = u"(%1) %2 %3"_qs.arg(m_text, m_operator, operand);
}

// A alone under NOT gives "@All" NOT "A"; with B added under AND it becomes "A" AND "B".
QString CGroupBuilderFormula::Text() const {
    if (m_count == 1)
        return u"\"@All\" %1 %2"_qs.arg(m_operator, m_text);
    return m_text;
}
