#pragma once

#include <QString>

// The category formula the builder's grid stands for, built operand by operand in the
// grid's order (left to right, top to bottom). Each operand is a category's full name in
// double quotes, joined to what came before by its column's operator; from the third
// operand on, what came before is bracketed, so the formula reads strictly left to right.
// The operator of the first operand counts only when it is the only one: it is then
// applied to all images.
class CGroupBuilderFormula {
public:
    // The columns of the grid and their operators.
    enum EColumn : int { ColumnOr = 0, ColumnAnd = 1, ColumnNot = 2 };
    static QString Operator(int column);

    // Adds the category of a cell of the column.
    void Add(int column, const QString& fullName);
    bool IsEmpty() const { return m_count == 0; }
    // The formula; empty when no operand was added.
    QString Text() const;

private:
    int m_count = 0;
    QString m_operator;
    QString m_text;
};
