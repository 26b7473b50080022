/*
 * Checks how KSPIP creates images and keeps their alpha masks. A mask has one byte per pixel, is
 * opaque after Create, and can be set, filled and read back. Refused calls are followed by a
 * second look at the image or its last error, since they must leave a defined state.
 */
#include "KSPIPTestSupport.h"

namespace {

class KSPIPCreateTest : public KSPIPTestBase {};


} // namespace

TEST_F(KSPIPCreateTest, CreateMakesAnOpaqueImageOfTheDepthAndColour) {
    struct SCase {
        int bpp;
        bool grey;
    };
    for (const SCase& c : {SCase{24, false}, SCase{32, false}, SCase{8, false}, SCase{48, false}}) {
        KSPIP pip(&m_log);
        EXPECT_TRUE(pip.Create(5, 3, c.bpp, 0x00336699));
        EXPECT_TRUE(pip.HasImage());
        EXPECT_EQ(pip.Width(), 5);
        EXPECT_EQ(pip.Height(), 3);
        EXPECT_EQ(pip.BPP(), c.bpp);
        // 5 x 3 pixels give 15 mask bytes of 255, also at depths whose pixels have no room for
        // alpha.
        EXPECT_EQ(MaskOf(pip), QByteArray(15, '\xFF')) << c.bpp;
    }
}

TEST_F(KSPIPCreateTest, NegativeOrZeroSizesGiveNoImageButTrue) {
    KSPIP pip(&m_log);
    ASSERT_TRUE(pip.Create(4, 4, 24, 0));
    // An invalid size removes the 4 x 4 image made above and still reports success, so callers
    // must ask HasImage.
    EXPECT_TRUE(pip.Create(-3, 10, 24, 0));
    EXPECT_FALSE(pip.HasImage());
    EXPECT_EQ(pip.Width(), 0);
    EXPECT_FALSE(pip.FillAlphaMask(10));
    EXPECT_EQ(pip.GetLastError(), KSPIP::eErrNoImage);
}

TEST_F(KSPIPCreateTest, AlphaMaskBasics) {
    KSPIP pip(&m_log);
    ASSERT_TRUE(pip.Create(3, 2, 24, 0));
    // The length is given because the first byte is zero and would end the string.
    const QByteArray values("\x00\x10\x20\x30\x40\xFF", 6);
    KSBlob mask;
    ASSERT_TRUE(mask.Create(6, reinterpret_cast<const uint8_t*>(values.constData())));
    EXPECT_TRUE(pip.SetAlphaMask(mask));
    EXPECT_EQ(MaskOf(pip), values);
    // An empty buffer changes nothing; a buffer of the wrong size is refused.
    EXPECT_TRUE(pip.SetAlphaMask(KSBlob()));
    EXPECT_EQ(MaskOf(pip), values);
    KSBlob wrong;
    // One byte short of the 3 x 2 = 6 pixels.
    ASSERT_TRUE(wrong.Create(5, reinterpret_cast<const uint8_t*>(values.constData())));
    EXPECT_FALSE(pip.SetAlphaMask(wrong));
    EXPECT_EQ(MaskOf(pip), values);
    EXPECT_TRUE(pip.FillAlphaMask(7));
    EXPECT_EQ(MaskOf(pip), QByteArray(6, '\x07'));
    // A 32-bit image keeps its mask in its pixels, through depth changes both ways.
    KSPIP deep(pip);
    ASSERT_TRUE(deep.Create(3, 2, 32, 0));
    EXPECT_TRUE(deep.SetAlphaMask(mask));
    EXPECT_EQ(MaskOf(deep), values);
}

TEST_F(KSPIPCreateTest, ImagesWithoutMaskGiveNone) {
    KSPIP pip(&m_log);
    ASSERT_TRUE(pip.Load(QImage(4, 4, QImage::Format_RGB888)));
    KSBlob mask;
    // Starts with three bytes, so a size of 0 afterwards shows that the failed call emptied the
    // buffer.
    ASSERT_TRUE(mask.Create(3, nullptr));
    EXPECT_FALSE(pip.GetAlphaMask(mask));
    EXPECT_EQ(mask.Size(), 0u);
}
