/*
 * Exercises the session API through its integer handles, from creation and loading to information,
 * display views, resizing and errors. Sessions share one handle table with other kinds of objects,
 * so a call must check both that a handle is still alive and that it names a session. Refused
 * calls return 0, and where the session exists cLastErrorMessage gives the reason. Pictures are
 * built in memory and mostly loaded from files in a temporary folder.
 */
#include "PolyImagePro.h"
#include "session/PIPHandleTable.h"

#include "ImgFixtures.h"
#include "TempFolder.h"

#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// Another kind of handle, to see sessions refuse it.
class CTestBlock : public CPIPObject {
public:
    // Any kind other than a session's would do; it must be named again when the object is removed
    // from the table.
    EKind Kind() const override { return EKind::Exif; }
};

struct SInfo {
    int32_t width = 0, height = 0, fullWidth = 0, fullHeight = 0, format = 0, pages = 0, grey = 0;
    uint8_t bpp = 0;
    double gamma = 0;
};

// EXPECT is used because ASSERT returns without a value and cannot stand in a function with a
// result. After a failed call the fields keep their zeros unless the call wrote to them.
SInfo InfoOf(uint32_t session) {
    SInfo i;
    EXPECT_EQ(cGetImageInfo(session, &i.width, &i.height, &i.bpp, &i.fullWidth, &i.fullHeight,
                            &i.format, &i.pages, &i.grey, &i.gamma), 1);
    return i;
}

// Holds no session: the tests create and destroy their own, since the life of a handle is part of
// what they check.
class PIPSessionTest : public ::testing::Test {
protected:
    QString Write(const char16_t* name, const QByteArray& bytes) {
        const QString path = m_folder.Path(name);
        WriteFile(path, bytes);
        return path;
    }
    TempFolder m_folder;
};

} // namespace

TEST_F(PIPSessionTest, DuplicatesAreIndependent) {
    const uint32_t a = cNewSession();
    ASSERT_NE(a, 0u);
    ASSERT_EQ(cLoadImageExW(a, Write(u"a.png", fixtures::MakePng(6, 4, PNG_COLOR_TYPE_RGB, 8)), 0,
                            0, nullptr, 0), 1);
    const uint32_t b = cDupSession(a);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    // The picture is dropped from a, and then a itself is destroyed, before b is read. The copy
    // must therefore not depend on its source.
    EXPECT_EQ(cUnload(a), 1);
    EXPECT_EQ(cDestroySession(a), 1);
    EXPECT_EQ(InfoOf(b).width, 6);
    EXPECT_EQ(cDestroySession(b), 1);
}

TEST_F(PIPSessionTest, DestroyedAndWrongKindHandlesAreRefused) {
    const uint32_t session = cNewSession();
    ASSERT_EQ(cDestroySession(session), 1);
    EXPECT_EQ(cDestroySession(session), 0);
    EXPECT_EQ(cUnload(session), 0);
    // 0 is the failure value of cDupSession, so it can never be a valid handle.
    EXPECT_EQ(cDupSession(session), 0u);
    // The slot is reused under a new generation; the old handle stays dead.
    const uint32_t next = cNewSession();
    EXPECT_NE(next, session);
    EXPECT_EQ(cUnload(session), 0);
    EXPECT_EQ(cUnload(next), 1);
    EXPECT_EQ(cUnload(0), 0);
    // The table is shared by the whole process, so this entry would outlast the test if it were
    // not removed below.
    const uint32_t block = CPIPHandleTable::Instance().Add(std::make_shared<CTestBlock>());
    EXPECT_EQ(cUnload(block), 0);
    EXPECT_EQ(cDestroySession(block), 0);
    // Success here also shows that the refused cDestroySession left the foreign object in the
    // table.
    EXPECT_TRUE(CPIPHandleTable::Instance().Remove(block, CPIPObject::EKind::Exif));
    EXPECT_EQ(cDestroySession(next), 1);
}

TEST_F(PIPSessionTest, ManyCyclesLeaveNothingBehind) {
    // Hands out 20000 handles with at most two alive at a time. The creating calls are not checked
    // themselves; a failed one would show as a refused destroy.
    for (int i = 0; i < 10000; ++i) {
        const uint32_t session = cNewSession();
        const uint32_t copy = cDupSession(session);
        ASSERT_EQ(cDestroySession(copy), 1);
        ASSERT_EQ(cDestroySession(session), 1);
    }
}

TEST_F(PIPSessionTest, InfoGivesTheTableCodesGreyAndDepth) {
    fixtures::SJpegOptions progressive;
    progressive.progressive = true;
    fixtures::SJpegOptions grey;
    grey.grey = true;
    struct Case { const char16_t* name; QByteArray bytes; int format; int bpp; int grey; };
    // The format code tells baseline JPEG (4) from progressive (5), while PNG is 11 whether
    // interlaced, deep or grey. Depth counts all channels: 3 x 16 = 48 for the deep picture, 8 for
    // a grey one.
    const Case cases[] = {
        {u"base.jpg", fixtures::MakeJpeg(fixtures::Pattern(9, 5)), 4, 24, 0},
        {u"prog.jpg", fixtures::MakeJpeg(fixtures::Pattern(9, 5), progressive), 5, 24, 0},
        {u"grey.jpg", fixtures::MakeJpeg(fixtures::Pattern(9, 5), grey), 4, 8, 1},
        {u"plain.png", fixtures::MakePng(9, 5, PNG_COLOR_TYPE_RGB, 8), 11, 24, 0},
        {u"inter.png", fixtures::MakePng(9, 5, PNG_COLOR_TYPE_RGB, 8, true), 11, 24, 0},
        {u"deep.png", fixtures::MakePng(9, 5, PNG_COLOR_TYPE_RGB, 16), 11, 48, 0},
        {u"grey.png", fixtures::MakePng(9, 5, PNG_COLOR_TYPE_GRAY, 8), 11, 8, 1},
    };
    // One session takes all the pictures in turn, so values left over from the previous load would
    // show.
    const uint32_t session = cNewSession();
    for (const Case& c : cases) {
        ASSERT_EQ(cLoadImageExW(session, Write(c.name, c.bytes), 0, 0, nullptr, 0), 1);
        const SInfo info = InfoOf(session);
        EXPECT_EQ(info.format, c.format) << QString::fromUtf16(c.name).toStdString();
        EXPECT_EQ(info.bpp, c.bpp) << QString::fromUtf16(c.name).toStdString();
        EXPECT_EQ(info.grey, c.grey) << QString::fromUtf16(c.name).toStdString();
        EXPECT_EQ(info.width, 9);
        EXPECT_EQ(info.fullHeight, 5);
    }
    cDestroySession(session);
}

TEST_F(PIPSessionTest, FailuresNameTheirReasonAndLeaveNoImage) {
    const uint32_t session = cNewSession();
    const QByteArray jpeg = fixtures::MakeJpeg(fixtures::Pattern(30, 30));
    // A good load comes first, so the failures below must also remove a picture that was already
    // there.
    ASSERT_EQ(cLoadImageExW(session, Write(u"ok.jpg", jpeg), 0, 0, nullptr, 0), 1);
    EXPECT_EQ(cLastErrorMessage(session), QString());
    struct Case { QString path; QString text; };
    // The first path is only named, never written. The cut file keeps its start, so it is
    // recognised as JPEG and fails later, in the image data.
    const Case cases[] = {
        {m_folder.Path(u"none.jpg"), "Cannot open file"},
        {Write(u"text.jpg", "hello"), "Unknown file format"},
        {Write(u"cut.jpg", jpeg.left(jpeg.size() / 2)), "Corrupt image data"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cLoadImageExW(session, c.path, 0, 0, nullptr, 0), 0);
        EXPECT_EQ(cLastErrorMessage(session), c.text);
        // Only the result matters: it is 0 because the failed load left no image.
        EXPECT_EQ(cGetImageInfo(session, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr), 0);
    }
    // The same file loaded before, so only the limits can refuse it: its 30 x 30 = 900 pixels
    // exceed 100, though neither side does.
    ASSERT_EQ(cSetDecodeLimits(session, 100, 1 << 20), 1);
    EXPECT_EQ(cLoadImageExW(session, m_folder.Path(u"ok.jpg"), 0, 0, nullptr, 0), 0);
    EXPECT_EQ(cLastErrorMessage(session), "Image too large");
    cDestroySession(session);
}

TEST_F(PIPSessionTest, ProgressReachesTheCallerAndAnAbortFromItEndsTheLoad) {
    struct SState { uint32_t session; int calls; };
    SState state{cNewSession(), 0};
    const QString path = Write(u"tall.png", fixtures::MakePng(8, 400, PNG_COLOR_TYPE_RGB, 8));
    // The lambda captures nothing, so it converts to a plain function pointer; the state reaches
    // it through the user value.
    const auto abortAtOnce = [](uintptr_t user, int16_t) {
        auto* s = reinterpret_cast<SState*>(user);
        ++s->calls;
        cAbortImageLoad(s->session);
    };
    EXPECT_EQ(cLoadImageExW(state.session, path, 0, 0, abortAtOnce, uintptr_t(&state)), 0);
    EXPECT_EQ(cLastErrorMessage(state.session), "Aborted");
    // One call only: the abort must take effect before progress is reported again.
    EXPECT_EQ(state.calls, 1);
    // The next load starts afresh.
    const auto count = [](uintptr_t user, int16_t) { ++reinterpret_cast<SState*>(user)->calls; };
    EXPECT_EQ(cLoadImageExW(state.session, path, 0, 0, count, uintptr_t(&state)), 1);
    // The counter still holds 1 from the aborted load, so more than 2 means at least two reports
    // in this one.
    EXPECT_GT(state.calls, 2);
    cDestroySession(state.session);
}

TEST_F(PIPSessionTest, FileCrcAndDibViews) {
    const uint32_t session = cNewSession();
    const QByteArray png = fixtures::MakePng(3, 2, PNG_COLOR_TYPE_RGB, 8);
    ASSERT_EQ(cLoadImageExW(session, Write(u"d.png", png), 0, 0, nullptr, 0), 1);
    uint32_t crc = 0;
    ASSERT_EQ(cGetFileCRC(session, &crc), 1);
    // The checksum covers the bytes of the whole file, not the decoded pixels.
    EXPECT_EQ(crc, uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(png.constData()),
                                    uInt(png.size()))));
    QByteArray dib;
    ASSERT_EQ(cGetDIB(session, &dib, 1), 1);
    // A 40-byte header and two rows: 3 pixels x 3 bytes = 9, padded to 12, so 40 + 2 x 12 = 64.
    EXPECT_EQ(dib.size(), 64);
    const uint8_t* bits = nullptr;
    const uint8_t* info = nullptr;
    ASSERT_EQ(cGetBitsPtr(session, &bits), 1);
    ASSERT_EQ(cGetBITMAPINFOPtr(session, &info), 1);
    // Offset 8 is the height field, after size and width; a negative height marks rows stored from
    // the top. The block from cGetDIB has its rows from the bottom, so its last row starts at 40 +
    // 12 = 52.
    EXPECT_EQ(qFromLittleEndian<int32_t>(info + 8), -2);  // top-down
    // Top row first: the DIB's last row.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bits), 9), dib.mid(52, 9));
    EXPECT_EQ(cDeleteDisplayInfo(session), 1);

    ASSERT_EQ(cLoadImageExW(session, Write(u"deep.png", fixtures::MakePng(3, 2, PNG_COLOR_TYPE_RGB, 16)),
                            0, 0, nullptr, 0), 1);
    ASSERT_EQ(cGetBITMAPINFOPtr(session, &info), 1);
    // Offset 14 is the bit count. The display view has 8 bits per channel even though the picture
    // has 16.
    EXPECT_EQ(qFromLittleEndian<uint16_t>(info + 14), 24);
    const uint8_t* bits16 = nullptr;
    ASSERT_EQ(cGetBits16Ptr(session, &bits16), 1);
    // Samples take 2 bytes, so byte 4 starts the third one: red comes last within a pixel.
    EXPECT_EQ(qFromLittleEndian<uint16_t>(bits16 + 4), 0);  // R of pixel 0 is sample 0
    cDestroySession(session);
    EXPECT_EQ(cGetBitsPtr(session, &bits), 0);
}

TEST_F(PIPSessionTest, ThumbnailsFitTheBoxWithoutEnlarging) {
    const uint32_t session = cNewSession();
    const QString path = Write(u"big.jpg", fixtures::MakeJpeg(fixtures::Pattern(800, 600)));
    struct Case { int32_t w, h; int width, height; };
    // The smaller ratio decides: 800 x 600 in 200 x 200 gives min(0.25, 0.33), so 200 x 150; a
    // height of 90 gives 0.15, so 120 x 90. Boxes larger than the picture leave it at 800 x 600.
    for (const Case c : {Case{200, 200, 200, 150}, Case{32767, 90, 120, 90},
                         Case{32767, 32767, 800, 600}, Case{1000, 1000, 800, 600}}) {
        ASSERT_EQ(cLoadThumbnailExW(session, path, c.w, c.h, 4), 1);
        const SInfo info = InfoOf(session);
        EXPECT_EQ(info.width, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(info.height, c.height);
        // The full size stays that of the file, however small the thumbnail is.
        EXPECT_EQ(info.fullWidth, 800);
    }
    EXPECT_EQ(cLoadThumbnailExW(session, path, 200, 200, 9), 0);
    EXPECT_EQ(cLastErrorMessage(session), "Unsupported operation");
    cDestroySession(session);
}

TEST_F(PIPSessionTest, DataLoadsResizeAndDepthChanges) {
    const uint32_t session = cNewSession();
    const QByteArray png = fixtures::MakePng(40, 20, PNG_COLOR_TYPE_RGB, 16);
    // The box of 10 x 10 applies to data in memory too: 40 x 20 shrinks by 0.25 to 10 x 5, and the
    // 48 bits are kept.
    ASSERT_EQ(cLoadDataEx(session, reinterpret_cast<const uint8_t*>(png.constData()),
                          uint32_t(png.size()), 0, {}, 10, 10, 3, nullptr, 0), 1);
    EXPECT_EQ(InfoOf(session).width, 10);
    EXPECT_EQ(InfoOf(session).height, 5);
    EXPECT_EQ(InfoOf(session).bpp, 48);
    // Despite its name, the call also lowers the depth, here from 48 to 24 and then to 8.
    ASSERT_EQ(cOpIncreaseBitsPerPixel(session, 24), 1);
    EXPECT_EQ(InfoOf(session).bpp, 24);
    ASSERT_EQ(cOpIncreaseBitsPerPixel(session, 8), 1);
    EXPECT_EQ(InfoOf(session).bpp, 8);
    // With a last argument of 1 the ratio is kept and enlarging is allowed: 10 x 5 in 30 x 30
    // becomes 30 x 15. With 0, as below, the size is taken exactly, 7 x 9.
    ASSERT_EQ(cOpResizeExL(session, 30, 30, 5, 1), 1);
    EXPECT_EQ(InfoOf(session).width, 30);
    EXPECT_EQ(InfoOf(session).height, 15);
    ASSERT_EQ(cOpResizeExL(session, 7, 9, 0, 0), 1);
    EXPECT_EQ(InfoOf(session).height, 9);
    EXPECT_EQ(cOpIncreaseBitsPerPixel(session, 5), 0);
    EXPECT_EQ(cLastErrorMessage(session), "Unsupported operation");
    cDestroySession(session);
}
