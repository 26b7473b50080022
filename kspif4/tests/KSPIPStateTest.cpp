/*
 * Follows the state a KSPIP object holds: its session, image, description, callback, operation
 * rectangle and settings. The tests create or load small images, then copy, swap, assign or change
 * the objects and check which side is affected. A session is addressed by a number, and two
 * objects that must be independent need different numbers. SetFullSize reaches through that number
 * to the image's facts, which FillImageInfo then turns into the public description.
 */
#include "KSPIPTestSupport.h"

#include "ImgFixtures.h"
#include "PolyImagePro.h"
#include "session/PIPSession.h"
#include "session/PIPWicTypes.h"

namespace {

class KSPIPStateTest : public KSPIPTestBase {};

// Gives the session's image another full size, as a reduced decode of a larger file does.
void SetFullSize(KSPIP& pip, int width, int height) {
    // The facts are changed in place, behind the object's back; the test has to call FillImageInfo
    // afterwards for ImageInfo to reflect them.
    SImgFileFacts& facts = CPIPSession::FromHandle(pip.Session())->Image().Facts();
    facts.fullWidth = width;
    facts.fullHeight = height;
}

// The copy test compares its address; the result true lets an operation go on.
bool CallbackA(uintptr_t, int, int) { return true; }

} // namespace

TEST_F(KSPIPStateTest, NewObjectStartsEmptyWithTheSessionDefaults) {
    KSPIP pip(&m_log);
    // Even an object without an image has a session, since 0 is no valid handle.
    EXPECT_NE(pip.Session(), 0u);
    EXPECT_FALSE(pip.HasImage());
    EXPECT_EQ(pip.GetLastError(), KSPIP::eErrNone);
    EXPECT_EQ(pip.JPEGQuality(), 80);
    EXPECT_EQ(pip.ImageInfo().format, -1);
    EXPECT_DOUBLE_EQ(pip.ImageInfo().gamma, 2.2);
    EXPECT_EQ(pip.GetBackgroundColor(), 0u);
    EXPECT_EQ(pip.LogFile(), &m_log);
}

TEST_F(KSPIPStateTest, SelfAssignmentChangesNothingAndCopiesAreIndependent) {
    KSPIP pip(&m_log);
    ASSERT_TRUE(pip.Load(Write(u"a.png", fixtures::MakePng(6, 4, PNG_COLOR_TYPE_RGB, 8))));
    pip.SetOpCallback(&CallbackA, 77);
    // ItemWidth returns a reference, so the value is set by assigning to the call.
    pip.ItemWidth() = 3;
    const uint32_t session = pip.Session();
    // The alias makes both sides of the assignment the same object. An assignment that released
    // its old session before reading the source would lose the image here.
    KSPIP& same = pip;
    pip = same;
    EXPECT_EQ(pip.Session(), session);
    EXPECT_EQ(pip.Width(), 6);
    EXPECT_EQ(pip.ItemWidth(), 3);

    // Held by pointer so that the test can destroy this copy at a chosen moment, while an object
    // copied from it lives on.
    auto copy = std::make_unique<KSPIP>(pip);
    EXPECT_NE(copy->Session(), pip.Session());
    EXPECT_EQ(copy->LogFile(), &m_log);
    EXPECT_EQ(copy->ImageInfo().fileName, pip.ImageInfo().fileName);
    EXPECT_EQ(copy->ItemWidth(), 3);
    KSPIP::OpCallback callback = nullptr;
    uintptr_t user = 0;
    EXPECT_TRUE(copy->GetOpCallback(callback, user));
    EXPECT_EQ(callback, &CallbackA);
    EXPECT_EQ(user, 77u);

    // Changing or freeing one side leaves the other as it was.
    copy->Create(10, 10, 24, 0x0000FF);
    EXPECT_EQ(pip.Width(), 6);
    pip.Unload();
    EXPECT_EQ(copy->Width(), 10);
    // The second copy is taken before its source is destroyed and must still own a complete image
    // afterwards.
    KSPIP second(*copy);
    copy.reset();
    EXPECT_EQ(second.Width(), 10);
    EXPECT_TRUE(second.HasImage());
}

TEST_F(KSPIPStateTest, CopyOfAnEmptyObjectIsUsable) {
    KSPIP empty(&m_log);
    KSPIP copy(empty);
    EXPECT_FALSE(copy.HasImage());
    EXPECT_NE(copy.Session(), 0u);
    EXPECT_EQ(copy.JPEGQuality(), 80);
    EXPECT_TRUE(copy.Create(4, 3, 24, 0));
    EXPECT_TRUE(copy.HasImage());
    KSPIP target(&m_log);
    // Copying from an object without an image reports false, yet the target keeps a usable
    // session.
    EXPECT_FALSE(target.Copy(empty));
    EXPECT_NE(target.Session(), 0u);
}

TEST_F(KSPIPStateTest, BitsPerChannelFollowsDepthAndGrey) {
    struct SCase {
        QByteArray png;
        int bpp;
        int perChannel;
    };
    // The depth is divided by the number of channels: 24 / 3 = 8 and 48 / 3 = 16, but 8 / 1 = 8
    // for grey. Dividing by three there would give 2.
    const SCase cases[] = {
        {fixtures::MakePng(4, 4, PNG_COLOR_TYPE_RGB, 8), 24, 8},
        {fixtures::MakePng(4, 4, PNG_COLOR_TYPE_GRAY, 8), 8, 8},
        {fixtures::MakePng(4, 4, PNG_COLOR_TYPE_RGB, 16), 48, 16},
    };
    for (const SCase& c : cases) {
        KSPIP pip(&m_log);
        ASSERT_TRUE(pip.LoadData(reinterpret_cast<const uint8_t*>(c.png.constData()),
                                 uint32_t(c.png.size())));
        EXPECT_EQ(pip.BPP(), c.bpp);
        EXPECT_EQ(pip.BitsPerChannel(), c.perChannel) << c.bpp;
    }
}

TEST_F(KSPIPStateTest, ReducedComparesUprightImagesWithLyingFullSizesCrosswise) {
    struct SCase {
        int fullWidth, fullHeight;
        bool reduced;
    };
    // The image is 600 x 800, upright. A full size of 800 x 600 lies on its side, so 600 is
    // compared with the full height 600 and 800 with the full width 800: not reduced. For 1600 x
    // 1200 the same crossing compares 600 with 1200 and 800 with 1600: reduced. Upright full sizes
    // are compared straight.
    const SCase cases[] = {{1600, 1200, true}, {600, 800, false}, {1200, 1600, true},
                           {800, 600, false}};
    for (const SCase& c : cases) {
        KSPIP pip(&m_log);
        ASSERT_TRUE(pip.Create(600, 800, 24, 0));
        SetFullSize(pip, c.fullWidth, c.fullHeight);
        pip.FillImageInfo(true, nullptr, 0, false);
        EXPECT_EQ(pip.ImageInfo().reduced, c.reduced) << c.fullWidth << "x" << c.fullHeight;
    }
}

TEST_F(KSPIPStateTest, PngImagesArePreMultipliedJpegImagesAreNot) {
    const QByteArray png = fixtures::MakePng(5, 5, PNG_COLOR_TYPE_RGB, 8);
    const QByteArray jpeg = fixtures::MakeJpeg(fixtures::Pattern(5, 5));
    // One object takes all the loads in turn, with the JPEG last, so the flag must also go back
    // from true to false.
    KSPIP pip(&m_log);
    ASSERT_TRUE(pip.Load(Write(u"p.png", png)));
    EXPECT_TRUE(pip.ImageInfo().preMultipliedAlpha);
    ASSERT_TRUE(pip.LoadData(reinterpret_cast<const uint8_t*>(png.constData()), uint32_t(png.size())));
    EXPECT_EQ(pip.ImageInfo().format, 11);
    EXPECT_TRUE(pip.ImageInfo().preMultipliedAlpha);
    // A PNG under another name is still format 11.
    ASSERT_TRUE(pip.Load(Write(u"p.bin", png)));
    EXPECT_TRUE(pip.ImageInfo().preMultipliedAlpha);
    ASSERT_TRUE(pip.Load(Write(u"j.jpg", jpeg)));
    EXPECT_EQ(pip.ImageInfo().format, 4);
    EXPECT_FALSE(pip.ImageInfo().preMultipliedAlpha);
}

TEST_F(KSPIPStateTest, JpegQualityIsLimited) {
    KSPIP pip(&m_log);
    // Quality is held between 5 and 100: 120 becomes 100, 2 becomes 5, and 55 stays. The first
    // element names the pair type for the whole list.
    for (auto [given, kept] : {std::pair<int16_t, int16_t>{120, 100}, {2, 5}, {55, 55}}) {
        pip.SetJPEGParams(given, 0.1, true, false);
        EXPECT_EQ(pip.JPEGQuality(), kept) << given;
    }
}

TEST_F(KSPIPStateTest, OperationRectangle) {
    KSPIP pip(&m_log);
    EXPECT_FALSE(pip.SetOpRect(CRect{1, 1, 3, 3}, 2));
    EXPECT_EQ(pip.GetLastError(), KSPIP::eErrNoImage);
    ASSERT_TRUE(pip.Create(40, 30, 24, 0));
    CRect rect;
    // The 9 has to be replaced: with no rectangle set, the call reports the whole image and mode
    // 0.
    int16_t mode = 9;
    EXPECT_TRUE(pip.GetOpRect(rect, mode));
    EXPECT_EQ(rect, (CRect{0, 0, 40, 30}));
    EXPECT_EQ(mode, 0);
    // The rectangle is cut to the 40 x 30 image: right 90 becomes 40 and bottom 70 becomes 30,
    // while left 5 and top 6 stay.
    EXPECT_TRUE(pip.SetOpRect(CRect{5, 6, 90, 70}, 2));
    EXPECT_TRUE(pip.HasOpRect());
    EXPECT_TRUE(pip.GetOpRect(rect, mode));
    EXPECT_EQ(rect, (CRect{5, 6, 40, 30}));
    EXPECT_EQ(mode, 2);
    EXPECT_TRUE(pip.ClearOpRect());
    EXPECT_FALSE(pip.HasOpRect());
}

TEST_F(KSPIPStateTest, ProfileListOfAddedTypesIsTrimmedAndSplit) {
    // Both values are written before the object is made and the list is read. They go to the
    // profile file of this test's own folder.
    CTQProfile::WriteInt(u"Settings\\FileFormats"_qs, u"WICEnabled"_qs, 1);
    // Split at the semicolons this gives " jpx ", a blank part and " .jp2 ". Blanks and the
    // leading point go and the blank part is dropped, leaving jpx and jp2.
    CTQProfile::WriteString(u"Settings\\FileFormats"_qs, u"WICExt"_qs, u" jpx ; ; .jp2 "_qs);
    KSPIP pip(&m_log);
    const QStringList added = CPIPWicTypes::All();
    EXPECT_EQ(added.count(u"jpx"_qs), 1);
    EXPECT_EQ(added.count(u"jp2"_qs), 1);
    EXPECT_FALSE(added.contains(u""_qs));
    EXPECT_FALSE(added.contains(u" jpx "_qs));
    // The log shows the setting as it was written, before trimming.
    EXPECT_TRUE(LogText().contains(u"Using WIC codecs for  jpx ; ; .jp2 "));
}

TEST_F(KSPIPStateTest, SwapExchangesImagesAndTheirDescriptions) {
    // Size and depth both differ, so an exchange of just one of them would show.
    KSPIP a(&m_log), b(&m_log);
    ASSERT_TRUE(a.Create(3, 2, 24, 0));
    ASSERT_TRUE(b.Create(7, 5, 8, 0));
    EXPECT_TRUE(a.Swap(b));
    EXPECT_EQ(a.Width(), 7);
    EXPECT_EQ(a.BPP(), 8);
    EXPECT_EQ(b.Width(), 3);
}

TEST_F(KSPIPStateTest, AssignTakesOrDuplicatesASession) {
    KSPIP source(&m_log);
    ASSERT_TRUE(source.Create(9, 4, 24, 0));
    KSPIP duplicate(&m_log);
    // With false the object gets a session of its own with the same image; with true, as below, it
    // takes over the very handle it is given.
    EXPECT_TRUE(duplicate.Assign(source.Session(), false));
    EXPECT_NE(duplicate.Session(), source.Session());
    EXPECT_EQ(duplicate.Width(), 9);
    // The duplicate has no owner until Assign takes it. Handing over source's own handle would
    // leave two objects holding one session.
    const uint32_t loose = cDupSession(source.Session());
    KSPIP owner(&m_log);
    EXPECT_TRUE(owner.Assign(loose, true));
    EXPECT_EQ(owner.Session(), loose);
    // The handle 0 is refused.
    EXPECT_FALSE(owner.Assign(0, true));
}
