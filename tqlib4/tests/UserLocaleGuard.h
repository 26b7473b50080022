#pragma once

#include "KSCharConvert.h"

#include <QLocale>

// Sets the user's locale for one test and puts the previous one back afterwards.
class UserLocaleGuard {
public:
    explicit UserLocaleGuard(const QLocale& locale) : m_previous(KSCharConvert::UserLocale()) {
        KSCharConvert::SetUserLocale(locale);
    }
    ~UserLocaleGuard() { KSCharConvert::SetUserLocale(m_previous); }
    UserLocaleGuard(const UserLocaleGuard&) = delete;
    UserLocaleGuard& operator=(const UserLocaleGuard&) = delete;

private:
    QLocale m_previous;
};
