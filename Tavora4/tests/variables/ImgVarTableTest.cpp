/*
 * Checks the variables an image table offers for a catalogued file: which names exist, what texts
 * they give and when metadata is read. A test puts files, groups or settings in place, calls
 * SetImage and then reads values; after a change to a record or setting it calls SetImage again.
 * The loads array of the fixture's table counts metadata loads in the order IPTC, EXIF, XMP, ICC.
 * PushState and PopState switch between images without losing what was loaded.
 */
#include "ImgVarFixture.h"

#include "Locale.h"
#include "OleDateTime.h"
#include "TQGroup.h"
#include "TQPropDB.h"

#include <QSet>

namespace {

constexpr const char16_t* CategoryVars[] = {
    u"Image.Groups",
    u"Image.Categories",
    u"Image.CategoriesFullName",
    u"Image.CategoriesLineBreak",
    u"Image.CategoriesLineBreakFullName",
    u"Image.CategoriesHTML",
    u"Image.CategoriesHTMLFullName",
};

} // namespace

TEST_F(ImgVarTableTest, NoImageLeavesEveryValueEmpty) {
    // A real image is set first so that there are values to clear. Oid 0 then counts as success,
    // and even with true it loads no family.
    ASSERT_EQ(m_table->SetImage(AddFile(u"a.jpg"_qs, Jpeg()), false), 10001u);
    EXPECT_EQ(m_table->SetImage(0, true), 10001u);
    for (const auto& [name, var] : m_table->GetVarMap())
        EXPECT_TRUE(var->GetValue().IsNull()) << name.toStdString();
    EXPECT_EQ(m_table->loads, (std::array<int, 4>{}));
}

TEST_F(ImgVarTableTest, NamesAndExtensions) {
    const struct {
        const char16_t* file;
        const char16_t* noExt;
        // The split is at the last dot, and the extension keeps its dot and is put in capitals:
        // photo.final.jpg gives photo.final and .JPG. In .hidden the first dot is also the last,
        // so the name part is empty.
        const char16_t* extension;
    } cases[] = {
        {u"README", u"README", u""},
        {u"photo.final.jpg", u"photo.final", u".JPG"},
        {u".hidden", u"", u".HIDDEN"},
    };
    for (const auto& c : cases) {
        const uint32_t oid = AddFile(QString::fromUtf16(c.file));
        ASSERT_EQ(m_table->SetImage(oid, false), 10001u);
        EXPECT_EQ(Text(u"Image.Name"_qs), QString::fromUtf16(c.file));
        EXPECT_EQ(Text(u"Image.NameNoExt"_qs), QString::fromUtf16(c.noExt));
        EXPECT_EQ(Text(u"Image.Extension"_qs), QString::fromUtf16(c.extension));
        EXPECT_EQ(Expand(u"{Image.NameNoExt}{Image.Extension}"_qs),
                  QString::fromUtf16(c.noExt) + QString::fromUtf16(c.extension));
        // The plain form is hexadecimal in capitals, so an oid of 26 would read 1A, and its #Dec
        // form 26.
        EXPECT_EQ(Text(u"Image.OID"_qs), QString::number(oid, 16).toUpper());
        EXPECT_EQ(Text(u"Image.OID#Dec"_qs), QString::number(oid));
    }
}

TEST_F(ImgVarTableTest, FolderAndAddress) {
    ASSERT_EQ(m_table->SetImage(AddFile(u"a.jpg"_qs), false), 10001u);
    EXPECT_EQ(Text(u"Image.Folder"_qs), m_dir.Path(u"photos/"));
    EXPECT_EQ(Text(u"Image.FolderNoPath"_qs), u"photos"_qs);
    EXPECT_EQ(Text(u"Image.FullPath"_qs), PhotoPath(u"a.jpg"_qs));
    EXPECT_EQ(Text(u"Image.URI"_qs), u"file://"_qs + PhotoPath(u"a.jpg"_qs));
}

TEST_F(ImgVarTableTest, PhysicalSizesFollowTheDisplayResolution) {
    const uint32_t oid = AddFile(u"a.jpg"_qs, {}, 3000, 1500);
    // Resolutions that cannot be meant count as 72.
    for (const int32_t dpi : {72, 100000, 0, -5}) {
        m_app->GetSettings()->Data.DisplayDPI = dpi;
        ASSERT_EQ(m_table->SetImage(oid, false), 10001u);
        // 3000 pixels at 72 per inch are about 41.67 inches, 105.83 cm or 1058.3 mm; the three
        // other settings must give the same numbers.
        EXPECT_DOUBLE_EQ(m_table->GetVar(u"Image.WidthIN"_qs)->GetValue().Double(), 3000.0 / 72)
            << dpi;
        EXPECT_DOUBLE_EQ(m_table->GetVar(u"Image.WidthCM"_qs)->GetValue().Double(),
                         3000 * 2.54 / 72);
        EXPECT_DOUBLE_EQ(m_table->GetVar(u"Image.WidthMM"_qs)->GetValue().Double(),
                         3000 * 25.4 / 72);
        EXPECT_DOUBLE_EQ(m_table->GetVar(u"Image.HeightIN"_qs)->GetValue().Double(), 1500.0 / 72);
    }
    m_app->GetSettings()->Data.DisplayDPI = 300;
    ASSERT_EQ(m_table->SetImage(oid, false), 10001u);
    EXPECT_DOUBLE_EQ(m_table->GetVar(u"Image.WidthIN"_qs)->GetValue().Double(), 10.0);
    EXPECT_EQ(Text(u"Image.Width"_qs), u"3,000"_qs);
}

TEST_F(ImgVarTableTest, CategoriesInFourForms) {
    const uint32_t oid = AddFile(u"a.jpg"_qs);
    const auto add = [&](const QString& name, uint32_t parent, bool withFile) {
        CTQGroup group(m_engine.Catalog().GenerateGroupOID());
        group.Name() = name;
        group.Parent() = parent;
        // Places is added without the file, so it must not be listed itself and appears just as
        // part of the full names.
        if (withFile)
            group.Images().Set(oid);
        EXPECT_EQ(m_engine.AddGroup(group), 10001u);
        return group.Oid();
    };
    const uint32_t places = add(u"Places"_qs, 0, false);
    // Travel is added first but listed second, so the order of the lists is not that of adding.
    const uint32_t travelOid = add(u"Travel"_qs, places, true);
    const uint32_t beachOid = add(u"Beach & Sea"_qs, places, true);
    ASSERT_EQ(m_table->SetImage(oid, false), 10001u);
    EXPECT_EQ(Text(u"Image.Categories"_qs), u"Beach & Sea, Travel"_qs);
    EXPECT_EQ(Text(u"Image.Groups"_qs), Text(u"Image.Categories"_qs));
    // Here a line break closes each name, the last one too, while the comma above stands just
    // between names.
    EXPECT_EQ(Text(u"Image.CategoriesLineBreak"_qs), u"Beach & Sea\r\nTravel\r\n"_qs);
    EXPECT_EQ(Text(u"Image.CategoriesHTML"_qs), u"<li>Beach &amp; Sea</li><li>Travel</li>"_qs);
    QString beach;
    QString travel;
    ASSERT_EQ(m_engine.GetFullGroupName(beachOid, beach), 10001u);
    ASSERT_EQ(m_engine.GetFullGroupName(travelOid, travel), 10001u);
    EXPECT_TRUE(beach.contains(u"Places"_qs)) << beach.toStdString();
    EXPECT_EQ(Text(u"Image.CategoriesFullName"_qs), beach + u", "_qs + travel);
    EXPECT_EQ(Text(u"Image.CategoriesLineBreakFullName"_qs),
              beach + u"\r\n"_qs + travel + u"\r\n"_qs);

    ASSERT_EQ(m_table->SetImage(AddFile(u"b.jpg"_qs), false), 10001u);
    for (const char16_t* name : CategoryVars)
        EXPECT_TRUE(IsNull(QString::fromUtf16(name))) << QString::fromUtf16(name).toStdString();
}

TEST_F(ImgVarTableTest, AFileWithoutEXIFDateShowsItsModificationDate) {
    ASSERT_EQ(m_table->SetImage(AddFile(u"a.jpg"_qs), false), 10001u);
    // The Unix time is 15 June 2007, 14:03:09 UTC. The expected parts are taken from the converted
    // value, so they are not tied to a time zone.
    const COleDateTime modified = COleDateTime::FromTimeT(1181916189);
    EXPECT_EQ(Text(u"Image.DateYYYYMMDD"_qs),
              QString::asprintf("%d%02d%02d", modified.GetYear(), modified.GetMonth(),
                                modified.GetDay()));
    for (const auto& [file, exif] : {std::pair{u"Image.DateYYYYMMDD", u"Image.EXIFDateYYYYMMDD"},
                                     {u"Image.ShortDate", u"Image.EXIFShortDate"},
                                     {u"Image.LongDate", u"Image.EXIFLongDate"},
                                     {u"Image.TimeHHMMSS", u"Image.EXIFDateTimeHHMMSS"},
                                     {u"Image.TimeHHMM", u"Image.EXIFDateTimeHHMM"},
                                     {u"Image.DateYYYY", u"Image.EXIFDate#Year"}}) {
        // Two empty texts would be equal as well, so the file date must be there before the two
        // are compared.
        EXPECT_FALSE(Text(QString::fromUtf16(file)).isEmpty());
        EXPECT_EQ(Text(QString::fromUtf16(exif)), Text(QString::fromUtf16(file)));
    }
    EXPECT_EQ(Text(u"Image.EXIFDateTime#Second"_qs),
              QString::asprintf("%02d", modified.GetSecond()));

    // Another day, other texts.
    const uint32_t later = AddFile(u"b.jpg"_qs);
    CTQCatFile record;
    ASSERT_EQ(m_engine.GetFile(later, record), 10001u);
    // Three days are 259200 seconds, which moves the date to 18 June. The record is written back
    // before SetImage, so that the new date is the one shown.
    record.Properties().Modified += 3 * 86400;
    ASSERT_EQ(m_engine.SetFile(record), 10001u);
    ASSERT_EQ(m_table->SetImage(later, false), 10001u);
    const COleDateTime third = COleDateTime::FromTimeT(1181916189 + 3 * 86400);
    EXPECT_EQ(Text(u"Image.EXIFShortDate"_qs), CLocale().FormatDate(third, DATE_SHORTDATE));
    EXPECT_EQ(Text(u"Image.LongDate"_qs), CLocale().FormatDate(third, DATE_LONGDATE));
}

TEST_F(ImgVarTableTest, TheFixedVocabularyWithItsFamilies) {
    const auto& vars = m_table->GetVarMap();
    // 58 fixed names, six GPS names, the IPTC descriptors with their variants, the EXIF
    // fields and the variants of the three date fields.
    EXPECT_EQ(
        m_table->GetVar(u"Image.FolderNoPath"_qs)->GetDescription(),
        u"Returns only the name of the folder containing the image (For \"c:\\pictures\\beach\", \"beach\" is returned)"_qs);
    EXPECT_EQ(m_table->GetVar(u"Image.EXIFDateTime#Minute"_qs)->GetDescription(),
              u"Minute of theimage creation time"_qs);
    EXPECT_EQ(m_table->GetVar(u"Image.GPS.LatitudeRef"_qs)->GetDescription(),
              u"GPS Latitude Referece."_qs);
    EXPECT_EQ(m_table->GetVar(u"Image.IPTC.Keywords"_qs)->GetDescription(), u"Keywords (#25)"_qs);
    int fixed = 0;
    int gps = 0;
    QSet<QString> exifDated;
    for (const auto& [name, var] : vars) {
        // ICC is not among the families filtered out, so a name of that family counts towards the
        // 58.
        if (!name.contains(u".IPTC.") && !name.contains(u".EXIF.") && !name.contains(u".GPS.") &&
            !name.contains(u".XMP."))
            ++fixed;
        if (name.startsWith(u"Image.GPS."))
            ++gps;
        // Cutting at the # folds the variants of a field into one entry, so the set shows which
        // fields have any.
        if (name.startsWith(u"Image.EXIF.") && name.contains(u'#'))
            exifDated << name.left(name.indexOf(u'#'));
    }
    EXPECT_EQ(fixed, 58);
    EXPECT_EQ(gps, 6);
    EXPECT_EQ(exifDated, (QSet<QString>{u"Image.EXIF.Date and time"_qs,
                                        u"Image.EXIF.Date and time Original"_qs,
                                        u"Image.EXIF.Date and time Digitized"_qs}));
    EXPECT_TRUE(vars.count(u"Image.EXIF.Date and time Original#Default"_qs));
    EXPECT_FALSE(vars.count(u"Image.EXIF.Make#Year"_qs));
    EXPECT_TRUE(vars.count(u"Image.IPTC.Date Created#DefaultDate"_qs));
    EXPECT_FALSE(vars.count(u"Image.IPTC.Date Created#ShortTime"_qs));
    EXPECT_TRUE(vars.count(u"Image.IPTC.Time Created#DefaultTimeLocal"_qs));
    EXPECT_FALSE(vars.count(u"Image.IPTC.Keywords#ShortDate"_qs));
}

TEST_F(ImgVarTableTest, MetadataFamiliesLoadOnlyWhenAskedAndOncePerImage) {
    const uint32_t first = AddFile(u"a.jpg"_qs, Jpeg());
    const uint32_t second = AddFile(u"b.jpg"_qs, Jpeg());
    ASSERT_EQ(m_table->SetImage(first, false), 10001u);
    // Name and size need no metadata, so expanding them must leave the four counters at zero.
    EXPECT_EQ(Expand(u"{Image.Name} {Image.Width}x{Image.Height}"_qs), u"a.jpg 3,000x2,000"_qs);
    EXPECT_EQ(m_table->loads, (std::array<int, 4>{}));

    // Every family name is the table's; asking loads the family once.
    EXPECT_TRUE(m_table->HasVar(u"Other.EXIF.X"_qs));
    // HasVar claims a name by its family, even when GetVar has nothing for it. The two unknown
    // EXIF names together cause one load.
    EXPECT_EQ(m_table->GetVar(u"Other.EXIF.X"_qs), nullptr);
    EXPECT_EQ(m_table->GetVar(u"Image.EXIF.Nothing"_qs), nullptr);
    m_table->GetVar(u"Image.IPTC.Keywords"_qs);
    m_table->GetVar(u"Image.IPTC.Caption"_qs);
    // GPS values come from the XMP records, which is why the third counter reaches 1 before an XMP
    // name is asked for.
    m_table->GetVar(u"Image.GPS.Latitude"_qs);
    m_table->GetVar(u"Image.ICC.ProfileName"_qs);
    EXPECT_EQ(m_table->loads, (std::array<int, 4>{1, 1, 1, 1}));

    // Saves the image together with its loaded families. EXIF is then loaded for the second image,
    // which makes 2; after PopState the first image is back, and asking it for EXIF or XMP loads
    // nothing again.
    m_table->PushState();
    ASSERT_EQ(m_table->SetImage(second, false), 10001u);
    m_table->GetVar(u"Image.EXIF.Make"_qs);
    EXPECT_EQ(m_table->GetOID(), second);
    EXPECT_TRUE(m_table->PopState());
    EXPECT_EQ(m_table->GetOID(), first);
    m_table->GetVar(u"Image.EXIF.Make"_qs);
    m_table->GetVar(u"Image.XMP.x"_qs);
    EXPECT_EQ(m_table->loads, (std::array<int, 4>{1, 2, 1, 1}));
    EXPECT_FALSE(m_table->PopState());

    // Asked for at once, all four run in SetImage.
    ASSERT_EQ(m_table->SetImage(second, true), 10001u);
    // Each counter goes up by one from 1, 2, 1, 1, although the EXIF data of this image had been
    // loaded before the pop.
    EXPECT_EQ(m_table->loads, (std::array<int, 4>{2, 3, 2, 2}));
}

TEST_F(ImgVarTableTest, AFileMissingFromTheCatalogGivesTheEngineCode) {
    // The missing record ends the call without any loading, so passing true leaves the counters at
    // zero.
    EXPECT_EQ(m_table->SetImage(999, true), 10020u);
    EXPECT_TRUE(IsNull(u"Image.Name"_qs));
    EXPECT_EQ(m_table->loads, (std::array<int, 4>{}));
}

TEST_F(ImgVarTableTest, ATableWithoutDocumentServesDefinitionsOnly) {
    CountingImgVarTable table(nullptr);
    EXPECT_EQ(table.DefineVariables(), 10001u);
    EXPECT_NE(table.GetVar(u"Image.Name"_qs), nullptr);
    // The file is in the fixture's catalog, but this table has no document to reach it through, so
    // the result is the same as for an unknown oid.
    EXPECT_EQ(table.SetImage(AddFile(u"a.jpg"_qs, Jpeg()), false), 10020u);
    EXPECT_EQ(table.GetVar(u"Image.EXIF.Make"_qs)->GetValue().GetType(), CTQProperty::eNull);
    EXPECT_TRUE(table.GetVar(u"Image.Name"_qs)->GetValue().IsNull());
}
