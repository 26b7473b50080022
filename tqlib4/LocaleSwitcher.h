#pragma once

#include <QString>
#include <clocale>
#include <memory>

// Switches the C run-time locale of the calling thread for the lifetime of the object,
// so that numbers in texts are read and written with a fixed decimal separator. The
// process-wide locale is never touched: other threads keep theirs. "enu" means the C
// locale (the point as decimal separator), "" the user's default from the environment,
// any other text a POSIX locale name. An unknown name leaves the thread's locale as it
// is. Switchers nest; each is destroyed on its own thread, the inner one first.
class KSLocaleSwitcher {
public:
    KSLocaleSwitcher() : KSLocaleSwitcher(LC_ALL, QStringLiteral("enu")) {}
    KSLocaleSwitcher(int category, const QString& locale);
    ~KSLocaleSwitcher();

    KSLocaleSwitcher(const KSLocaleSwitcher&) = delete;
    KSLocaleSwitcher& operator=(const KSLocaleSwitcher&) = delete;

    // Whether the locale was switched.
    bool IsActive() const { return m_locale != nullptr; }

private:
    struct LocaleFree {
        void operator()(locale_t locale) const { freelocale(locale); }
    };

    locale_t m_previous = nullptr; // the thread's locale before, possibly LC_GLOBAL_LOCALE
    std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleFree> m_locale;
};
