/*
 * Turns a property into its stored bytes and back, so that tests can compare or alter the stored
 * form, and gives a locale that does not depend on the machine.
 */
#pragma once

#include "KSBlob.h"
#include "KSCharConvert.h"
#include "TQProperty.h"
#include "UserLocaleGuard.h"

#include <QByteArray>
#include <QLocale>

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
