/*
 * Checks the list of edit steps in CTQCatFileTransform: how a new turn, mirror, flip or crop
 * merges with the steps before it, and how the list is streamed. The merge cases form a table,
 * each run on an empty transform and compared with the complete list that results. The streaming
 * tests feed whole, shortened and damaged records to the reader and look at the steps or the
 * result code.
 */
#include "TQCatFileTransform.h"

#include "RecordStreams.h"

#include <gtest/gtest.h>

namespace {

using Step = CTQCatFileTransform::SXFrm;
constexpr int32_t R = CTQCatFileTransform::eRotate;
constexpr int32_t M = CTQCatFileTransform::eMirror;
constexpr int32_t F = CTQCatFileTransform::eFlip;
constexpr int32_t C = CTQCatFileTransform::eCrop;

// An expected step lists its kind, its angle and four crop values; what is left out is zero, so
// {M} is a mirror with no numbers.
struct MergeCase {
    const char* name;
    std::function<void(CTQCatFileTransform&)> steps;
    std::vector<Step> expected;
};

// A turn cancels the latest opposite turn among the turns at the end of the list, and a mirror or
// flip in between prevents that: 90, 180, 90 and then -90 leaves 90, 180. Mirror and flip cancel
// only an equal last step. A crop replaces an earlier one wherever it stands and goes to the end.
// INT32_MIN has no positive counterpart, so its negation overflows and both turns stay.
TEST(CTQCatFileTransform, NewStepsMergeWithTheLastOnes) {
    const MergeCase cases[] = {
        {"turn and back", [](auto& t) { t.Rotate(90); t.Rotate(-90); }, {}},
        {"mirror between turns",
         [](auto& t) { t.Rotate(90); t.Mirror(); t.Rotate(-90); },
         {{R, 90}, {M}, {R, -90}}},
        {"undo inside the trailing turns",
         [](auto& t) { t.Rotate(90); t.Rotate(180); t.Rotate(-90); },
         {{R, 180}},
        },
        {"undo the latest of equal turns",
         [](auto& t) { t.Rotate(90); t.Rotate(180); t.Rotate(90); t.Rotate(-90); },
         {{R, 90}, {R, 180}}},
        {"no reduction of angles", [](auto& t) { t.Rotate(90); t.Rotate(270); },
         {{R, 90}, {R, 270}}},
        {"mirror twice", [](auto& t) { t.Mirror(); t.Mirror(); }, {}},
        {"mirror flip mirror", [](auto& t) { t.Mirror(); t.Flip(); t.Mirror(); },
         {{M}, {F}, {M}}},
        {"flip twice", [](auto& t) { t.Flip(); t.Flip(); }, {}},
        {"crop twice", [](auto& t) { t.Crop(1, 2, 3, 4); t.Mirror(); t.Crop(5, 6, 7, 8); },
         {{M}, {C, 0, 5, 6, 7, 8}}},
        {"rotate reset",
         [](auto& t) { t.Rotate(90); t.Flip(); t.Rotate(180); t.RotateReset(); }, {{F}}},
        {"crop reset", [](auto& t) { t.Crop(1, 1, 1, 1); t.Rotate(90); t.CropReset(); },
         {{R, 90}}},
        {"reset all", [](auto& t) { t.Crop(1, 1, 1, 1); t.Rotate(90); t.ResetAll(); }, {}},
        {"the lowest angle", [](auto& t) { t.Rotate(INT32_MIN); t.Rotate(INT32_MIN); },
         {{R, INT32_MIN}, {R, INT32_MIN}}},
    };
    for (const MergeCase& c : cases) {
        CTQCatFileTransform t;
        c.steps(t);
        EXPECT_EQ(t.GetTransforms(), c.expected) << c.name;
    }
}

TEST(CTQCatFileTransform, StreamsDataVersionTwoAndStepsInOrder) {
    CTQCatFileTransform t;
    t.Rotate(90);
    // After the oid come the data version, the number of steps and 24 bytes for each step: kind,
    // angle and the four crop values.
    EXPECT_EQ(RecordBytes(t).toHex(' '),
              QByteArray::fromHex("1000 00000000 0200 01000000 01000000 5A000000"
                                  "00000000 00000000 00000000 00000000")
                  .toHex(' '));

    t.Oid() = 44;
    t.Mirror();
    t.Crop(-1, 2, -3, 4);
    CTQCatFileTransform read;
    // The turn already in the target must be gone after the assignment, not joined to the steps
    // read.
    read.Rotate(180);
    read = ReadBack<CTQCatFileTransform>(RecordBytes(t));
    EXPECT_EQ(read.Oid(), 44u);
    EXPECT_EQ(read.GetTransforms(), t.GetTransforms());
}

TEST(CTQCatFileTransform, ACountBeyondTheDataIsRefusedAtOnce) {
    // The count claims 4294967295 steps while the data holds 24 bytes, enough for one.
    const QByteArray bytes = QByteArray::fromHex("1000 00000000 0200 FFFFFFFF") +
                             QByteArray(24, '\0');
    EXPECT_EQ(ReadCode(bytes, [](CTQFile& f) { CTQCatFileTransform t; f >> t; }),
              TQErr::FileRead);
    // Exactly as many steps as the data holds read well.
    const QByteArray two = QByteArray::fromHex("1000 00000000 0200 02000000") +
                           QByteArray(48, '\0');
    EXPECT_EQ(ReadBack<CTQCatFileTransform>(two).GetTransforms().size(), 2u);
    // With 47 bytes left, the second step is one byte short, and the whole record is refused.
    QByteArray short_ = two;
    short_.chop(1);
    EXPECT_EQ(ReadCode(short_, [](CTQFile& f) { CTQCatFileTransform t; f >> t; }),
              TQErr::FileRead);
}

TEST(CTQCatFileTransform, DamagedRecordsEndWithAResultCode) {
    CTQCatFileTransform t;
    t.Rotate(90);
    t.Flip();
    t.Crop(1, 2, 3, 4);
    ExpectReaderSurvivesDamage({RecordBytes(t), RecordBytes(CTQCatFileTransform())},
                               [](CTQFile& f) {
                                   CTQCatFileTransform read;
                                   f >> read;
                               });
}

} // namespace
