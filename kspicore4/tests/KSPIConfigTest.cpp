/*
 * Checks how KSPIConfig turns a configuration file into a list of SKSPIConfigFormat: normalising
 * of fields, merging by ID, refusal of bad input and the error text. Most tests build XML with
 * FormatXml and ConfigXml and pass it to the fixture's Load, which writes it to a file and reads
 * it back. The formats and the error text live in the fixture, so a second Load in one test works
 * on what the first one left.
 */
#include "ByteMutations.h"
#include "KSPIConfig.h"
#include "KSPICoreTestSupport.h"
#include "KSPIP.h"

#include <algorithm>

namespace {

class KSPIConfigTest : public KSPICoreTestBase {
protected:
    // Each call uses a new KSPIConfig, so nothing but m_formats and m_error carries over from one
    // load to the next. With merge on, formats already in m_formats stay unless the file replaces
    // them.
    bool Load(const QByteArray& xml, bool merge = true) {
        const QString path = Write(u"config.xml", xml);
        return KSPIConfig().LoadConfig(path, m_formats, m_error, merge);
    }

    std::vector<SKSPIConfigFormat> m_formats;
    // Starts with a text of its own so that a test can tell that LoadConfig cleared it.
    QString m_error = u"stale"_qs;
};

TEST_F(KSPIConfigTest, FieldsAreReadAndNormalised) {
    // The first format has no plugin element and the one named EMPTY has an empty type; both must
    // fall back to the default type. The spaces around .jpg and READ and the mixed case are there
    // to be normalised.
    const QByteArray xml = ConfigXml(
        "<format id=\"Jpeg\" name=\"JPEG files\"><description>Photos <b>and</b> more"
        "</description><extensions><ext> .jpg </ext><ext>jpeg</ext></extensions>"
        "<capabilities><c> READ </c><c>exifr</c><c>bogus</c></capabilities></format>" +
        FormatXml("MP3", ".mp3", "kspimm", "MP3") + FormatXml("EMPTY", ".e", "") +
        FormatXml("ALL", ".all", "kspitest", nullptr,
                  "<c>read</c><c>write</c><c>render</c><c>play</c><c>iptcr</c><c>exifr</c>"
                  "<c>iptcw</c><c>exifw</c><c>xmpemb</c>"));
    ASSERT_TRUE(Load(xml));
    EXPECT_EQ(m_error, u"");
    ASSERT_EQ(m_formats.size(), 4u);
    const SKSPIConfigFormat& jpeg = m_formats[0];
    EXPECT_EQ(jpeg.ID, u"Jpeg");
    EXPECT_EQ(jpeg.Name, u"JPEG files");
    // Text inside nested elements is joined to the text around it.
    EXPECT_EQ(jpeg.Description, u"Photos and more");
    EXPECT_EQ(jpeg.Class, u"");
    EXPECT_EQ(jpeg.PlugInType, u"KSPIIMGDEF");
    EXPECT_EQ(jpeg.Extensions, QStringList({u".JPG"_qs, u"JPEG"_qs}));
    // READ and exifr give 0x41 together; the unknown name adds nothing and does no harm as long as
    // a known one is present.
    EXPECT_EQ(jpeg.Capabilities, 0x41u);
    EXPECT_EQ(m_formats[1].PlugInType, u"KSPIMM");
    // The class becomes lower case, while the plug-in type and the extensions become upper case.
    EXPECT_EQ(m_formats[1].Class, u"mp3");
    EXPECT_EQ(m_formats[2].PlugInType, u"KSPIIMGDEF");
    EXPECT_EQ(m_formats[3].PlugInType, u"KSPITEST");
    // Nine names set nine bits: 0x3FB is 11 1111 1011 in binary, with bit 2 left unset.
    EXPECT_EQ(m_formats[3].Capabilities, 0x3FBu);
}

// A refused format makes LoadConfig return false with an empty error text, which sets it apart
// from a parse error. GOOD before it is kept and LATE after it is never read.
TEST_F(KSPIConfigTest, AnInvalidFormatEndsTheReadingAndKeepsTheFormatsBefore) {
    struct {
        const char* name;
        QByteArray format;
    } const cases[] = {
        {"unknown capability only", FormatXml("BAD", ".bad", nullptr, nullptr, "<c>fly</c>")},
        {"no capability", FormatXml("BAD", ".bad", nullptr, nullptr, "")},
        {"no extension", "<format id=\"BAD\" name=\"b\"><capabilities><c>read</c></capabilities>"
                         "</format>"},
        {"no id", "<format name=\"b\"><extensions><ext>.b</ext></extensions><capabilities>"
                  "<c>read</c></capabilities></format>"},
        {"no name", "<format id=\"BAD\"><extensions><ext>.b</ext></extensions><capabilities>"
                    "<c>read</c></capabilities></format>"},
    };
    for (const auto& c : cases) {
        // Load merges by default, so without this a GOOD from the previous case could hide that
        // the current one was lost.
        m_formats.clear();
        EXPECT_FALSE(Load(ConfigXml(FormatXml("GOOD", ".g") + c.format + FormatXml("LATE", ".l"))))
            << c.name;
        EXPECT_EQ(m_error, u"") << c.name;
        ASSERT_EQ(m_formats.size(), 1u) << c.name;
        EXPECT_EQ(m_formats[0].ID, u"GOOD");
    }
}

TEST_F(KSPIConfigTest, FormatsMergeByIdInPlace) {
    ASSERT_TRUE(Load(ConfigXml(FormatXml("JPEG", ".jpg") + FormatXml("PNG", ".png") +
                               FormatXml("jpeg", ".jpe"))));
    ASSERT_EQ(m_formats.size(), 2u);
    // IDs match without regard to case. The later jpeg takes over the place of JPEG at index 0 and
    // replaces its extensions instead of adding to them.
    EXPECT_EQ(m_formats[0].ID, u"jpeg");
    EXPECT_EQ(m_formats[0].Extensions, QStringList{u".JPE"_qs});
    EXPECT_EQ(m_formats[1].ID, u"PNG");

    ASSERT_TRUE(Load(ConfigXml(FormatXml("JPEG", ".jpg") + FormatXml("PNG", ".png"))));
    ASSERT_TRUE(Load(ConfigXml(FormatXml("JPEG", ".jpg") + FormatXml("PNG", ".png"))));
    ASSERT_EQ(m_formats.size(), 2u);
    EXPECT_EQ(m_formats[0].Extensions, QStringList{u".JPG"_qs});

    // Without merge the earlier JPEG and PNG are dropped, which leaves GIF alone.
    ASSERT_TRUE(Load(ConfigXml(FormatXml("GIF", ".gif")), false));
    ASSERT_EQ(m_formats.size(), 1u);
}

TEST_F(KSPIConfigTest, OnlyFormatsUnderTheRootAndItsFormatsElementCount) {
    // A foreign root element is no error; the load succeeds and finds nothing.
    ASSERT_TRUE(Load("<other><formats>" + FormatXml("A", ".a") + "</formats></other>"));
    EXPECT_TRUE(m_formats.empty());
    // A stands directly under the root and B is one level too deep, so both are passed over. C
    // shows that a second formats element is read as well.
    ASSERT_TRUE(Load("<kspiconfig>" + FormatXml("A", ".a") + "<formats><x>" + FormatXml("B", ".b") +
                     "</x></formats><formats>" + FormatXml("C", ".c") + "</formats></kspiconfig>"));
    ASSERT_EQ(m_formats.size(), 1u);
    EXPECT_EQ(m_formats[0].ID, u"C");
}

TEST_F(KSPIConfigTest, ParseErrorsNameTheirLine) {
    EXPECT_FALSE(Load("<?xml version=\"1.0\"?>\n<kspiconfig>\n<formats>\n<format id=\"A\">\n"
                      "</kspiconfig>\n"));
    EXPECT_TRUE(m_error.startsWith(u"Error in configuration file, line 5: ")) << m_error.toStdString();
    // The prefix up to the space after the colon has 37 characters, so a longer text proves that a
    // description follows.
    EXPECT_GT(m_error.size(), 38);

    EXPECT_FALSE(KSPIConfig().LoadConfig(m_folder.Path(u"missing.xml"), m_formats, m_error, true));
    EXPECT_EQ(m_error, u"Error in configuration file, line 0: Cannot open file");
}

TEST_F(KSPIConfigTest, DocumentTypesAndEntitiesAreRefused) {
    const QString secret = Write(u"secret.txt", ".sec");
    const QByteArray external = "<?xml version=\"1.0\"?>\n<!DOCTYPE kspiconfig [<!ENTITY x SYSTEM \"" +
                                secret.toUtf8() + "\">]>\n" +
                                ConfigXml(FormatXml("A", "&x;")).mid(22);
    EXPECT_FALSE(Load(external));
    EXPECT_TRUE(m_error.startsWith(u"Error in configuration file, line 2: "));
    QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE k [<!ENTITY a \"aaaaaaaaaa\">";
    // Each entity from b to j refers ten times to the one before it. With a at 10 characters, j
    // would expand to 10 to the power of 10.
    for (char c = 'b'; c <= 'j'; ++c)
        bomb += QByteArray("<!ENTITY ") + c + " \"" + QByteArray(10, '&').replace("&", QByteArray("&") + char(c - 1) + ";") + "\">";
    bomb += "]><kspiconfig><formats>" + FormatXml("A", "&j;") + "</formats></kspiconfig>";
    EXPECT_FALSE(Load(bomb));
    EXPECT_TRUE(m_formats.empty());
}

TEST_F(KSPIConfigTest, TheShippedConfigurationMapsEveryReadableCoreFormat) {
    std::vector<SKSPIConfigFormat> formats;
    QString error;
    ASSERT_TRUE(KSPIConfig().LoadConfig(QStringLiteral(TAVORA_KSPICONFIG), formats, error, false))
        << error.toStdString();
    std::vector<QString> core;
    KSPIP::GetSupportedFileExtensions(core);
    ASSERT_FALSE(core.empty());
    for (const QString& extension : core) {
        const auto format = std::find_if(formats.begin(), formats.end(), [&](const auto& f) {
            return f.Extensions.contains(extension);
        });
        // Must stop the test here, because the lines below dereference the iterator.
        ASSERT_NE(format, formats.end()) << extension.toStdString();
        EXPECT_EQ(format->PlugInType, u"KSPIIMGDEF") << extension.toStdString();
        EXPECT_TRUE(format->Capabilities & SKSPIConfigFormat::eRead);
    }
    const auto mp3 = std::find_if(formats.begin(), formats.end(),
                                  [](const auto& f) { return f.Extensions.contains(u".MP3"_qs); });
    ASSERT_NE(mp3, formats.end());
    EXPECT_EQ(mp3->Class, u"mp3");
    EXPECT_EQ(mp3->PlugInType, u"KSPIMM");
    for (const char16_t* other : {u".MP4", u".MOV", u".AVI", u".WAV", u".PDF", u".DOCX"}) {
        const auto format = std::find_if(formats.begin(), formats.end(), [&](const auto& f) {
            return f.Extensions.contains(QString::fromUtf16(other));
        });
        ASSERT_NE(format, formats.end());
        EXPECT_EQ(format->PlugInType, u"KSPIMM");
    }
}

// Damage may still leave a loadable file, so the result of Load is ignored and only the count is
// bounded by the five formats of StandardConfig. The deeply nested document must fail: its foreign
// root alone would load with true.
TEST_F(KSPIConfigTest, DamagedFilesEndWithAResult) {
    const QByteArray valid = StandardConfig();
    for (const QByteArray& damaged : ByteMutations(valid, {}, 7, 300)) {
        m_formats.clear();
        Load(damaged);
        EXPECT_LE(m_formats.size(), 5u);
    }
    // Nesting far beyond any configuration.
    EXPECT_FALSE(Load(QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000)));
}

} // namespace
