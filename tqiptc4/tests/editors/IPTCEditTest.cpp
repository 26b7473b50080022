// The IPTC pages' text fields: the window colour behind them whenever they lack the
// focus, the colours they inherit with it, and the dataset's length limit.
#include "editors/iptc/IPTCEdit.h"
#include "editors/iptc/IPTCEditLook.h"

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using tqeditors::CIPTCEdit;
using tqeditors::CIPTCEditLook;

namespace {

// A dialog whose own palette paints fields in a colour of its own, as a dialog's read-only
// fields would look without the control's care.
class IPTCEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        QPalette palette = m_dialog.palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Base, kDialogBase);
        m_dialog.setPalette(palette);
        auto* layout = new QVBoxLayout(&m_dialog);
        layout->addWidget(&m_field);
        layout->addWidget(&m_other);
        m_dialog.resize(300, 120);
        m_dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dialog));
    }

    // A pixel inside the field, clear of its frame and its text.
    static QColor Inside(QWidget& widget) {
        const QImage image = widget.grab().toImage();
        return image.pixelColor(image.width() - 6, image.height() / 2);
    }

    const QColor kDialogBase{200, 100, 40};
    QDialog m_dialog;
    CIPTCEdit m_field;
    QLineEdit m_other;
};

} // namespace

// A read-only field without focus shows the window colour; clicking into it brings the
// inherited colours at once, leaving it the window colour again.
TEST_F(IPTCEditTest, ReadOnlyFieldShowsTheWindowColourWithoutFocus) {
    const QColor window = QApplication::palette().color(QPalette::Active, QPalette::Base);
    ASSERT_NE(window, kDialogBase);
    m_field.setReadOnly(true);
    m_other.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Inside(m_field), window);
    EXPECT_EQ(Inside(m_other), kDialogBase);

    QTest::mouseClick(&m_field, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(m_field.hasFocus());
    EXPECT_EQ(Inside(m_field), kDialogBase);

    m_other.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Inside(m_field), window);
}

// A disabled field keeps the window colour, not the dialog's disabled look.
TEST_F(IPTCEditTest, DisabledFieldKeepsTheWindowColour) {
    m_field.setEnabled(false);
    QApplication::processEvents();
    EXPECT_EQ(Inside(m_field), QApplication::palette().color(QPalette::Active, QPalette::Base));
}

// The dataset's MAXLEN stops typing; without one the field takes the usual length.
TEST_F(IPTCEditTest, MaxLenStopsTyping) {
    m_field.SetDatasetNumber(105);
    EXPECT_EQ(m_field.DatasetNumber(), 105u);
    CTQIPTCINI::STagInfo tag;
    tag.MAXLEN = 32;
    m_field.LimitText(tag);
    m_field.setFocus();
    QTest::keyClicks(&m_field, QString(40, u'x'));
    EXPECT_EQ(m_field.text().size(), 32);
    tag.MAXLEN = 0;
    m_field.LimitText(tag);
    QTest::keyClicks(&m_field, QString(40, u'y'));
    EXPECT_EQ(m_field.text().size(), 72);
}

// The several-line form cuts what goes beyond its limit, typed or pasted.
TEST_F(IPTCEditTest, MultiLineFieldCutsBeyondItsLimit) {
    QPlainTextEdit text;
    CIPTCEditLook look(&text);
    look.SetMaxLength(10);
    text.setPlainText(u"first line\nsecond"_qs);
    EXPECT_EQ(text.toPlainText(), u"first line"_qs);
    text.show();
    text.setFocus();
    QTest::keyClicks(&text, u"abc"_qs);
    EXPECT_EQ(text.toPlainText().size(), 10);
}
