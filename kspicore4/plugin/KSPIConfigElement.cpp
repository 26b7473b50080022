/*
 * Looks up children and attributes by exact, case-sensitive name in a parsed configuration
 * element.
 */
#include "KSPIConfigElement.h"

const KSPIConfigElement* KSPIConfigElement::Child(QStringView name) const {
    for (const KSPIConfigElement& child : Children) {
        if (child.Name == name)
            return &child;
    }
    return nullptr;
}

// The pointers refer into Children and become invalid when that vector changes or the element is
// destroyed.
std::vector<const KSPIConfigElement*> KSPIConfigElement::ChildrenNamed(QStringView name) const {
    std::vector<const KSPIConfigElement*> found;
    for (const KSPIConfigElement& child : Children) {
        if (child.Name == name)
            found.push_back(&child);
    }
    return found;
}

// A missing attribute leaves value untouched, so a caller can set a default beforehand; an empty
// one counts as found.
bool KSPIConfigElement::Attribute(QStringView name, QString& value) const {
    if (!Attributes.hasAttribute(name.toString()))
        return false;
    value = Attributes.value(name.toString()).toString();
    return true;
}
