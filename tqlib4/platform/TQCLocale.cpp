#include "TQCLocale.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace {

struct LocaleDeleter {
    void operator()(std::remove_pointer_t<locale_t>* locale) const { freelocale(locale); }
};

std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter> MakeCLocale() {
    locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (!locale)
        throw std::bad_alloc(); // the C locale always exists: only memory can be short
    return std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter>(locale);
}

} // namespace

locale_t CTQCLocale::Get() {
    static const auto locale = MakeCLocale();
    return locale.get();
}

double CTQCLocale::ToDouble(const char* text) {
    return strtod_l(text, nullptr, Get());
}
