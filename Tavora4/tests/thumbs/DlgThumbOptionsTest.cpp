/*
 * Runs the thumbnail options dialog on an STQThumbInfoNew record and checks its size list, quality
 * slider, disk space estimate and what OK or Cancel leaves in the record. A test fills m_info,
 * opens the dialog with or without an engine, works the controls and reads the record again. With
 * an engine the estimate also covers the images in the database. Prompts are answered by a runner
 * that the fixture installs, and the locale is fixed because the expected texts contain formatted
 * numbers.
 */
#include "DlgPrompt.h"
#include "PictureDatabaseFixture.h"
#include "TQGUIWinDefs.h"
#include "UserLocaleGuard.h"
#include "res/Tavora4Strings.h"
#include "thumbs/DlgThumbOptions.h"

#include <QTest>
#include <memory>

namespace {

class DlgThumbOptionsTest : public PictureDatabaseFixture {
protected:
    void SetUp() override {
        RegisterTavora4Strings();
        CreateDatabase();
        // The runner answers IDOK at once, so no prompt waits for input during a test. The runner
        // it replaces is kept, because the setting is static and would otherwise carry over into
        // later tests.
        m_previousPrompt = CDlgPrompt::SetRunner([](CDlgPrompt&) { return IDOK; });
    }
    void TearDown() override {
        CDlgPrompt::SetRunner(m_previousPrompt);
        PictureDatabaseFixture::TearDown();
    }
    // The dialog edits m_info itself, so the record must be filled before this call. A null engine
    // is allowed and limits the estimate to a single thumbnail.
    std::unique_ptr<CDlgThumbOptions> Open(CTQWinEngine* engine) {
        auto dialog = std::make_unique<CDlgThumbOptions>(engine, m_info, nullptr);
        dialog->OnInitDialog();
        dialog->show();
        return dialog;
    }
    void AddFiles(int count) {
        for (int n = 0; n < count; ++n) {
            CTQCatFile file(0, QString::number(n) + u".jpg"_qs, m_folder);
            AddPicture(file, CTQThumb());
        }
    }
    static STQThumbInfoNew Record(uint32_t width, uint32_t height, uint32_t quality, uint32_t flags) {
        STQThumbInfoNew info;
        // Kind and depth start at values other than the 0 and 24 that the dialog sets, so a test
        // can tell that it set them.
        info.Kind = 7;
        info.BitsPerPixel = 8;
        info.MaxWidth = width;
        info.MaxHeight = height;
        info.Quality = quality;
        info.Flags = flags;
        return info;
    }

    // Fixes the separators in texts such as "1,000" and "2.67" whatever the machine's own locale
    // is.
    const UserLocaleGuard m_english{QLocale(u"en_US"_qs)};
    STQThumbInfoNew m_info = Record(200, 200, 75, 0);
    CDlgPrompt::Runner m_previousPrompt;
};

TEST_F(DlgThumbOptionsTest, TheSizeListOffersEveryTableSizeAndPreselectsTheLastNotLargerThanTheRecord) {
    struct SCase {
        uint32_t width;
        uint32_t height;
        uint32_t selected;
    };
    // The longer side decides: 250 x 180 and 180 x 250 both give 200, the last entry not above
    // 250, and 1024 x 1 gives 1024. Records below the list take its first entry, 80, and those
    // above it take its last, 6000.
    for (const SCase& c : {SCase{250, 180, 200}, SCase{180, 250, 200}, SCase{6000, 4000, 6000},
                           SCase{50, 50, 80}, SCase{0, 0, 80}, SCase{1024, 1, 1024}, SCase{9000, 9000, 6000}}) {
        m_info = Record(c.width, c.height, 75, 0);
        const auto dialog = Open(nullptr);
        EXPECT_EQ(dialog->SizeList()->currentData().toUInt(), c.selected) << c.width << " x " << c.height;
        ASSERT_EQ(dialog->SizeList()->count(), 21);
        EXPECT_EQ(dialog->SizeList()->itemText(0), u"80 Pixel"_qs);
        EXPECT_EQ(dialog->SizeList()->itemText(20), u"6000 Pixel"_qs);
        EXPECT_EQ(dialog->SizeList()->itemData(10).toUInt(), 1024u);
    }
}

TEST_F(DlgThumbOptionsTest, TheEstimateKeepsItsFractionInTheUsersLocaleAndFollowsSizeAndQuality) {
    struct SCase {
        uint32_t size;
        uint32_t quality;
        QString kilobytes;
    };
    // The figure grows in proportion to the quality. The 200 pixel entry costs 12.00 KB at 100, so
    // 75 gives 9.00. The two decimals are kept even for a round value such as 500.00.
    for (const SCase& c : {SCase{80, 100, u"2.67"_qs}, SCase{200, 75, u"9.00"_qs}, SCase{6000, 25, u"833.33"_qs},
                           SCase{1600, 75, u"500.00"_qs}}) {
        m_info = Record(c.size, c.size, c.quality, 0);
        const auto dialog = Open(nullptr);
        EXPECT_EQ(dialog->DiskSpaceText()->text(),
                  u"The required disk space per thumbnail is about "_qs + c.kilobytes + u" KB."_qs)
            << c.size << " at " << c.quality;
    }
    m_info = Record(80, 80, 100, 0);
    const auto dialog = Open(nullptr);
    dialog->SizeList()->setCurrentIndex(4);
    EXPECT_EQ(dialog->DiskSpaceText()->text(), u"The required disk space per thumbnail is about 12.00 KB."_qs);
    dialog->QualitySlider()->setFocus();
    // Home takes the quality from 100 to 25, so the estimate falls to a quarter, from 12.00 to
    // 3.00 KB.
    QTest::keyClick(dialog->QualitySlider(), Qt::Key_Home);
    EXPECT_EQ(dialog->QualityText()->text(), u"25%"_qs);
    EXPECT_EQ(dialog->DiskSpaceText()->text(), u"The required disk space per thumbnail is about 3.00 KB."_qs);
    // Index -1 means that no size is selected. The text is then emptied, so no figure from the
    // earlier selection remains.
    dialog->SizeList()->setCurrentIndex(-1);
    EXPECT_EQ(dialog->DiskSpaceText()->text(), QString());
}

TEST_F(DlgThumbOptionsTest, WithAnEngineTheEstimateAddsTheDatabasesImagesCountedOnOpening) {
    AddFiles(1000);
    m_info = Record(80, 80, 100, 0);
    // The total comes from the unrounded size: 1000 times 2.6667 KB divided by 1024 is 2.60 MB,
    // whereas the displayed 2.67 would give 2.61.
    const auto dialog = Open(&m_engine);
    const QString first = u"The required disk space per thumbnail is about 2.67 KB."_qs;
    EXPECT_EQ(dialog->DiskSpaceText()->text(),
              first + u"\r\nFor all 1,000 images in the database this would result in a disk space usage of "
                      u"approx. 2.60 MB."_qs);
    // These files arrive after the dialog has opened, and the text still says 1,000 because the
    // count is taken once on opening. Choosing another size recalculates the total with that
    // count: 3,333.33 KB times 1000 divided by 1024 is 3,255.21 MB.
    AddFiles(24);
    dialog->SizeList()->setCurrentIndex(20);
    EXPECT_EQ(dialog->DiskSpaceText()->text(),
              u"The required disk space per thumbnail is about 3,333.33 KB.\r\nFor all 1,000 images in the "
              u"database this would result in a disk space usage of approx. 3,255.21 MB."_qs);
}

TEST_F(DlgThumbOptionsTest, TheSliderRunsFromLowToHighQualityInStepsOfOneAndFive) {
    m_info = Record(200, 200, 90, 0);
    const auto dialog = Open(nullptr);
    QSlider& slider = *dialog->QualitySlider();
    EXPECT_EQ(slider.minimum(), 25);
    EXPECT_EQ(slider.maximum(), 100);
    EXPECT_EQ(slider.tickInterval(), 5);
    EXPECT_EQ(slider.value(), 90);
    EXPECT_EQ(dialog->QualityText()->text(), u"90%"_qs);
    // Starting from 90, Right adds one and PageUp adds five, giving 91 and then 96. End goes to
    // the upper limit of 100.
    slider.setFocus();
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_EQ(dialog->QualityText()->text(), u"91%"_qs);
    QTest::keyClick(&slider, Qt::Key_PageUp);
    EXPECT_EQ(dialog->QualityText()->text(), u"96%"_qs);
    QTest::keyClick(&slider, Qt::Key_End);
    EXPECT_EQ(dialog->QualityText()->text(), u"100%"_qs);
    EXPECT_FALSE(dialog->grab().isNull());
}

TEST_F(DlgThumbOptionsTest, OkWritesTheSquareSizeQualityAndOnlyTheEmbeddedPreviewBit) {
    struct SCase {
        uint32_t flags;
        bool checked;
        bool tick;
        uint32_t written;
    };
    // Only the lowest bit belongs to the check box. 0x6 opens unchecked although other bits are
    // set, and one click writes 1; 0x7 opens checked, and one click writes 0. The remaining bits
    // are dropped on OK, so 0xFFFFFFFF comes back as 1.
    for (const SCase& c : {SCase{0xFFFF'FFFFu, true, false, 1}, SCase{0xFFFF'FFFEu, false, false, 0},
                           SCase{0x6u, false, true, 1}, SCase{0x7u, true, true, 0}}) {
        m_info = Record(250, 180, 60, c.flags);
        const auto dialog = Open(&m_engine);
        EXPECT_EQ(dialog->EmbeddedPreview()->isChecked(), c.checked) << c.flags;
        if (c.tick)
            dialog->EmbeddedPreview()->click();
        // Entry 6 is 400 pixels. OK writes it to both sides, so the 250 x 180 record becomes
        // square.
        dialog->SizeList()->setCurrentIndex(6);
        dialog->QualitySlider()->setValue(80);
        QTest::mouseClick(dialog->Button(CDlgThumbOptions::IdOk), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(m_info.MaxWidth, 400u);
        EXPECT_EQ(m_info.MaxHeight, 400u);
        EXPECT_EQ(m_info.Quality, 80u);
        EXPECT_EQ(m_info.Flags, c.written) << c.flags;
        EXPECT_EQ(m_info.Kind, 0u);
        EXPECT_EQ(m_info.BitsPerPixel, 24u);
    }
    // By this point the runs above have left the coach message marked as suppressed.
    EXPECT_TRUE(IsCoachMessageSuppressed(CDlgThumbOptions::CoachMessageId));
    EXPECT_TRUE(LoadTavora4String(CDlgThumbOptions::CoachMessageId)
                    .startsWith(u"<b>Note:</b>These settings will only affect new thumbnails."_qs));
}

TEST_F(DlgThumbOptionsTest, CancelLeavesTheSettingsButTheKindAndDepthAreSetOnOpening) {
    m_info = Record(250, 180, 60, 0x6);
    const auto dialog = Open(&m_engine);
    // Kind and depth change as soon as the dialog opens, before any button is pressed, so Cancel
    // does not bring back the 7 and 8 of the record.
    EXPECT_EQ(m_info.Kind, 0u);
    EXPECT_EQ(m_info.BitsPerPixel, 24u);
    // Size, quality and check box are all moved away from the record's values, so a Cancel that
    // wrote any of them would show below.
    dialog->SizeList()->setCurrentIndex(12);
    dialog->QualitySlider()->setValue(99);
    dialog->EmbeddedPreview()->click();
    QTest::mouseClick(dialog->Button(CDlgThumbOptions::IdCancel), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(m_info.MaxWidth, 250u);
    EXPECT_EQ(m_info.MaxHeight, 180u);
    EXPECT_EQ(m_info.Quality, 60u);
    EXPECT_EQ(m_info.Flags, 0x6u);
    EXPECT_EQ(m_info.Kind, 0u);
    EXPECT_EQ(m_info.BitsPerPixel, 24u);
}

} // namespace
