#pragma once

#include <QString>
#include <QXmlStreamAttributes>
#include <vector>

// An element of the configuration file as read: its name, attributes, its own text
// (the text of all its descendants, in order) and its child elements.
struct KSPIConfigElement {
    QString Name;
    QXmlStreamAttributes Attributes;
    QString Text;
    std::vector<KSPIConfigElement> Children;

    // The first child of that name, or null.
    const KSPIConfigElement* Child(QStringView name) const;
    // Every child of that name, in document order.
    std::vector<const KSPIConfigElement*> ChildrenNamed(QStringView name) const;
    // Whether the attribute exists, and its value.
    bool Attribute(QStringView name, QString& value) const;
};
