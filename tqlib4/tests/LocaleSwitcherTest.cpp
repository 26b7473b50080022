/*
 * Shows that a KSLocaleSwitcher changes the calling thread's locale while it lives and puts the
 * former one back when destroyed. Codeset reads the locale in force on the calling thread and
 * ProcessLocale the global one, so together they reveal a switch that leaks out of its thread.
 * Nested blocks set the lifetimes, and the switchers unwind in reverse order.
 */
#include "LocaleSwitcher.h"

#include <clocale>
#include <cstring>
#include <gtest/gtest.h>
#include <langinfo.h>
#include <string>
#include <thread>

namespace {
std::string Codeset() {
    return nl_langinfo(CODESET);
}
std::string ProcessLocale() {
    // A null name makes setlocale report the locale without changing it.
    return std::setlocale(LC_ALL, nullptr);
}
} // namespace

TEST(KSLocaleSwitcher, SwitchesOnlyTheCallingThreadAndRestoresIt) {
    const std::string process = ProcessLocale();
    std::string fresh;
    // A new thread starts with the global locale, so this is the codeset to expect from other
    // threads later on.
    std::thread([&] { fresh = Codeset(); }).join();
    locale_t utf8 = newlocale(LC_ALL_MASK, "C.UTF-8", nullptr);
    ASSERT_NE(utf8, nullptr);
    const locale_t outer = uselocale(utf8);
    ASSERT_EQ(Codeset(), "UTF-8");
    {
        const KSLocaleSwitcher enu;
        EXPECT_TRUE(enu.IsActive());
        EXPECT_EQ(Codeset(), "ANSI_X3.4-1968") << "enu is the C locale";
        EXPECT_STREQ(localeconv()->decimal_point, ".");
        EXPECT_EQ(ProcessLocale(), process) << "the process locale is never changed";
        std::string otherThread;
        std::thread([&] { otherThread = Codeset(); }).join();
        EXPECT_EQ(otherThread, fresh) << "other threads keep theirs";
        {
            const KSLocaleSwitcher inner(LC_CTYPE, QStringLiteral("C.UTF-8"));
            EXPECT_EQ(Codeset(), "UTF-8");
        }
        EXPECT_EQ(Codeset(), "ANSI_X3.4-1968");
    }
    // A null argument only queries. Handles are compared, so the same locale object must be back,
    // not an equal one.
    EXPECT_EQ(uselocale(nullptr), utf8) << "the thread's own locale is back";
    EXPECT_EQ(Codeset(), "UTF-8");
    // The locale must be out of use before it is freed.
    uselocale(outer);
    freelocale(utf8);
}

TEST(KSLocaleSwitcher, RestoresTheProcessDefault) {
    ASSERT_EQ(uselocale(nullptr), LC_GLOBAL_LOCALE);
    {
        const KSLocaleSwitcher utf8(LC_ALL, QStringLiteral("C.UTF-8"));
        EXPECT_EQ(Codeset(), "UTF-8");
    }
    EXPECT_EQ(uselocale(nullptr), LC_GLOBAL_LOCALE);
}

TEST(KSLocaleSwitcher, UnknownNamesAndCategoriesLeaveTheLocale) {
    const locale_t before = uselocale(nullptr);
    {
        const KSLocaleSwitcher unknown(LC_ALL, QStringLiteral("xx_NOWHERE.none"));
        EXPECT_FALSE(unknown.IsActive());
        const KSLocaleSwitcher badCategory(-5, QStringLiteral("enu"));
        EXPECT_FALSE(badCategory.IsActive());
        // Checked while both switchers live, then again after their destructors have run.
        EXPECT_EQ(uselocale(nullptr), before);
    }
    EXPECT_EQ(uselocale(nullptr), before);
}
