/*
 * Checks that CRAWParameters survives a round trip through the profile, and that whatever the
 * profile holds is read back as a value in range. The first test writes through StoreSettings and
 * reads into a second object, the second loads from a profile with no entries, and the third puts
 * values under the keys directly. ProfileTest supplies the profile they work on.
 */
#include "RAWParameters.h"
#include "TQImgTestFiles.h"

#include <QVariant>

using tqimgtest::ProfileTest;

namespace {

// Has to be the section LoadSettings reads. With any other name the values written below would go
// unseen, and the range checks would pass on the defaults alone.
const QString kSection = QStringLiteral("TqImg4\\RAWParameters");

} // namespace

using RAWParameters = ProfileTest;

TEST_F(RAWParameters, StoredValuesComeBackInANewObject) {
    CRAWParameters stored(u"/data"_qs);
    stored.Linear = 1;
    stored.AutoLevels = 1;
    stored.SuppressFalseColor = 1;
    // These three get different levels, so two settings stored under each other's key would show
    // up as swapped numbers.
    stored.Contrast = CRAWParameters::Low;
    stored.Saturation = CRAWParameters::Normal;
    stored.Sharpness = CRAWParameters::High;
    stored.WhiteBalance = CRAWParameters::WhiteBalanceFlash;
    stored.NoiseRemoval = 4;
    stored.NoDialog = true;
    stored.StoreSettings();
    CRAWParameters read(u"/data"_qs);
    read.LoadSettings();
    EXPECT_EQ(read.Linear, 1);
    EXPECT_EQ(read.Reserved, 0);
    EXPECT_EQ(read.AutoLevels, 1);
    EXPECT_EQ(read.SuppressFalseColor, 1);
    // Plain numbers rather than the enumerators, which pins the values themselves: renumbering the
    // constants would change what existing profiles mean.
    EXPECT_EQ(read.Contrast, 1);
    EXPECT_EQ(read.Saturation, 2);
    EXPECT_EQ(read.Sharpness, 3);
    EXPECT_EQ(read.WhiteBalance, 6);
    EXPECT_EQ(read.NoiseRemoval, 4);
    EXPECT_TRUE(read.NoDialog);
    EXPECT_EQ(read.AppDataFolder(), u"/data"_qs);
}

TEST_F(RAWParameters, AnEmptyProfileGivesTheCamerasSettings) {
    CRAWParameters read;
    // Set beforehand to show that loading overwrites a field with 0 when its key is absent,
    // instead of leaving it alone.
    read.Sharpness = 2;
    read.LoadSettings();
    for (const int32_t value : {read.Linear, read.Reserved, read.AutoLevels, read.SuppressFalseColor,
                                read.Contrast, read.Saturation, read.Sharpness, read.WhiteBalance,
                                read.NoiseRemoval})
        EXPECT_EQ(value, 0);
    EXPECT_FALSE(read.NoDialog);
}

// Values of every type and size a damaged or hand-edited profile may hold.
TEST_F(RAWParameters, ProfileValuesOfAnyTypeAndSizeReadInRange) {
    const QVariant values[] = {
        QVariant(-1), QVariant(7), QVariant(65536), QVariant(INT32_MIN), QVariant(u"abc"_qs),
        QVariant(QString()), QVariant(u"99999999999999"_qs), QVariant(u"3.5"_qs),
        QVariant(QByteArray("\x00\xff\x10", 3)), QVariant(QByteArray(100000, 'x')), QVariant(u" 2"_qs),
    };
    const char* keys[] = {"Linear", "Reserved", "AutoLevels", "SuppressFalseColor", "Contrast",
                          "Saturation", "Sharpness", "WhiteBalance", "NoiseRemoval", "NoDialog"};
    // Each value goes under all the keys at once and replaces the one from the round before. Only
    // the ranges are checked, not the exact result, so text such as "3.5" may be read as a number
    // or dropped.
    for (const QVariant& value : values) {
        for (const char* key : keys)
            CTQProfile::WriteValue(kSection, QString::fromLatin1(key), value);
        CRAWParameters read;
        read.LoadSettings();
        for (const int32_t v : {read.Linear, read.Reserved, read.AutoLevels, read.SuppressFalseColor})
            EXPECT_TRUE(v == 0 || v == 1) << value.toString().left(20).toStdString();
        // These settings have four levels, 0..3, so a stored 7 or 65536 must not come through as
        // it is.
        for (const int32_t v : {read.Contrast, read.Saturation, read.Sharpness})
            EXPECT_TRUE(v >= 0 && v <= 3) << v;
        EXPECT_TRUE(read.WhiteBalance >= 0 && read.WhiteBalance <= 6) << read.WhiteBalance;
        EXPECT_TRUE(read.NoiseRemoval >= 0 && read.NoiseRemoval <= 4) << read.NoiseRemoval;
    }
}
