#pragma once

#include <QByteArray>
#include <QString>

// Facts of an ICC profile, read with Little CMS.
class CImgIccProfile {
public:
    // Little CMS accepts the bytes as a profile.
    static bool IsValid(const QByteArray& icc);
    // The English text of the description tag; empty when there is none.
    static QString Description(const QByteArray& icc);
};
