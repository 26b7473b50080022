/*
 * Checks the dialog that asks which page and which resolution of an image to open. Open builds and
 * shows a dialog for a list of resolutions, the current page and the page count, and the small
 * accessors find its controls by id. The tests then choose a line or type a page, press a button
 * and read the result, resolution and page from the dialog. Choices reach GetResolution and
 * GetPage only through an accepted OK, so both a refused page and Cancel leave the opening values.
 */
#include "imageeditor/DlgImgPageMultiResChooser.h"

#include "GuiTestApplication.h"
#include "TQWnd.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Dialog = CDlgImgPageMultiResChooser;

class DlgImgPageMultiResChooserTest : public ::testing::Test {
protected:
    void Open(const Dialog::Resolutions& resolutions, int page, int pages) {
        // Widgets need an application object, so this comes before the dialog is made.
        GuiTestApplication();
        // Assigning to the pointer destroys the dialog of the previous case, which lets the table
        // tests call Open once per row.
        dialog = std::make_unique<Dialog>(resolutions, page, pages);
        dialog->show();
        QApplication::processEvents();
    }
    template <typename T>
    T* Item(int32_t id) const { return static_cast<T*>(CTQWnd::GetDlgItem(dialog.get(), uint32_t(id))); }
    QSpinBox* Page() const { return Item<QSpinBox>(Dialog::IdPage); }
    QComboBox* Resolutions() const { return Item<QComboBox>(Dialog::IdResolutions); }
    // Writes into the spin box's inner line edit. QSpinBox::setValue would clamp, turning 4 into 3
    // in a file of three pages, and the refusal could never be reached.
    void TypePage(const QString& text) const {
        Page()->findChild<QLineEdit*>()->setText(text);
    }
    void ClickOk() const {
        // QDialog::Accepted is 1, which serves as the control id of the OK button. Cancel is found
        // under 2.
        Item<QPushButton>(QDialog::Accepted)->click();
        QApplication::processEvents();
    }

    std::unique_ptr<Dialog> dialog;
};

} // namespace

TEST_F(DlgImgPageMultiResChooserTest, ASinglePageFileWithResolutionsOffersOnlyTheResolutions) {
    Open({{1024, 768}, {512, 384}}, 1, 1);
    EXPECT_EQ(dialog->windowTitle(), u"Multipage / MultiRes Image"_qs);
    // The default line always precedes the given resolutions, so two of them make three lines.
    ASSERT_EQ(Resolutions()->count(), 3);
    EXPECT_EQ(Resolutions()->itemText(0), u"Default Resolution"_qs);
    EXPECT_EQ(Resolutions()->itemText(1), u"1024x768"_qs);
    EXPECT_EQ(Resolutions()->itemText(2), u"512x384"_qs);
    EXPECT_EQ(Resolutions()->currentIndex(), 0);
    EXPECT_TRUE(Resolutions()->isEnabled());
    EXPECT_FALSE(Page()->isEnabled());
    EXPECT_FALSE(Item<QLabel>(Dialog::IdPageText)->isEnabled());
    EXPECT_TRUE(Resolutions()->hasFocus());
}

TEST_F(DlgImgPageMultiResChooserTest, AMultiPageFileWithoutResolutionsOffersOnlyThePage) {
    Open({}, 1, 3);
    ASSERT_EQ(Resolutions()->count(), 1);
    EXPECT_EQ(Resolutions()->itemText(0), u"Default Resolution"_qs);
    EXPECT_FALSE(Resolutions()->isEnabled());
    EXPECT_FALSE(Item<QLabel>(Dialog::IdResolutionText)->isEnabled());
    EXPECT_TRUE(Page()->isEnabled());
    EXPECT_TRUE(Page()->hasFocus());
    EXPECT_EQ(Page()->value(), 1);
    EXPECT_EQ(Page()->maximum(), 3);
}

TEST_F(DlgImgPageMultiResChooserTest, TheChosenLineGivesItsResolution) {
    struct SCase {
        int line;
        std::pair<uint32_t, uint32_t> resolution;
    } cases[] = {{0, {0, 0}}, {1, {1024, 768}}, {2, {640, 480}}};
    for (const SCase& c : cases) {
        Open({{1024, 768}, {640, 480}}, 1, 2);
        Resolutions()->setCurrentIndex(c.line);
        TypePage(u"2"_qs);
        ClickOk();
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << c.line;
        EXPECT_EQ(dialog->GetResolution(), c.resolution) << c.line;
        EXPECT_EQ(dialog->GetPage(), 2u) << c.line;
    }
}

// Pages past the file's count are refused as well as 0 and 10000, naming the bound; a hostile
// page count keeps its bound at 9999 instead of wrapping through its low 16 bits.
TEST_F(DlgImgPageMultiResChooserTest, PagesOutsideTheFileAreRefusedAndTheDialogStaysOpen) {
    struct SCase {
        int pages;
        const char16_t* typed;
        bool accepted;
        int bound;
    } cases[] = {
        {3, u"0", false, 3}, {3, u"4", false, 3}, {3, u"10000", false, 3}, {3, u"3", true, 3},
        {65536, u"10000", false, 9999}, {65536, u"9999", true, 9999}, {65537, u"2", true, 9999},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages << " pages, typed " << QString::fromUtf16(c.typed).toStdString());
        Open({}, 1, c.pages);
        EXPECT_EQ(Page()->maximum(), c.bound);
        TypePage(QString::fromUtf16(c.typed));
        ClickOk();
        EXPECT_EQ(dialog->isVisible(), !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(dialog->GetPage(), QString::fromUtf16(c.typed).toUInt());
            continue;
        }
        // The message does not block: the click has returned and the message is still open, so it
        // can be inspected here.
        ASSERT_TRUE(dialog->RangeMessage());
        EXPECT_TRUE(dialog->RangeMessage()->isVisible());
        EXPECT_EQ(dialog->RangeMessage()->text(),
                  QStringLiteral("Please enter an integer between 1 and %1.").arg(c.bound));
        // Closed before the next row replaces the dialog that it belongs to.
        dialog->RangeMessage()->close();
        // The refused text must not reach the result, which is still the page given to Open.
        EXPECT_EQ(dialog->GetPage(), 1u);
    }
}

TEST_F(DlgImgPageMultiResChooserTest, CancelKeepsTheDefaults) {
    Open({{1024, 768}}, 1, 2);
    Resolutions()->setCurrentIndex(1);
    Item<QPushButton>(2)->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(dialog->GetResolution(), std::make_pair(0u, 0u));
    EXPECT_EQ(dialog->GetPage(), 1u);
}
