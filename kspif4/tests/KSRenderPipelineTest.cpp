/*
 * Checks how a render pipeline selects, runs, copies, stamps and stores its operations. Probe
 * operations note the order they ran in, so the Apply tests compare lists of names instead of
 * pixels. The storage tests build a pipeline, turn it into bytes with Stored, compare or damage
 * those bytes, and read them back through LoadFrom. Expected offsets and byte strings are written
 * out by hand, so a change to a stored layout has to be matched here. Seventeen supplies the mixed
 * pipeline that several tests share, and its append order matters to the expected id lists.
 */
#include "KSRPOpAutoEnhance.h"
#include "KSRPOpBrightness.h"
#include "KSRPOpClipping.h"
#include "KSRPOpContrast.h"
#include "KSRPOpCrop.h"
#include "KSRPOpExposure.h"
#include "KSRPOpGrayscale.h"
#include "KSRPOpHSVAdjust.h"
#include "KSRPOpICC.h"
#include "KSRPOpLevels.h"
#include "KSRPOpMask.h"
#include "KSRPOpNoiseRemoval.h"
#include "KSRPOpRGBAdjust.h"
#include "KSRPOpRotate.h"
#include "KSRPOpTint.h"
#include "KSRPOpUSM.h"
#include "KSRPOpWhiteBalance.h"
#include "KSRenderStampClock.h"
#include "KSRenderTestSupport.h"
#include "TempFolder.h"

#include <functional>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// An operation that records that it ran; its action may fail or abort the pipeline.
class Probe : public KSRenderPipelineOperation {
public:
    Probe(std::string name, uint32_t phase, int32_t cost, std::vector<std::string>& ran,
          std::function<bool()> action = [] { return true; })
        : m_name(std::move(name)), m_phase(phase), m_cost(cost), m_ran(ran),
          m_action(std::move(action)) {
        // Probes start enabled, so a test has to act just for the one it wants skipped.
        Enabled() = true;
    }
    int32_t Complexity() const override { return m_cost; }
    uint32_t PhaseType() const override { return m_phase; }
    bool Apply(KSPIP* image) override {
        KSRenderPipelineOperation::Apply(image);
        // The name is recorded before the action runs, so a probe that fails or aborts still
        // appears in the list.
        m_ran.push_back(m_name);
        return m_action();
    }
    std::unique_ptr<KSRenderPipelineOperation> Clone() const override {
        // The copy shares the m_ran reference, so a clone would write into the same list as its
        // source.
        return std::make_unique<Probe>(*this);
    }

private:
    std::string m_name;
    uint32_t m_phase;
    int32_t m_cost;
    // A reference to the test's own list, which must outlive the probe.
    std::vector<std::string>& m_ran;
    std::function<bool()> m_action;
};

// One operation of each class, every one with parameters off their defaults.
KSRenderPipeline Seventeen() {
    KSRenderPipeline p;
    // Sets the flag first, because op is null once it has been moved into the pipeline.
    auto add = [&p](auto op, bool enabled) {
        op->Enabled() = enabled;
        p.Append(std::move(op));
    };
    auto hsv = std::make_unique<KSRPOpHSVAdjust>();
    hsv->m_hue = 10, hsv->m_saturation = -20, hsv->m_value = 5;
    add(std::move(hsv), true);
    auto usm = std::make_unique<KSRPOpUSM>();
    usm->m_mode = 1, usm->m_radius = 2.5, usm->m_amount = 150, usm->m_threshold = 4;
    // Five of the seventeen are added disabled, so the round trip has both values of the flag to
    // compare.
    add(std::move(usm), false);
    auto icc = std::make_unique<KSRPOpICC>();
    // The accented letter makes the round trip cover a character outside ASCII.
    icc->m_useDefaultProfile = true, icc->m_profilePath = u"/tmp/profil\u00e9.icc"_qs;
    add(std::move(icc), true);
    auto levels = std::make_unique<KSRPOpLevels>();
    levels->m_channels[1] = {10, 50, 90};
    add(std::move(levels), true);
    auto contrast = std::make_unique<KSRPOpContrast>();
    contrast->m_contrast = -30;
    add(std::move(contrast), false);
    auto brightness = std::make_unique<KSRPOpBrightness>();
    brightness->m_brightness = 12;
    add(std::move(brightness), true);
    auto wb = std::make_unique<KSRPOpWhiteBalance>();
    wb->m_mode = -2, wb->m_temperature = 6500, wb->m_samples[2] = {0x123456, true};
    add(std::move(wb), true);
    auto rotate = std::make_unique<KSRPOpRotate>();
    // Two equal quarter turns in a row show whether a load would merge them into one step.
    rotate->m_steps = {{1, 0.0}, {1, 0.0}, {9, 12.5}};
    rotate->m_transparentCorners = true;
    add(std::move(rotate), true);
    auto clipping = std::make_unique<KSRPOpClipping>();
    clipping->m_highlightLimit = 250, clipping->m_colours[0] = 7;
    add(std::move(clipping), false);
    auto mask = std::make_unique<KSRPOpMask>();
    // The overlapping squares form a region of three rectangles, not two, which exercises the
    // variable-length part of the mask record.
    mask->m_region = QRegion(0, 0, 10, 10).united(QRegion(5, 5, 10, 10));
    mask->m_featherRadius = 3, mask->m_cropToRegion = true;
    add(std::move(mask), true);
    auto crop = std::make_unique<KSRPOpCrop>();
    crop->m_corners = {QPoint(1, 2), QPoint(30, 2), QPoint(30, 40), QPoint(1, 40)};
    crop->m_frameAngle = 1.25, crop->m_aspectConstraint = 2;
    add(std::move(crop), true);
    auto enhance = std::make_unique<KSRPOpAutoEnhance>();
    enhance->m_flags = 3, enhance->m_clip = 0.5;
    add(std::move(enhance), false);
    auto tint = std::make_unique<KSRPOpTint>();
    tint->m_strength = 40;
    add(std::move(tint), true);
    auto rgb = std::make_unique<KSRPOpRGBAdjust>();
    rgb->m_blue = -7;
    add(std::move(rgb), true);
    auto exposure = std::make_unique<KSRPOpExposure>();
    exposure->m_exposure = -0.75;
    add(std::move(exposure), true);
    auto grey = std::make_unique<KSRPOpGrayscale>();
    grey->m_method = 3, grey->m_amount = 42.0, grey->m_green = 55;
    add(std::move(grey), false);
    auto noise = std::make_unique<KSRPOpNoiseRemoval>();
    noise->m_strength = 2, noise->m_medianSize = 3, noise->m_blurRadius = 0.8;
    add(std::move(noise), true);
    return p;
}

// Store's result is dropped on purpose: an empty pipeline reports false but still writes its
// header.
QByteArray Stored(KSRenderPipeline& p) {
    CTQMemFile file(false, 4096, 4096);
    p.Store(&file);
    return BytesOf(file);
}

// Fill leaves the stream at its start, so Load begins with the first byte. The result is Load's
// own.
bool LoadFrom(KSRenderPipeline& p, const QByteArray& bytes) {
    CTQMemFile file(false, 4096, 4096);
    Fill(file, bytes);
    return p.Load(&file);
}

// Bytes are given in stream order with the low byte first, so "40 06 00 00" is 0x640, the id 1600.
QByteArray Hex(const char* hex) { return QByteArray::fromHex(QByteArray(hex).replace(' ', "")); }

} // namespace

TEST(KSRenderPipeline, ApplyWalksEnabledOperationsOfThePhaseWithinTheCost) {
    struct SCase {
        const char* name;
        uint32_t mask;
        int32_t maxComplexity;
        std::vector<std::string> expected;
    };
    // The mask is a set of bits: 1 picks crop and rotate, 2 picks levels and hsv, 3 picks both
    // pairs. With a limit of 19, levels at cost 20 drops out while crop and rotate at 15 and hsv
    // at 1 still run, in append order.
    const SCase cases[] = {
        {"source only", KSRenderPipelineOperation::ePhaseSource, 999999, {"crop", "rotate"}},
        {"render only", KSRenderPipelineOperation::ePhaseRender, 999999, {"levels", "hsv"}},
        {"both phases", 3, 999999, {"crop", "levels", "rotate", "hsv"}},
        {"quick render skips cost 20", 3, 19, {"crop", "rotate", "hsv"}},
    };
    for (const SCase& c : cases) {
        // Declared before the pipeline so that it is destroyed after the probes that refer to it.
        std::vector<std::string> ran;
        KSRenderPipeline p;
        p.Append(std::make_unique<Probe>("crop", 1, 15, ran));
        p.Append(std::make_unique<Probe>("levels", 2, 20, ran));
        p.Append(std::make_unique<Probe>("rotate", 1, 15, ran));
        p.Append(std::make_unique<Probe>("hsv", 2, 1, ran));
        // Phase 3 and cost 1 fit every case in the table, so nothing but the disabled flag can
        // keep this probe out.
        auto off = std::make_unique<Probe>("disabled", 3, 1, ran);
        off->Enabled() = false;
        p.Append(std::move(off));
        KSPIP image = Pattern(4, 3);
        EXPECT_TRUE(p.Apply(&image, c.mask, c.maxComplexity)) << c.name;
        EXPECT_EQ(ran, c.expected) << c.name;
    }
}

TEST(KSRenderPipeline, EmptyOrDisabledPipelinesLeaveTheImage) {
    KSPIP image = Pattern(6, 4);
    const QByteArray before = SamplesOf(image);
    KSRenderPipeline empty;
    EXPECT_TRUE(empty.Apply(&image, 3, 999999));
    KSRenderPipeline disabled = Seventeen();
    for (auto& op : disabled.Operations())
        op->Enabled() = false;
    EXPECT_TRUE(disabled.Apply(&image, 3, 999999));
    EXPECT_EQ(SamplesOf(image), before);
    // HasOperation looks at the enabled flags: seventeen operations are present, yet the answer is
    // false.
    EXPECT_FALSE(disabled.HasOperation());
}

TEST(KSRenderPipeline, AFailureGoesOnAndAnAbortStopsBeforeTheNextOperation) {
    std::vector<std::string> ran;
    KSRenderPipeline p;
    // A failure does not end the walk. It is remembered and makes Apply return false at the end.
    p.Append(std::make_unique<Probe>("fails", 2, 1, ran, [] { return false; }));
    // Aborts from inside the running Apply and returns true, so the stop is caused by the abort
    // and not by the result.
    p.Append(std::make_unique<Probe>("aborts", 2, 1, ran, [&p] {
        p.Abort();
        return true;
    }));
    p.Append(std::make_unique<Probe>("last", 2, 1, ran));
    KSPIP image = Pattern(2, 2);
    EXPECT_FALSE(p.Apply(&image, 2, 999999));
    EXPECT_EQ(ran, (std::vector<std::string>{"fails", "aborts"}));
    EXPECT_TRUE(p.IsAborted());
    // With the failing probe gone, the second false result can come from nothing but the abort.
    p.Remove(p.Operations().front().get());
    ran.clear();
    // The next Apply runs again from the start (and is aborted again by the probe).
    EXPECT_FALSE(p.Apply(&image, 2, 999999));
    EXPECT_EQ(ran, (std::vector<std::string>{"aborts"}));
}

TEST(KSRenderPipeline, PhasesCostsAndFactoryOfTheSeventeenClasses) {
    KSRenderPipeline p = Seventeen();
    // Switching everything on takes the enabled flag out of the phase queries below.
    for (auto& op : p.Operations())
        op->Enabled() = true;
    std::vector<int32_t> source;
    for (const auto& op : p.Operations())
        if (op->PhaseType() == KSRenderPipelineOperation::ePhaseSource)
            source.push_back(op->ID());
    EXPECT_EQ(source, (std::vector<int32_t>{400, 900, 1200}));
    // The type is compared as a whole value here, unlike the mask of Apply: as a bit mask, 3 would
    // have matched the source operations.
    EXPECT_FALSE(p.HasOperationOfType(3));
    EXPECT_TRUE(p.HasOperationOfType(KSRenderPipelineOperation::ePhaseSource));
    // 19 is the same limit as the quick render case above, so these are the ids whose cost fits
    // it.
    std::vector<int32_t> cheap;
    for (const auto& op : p.Operations())
        if (op->Complexity() <= 19)
            cheap.push_back(op->ID());
    EXPECT_EQ(cheap, (std::vector<int32_t>{200, 900, 1200, 1500, 1600, 1700}));
    EXPECT_EQ(KSRenderPipelineOperation::CreateInstance(), nullptr);
}

TEST(KSRenderPipeline, SeventeenOperationsRoundTripStampedAtLoad) {
    KSRenderPipeline original = Seventeen();
    const QByteArray bytes = Stored(original);
    // Taken after storing and before loading, so a stamp later than this was given by the load and
    // not read from the record.
    const COleDateTime beforeLoad = KSRenderStampClock::Now();
    KSRenderPipeline loaded;
    ASSERT_TRUE(LoadFrom(loaded, bytes));
    ASSERT_EQ(loaded.Operations().size(), 17u);
    for (size_t i = 0; i < 17; ++i) {
        auto& a = *original.Operations()[i];
        auto& b = *loaded.Operations()[i];
        // typeid of a reference gives the dynamic type, so this shows that the load created the
        // right class for the id.
        EXPECT_EQ(typeid(a), typeid(b)) << i;
        EXPECT_EQ(a.ID(), b.ID()) << i;
        EXPECT_EQ(a.Enabled(), b.Enabled()) << i;
        // ClassPart leaves out the first 15 bytes, which hold the time stamp that must differ
        // after a load.
        EXPECT_EQ(ClassPart(a), ClassPart(b)) << i;
        EXPECT_GT(b.LastUpdate(), beforeLoad) << i;
    }
    auto* rotate = static_cast<KSRPOpRotate*>(loaded.GetOperation(900));
    EXPECT_EQ(rotate->m_steps.size(), 3u); // 90, 90 stay two steps
    // Copies are clones: same classes and parameters, all disabled.
    KSRenderPipeline copy(loaded);
    ASSERT_EQ(copy.Operations().size(), 17u);
    EXPECT_FALSE(copy.HasOperation());
    EXPECT_EQ(ClassPart(*copy.Operations()[9]), ClassPart(*loaded.Operations()[9]));
}

TEST(KSRenderPipeline, UnknownIdsStopTheLoadKeepingEarlierOperations) {
    for (int32_t bad : {100, 150, -1, 1900}) {
        KSRenderPipeline p;
        p.Append(std::make_unique<KSRPOpTint>());
        p.Append(std::make_unique<KSRPOpContrast>());
        QByteArray bytes = Stored(p);
        // The second operation's id follows the first record (6 + 4 + 15 + 8 bytes).
        const int at = 6 + 4 + 15 + 8;
        // Offset 33 is the pipeline header (6), the first id (4), the base part (15) and the Tint
        // part (8). Adding a field to Tint moves it.
        std::memcpy(bytes.data() + at, &bad, 4);
        KSRenderPipeline loaded;
        EXPECT_FALSE(LoadFrom(loaded, bytes)) << bad;
        // A false result does not mean an empty pipeline: what was read before the bad id stays.
        ASSERT_EQ(loaded.Operations().size(), 1u) << bad;
        EXPECT_EQ(loaded.Operations()[0]->ID(), 1400);
    }
}

TEST(KSRenderPipeline, StampsListsAndClones) {
    KSRenderPipeline p;
    COleDateTime t;
    // Without an operation in the phase the call returns false but still sets t, to a fixed
    // fallback value.
    EXPECT_FALSE(p.GetMostRecentUpdateTimeStamp(KSRenderPipelineOperation::ePhaseSource, t));
    EXPECT_EQ(double(t), 39083.0);

    // A change right after a stamp, without waiting, is later than the stamp.
    auto* crop = p.Append(std::make_unique<KSRPOpCrop>());
    crop->Enabled() = true;
    ASSERT_TRUE(p.GetMostRecentUpdateTimeStamp(KSRenderPipelineOperation::ePhaseSource, t));
    // Stands for the time of a finished render. The change must compare strictly later, or it
    // would be missed.
    const COleDateTime rendered = t;
    crop->Touch();
    ASSERT_TRUE(p.GetMostRecentUpdateTimeStamp(KSRenderPipelineOperation::ePhaseSource, t));
    EXPECT_GT(t, rendered);
    // Local time, as the calendar clock gives it to the second.
    EXPECT_NEAR(double(t), double(COleDateTime::GetCurrentTime()), 5.0 / 86400);

    KSRPOpTint mine;
    mine.m_strength = 33;
    mine.Enabled() = true;
    // Appending by reference stores a disabled clone and leaves mine with the test; appending a
    // unique_ptr, as above, hands over the object itself.
    auto* clone = static_cast<KSRPOpTint*>(p.Append(mine));
    EXPECT_NE(clone, &mine);
    EXPECT_FALSE(clone->Enabled());
    EXPECT_EQ(clone->m_strength, 33);
    std::vector<KSRenderPipelineOperation*> found;
    p.Append(std::make_unique<KSRPOpTint>());
    EXPECT_TRUE(p.GetOperation(1400, found));
    EXPECT_EQ(found.size(), 2u);
    // With two operations of the same id, the single form returns the first one appended.
    EXPECT_EQ(p.GetOperation(1400), clone);
    // Detach gives ownership back to the caller, with the object at its old address.
    auto detached = p.Detach(clone);
    EXPECT_EQ(detached.get(), clone);
    EXPECT_EQ(p.Detach(&mine), nullptr);
    // Removing an operation the pipeline does not hold changes nothing, which matters here because
    // mine lives on the stack. Crop and the second Tint remain.
    p.Remove(&mine);
    EXPECT_EQ(p.Operations().size(), 2u);
}

TEST(KSRenderPipelineStored, BytesOfThePipelineAndTheDefaultClassParts) {
    KSRenderPipeline empty;
    CTQMemFile file(false, 4096, 4096);
    EXPECT_FALSE(empty.Store(&file));
    EXPECT_EQ(BytesOf(file), Hex("01 00 00 00 00 00"));
    // Loading into a filled pipeline drops the old operations even when the stream holds none and
    // the result is false.
    KSRenderPipeline reloaded = Seventeen();
    EXPECT_FALSE(LoadFrom(reloaded, BytesOf(file)));
    EXPECT_TRUE(reloaded.Operations().empty());

    KSRenderPipeline one;
    auto* exposure = static_cast<KSRPOpExposure*>(one.Append(std::make_unique<KSRPOpExposure>()));
    exposure->m_exposure = 1.5;
    exposure->Enabled() = true;
    // The stamp cannot be known in advance, so it is read here, after the last change, and spliced
    // into the expected bytes.
    const double stamp = exposure->LastUpdate();
    // Version 1 and count 1, then id 1600, then the operation's base part: its version, the id
    // again and the enabled flag.
    QByteArray expected = Hex("01 00 01 00 00 00 40 06 00 00 01 00 40 06 00 00 01");
    expected += QByteArray(reinterpret_cast<const char*>(&stamp), 8);
    // The class part is version 1 followed by 1.5 as a little-endian double. The total is 17 + 8 +
    // 10 = 35 bytes.
    expected += Hex("01 00 00 00 00 00 00 00 F8 3F");
    EXPECT_EQ(Stored(one), expected);
    EXPECT_EQ(expected.size(), 35);

    KSRPOpClipping clipping;
    KSRPOpTint tint;
    KSRPOpWhiteBalance wb;
    KSRPOpLevels levels;
    KSRPOpGrayscale grey;
    KSRPOpICC icc;
    // The path is stored as length 2 followed by four bytes, so the length counts 16-bit
    // characters, not bytes.
    icc.m_profilePath = u"ab"_qs;
    const double hundred = 100.0;
    // Levels shows how to read these: 00 00, 32 00 and 64 00 are 0, 50 and 100, repeated for four
    // channels.
    const struct {
        KSRenderPipelineOperation& op;
        QByteArray part;
    } cases[] = {
        {clipping, Hex("01 00 FF FF 00 00 FF 00 00 00 FF 00 FF 00 00 00 FF 00 FF 00")},
        {tint, Hex("01 00 CC 99 00 00 00 00")},
        {icc, Hex("01 00 00 FF FF FF FF 02 00 00 00 61 00 62 00")},
        {wb, Hex("01 00 FF FF FF FF 7C 15 00 00") + QByteArray(15, '\0')},
        {levels, Hex("01 00") + Hex("00 00 32 00 64 00").repeated(4)},
        {grey, Hex("01 00 00 00 00 00") + QByteArray(reinterpret_cast<const char*>(&hundred), 8) +
                   Hex("28 00 1E 00 1E 00")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassPart(c.op).toHex(' '), c.part.toHex(' ')) << c.op.ID();
}

TEST(KSRenderPipelineStored, MaskRegionIsStoredAsRegionData) {
    KSRPOpMask mask;
    mask.m_region = QRegion(0, 0, 10, 10).united(QRegion(5, 5, 10, 10));
    const QByteArray part = ClassPart(mask);
    // The Windows region data header: its own size 32, type 1 for rectangles, 3 rectangles, and 48
    // bytes for them at 16 each.
    QByteArray region = Hex("20 00 00 00 01 00 00 00 03 00 00 00 30 00 00 00");
    // The first four numbers are the bounds. Then come the bands from top to bottom as left, top,
    // right, bottom, with right and bottom exclusive: the squares share the rows from 5 to 10,
    // where the band is 15 wide.
    for (int32_t v : {0, 0, 15, 15, 0, 0, 10, 5, 0, 5, 15, 10, 5, 10, 15, 15})
        region += QByteArray(reinterpret_cast<const char*>(&v), 4);
    // After the two version bytes comes the region's size: 32 + 48 = 80, or 0x50.
    EXPECT_EQ(part.mid(2, 4), Hex("50 00 00 00"));
    EXPECT_EQ(part.mid(6, 80).toHex(' '), region.toHex(' '));

    CTQMemFile file(false, 4096, 4096);
    ASSERT_TRUE(mask.Store(&file));
    // Store leaves the stream at its end, so it must be rewound before reading.
    file.Rewind();
    KSRPOpMask loaded;
    ASSERT_TRUE(loaded.Load(&file));
    ASSERT_TRUE(loaded.m_region.has_value());
    EXPECT_EQ(*loaded.m_region, *mask.m_region);

    // Any list of rectangles is joined: overlapping and out of band order.
    QByteArray odd = Hex("20 00 00 00 01 00 00 00 02 00 00 00 20 00 00 00") + QByteArray(16, '\0');
    // The lower square comes first and the header's bounds are zero. Joined, the two squares cover
    // the same area as the mask's region.
    for (int32_t v : {5, 5, 15, 15, 0, 0, 10, 10})
        odd += QByteArray(reinterpret_cast<const char*>(&v), 4);
    // Keeps the base part and the class version of the good record. The region size, region and
    // closing fields are then rebuilt behind them.
    QByteArray record = BytesOf(file).left(15 + 2);
    const int32_t size = int32_t(odd.size());
    record += QByteArray(reinterpret_cast<const char*>(&size), 4) + odd + Hex("01 00 00 00 00 00");
    CTQMemFile oddFile(false, 4096, 4096);
    Fill(oddFile, record);
    ASSERT_TRUE(loaded.Load(&oddFile));
    EXPECT_EQ(*loaded.m_region, *mask.m_region);
}

TEST(KSRenderPipelineStored, WildCountsAndShortRecordsFailWithoutAllocating) {
    KSRenderPipeline p;
    auto* mask = static_cast<KSRPOpMask*>(p.Append(std::make_unique<KSRPOpMask>()));
    mask->m_region = QRegion(0, 0, 4, 4);
    auto* rotate = static_cast<KSRPOpRotate*>(p.Append(std::make_unique<KSRPOpRotate>()));
    rotate->m_steps = {{7, 0.0}};
    const QByteArray bytes = Stored(p);
    // Position 27, the region's size field: pipeline header, id, base part and class version come
    // before it.
    const int maskSize = 6 + 4 + 15 + 2;
    // Skips the size field, a region of one rectangle (32 + 16 = 48) and the six closing bytes of
    // the mask, then the head of the rotate record and one more byte, giving 107.
    const int rotateCount = maskSize + 4 + 48 + 6 + 4 + 15 + 2 + 1;
    struct SCase {
        const char* name;
        int at;
        uint32_t value;
    } cases[] = {
        {"region size 0x7FFFFFFF", maskSize, 0x7FFFFFFFu},
        {"region type 2", maskSize + 8, 2},
        {"region header size 40", maskSize + 4, 40},
        {"region count beyond its size", maskSize + 12, 4},
        {"step count 0xFFFFFFFF", rotateCount, 0xFFFFFFFFu},
    };
    for (const SCase& c : cases) {
        QByteArray damaged = bytes;
        // Overwrites one field of a good record. A count of 4, for example, would need 64 bytes of
        // rectangles where the region has 16.
        std::memcpy(damaged.data() + c.at, &c.value, 4);
        damaged.resize(std::max<int>(damaged.size(), 100));
        KSRenderPipeline loaded;
        EXPECT_FALSE(LoadFrom(loaded, damaged)) << c.name;
    }
    // The control case: the undamaged bytes load, so the failures above come from the patched
    // fields.
    KSRenderPipeline intact;
    EXPECT_TRUE(LoadFrom(intact, bytes));

    // A record cut short fails from a memory stream (which reads zeros past its end) and
    // from a file stream (which throws).
    TempFolder folder;
    for (int cut : {1, 8, 20}) {
        const QByteArray shortened = bytes.left(bytes.size() - cut);
        KSRenderPipeline fromMemory;
        EXPECT_FALSE(LoadFrom(fromMemory, shortened)) << cut;
        WriteFile(folder.Path(u"short"), shortened);
        CTQFile disk;
        disk.Open(folder.Path(u"short"), true, false);
        KSRenderPipeline fromDisk;
        EXPECT_FALSE(fromDisk.Load(&disk)) << cut;
        // Both kinds of stream must keep the same number of operations, although they signal the
        // end of data differently.
        EXPECT_EQ(fromDisk.Operations().size(), fromMemory.Operations().size()) << cut;
    }
}

TEST(KSRenderPipelineStored, SeededMutationsLoadWithoutHarm) {
    KSRenderPipeline original = Seventeen();
    const QByteArray bytes = Stored(original);
    // The fixed seed repeats the same choices on each test run, though the stored time stamps
    // still differ.
    std::mt19937 random(34);
    for (int run = 0; run < 1000; ++run) {
        QByteArray damaged = bytes;
        switch (run % 4) {
        case 0: // byte flips
            for (int i = 0; i < 4; ++i)
                damaged[int(random() % damaged.size())] = char(random());
            break;
        case 1: // truncation
            // The remainder is below the size, so at least one byte is cut and the result may be
            // empty.
            damaged.truncate(int(random() % damaged.size()));
            break;
        default: { // a wild 32-bit value at any position
            // Odd runs get values just below 2^32, which read as -16 to -79 when signed; even runs
            // get any value.
            const uint32_t wild = run % 2 ? 0xFFFFFFF0u - (random() % 64) : random();
            // Leaving out the last four positions keeps the four-byte copy inside the array.
            const int at = int(random() % (damaged.size() - 4));
            std::memcpy(damaged.data() + at, &wild, 4);
        }
        }
        KSRenderPipeline loaded;
        // The result is not checked, since a changed parameter can still be a legal one. The test
        // is that loading, and storing what was kept, both come through.
        LoadFrom(loaded, damaged);
        Stored(loaded);
    }
}
