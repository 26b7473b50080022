#include "BasicPagesFixture.h"

#include "SelFileDateTime.h"
#include "SelFileFormat.h"
#include "SelFileName.h"

// Damaged date, format and name features (fixed-seed flips, cuts, wild lengths, trailing
// bytes) load and store through their real pages to a result code, also when the pages
// are shown afterwards.
class BasicPagesMutationTest : public BasicPagesTest {
protected:
    void SetUp() override {
        BasicPagesTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeShowing(Limits);
    }
    // Where the own part's tag length and its first field lie.
    static qsizetype OwnTagLength() { return CommonSize() + 2 + 4; }
    static qsizetype FirstField() { return OwnTagLength() + 4 + 6; }
};

TEST_F(BasicPagesMutationTest, DamagedDateFeaturesEndWithACode) {
    SSelFileDateTime record;
    record.Reset();
    record.Mode = 1;
    record.Unit = 2;
    record.Amount = 11;
    record.Start = 36526.5;
    LoadDamaged(DateTime, Valid(record), FileName, {2 + 4, OwnTagLength(), FirstField() + 8});
}

TEST_F(BasicPagesMutationTest, DamagedFormatFeaturesEndWithACode) {
    SSelFileFormat record;
    record.Reset();
    record.Formats.Set(1);
    record.Formats.Set(3);
    record.Formats.Set(40);
    record.ColorFormatRule = 2;
    LoadDamaged(FileFormat, Valid(record), DateTime, {2 + 4, OwnTagLength(), FirstField(), FirstField() + 4});
}

TEST_F(BasicPagesMutationTest, DamagedNameFeaturesEndWithACode) {
    SSelFileName record;
    record.Reset();
    record.Mode = 2;
    record.Pattern = u"^img_[0-9]+\\.jpe?g$"_qs;
    record.Negate = 1;
    // The pattern's length follows the match type and the wide marker.
    LoadDamaged(FileName, Valid(record), FileFormat, {2 + 4, OwnTagLength(), FirstField() + 4 + 4});
}
