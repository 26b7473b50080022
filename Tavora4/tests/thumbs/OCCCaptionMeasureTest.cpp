#include "PaneTestApp.h"
#include "TQDrawTextFormat.h"
#include "thumbs/OCCCaptionMeasure.h"
#include "thumbs/OCCListBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

// The caption laid out in full, as the row draws it.
int LaidOutHeight(const QFont& font, int width, const QString& caption) {
    const CTQDrawTextFormat format(COCCCaptionMeasure::Format);
    return format.Measure(QFontMetrics(font), QRect(0, 0, std::max(1, width), 1), caption).height();
}

QStringList Captions() {
    QStringList captions = {
        u""_qs,
        u" "_qs,
        u"Copy"_qs,
        u"Copy to 12"_qs,
        u"&Copy && move"_qs,
        u"   padded   "_qs,
        u"A caption long enough to wrap over several lines of this narrow list"_qs,
        u"Averylongwordwithoutanyspaceatallthatcannotbreakanywhere"_qs,
        u"Two\nlines"_qs,
        u"\nleading break"_qs,
        u"trailing break\n"_qs,
        u"Tab\tbetween"_qs,
        u"AVAVAVAV To Wa Ty Yo"_qs,
        u"office affluent fjord"_qs,
        u"Ãçéñöß Łódź Ærø"_qs,
        u"Über\u00ADschrift"_qs,
        u"no\u00A0break\u00A0here"_qs,
        u"line\u2028separator"_qs,
        u"e\u0301te\u0301"_qs,
        u"写真の整理"_qs,
        u"\U0001F642 Trip"_qs,
        u"שלום Copy"_qs,
    };
    // Around the point where the short way stops taking a caption, for wide and narrow letters.
    for (int n = 1; n <= 40; ++n) {
        captions.append(QString(n, u'W'));
        captions.append(QString(n * 2, u'i'));
        captions.append(QString(n, u'x') + u" "_qs + QString(n, u'x'));
        captions.append(u"AV"_qs.repeated(n));
        captions.append(u"f.r,T'"_qs.repeated(n));
    }
    return captions;
}

class OCCCaptionMeasureTest : public PaneAppFixture {};

TEST_F(OCCCaptionMeasureTest, EveryCaptionIsAsHighAsWhenLaidOutInFull) {
    QFont italic = QApplication::font();
    italic.setItalic(true);
    QFont big = QApplication::font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    const QStringList captions = Captions();
    for (const QFont& font : {QApplication::font(), italic, big}) {
        for (const int width : {1, 12, 40, 100, 152, 400}) {
            COCCCaptionMeasure measure(font, width);
            for (const QString& caption : captions)
                EXPECT_EQ(measure.Height(caption), LaidOutHeight(font, width, caption))
                    << "width " << width << " font " << font.toString().toStdString() << " caption \""
                    << caption.toStdString() << '"';
        }
    }
}

// The rows take the width of the list's viewport within the inset on each side, also when
// the list is filled while hidden, as the bar's lists of the other tabs are: its size was
// set then, but it has not laid out its viewport yet.
TEST_F(OCCCaptionMeasureTest, EveryRowIsAsHighAsItsCaptionLaidOutInFull) {
    QWidget parent;
    parent.resize(400, 500);
    parent.show();
    COCCListBox list(&parent);
    list.hide();
    list.Setup();
    list.setGeometry(0, 0, 200, 400);
    COCCListBox::ItemList items;
    const QStringList captions = Captions();
    for (const QString& caption : captions)
        items.emplace_back(caption, 1, QString());
    list.Fill(items);
    list.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(list.count(), captions.size());
    const int width = list.viewport()->width() - 2 * COCCListBox::Inset;
    for (int row = 0; row < captions.size(); ++row) {
        const int expected = LaidOutHeight(list.font(), width, captions[row]) + 2 * COCCListBox::Inset + 2;
        EXPECT_EQ(list.RowHeight(row), expected) << "caption \"" << captions[row].toStdString() << '"';
        EXPECT_EQ(list.visualRect(list.model()->index(row, 0)).height(), expected);
    }
    EXPECT_EQ(list.RowHeight(int(captions.size())), -1);
}

} // namespace
