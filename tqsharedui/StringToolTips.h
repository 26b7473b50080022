#pragma once

#include <QString>
#include <cstdint>

class QWidget;

// Tool tips taken from a string table: a control whose id has a string gets it as its tip.
// Qt shows a widget's tip while it is disabled too, so a greyed control still explains
// itself.
class CStringToolTips {
public:
    // The string with id (the widget's control id when id is 0) becomes the widget's tip,
    // looked up in module, or in every table when module is empty; false when there is none.
    static bool Add(QWidget* widget, uint32_t id = 0, const QString& module = QString());
    // Every descendant of root with a control id that has a string gets it as its tip.
    static void AddAll(QWidget* root, const QString& module = QString());
};
