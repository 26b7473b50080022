// "Color Combine" lists the editor's open images by title, proposes the images named
// after each channel, and on OK gives copies of the chosen images as the channels.
#include "OpenImagesFixture.h"
#include "imageeditor/DlgColorCombine.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// A 4 x 3 grey bitmap of one level.
LBitmap Plane(int level) {
    LBitmap bitmap;
    EXPECT_EQ(bitmap.Create(4, 3, 8), LBase::Success);
    // The multiplication repeats the level in three bytes: 40 gives 0x282828. Levels must stay
    // within 0..255, or they would carry into the next byte.
    EXPECT_EQ(bitmap.Fill(uint32_t(level) * 0x010101u), LBase::Success);
    return bitmap;
}

class DlgColorCombineTest : public OpenImagesFixture {
protected:
    // Hides the inherited function of the same name, which takes a bitmap; the tests here need
    // just a grey level to tell the images apart.
    void OpenTitled(const QString& title, int level) { OpenImagesFixture::OpenTitled(title, Plane(level)); }
    static QStringList Items(QComboBox& combo) {
        QStringList items;
        for (int i = 0; i < combo.count(); ++i)
            items << combo.itemText(i);
        return items;
    }
};

// Both "blue5" and "Blue5" are open, with levels 10 and 40, so the level found in the first
// channel tells which one was taken.
TEST_F(DlgColorCombineTest, ImagesNamedAfterAChannelAreProposedForIt) {
    for (const auto& [title, level] : {std::pair{u"Red5"_qs, 200}, {u"blue5"_qs, 10}, {u"Green5"_qs, 120},
                                       {u"Blue5"_qs, 40}, {u"Alpha"_qs, 1}})
        OpenTitled(title, level);
    CDlgColorCombine dialog(0);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.ChannelNames(), (QStringList{u"Blue"_qs, u"Green"_qs, u"Red"_qs}));
    // Capitals sort before small letters, which puts "blue5" after "Red5".
    const QStringList sorted{u"Alpha"_qs, u"Blue5"_qs, u"Green5"_qs, u"Red5"_qs, u"blue5"_qs};
    const QString proposed[] = {u"Blue5"_qs, u"Green5"_qs, u"Red5"_qs};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(dialog.Label(i).text(), dialog.ChannelNames()[qsizetype(i)]);
        EXPECT_EQ(Items(dialog.Combo(i)), sorted) << i;
        EXPECT_EQ(dialog.Combo(i).currentText(), proposed[i]) << i;
    }
    EXPECT_EQ(dialog.Combo(3).count(), 0);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Levels follow the order of the channel names, blue, green, red, and not the order in which
    // the images were opened.
    const int levels[] = {40, 120, 200};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(dialog.GetChannels()[i].Image(), Plane(levels[i]).Image()) << i;
    EXPECT_FALSE(dialog.GetChannels()[3].IsAllocated());
    // The application merges them into one new image.
    const size_t open = m_template.GetDocumentCount();
    ASSERT_TRUE(m_app->MergeColors(&dialog.GetChannels(), dialog.GetModel()));
    ASSERT_EQ(m_template.GetDocumentCount(), open + 1);
    auto* merged = dynamic_cast<CTQImgDoc*>(m_template.GetDocuments().back().data());
    ASSERT_NE(merged, nullptr);
    ASSERT_NE(merged->GetBitmap(), nullptr);
    // The masks drop the alpha byte. Channels 40, 120 and 200 were given as blue, green and red,
    // so the pixel is red 200, green 120, blue 40.
    EXPECT_EQ(merged->GetBitmap()->Image().pixel(2, 1) & 0xFFFFFF, qRgb(200, 120, 40) & 0xFFFFFF);
}

TEST_F(DlgColorCombineTest, ATitleThatDiffersInCaseIsNotProposed) {
    OpenTitled(u"Alpha"_qs, 1);
    OpenTitled(u"blue5"_qs, 2);
    CDlgColorCombine dialog(0);
    dialog.OnInitDialog();
    // With no matching title the first entry in sorted order stays selected, here "Alpha".
    EXPECT_EQ(dialog.Combo(0).currentText(), u"Alpha"_qs);
}

TEST_F(DlgColorCombineTest, TheFourthRowIsForCmykAlone) {
    OpenTitled(u"Cyan1"_qs, 1);
    const struct {
        int model;
        QStringList names;
    } cases[] = {
        {0, {u"Blue"_qs, u"Green"_qs, u"Red"_qs}},
        {1, {u"Cyan"_qs, u"Magenta"_qs, u"Yellow"_qs, u"Black"_qs}},
        {2, {u"Hue"_qs, u"Saturation"_qs, u"Value"_qs}},
        {3, {u"Hue"_qs, u"Lightness"_qs, u"Saturation"_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        CDlgColorCombine dialog(c.model);
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.ChannelNames(), c.names);
        // The dialog is never shown, so isVisible would be false for every row; isHidden still
        // tells a row hidden on purpose from the others.
        EXPECT_EQ(dialog.Label(3).isHidden(), c.model != 1);
        EXPECT_EQ(dialog.Combo(3).isHidden(), c.model != 1);
        EXPECT_EQ(dialog.Combo(3).isEnabled(), c.model == 1);
        // One image is open, so a filled list has one entry; for the three-channel models the
        // fourth list stays empty.
        EXPECT_EQ(dialog.Combo(3).count(), c.model == 1 ? 1 : 0);
    }
}

TEST_F(DlgColorCombineTest, AMissingSelectionOrTemplateCancels) {
    OpenTitled(u"One"_qs, 5);
    {
        CDlgColorCombine dialog(0);
        dialog.OnInitDialog();
        // Index -1 clears the selection of one needed channel, which is enough to cancel and leave
        // even the first channel without a bitmap.
        dialog.Combo(1).setCurrentIndex(-1);
        dialog.accept();
        EXPECT_EQ(dialog.result(), IDCANCEL);
        EXPECT_FALSE(dialog.GetChannels()[0].IsAllocated());
    }
    // A document closed while the dialog is open is no selection either.
    {
        CDlgColorCombine dialog(0);
        dialog.OnInitDialog();
        for (const QPointer<TQDocument>& document : m_template.GetDocuments())
            document->OnCloseDocument();
        // No event loop runs here, so pending deferred deletions are delivered by hand before the
        // dialog looks at its documents again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialog.accept();
        EXPECT_EQ(dialog.result(), IDCANCEL);
    }
    // Without a template the dialog already cancels while it initialises, so accept is not called
    // in this case.
    m_app->SetImgDocTemplate(nullptr);
    CDlgColorCombine dialog(0);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.result(), IDCANCEL);
}

} // namespace
