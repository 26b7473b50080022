/*
 * Puts CTQGUITipStatic and TQGUIHTMLStatic in the place of a dialog's label and checks what they
 * paint, how they answer tool tip messages and where their text comes from. The Dialog class
 * supplies the label, and SubclassDlgItem finds it by its number and takes over its geometry or
 * text. Painted results are read from grabbed images, so the white dialog background is part of
 * the checks.
 */
#include "KSBlob.h"
#include "MultiMonitor.h"
#include "TQGUIHTMLStatic.h"
#include "TQGUIHTMLWnd.h"
#include "TQGUITipStatic.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr uint32_t kPlaceholder = 1200;

// A dialog with a label placeholder at (10, 10) of the size given.
class Dialog : public QWidget {
public:
    explicit Dialog(QSize placeholder) {
        resize(200, 120);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
        label.setParent(this);
        label.setText(u"<b>Label</b>"_qs);
        label.setGeometry(QRect(QPoint(10, 10), placeholder));
        // The number by which SubclassDlgItem is asked for the label.
        label.setProperty("TQCtrlId", kPlaceholder);
    }
    QLabel label;
};

// Loose limits that accept shades of the icon's blue but refuse the white background, whose red is
// 255.
bool IsHelpBlue(QColor c) {
    return c.blue() > 150 && c.red() < 100;
}

TEST(TipStaticTest, TheIconFollowsItsAlignment) {
    // The icon is 16 x 16. In a 40 x 30 control the centred icon starts at (40 - 16) / 2 = 12 and
    // (30 - 16) / 2 = 7, the far corner at 24 and 14. In a 10 x 10 control those offsets would be
    // negative, and 0 is expected instead.
    const struct {
        QSize size;
        uint32_t align;
        QPoint icon;
    } cases[] = {{{40, 30}, 0x01 | 0x08, {0, 0}},
                 {{40, 30}, 0x02 | 0x10, {12, 7}},
                 {{40, 30}, 0x04 | 0x20, {24, 14}},
                 {{10, 10}, 0x04 | 0x20, {0, 0}},
                 {{10, 10}, 0x02 | 0x10, {0, 0}}};
    for (const auto& c : cases) {
        Dialog dialog(c.size);
        CTQGUITipStatic tip;
        ASSERT_TRUE(tip.SubclassDlgItem(kPlaceholder, &dialog));
        tip.SetAlign(c.align);
        EXPECT_EQ(tip.geometry(), QRect(QPoint(10, 10), c.size));
        EXPECT_FALSE(dialog.label.isVisible());
        const QImage image = dialog.grab().toImage();
        EXPECT_EQ(tip.IconRect(), (CRect{c.icon.x(), c.icon.y(), c.icon.x() + 16, c.icon.y() + 16}));
        // The disc's left part, in dialog coordinates.
        const QPoint onDisc = QPoint(10, 10) + c.icon + QPoint(3, 8);
        if (onDisc.x() < 10 + c.size.width() && onDisc.y() < 10 + c.size.height()) {
            EXPECT_TRUE(IsHelpBlue(image.pixelColor(onDisc))) << c.align;
        }
        // The icon is clipped to the control: with a width of 10 it would reach x = 26, yet the
        // pixel at x = 22 has to stay white.
        EXPECT_EQ(image.pixelColor(10 + c.size.width() + 2, 12), QColor(Qt::white));
    }
}

TEST(TipStaticTest, OnlyTheIconAnswersTheTip) {
    Dialog dialog({100, 40});
    CTQGUITipStatic tip;
    ASSERT_TRUE(tip.SubclassDlgItem(kPlaceholder, &dialog));
    tip.SetText(u"<b>Help</b>"_qs);
    dialog.grab();
    // Only code 0 over the icon is answered. The record starts with an old text, so the empty
    // texts expected in the other two cases show that a refusal clears it.
    const struct {
        uintptr_t code;
        QPoint at;
        intptr_t answer;
        QString text;
    } cases[] = {{0, {5, 5}, 1, u"<b>Help</b>"_qs},
                 {0, {50, 30}, 0, QString()},
                 {1, {5, 5}, 0, QString()}};
    for (const auto& c : cases) {
        CTQGUIHTMLWnd::SMsg record;
        record.Text = u"old"_qs;
        record.ID = 5;
        record.Point = CPoint::FromQPoint(tip.mapToGlobal(c.at));
        EXPECT_EQ(tip.OnTQToolTipMsg(c.code, reinterpret_cast<intptr_t>(&record)), c.answer);
        EXPECT_EQ(record.Text, c.text);
    }
}

TEST(TipStaticTest, MovingOntoTheIconShowsTheTipAtOnce) {
    Dialog dialog({100, 40});
    dialog.show();
    CTQGUITipStatic tip;
    ASSERT_TRUE(tip.SubclassDlgItem(kPlaceholder, &dialog));
    tip.SetText(u"Help"_qs);
    dialog.grab();
    EXPECT_EQ(tip.ToolTip().MaxWidth(), 300);
    QPoint cursor;
    // Only the cursor is replaced. The setting is static and the lambda refers to a local
    // variable, so it is reset before the test returns.
    CTQToolTip::SetEnvironment({{}, [&] { return cursor; }, {}});
    const struct {
        QPoint at;
        bool shown;
    } cases[] = {{{60, 20}, false}, {{5, 5}, true}};
    for (const auto& c : cases) {
        cursor = tip.mapToGlobal(c.at);
        QTest::mouseMove(&tip, c.at);
        QCoreApplication::processEvents();
        // No timer is fired or waited for here; the mouse move alone has to bring the tip up.
        EXPECT_EQ(tip.ToolTip().Visible(), c.shown);
    }
    CTQToolTip::SetEnvironment({});
}

TEST(TipStaticTest, TheTipTextComesFromAResource) {
    // The registered size covers the whole array, including the part after the inner null, but the
    // text is expected to end at that null. The failed load of id 8 must leave the earlier text in
    // place.
    static const char16_t text[] = u"Res\0tail";
    KSBlob::RegisterResource(u"tests"_qs, u"TIPTEXT"_qs, 7,
                             reinterpret_cast<const unsigned char*>(text), sizeof text);
    CTQGUITipStatic tip;
    tip.SetText(u"before"_qs);
    EXPECT_FALSE(tip.LoadResource(u"tests"_qs, 8, u"TIPTEXT"_qs));
    EXPECT_EQ(tip.TipText(), u"before"_qs);
    EXPECT_TRUE(tip.LoadResource(u"tests"_qs, 7, u"TIPTEXT"_qs));
    EXPECT_EQ(tip.TipText(), u"Res"_qs);
}

TEST(HTMLStaticTest, PaintsOnTheButtonFaceUnlessThePageSaysOtherwise) {
    const struct {
        QString text;
        QColor corner;
    } cases[] = {{u"<b>x</b>"_qs, QColorOf(GetSysColor(COLOR_BTNFACE))},
                 {u"<body bgcolor=\"#ff0000\" marginleft=\"30\">x</body>"_qs, QColor(Qt::red)}};
    for (const auto& c : cases) {
        Dialog dialog({120, 40});
        TQGUIHTMLStatic html;
        ASSERT_TRUE(html.SubclassDlgItem(kPlaceholder, &dialog));
        EXPECT_EQ(html.GetWindowText(), u"<b>Label</b>"_qs);
        html.SetWindowText(c.text);
        const QImage image = html.grab().toImage();
        // The bottom right corner lies clear of the short text, so it shows the background alone.
        EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), c.corner);
    }
}

TEST(HTMLStaticTest, AMissingPlaceholderIsRefused) {
    Dialog dialog({10, 10});
    TQGUIHTMLStatic html;
    EXPECT_FALSE(html.SubclassDlgItem(kPlaceholder + 1, &dialog));
}

} // namespace
