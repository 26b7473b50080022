/*
 * Asks for facts about image files and images and compares each answer with the value the test
 * built in. Fixture bytes go through Write into the test's own folder, and FactsOf collects the
 * out parameters of one query in an SFacts that the checks read. The file queries run on an object
 * without an image and must leave it that way. Further tests cover failing queries, the two ways
 * of recognising a supported file, the form of the extension list, and the resolution kept with an
 * image.
 */
#include "KSPIPTestSupport.h"

#include "ImgFixtures.h"
#include "ImgOwnFixtures.h"

#include <QRegularExpression>

namespace {

class KSPIPQueryTest : public KSPIPTestBase {};

struct SFacts {
    bool ok = false;
    int32_t format = 0;
    uint32_t width = 0, height = 0, pages = 0;
    uint8_t bpp = 0;
    // The last two texts start as "x", so a later check for an empty text proves that the query
    // wrote them.
    QString name, compression, model, fourth = u"x"_qs, fifth = u"x"_qs;
};

// A parameter that the query leaves alone keeps its SFacts default, which lets a check tell a
// written value from an untouched one.
SFacts FactsOf(KSPIP& pip, const QString& path) {
    SFacts f;
    f.ok = pip.GetImageFileInfo(path, 0, f.format, f.width, f.height, f.bpp, f.pages, &f.name,
                                &f.compression, &f.model, &f.fourth, &f.fifth);
    return f;
}

} // namespace

TEST_F(KSPIPQueryTest, FileFactsWithoutLoading) {
    // A JPEG whose profile segments push its frame header beyond both heads.
    fixtures::SJpegOptions late;
    // A JPEG segment's 16-bit length limits it to less than 64 KB, so these 1,126,400 bytes spread
    // over at least 18 segments, all ahead of the frame header.
    late.icc = QByteArray(1100 * 1024, 'x');
    fixtures::SJpegOptions middle;
    // At 204,800 bytes the header lies much nearer the start than in the case above, though still
    // behind several segments.
    middle.icc = QByteArray(200 * 1024, 'x');
    fixtures::SJpegOptions greyProgressive;
    greyProgressive.progressive = greyProgressive.grey = true;
    struct SCase {
        const char16_t* name;
        QByteArray bytes;
        int32_t format;
        uint32_t width, height;
        uint8_t bpp;
        const char16_t* compression;
        const char16_t* model;
    };
    // Depth counts the bits of the whole pixel: 16-bit RGB gives 3 * 16 = 48 and 8-bit RGBA gives
    // 4 * 8 = 32. Width and height differ in each case, so swapped sides would show.
    const SCase cases[] = {
        {u"a.jpg", fixtures::MakeJpeg(fixtures::Pattern(33, 17)), 4, 33, 17, 24, u"JPEG baseline", u"RGB"},
        {u"b.jpg", fixtures::MakeJpeg(fixtures::Pattern(20, 10), greyProgressive), 5, 20, 10, 8,
         u"JPEG progressive", u"Grey"},
        {u"c.png", fixtures::MakePng(12, 9, PNG_COLOR_TYPE_RGB, 16), 11, 12, 9, 48, u"Deflate", u"RGB"},
        {u"d.png", fixtures::MakePng(5, 6, PNG_COLOR_TYPE_RGB_ALPHA, 8), 11, 5, 6, 32, u"Deflate", u"RGBA"},
        {u"e.bmp", fixtures::MakeBmp(7, 3, 24).bytes, 2, 7, 3, 24, u"None", u"RGB"},
        {u"f.jpg", fixtures::MakeJpeg(fixtures::Pattern(40, 30), late), 4, 40, 30, 24, u"JPEG baseline", u"RGB"},
        {u"g.jpg", fixtures::MakeJpeg(fixtures::Pattern(41, 31), middle), 4, 41, 31, 24, u"JPEG baseline", u"RGB"},
    };
    KSPIP pip(&m_log);
    for (const SCase& c : cases) {
        // The files stay in the folder after the loop; the checks below it read a.jpg and c.png
        // again by path.
        const SFacts f = FactsOf(pip, Write(c.name, c.bytes));
        EXPECT_TRUE(f.ok) << QString::fromUtf16(c.name).toStdString();
        EXPECT_EQ(f.format, c.format);
        EXPECT_EQ(f.width, c.width);
        EXPECT_EQ(f.height, c.height);
        EXPECT_EQ(f.bpp, c.bpp) << QString::fromUtf16(c.name).toStdString();
        EXPECT_EQ(f.pages, 1u);
        EXPECT_EQ(f.compression, QString::fromUtf16(c.compression));
        EXPECT_EQ(f.model, QString::fromUtf16(c.model));
        EXPECT_FALSE(f.name.isEmpty());
        EXPECT_EQ(f.fourth, u""_qs);
        EXPECT_EQ(f.fifth, u""_qs);
        // The same object serves all cases, so a query that kept its image would show here at the
        // first one.
        EXPECT_FALSE(pip.HasImage());
    }
    uint32_t width = 0, height = 0, pages = 0;
    EXPECT_TRUE(pip.GetImageDimensions(m_folder.Path(u"a.jpg"), width, height));
    EXPECT_EQ(width, 33u);
    EXPECT_TRUE(pip.GetImagePageCount(m_folder.Path(u"c.png"), pages));
    EXPECT_EQ(pages, 1u);
}

// The object writes to m_log, and LogText flushes before it reads, so a message still in the
// buffer would also make the texts differ.
TEST_F(KSPIPQueryTest, FailedQueriesGiveFalseAndLogNothing) {
    KSPIP pip(&m_log);
    const QString before = LogText();
    const SFacts missing = FactsOf(pip, m_folder.Path(u"missing.jpg"));
    EXPECT_FALSE(missing.ok);
    // SFacts starts with 0, so -1 is written by the failing query itself.
    EXPECT_EQ(missing.format, -1);
    EXPECT_TRUE(missing.name.isEmpty());
    // The extension .jpg does not help here: the contents decide.
    EXPECT_FALSE(FactsOf(pip, Write(u"text.jpg", "not an image")).ok);
    // The 9 must be overwritten: a failed count still sets the parameter, to 1.
    uint32_t pages = 9;
    EXPECT_FALSE(pip.GetImagePageCount(m_folder.Path(u"missing.tif"), pages));
    EXPECT_EQ(pages, 1u);
    EXPECT_EQ(LogText(), before);
}

// The flag chooses the test: true looks at the contents, false at the name alone. Each file
// carries a name that contradicts its contents, so the two answers must be opposite.
TEST_F(KSPIPQueryTest, SupportedFilesBySniffingOrByExtension) {
    const QString jpegAsTxt = Write(u"photo.txt", fixtures::MakeJpeg(fixtures::Pattern(4, 4)));
    const QString textAsJpg = Write(u"notes.jpg", "plain words");
    EXPECT_TRUE(KSPIP::IsSupportedImageFile(jpegAsTxt, true));
    EXPECT_FALSE(KSPIP::IsSupportedImageFile(jpegAsTxt, false));
    EXPECT_FALSE(KSPIP::IsSupportedImageFile(textAsJpg, true));
    EXPECT_TRUE(KSPIP::IsSupportedImageFile(textAsJpg, false));
    // The name is enough without a file behind it, and upper case is accepted; with sniffing, a
    // file that is not there gives false.
    EXPECT_TRUE(KSPIP::IsSupportedImageFile(m_folder.Path(u"gone.TIF"), false));
    EXPECT_FALSE(KSPIP::IsSupportedImageFile(m_folder.Path(u"gone.jpg"), true));
}

TEST_F(KSPIPQueryTest, ExtensionsAreUpperCaseWithALeadingPoint) {
    // "stale" has neither point nor capitals and would fail the pattern below, so the call has to
    // replace the list and not append to it.
    std::vector<QString> extensions{u"stale"_qs};
    KSPIP::GetSupportedFileExtensions(extensions);
    // An empty list would pass the loop below without one check.
    ASSERT_FALSE(extensions.empty());
    // The anchors cover the whole text: ".JPG" matches, "JPG" and ".jpg" do not.
    const QRegularExpression form(u"^\\.[A-Z0-9]+$"_qs);
    for (const QString& extension : extensions)
        EXPECT_TRUE(form.match(extension).hasMatch()) << extension.toStdString();
    EXPECT_NE(std::find(extensions.begin(), extensions.end(), u".JPG"_qs), extensions.end());
    EXPECT_NE(std::find(extensions.begin(), extensions.end(), u".NEF"_qs), extensions.end());
}

TEST_F(KSPIPQueryTest, ResolutionOfTheImage) {
    KSPIP pip(&m_log);
    ASSERT_TRUE(pip.Create(4, 4, 24, 0));
    uint16_t x = 0, y = 0;
    // Without a resolution set the result is false, yet the parameters receive the default of 72.
    EXPECT_FALSE(pip.GetPhysicalPixelsPerInch(x, y));
    EXPECT_EQ(x, 72);
    EXPECT_EQ(pip.ImageInfo().resolutionY, 72u);
    // Two different values reveal an exchange of the axes.
    EXPECT_TRUE(pip.SetPhysicalPixelsPerInch(300, 150));
    EXPECT_EQ(pip.ImageInfo().resolutionX, 300u);
    EXPECT_TRUE(pip.GetPhysicalPixelsPerInch(x, y));
    EXPECT_EQ(y, 150);
    KSPIP copy(pip);
    EXPECT_EQ(copy.ImageInfo().resolutionX, 300u);
}
