/*
 * Checks TQMessageBox in two ways: with an installed handler that records each request and answers
 * at once, and with a real modal box whose button is clicked from a timer.
 */
#include "TQMessageBox.h"
#include "TQException.h"
#include "TQResultCodes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

struct SShown {
    QString text;
    uint32_t style;
    uint32_t helpId;
};

TEST(TQMessageBox, TheInstalledHandlerAnswersEveryBox) {
    std::vector<SShown> shown;
    const TQMessageBox::Handler previous =
        TQMessageBox::SetHandler([&shown](const QString& text, uint32_t style, uint32_t helpId) {
            shown.push_back({text, style, helpId});
            // The mask drops the icon bits, so MB_YESNO | MB_ICONQUESTION still compares equal to
            // MB_YESNO and is answered IDNO.
            return (style & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
        });
    EXPECT_EQ(TQMessageBox::Show(u"Delete?"_qs, MB_YESNO | MB_ICONQUESTION, 12), IDNO);
    EXPECT_EQ(TQMessageBox::Show(u"Done"_qs), IDOK);
    EXPECT_EQ(TQMessageBox::ShowException(std::runtime_error("disk full")), IDOK);
    const CTQException own(TQErr::FileRead, 5, u"file.cpp"_qs, 1);
    TQMessageBox::ShowException(own);

    // Fatal on purpose: the lines below index the vector.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].style, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(shown[0].helpId, 12u);
    EXPECT_EQ(shown[1].style, MB_OK);
    EXPECT_EQ(shown[2].text, u"disk full"_qs);
    EXPECT_EQ(shown[2].style, MB_OK | MB_ICONWARNING);
    // Compared with the exception's own message, so the test does not depend on its wording.
    EXPECT_EQ(shown[3].text, own.GetErrorMessage());

    // Puts the earlier handler back before shown goes out of scope. The call returns the handler
    // it replaces, here the recording one, so the result is not empty.
    EXPECT_TRUE(TQMessageBox::SetHandler(previous));
}

// A box shows its text as it is: a volume label or file name holding markup is not
// formatted, and the box's button gives its answer.
TEST(TQMessageBox, TextIsShownAsPlainText) {
    ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
    // Starts at a value other than the expected one, so the check below fails if the timer code
    // never ran.
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    // Queued before Show because Show blocks in its own event loop; the timer fires there, with
    // the box already modal.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Copied before the click, which ends the box.
        format = box->textFormat();
        text = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(TQMessageBox::Show(u"<b>CARD</b>"_qs, MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(text, u"<b>CARD</b>"_qs);
}

} // namespace
