#include "foundation/HyperLink.h"
#include "GuiTestApplication.h"
#include "TQMessageBox.h"
#include "WidgetImage.h"

#include <QImage>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

struct SBox {
    QString text;
    uint32_t style = 0;
};

// A link in a dialog, with the launcher and the message box replaced by recorders.
class HyperLinkTest : public ::testing::Test {
protected:
    // The widgets of the fixture need the application before they are made.
    static void SetUpTestSuite() { GuiTestApplication(); }
    void SetUp() override {
        m_previousLauncher = CHyperLink::SetLauncher([this](const QString& url) {
            m_opened << url;
            return m_starts;
        });
        m_previousBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t) {
            m_boxes.push_back({text, style});
            return IDOK;
        });
        m_dialog.resize(400, 200);
        m_link = new CHyperLink(&m_dialog);
        m_link->setGeometry(10, 10, 300, 40);
    }
    void TearDown() override {
        CHyperLink::SetLauncher(m_previousLauncher);
        TQMessageBox::SetHandler(m_previousBox);
    }
    // The pixels of the link drawn in the colour, or nearly: text is drawn smoothed.
    int Pixels(QRgb colour) {
        const QImage image = WidgetImage(*m_link);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                const int distance = std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour)) +
                                     std::abs(qBlue(p) - qBlue(colour));
                count += distance <= 24 ? 1 : 0;
            }
        return count;
    }

    QWidget m_dialog;
    CHyperLink* m_link = nullptr;
    QStringList m_opened;
    bool m_starts = true;
    std::vector<SBox> m_boxes;
    CHyperLink::Launcher m_previousLauncher;
    TQMessageBox::Handler m_previousBox;
};

const QString kURL = u"https://www.example.org/tavora"_qs;

TEST_F(HyperLinkTest, AnEmptyTextShowsTheURLAndTheTipIsTheURL) {
    m_link->SetURL(kURL);
    m_dialog.show();
    EXPECT_EQ(m_link->text(), kURL);
    EXPECT_EQ(m_link->toolTip(), kURL);
    // Fitted to its text, from the left edge and the top.
    const QSize extent = QFontMetrics(m_link->font()).size(Qt::TextSingleLine, kURL);
    EXPECT_EQ(m_link->geometry(), QRect(QPoint(10, 10), extent));
    EXPECT_TRUE(m_link->font().underline());
    EXPECT_EQ(m_link->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(HyperLinkTest, TheDialogTextStaysAndTheURLIsTheTip) {
    m_link->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_link->setText(u"Our site"_qs);
    m_link->SetURL(kURL);
    m_link->PreSubclassWindow();
    EXPECT_EQ(m_link->text(), u"Our site"_qs);
    EXPECT_EQ(m_link->toolTip(), kURL);
    const QRect geometry = m_link->geometry();
    EXPECT_EQ(geometry.right(), 309);
    EXPECT_EQ(geometry.center().y(), QRect(10, 10, 300, 40).center().y());
}

TEST_F(HyperLinkTest, AFailedOpenShowsTheReasonAndStaysUnvisited) {
    m_link->SetURL(kURL);
    m_dialog.show();
    m_starts = false;
    QTest::mouseClick(m_link, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(m_opened, QStringList{kURL});
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, u"Unable to open hyperlink:\n\nThere is no application associated\n"
                               "with the given filename extension."_qs);
    EXPECT_EQ(m_boxes[0].style & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_FALSE(m_link->GetVisited());
    EXPECT_GT(Pixels(qRgb(0, 0, 238)), 0);
}

TEST_F(HyperLinkTest, ASuccessfulOpenPaintsTheVisitedColour) {
    m_link->SetURL(kURL);
    m_dialog.show();
    EXPECT_EQ(Pixels(qRgb(85, 26, 139)), 0);
    QTest::mouseClick(m_link, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(m_link->GetVisited());
    EXPECT_GT(Pixels(qRgb(85, 26, 139)), 0);
    EXPECT_EQ(Pixels(qRgb(0, 0, 238)), 0);
    EXPECT_EQ(m_link->palette().color(QPalette::WindowText), QColor(85, 26, 139));
}

TEST_F(HyperLinkTest, EveryShellCodeHasItsText) {
    struct Case {
        int code;
        QString text;
    };
    const Case cases[] = {{0, u"The operating system is out\nof memory or resources."_qs},
                          {26, u"A sharing violation occurred. "_qs},
                          {32, u"The specified dynamic-link library was not found."_qs},
                          {33, u"Unknown Error (33) occurred."_qs},
                          {-7, u"Unknown Error (-7) occurred."_qs}};
    for (const Case& c : cases)
        EXPECT_EQ(CHyperLink::ErrorText(c.code), c.text) << c.code;
}

TEST_F(HyperLinkTest, TheLinkCursorReplacesTheArrow) {
    m_link->SetLinkCursor(QCursor(Qt::PointingHandCursor));
    EXPECT_EQ(m_link->cursor().shape(), Qt::PointingHandCursor);
}

} // namespace
