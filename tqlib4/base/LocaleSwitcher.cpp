/*
 * Switches the calling thread's locale for the lifetime of an object and then puts the previous
 * one back. Because uselocale acts per thread, construction and destruction must happen on the
 * same thread, and nested switchers must end in reverse order. An unsupported category or unknown
 * locale name leaves the thread's locale alone.
 */
#include "LocaleSwitcher.h"

#include <QByteArray>

namespace {

int CategoryMask(int category) {
    switch (category) {
    case LC_ALL:
        return LC_ALL_MASK;
    case LC_COLLATE:
        return LC_COLLATE_MASK;
    case LC_CTYPE:
        return LC_CTYPE_MASK;
    case LC_MONETARY:
        return LC_MONETARY_MASK;
    case LC_NUMERIC:
        return LC_NUMERIC_MASK;
    case LC_TIME:
        return LC_TIME_MASK;
    case LC_MESSAGES:
        return LC_MESSAGES_MASK;
    default:
        return 0;
    }
}

QByteArray PosixName(const QString& locale) {
    if (locale.compare(u"enu", Qt::CaseInsensitive) == 0)
        return "C";
    return locale.toUtf8();
}

// A locale with the named one in the masked categories and the thread's current one in
// all others; null when the name is unknown.
locale_t MakeLocale(int mask, const QByteArray& name) {
    if (mask == LC_ALL_MASK)
        return newlocale(mask, name.constData(), nullptr);
    // newlocale may change or free its base, so it gets a copy and not the locale in use.
    locale_t base = duplocale(uselocale(nullptr));
    if (!base)
        return nullptr;
    locale_t made = newlocale(mask, name.constData(), base);
    // A successful newlocale takes over the base; after a failure it still belongs to this
    // function.
    if (!made)
        freelocale(base);
    return made;
}

} // namespace

KSLocaleSwitcher::KSLocaleSwitcher(int category, const QString& locale) {
    const int mask = CategoryMask(category);
    if (mask == 0)
        return;
    m_locale.reset(MakeLocale(mask, PosixName(locale)));
    if (m_locale)
        m_previous = uselocale(m_locale.get());
}

KSLocaleSwitcher::~KSLocaleSwitcher() {
    // Restored before the members are destroyed, so the thread has left m_locale by the time it is
    // released.
    if (m_locale)
        uselocale(m_previous);
}
