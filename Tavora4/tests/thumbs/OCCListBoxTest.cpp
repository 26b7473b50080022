/*
 * Drives a COCCListBox with mouse, focus and context menu events and checks what it draws and what
 * it tells its parent. The parent is a CNotifyRecorder: each notification arrives there as a
 * window message and is kept with its record and the list's current row, and tests pick entries
 * out by code. Drawing is checked on pixels grabbed from the viewport, at places worked out from
 * the rows' visual rectangles. Rows exist after Fill, so each test fills the list before it asks
 * for positions.
 */
#include "KSWindowMessageEvent.h"
#include "PaneTestApp.h"
#include "TQDrawTextFormat.h"
#include "TQGUIWinDefs.h"
#include "TQPaintManager.h"
#include "thumbs/OCCListBox.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The list's parent: keeps every notification with the list's caret row at that moment.
class CNotifyRecorder : public QWidget {
public:
    // The record is a copy, because the message carries just a pointer to it and the tests look at
    // it after the message is over.
    struct SEntry {
        uint32_t code;
        COCCListBox::SNotify record;
        int currentRow;
    };
    std::vector<SEntry> entries;
    COCCListBox* list = nullptr;

    // Keeps the order of arrival and gives an empty list when the code never came.
    std::vector<SEntry> OfCode(uint32_t code) const {
        std::vector<SEntry> found;
        for (const SEntry& entry : entries)
            if (entry.code == code)
                found.push_back(entry);
        return found;
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() == KSWindowMessageEvent::EventType()) {
            // Window messages with another number are swallowed as well, but leave no entry. A row
            // of -2 means that no list was set, apart from Qt's -1 for no current row.
            const auto* message = static_cast<KSWindowMessageEvent*>(event);
            if (message->Message() == COCCListBox::NotifyMessage)
                entries.push_back({uint32_t(message->WParam()),
                                   *reinterpret_cast<const COCCListBox::SNotify*>(message->LParam()),
                                   list ? list->currentRow() : -2});
            return true;
        }
        return QWidget::event(event);
    }
};

class OCCListBoxTest : public PaneAppFixture {
protected:
    OCCListBoxTest() {
        // Set before anything can notify, so that entries carry the list's real row.
        m_parent.list = &m_list;
        m_parent.resize(220, 400);
        m_list.setGeometry(0, 0, 200, 400);
        m_list.SetPressPause(std::chrono::milliseconds(0));
        m_list.Setup();
        m_parent.show();
    }
    // Fixed colours keep the pixel checks independent of the default colours of a button.
    static SOCCItem Item(const QString& name, COLORREF background = 0x00305070) {
        SOCCItem item(name, 1, QString());
        item.Background = background;
        item.TextColor = 0;
        return item;
    }
    QPoint CentreOf(int row) const { return m_list.visualRect(m_list.model()->index(row, 0)).center(); }
    // What the rows show once the list has laid them out.
    QImage Grab() {
        QCoreApplication::processEvents();
        return m_list.viewport()->grab().toImage();
    }
    // Drops the alpha byte, so that pixels and colours compare by red, green and blue alone.
    QRgb PixelAt(const QImage& image, QPoint at) const { return image.pixel(at) & 0xFFFFFF; }
    // A COLORREF has red in its lowest byte and a QRgb has blue there: 0x00305070 becomes
    // 0x705030.
    static QRgb Rgb(COLORREF colour) { return QColorOf(colour).rgb() & 0xFFFFFF; }

    CNotifyRecorder m_parent;
    // Must stay declared after m_parent. Members are destroyed in reverse order, so the list goes
    // first and leaves its parent; the other way round m_parent would delete a child that is not
    // on the heap.
    COCCListBox m_list{&m_parent};
};

TEST_F(OCCListBoxTest, ALongCaptionWrapsAndItsRowGrowsWithIt) {
    const QString long_ = u"A caption long enough to wrap over several lines of this narrow list"_qs;
    m_list.Fill({Item(u"Short"_qs), Item(long_)});
    // Captions wrap within the viewport less the inset on both sides, so the expected height has
    // to be measured in the same width.
    const int width = m_list.viewport()->width() - 2 * COCCListBox::Inset;
    const CTQDrawTextFormat format(DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    const QFontMetrics metrics(m_list.font());
    const int wrapped = format.Measure(metrics, QRect(0, 0, width, 1), long_).height();
    EXPECT_GT(wrapped, 2 * metrics.height());
    EXPECT_EQ(m_list.visualRect(m_list.model()->index(1, 0)).height(), wrapped + 2 * 4 + 2);
    EXPECT_EQ(m_list.visualRect(m_list.model()->index(0, 0)).height(), metrics.height() + 2 * 4 + 2);
}

TEST_F(OCCListBoxTest, AClickCountsOnlyWhenReleasedOverTheRowItWentDownOn) {
    m_list.Fill({Item(u"One"_qs), Item(u"Two"_qs)});
    QTest::mousePress(m_list.viewport(), Qt::LeftButton, {}, CentreOf(0));
    QTest::mouseRelease(m_list.viewport(), Qt::LeftButton, {}, CentreOf(1));
    EXPECT_TRUE(m_parent.OfCode(COCCListBox::Clicked).empty());

    // Away from the centre where the button goes down, so the test can tell that the notification
    // reports the point of release.
    const QPoint inside = CentreOf(1) + QPoint(5, 1);
    QTest::mousePress(m_list.viewport(), Qt::LeftButton, {}, CentreOf(1));
    QTest::mouseRelease(m_list.viewport(), Qt::LeftButton, {}, inside);
    const auto clicks = m_parent.OfCode(COCCListBox::Clicked);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(QPoint(clicks[0].record.x, clicks[0].record.y), inside);
    EXPECT_EQ(clicks[0].record.row, 1);
}

TEST_F(OCCListBoxTest, ARowLooksPressedOnlyWhileTheCursorIsOverIt) {
    // Empty captions keep letters out of the pixels compared.
    m_list.Fill({Item(u""_qs), Item(u""_qs)});
    const QRect row = m_list.visualRect(m_list.model()->index(0, 0));
    // Two pixels in from the edge lies past the frame, which would otherwise be measured in place
    // of the gradient.
    const QPoint top(row.center().x(), row.top() + 2);
    const QPoint bottom(row.center().x(), row.bottom() - 2);
    // Grabs afresh at each call, so it sees the row as it is drawn at that moment.
    const auto brightness = [&](QPoint at) { return qGray(Grab().pixel(at)); };
    EXPECT_GT(brightness(top), brightness(bottom));
    QTest::mousePress(m_list.viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_TRUE(m_list.IsDrawnPressed(0));
    EXPECT_LT(brightness(top), brightness(bottom));
    // The button is still down here: leaving the row is enough to draw it raised again.
    QTest::mouseMove(m_list.viewport(), CentreOf(1));
    EXPECT_FALSE(m_list.IsDrawnPressed(0));
    EXPECT_GT(brightness(top), brightness(bottom));
    QTest::mouseRelease(m_list.viewport(), Qt::LeftButton, {}, CentreOf(1));
}

TEST_F(OCCListBoxTest, ARightClickOnARowSelectsItBeforeTellingTheParent) {
    m_list.Fill({Item(u"One"_qs), Item(u"Two"_qs)});
    m_list.setCurrentRow(0);
    // Twenty pixels under the last row, where no row lies. Such a click must neither notify nor
    // move the selection.
    const QPoint below(20, m_list.visualRect(m_list.model()->index(1, 0)).bottom() + 20);
    QContextMenuEvent outside(QContextMenuEvent::Mouse, below, m_list.viewport()->mapToGlobal(below));
    QCoreApplication::sendEvent(m_list.viewport(), &outside);
    EXPECT_TRUE(m_parent.OfCode(COCCListBox::ContextMenu).empty());
    EXPECT_EQ(m_list.currentRow(), 0);

    const QPoint on = CentreOf(1);
    QContextMenuEvent over(QContextMenuEvent::Mouse, on, m_list.viewport()->mapToGlobal(on));
    QCoreApplication::sendEvent(m_list.viewport(), &over);
    const auto menus = m_parent.OfCode(COCCListBox::ContextMenu);
    ASSERT_EQ(menus.size(), 1u);
    // The current row noted when the message came in is already 1, which proves that the selection
    // came first.
    EXPECT_EQ(menus[0].currentRow, 1);
    EXPECT_EQ(menus[0].record.row, 1);
    // The menu's point is in screen coordinates, unlike that of a click, which is in the
    // viewport's.
    EXPECT_EQ(QPoint(menus[0].record.x, menus[0].record.y), m_list.viewport()->mapToGlobal(on));
}

TEST_F(OCCListBoxTest, WithoutGradientPanelsRowsAreFlatButKeepTheirFrame) {
    const COLORREF b = 0x00305070;
    for (const bool gradient : {false, true}) {
        Settings().GradientPanels = gradient;
        // Filled again in each round, after the setting has changed. QRect's bottom and right are
        // the last pixels inside the row, so the frame can be read at exactly these places.
        m_list.Fill({Item(u""_qs, b)});
        const QImage image = Grab();
        const QRect row = m_list.visualRect(m_list.model()->index(0, 0));
        const int x = row.center().x();
        EXPECT_EQ(PixelAt(image, {x, row.top()}), Rgb(CTQPaintManager::LightenColor(b, 100))) << gradient;
        EXPECT_EQ(PixelAt(image, {row.left(), row.center().y()}), Rgb(CTQPaintManager::LightenColor(b, 100)));
        EXPECT_EQ(PixelAt(image, {x, row.bottom()}), Rgb(CTQPaintManager::DarkenColor(b, 100)));
        EXPECT_EQ(PixelAt(image, {row.right(), row.center().y()}), Rgb(CTQPaintManager::DarkenColor(b, 100)));
        // Looks just inside the frame at top and bottom and at the centre. A gradient has to
        // differ from the plain colour in at least one of the three.
        const bool flat = PixelAt(image, {x, row.top() + 1}) == Rgb(b) && PixelAt(image, row.center()) == Rgb(b) &&
                          PixelAt(image, {x, row.bottom() - 1}) == Rgb(b);
        EXPECT_EQ(flat, !gradient);
    }
}

TEST_F(OCCListBoxTest, GainingTheFocusTellsTheParentTheRowUnderTheCursor) {
    m_list.Fill({Item(u"One"_qs), Item(u"Two"_qs)});
    // A focus event has no position, so the list has to take the row from the cursor, which must
    // be placed before the event is sent.
    QCursor::setPos(m_list.viewport()->mapToGlobal(CentreOf(1)));
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(&m_list, &focus);
    const auto focused = m_parent.OfCode(COCCListBox::FocusGained);
    ASSERT_EQ(focused.size(), 1u);
    EXPECT_EQ(focused[0].record.row, 1);
    EXPECT_EQ(QPoint(focused[0].record.x, focused[0].record.y), CentreOf(1));
}

TEST_F(OCCListBoxTest, AfterFillingWithNothingNoRowHasAnItem) {
    m_list.Fill({Item(u"One"_qs)});
    const COCCListBox::ItemList* items = nullptr;
    // A value the call has to overwrite, since the right answer is 0.
    size_t position = 9;
    ASSERT_TRUE(m_list.FindItem(0, items, position));
    EXPECT_EQ(position, 0u);
    EXPECT_EQ((*items)[position].Name, u"One"_qs);
    m_list.Fill({});
    EXPECT_EQ(m_list.count(), 0);
    for (const int row : {-1, 0, 1})
        EXPECT_FALSE(m_list.FindItem(row, items, position)) << row;
}

// The rows Fill would give now: any change of a button, of the width the captions wrap in,
// or of the font, asks for a new fill.
TEST_F(OCCListBoxTest, TellsWhetherItsRowsAreThoseOfTheItemsNow) {
    const COCCListBox::ItemList items = {Item(u"One"_qs), Item(u"Two"_qs)};
    m_list.Fill(items);
    EXPECT_TRUE(m_list.IsFilledWith(items));
    const struct {
        const char* change;
        void (*apply)(SOCCItem&);
    } changes[] = {
        {"caption", [](SOCCItem& item) { item.Name += u'!'; }},
        {"id", [](SOCCItem& item) { ++item.Id; }},
        {"target", [](SOCCItem& item) { item.Target = u"t"_qs; }},
        {"background", [](SOCCItem& item) { item.Background ^= 1; }},
        {"text colour", [](SOCCItem& item) { item.TextColor ^= 1; }},
    };
    for (const auto& c : changes) {
        COCCListBox::ItemList changed = items;
        // Changes the second item, so a comparison that ends after the first would be caught. The
        // colours differ by their lowest bit alone, 0x00305070 against 0x00305071.
        c.apply(changed[1]);
        EXPECT_FALSE(m_list.IsFilledWith(changed)) << c.change;
    }
    EXPECT_FALSE(m_list.IsFilledWith({items[0]}));
    EXPECT_FALSE(m_list.IsFilledWith({items[1], items[0]}));

    // From 200 down to 160, which changes the width the captions wrap in although the items are
    // the same.
    m_list.resize(m_list.width() - 40, m_list.height());
    EXPECT_FALSE(m_list.IsFilledWith(items)) << "narrower";
    m_list.Fill(items);
    EXPECT_TRUE(m_list.IsFilledWith(items));
    QFont bigger = m_list.font();
    bigger.setBold(!bigger.bold());
    m_list.setFont(bigger);
    EXPECT_FALSE(m_list.IsFilledWith(items)) << "font";
    m_list.Fill(items);
    m_list.Clear();
    EXPECT_FALSE(m_list.IsFilledWith(items)) << "cleared";
    // Being filled with nothing counts as filled, so an empty list of items matches.
    m_list.Fill({});
    EXPECT_TRUE(m_list.IsFilledWith({}));
}

} // namespace
