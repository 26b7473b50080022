#pragma once

#include "KSBlob.h"
#include "KSCharConvert.h"
#include "TQProperty.h"

#include <QByteArray>
#include <QLocale>

// Sets the user's locale for one test and puts the previous one back afterwards.
class UserLocaleScope {
public:
    explicit UserLocaleScope(const QLocale& locale) : m_previous(KSCharConvert::UserLocale()) {
        KSCharConvert::SetUserLocale(locale);
    }
    ~UserLocaleScope() { KSCharConvert::SetUserLocale(m_previous); }
    UserLocaleScope(const UserLocaleScope&) = delete;
    UserLocaleScope& operator=(const UserLocaleScope&) = delete;

private:
    QLocale m_previous;
};

inline QLocale EnglishUS() {
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// The stored form of a value.
inline QByteArray StoredBytes(const CTQProperty& p) {
    KSBlob blob;
    blob << p;
    return QByteArray(reinterpret_cast<const char*>(blob.Buffer()), qsizetype(blob.Size()));
}

inline CTQProperty FromStored(const QByteArray& bytes) {
    CTQProperty p;
    ReadPropertyBytes(bytes.constData(), uint32_t(bytes.size()), p);
    return p;
}
