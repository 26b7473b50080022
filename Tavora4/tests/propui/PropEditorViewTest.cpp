/*
 * Checks what the property editor draws and how it answers the mouse, focus changes and edit
 * commands. Drawing is judged on images grabbed from the viewport, which are compared with button
 * pictures, single colours or a second editor showing the expected rows. Opening a link, choosing
 * a file and picking a record go to handlers that the tests replace with lambdas. These handlers
 * are shared beyond one editor, so each test that sets one puts the previous one back at its end.
 */
#include "PropEditorFixture.h"
#include "TQCmdUI.h"
#include "TQFileDialog.h"
#include "propui/PropWndEdit.h"

#include <QMainWindow>
#include <QShortcut>
#include <cstring>

namespace {

// Leaves room for slightly different blues: pure blue (0, 0, 255) passes, while a light grey such
// as (200, 200, 200) fails on its red and green.
bool IsLinkBlue(QRgb c) {
    return qBlue(c) > 180 && qRed(c) < 90 && qGreen(c) < 90;
}

// The longest run of link-blue pixels in one line of the image.
int LongestBlueRun(const QImage& image) {
    int longest = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Starts again on each line, so a run never continues from the end of one line into the
        // next.
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = IsLinkBlue(image.pixel(x, y)) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

} // namespace

class PropEditorViewTest : public PropEditorFixture {
protected:
    QImage Grab() { return m_editor.viewport()->grab().toImage(); }
    // Cuts out a part of the value cell, two pixels in from the label and from the top and bottom
    // of the row, so that the row's frame does not take part in comparisons.
    QImage ValueArea(const QImage& image, int row) {
        const QRect item = m_editor.GetItemRect(row);
        return image.copy(QRect(m_editor.GetLabelWidth() + 2, item.top() + 2, 200, item.height() - 4));
    }
    // A double click as the window system delivers it: a click, then the double click
    // (QTest's own sends the second event alone).
    void DoubleClick(const QPoint& point) {
        QTest::mouseClick(m_editor.viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(m_editor.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    }
};

TEST_F(PropEditorViewTest, AnEditedRowShowsItsRedMarkAndItsNewText) {
    ShowActive();
    const QImage before = Grab();
    const QRect item = m_editor.GetItemRect(Count);
    // The bar's outer column lies under the row's frame, drawn after it.
    const QPoint mark(item.left() + 1, item.center().y());
    // pixel() also returns the alpha byte, and the mask removes it.
    EXPECT_NE(before.pixel(mark) & 0xFFFFFF, 0xFF0000u);
    Type(Count, u"12"_qs);
    const QImage after = Grab();
    EXPECT_EQ(after.pixel(mark) & 0xFFFFFF, 0xFF0000u);
    // Just one column of the bar is visible: the pixel to its right is no longer red.
    EXPECT_NE(after.pixel(mark + QPoint(1, 0)) & 0xFFFFFF, 0xFF0000u);
    EXPECT_NE(after.pixel(item.left() + 1, item.top() + 1) & 0xFFFFFF, 0xFF0000u);
    // The bar begins two pixels below the top of the row, so the pixel above this one is still
    // free of red.
    EXPECT_EQ(after.pixel(item.left() + 1, item.top() + 2) & 0xFFFFFF, 0xFF0000u);
    // The value cell shows what an unedited row holding 12 shows.
    std::vector<STQPropEditorItem> items = Items();
    // Set directly in the item, so this row holds 12 without having been edited.
    items[Count].value.SetInt(int32_t(12));
    CTQPropEditor reference(&m_frame);
    reference.setGeometry(m_editor.geometry());
    reference.Init(&m_engine, false);
    reference.SetItems(items);
    reference.show();
    const QImage expected = reference.viewport()->grab().toImage();
    EXPECT_EQ(ValueArea(after, Count), ValueArea(expected, Count));
    // Guards the comparison above: had the new text not been drawn, the cell would still look as
    // it did before.
    EXPECT_NE(ValueArea(after, Count), ValueArea(before, Count));
}

TEST_F(PropEditorViewTest, AHyperlinkIsDrawnUnderlinedInTheLinkColour) {
    ShowActive();
    const QImage image = Grab();
    // Letter strokes give only short runs, so an unbroken run of more than 40 pixels has to be the
    // underline.
    EXPECT_GT(LongestBlueRun(ValueArea(image, Link)), 40);
    EXPECT_EQ(LongestBlueRun(ValueArea(image, Notes)), 0);
}

TEST_F(PropEditorViewTest, RowHeightsFollowTheColumnsDisplayHeight) {
    const QFontMetrics metrics(m_editor.font());
    const int one = m_editor.GetItemRect(Count).height();
    // One line of text plus ten pixels: a font 16 pixels high gives a row of 26.
    EXPECT_EQ(one, metrics.height() + 2 + 8);
    // The second line adds one line height and the font's leading. A negative leading counts as 0,
    // so it cannot make the row smaller.
    EXPECT_EQ(m_editor.GetItemRect(Notes).height() - one,
              m_editor.GetLineHeight() + std::max(0, metrics.leading()));
}

TEST_F(PropEditorViewTest, ButtonsShowWhatTheRowsButtonDoes) {
    // The index chooses the row's picture: 0 for a reference that can be expanded, 2 once it is
    // expanded, 4 for a plain value, 6 for a link and -1 for no button. Tag has none, its set
    // having a single column.
    EXPECT_EQ(m_editor.ButtonIndex(Place), 0);
    EXPECT_EQ(m_editor.ButtonIndex(Tag), -1);
    EXPECT_EQ(m_editor.ButtonIndex(Broken), -1);
    EXPECT_EQ(m_editor.ButtonIndex(Link), 6);
    EXPECT_EQ(m_editor.ButtonIndex(Count), 4);
    std::vector<STQPropEditorItem> items = Items();
    // Being read-only takes the button from Count, but not from Place, where it only shows more
    // rows and changes no value.
    items[Count].readOnly = true;
    items[Place].readOnly = true;
    m_editor.SetItems(items);
    EXPECT_EQ(m_editor.ButtonIndex(Count), -1);
    EXPECT_EQ(m_editor.ButtonIndex(Place), 0);
    ShowActive();
    const QImage image = Grab();
    const QRect button = m_editor.GetButtonRect(Place);
    // QImage's comparison also looks at the pixel format, so both sides are brought to the same
    // one first.
    EXPECT_EQ(image.copy(button).convertToFormat(QImage::Format_RGB32),
              m_editor.ButtonPicture(0).toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(PropEditorViewTest, ExpandingAReferenceShowsOneShadedReadOnlySubRowPerTargetColumn) {
    ShowActive();
    const QRect button = m_editor.GetButtonRect(Place);
    // Press and release are sent apart so that the pressed look, picture 1, can be seen in
    // between. The row expands on the release.
    QTest::mousePress(m_editor.viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
    EXPECT_TRUE(m_editor.IsButtonPressed());
    EXPECT_EQ(Grab().copy(button).convertToFormat(QImage::Format_RGB32),
              m_editor.ButtonPicture(1).toImage().convertToFormat(QImage::Format_RGB32));
    QTest::mouseRelease(m_editor.viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
    ASSERT_EQ(m_editor.GetCount(), RowCount + 3);
    const QStringList labels{u"Name"_qs, u"Country"_qs, u"Zip"_qs};
    // Sub-rows show values as other rows do, so the stored 50667 appears with the grouping comma
    // of the locale.
    const QStringList values{u"Berlin"_qs, u"DE"_qs, u"50,667"_qs};
    for (int i = 0; i < 3; ++i) {
        const STQPropEditorItem& sub = RowAt(Place + 1 + i);
        EXPECT_EQ(sub.kind, STQPropEditorItem::KindSubRow);
        EXPECT_TRUE(sub.readOnly);
        EXPECT_EQ(sub.label, labels[i]);
        EXPECT_EQ(m_editor.ValueText(sub), values[i]);
        EXPECT_EQ(m_editor.ButtonIndex(Place + 1 + i), -1);
    }
    // The three sub-rows lie between Place and Tag, so Tag has moved from Place + 1 to Place + 4.
    EXPECT_EQ(RowAt(Place + 4).label, u"Tag"_qs);
    EXPECT_EQ(m_editor.ButtonIndex(Place), 2);
    const QImage image = Grab();
    const QRect sub = m_editor.GetItemRect(Place + 1);
    // Sampled near the left and the right end, so that the shading is seen to cover the label as
    // well as the value.
    EXPECT_EQ(image.pixel(sub.left() + 8, sub.center().y()) & 0xFFFFFF, 0xF0F0F0u);
    EXPECT_EQ(image.pixel(sub.right() - 8, sub.center().y()) & 0xFFFFFF, 0xF0F0F0u);

    std::vector<STQPropEditorItem> items;
    // GetItems leaves the sub-rows out: it returns 14 rows although the list is showing 17.
    m_editor.GetItems(items);
    ASSERT_EQ(items.size(), size_t(RowCount));
    for (const auto& item : items)
        EXPECT_EQ(item.kind, STQPropEditorItem::KindProperty);

    m_editor.OnItemButton(Place);
    EXPECT_EQ(m_editor.GetCount(), RowCount);
    EXPECT_EQ(RowAt(Place + 1).label, u"Tag"_qs);
    EXPECT_FALSE(RowAt(Place).expanded);
}

TEST_F(PropEditorViewTest, AReferenceThatCannotBeReadShowsNoButtonNoTextAndDoesNotExpand) {
    std::vector<STQPropEditorItem> items = Items();
    // The two rows fail in different ways. Place points to a set that does not exist, so it cannot
    // expand; Tag becomes a copy of the Place row with a readable set but a record that is not
    // there.
    items[Place].column.referencedSet = 99999;
    items[Tag] = m_items[Place];
    items[Tag].value.SetReference(424242);
    m_editor.SetItems(items);
    EXPECT_EQ(m_editor.ButtonIndex(Place), -1);
    EXPECT_EQ(m_editor.ValueText(RowAt(Place)), QString());
    m_editor.ExpandReference(Place, true);
    EXPECT_EQ(m_editor.GetCount(), RowCount);
    EXPECT_FALSE(RowAt(Place).expanded);
    // A record that is not there: no text, and the fields show nothing.
    EXPECT_EQ(m_editor.ValueText(RowAt(Tag)), QString());
    m_editor.ExpandReference(Tag, true);
    // The sub-rows come from the columns of the target set, which can be read here, so they appear
    // even without a record and hold null.
    ASSERT_EQ(m_editor.GetCount(), RowCount + 3);
    EXPECT_TRUE(RowAt(Tag + 1).value.IsNull());
}

TEST_F(PropEditorViewTest, AClickOnALinkEditsOnlyWhenTheTimerFiresAndADoubleClickOpensIt) {
    std::vector<QString> opened;
    const auto previous = CTQPropEditor::SetLinkOpener([&](const QString& link) {
        opened.push_back(link);
        return true;
    });
    ShowActive();
    const QPoint point = ValuePoint(Link);
    // The first click of a double click looks just like a single one, so it only starts the timer.
    // Editing begins when the timer fires without a second click.
    QTest::mouseClick(m_editor.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    EXPECT_EQ(m_editor.ItemFromPoint(point), int(Link));
    EXPECT_EQ(m_editor.GetEditIndex(), -1);
    EXPECT_EQ(m_editor.InPlaceEditor(), nullptr);
    EXPECT_TRUE(m_editor.LinkTimer().isActive());
    EXPECT_EQ(m_editor.LinkTimer().interval(), 500);
    EXPECT_EQ(m_editor.findChild<QTimer*>(u"TQPropEditorLinkTimer9981"_qs), &m_editor.LinkTimer());
    // Called directly, so the test does not have to wait out the 500 milliseconds.
    m_editor.OnTimer(CTQPropEditor::LinkTimerId);
    ASSERT_NE(m_editor.TextEditor(), nullptr);
    EXPECT_EQ(m_editor.GetEditIndex(), Link);
    QTest::keyClick(m_editor.TextEditor(), Qt::Key_Escape);

    DoubleClick(point);
    // The timer firing after a double click must not start an edit on top of the opened link.
    m_editor.OnTimer(CTQPropEditor::LinkTimerId);
    EXPECT_EQ(m_editor.InPlaceEditor(), nullptr);
    EXPECT_EQ(opened, (std::vector<QString>{u"https://example.org/a"_qs}));

    std::vector<STQPropEditorItem> items = Items();
    items[Link].readOnly = true;
    m_editor.SetItems(items);
    // A read-only link can still be opened, but its click starts no timer because there is no edit
    // to begin.
    DoubleClick(point);
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_FALSE(m_editor.LinkTimer().isActive());
    CTQPropEditor::SetLinkOpener(previous);
}

TEST_F(PropEditorViewTest, ChoosingTheSameFileLeavesTheLinkUnmarked) {
    // The handler below captures this by reference, so assigning a new path later changes what the
    // next dialog selects.
    QString answer = m_dir.Path(u"linked.jpg");
    std::vector<STQPropEditorItem> items = Items();
    items[Link].value.SetURL(answer);
    m_editor.SetItems(items);
    const auto previous = TQFileDialog::SetHandler([&](TQFileDialog& dialog) {
        dialog.selectFile(answer);
        return int(QDialog::Accepted);
    });
    ShowActive();
    m_editor.OnItemButton(Link);
    EXPECT_FALSE(RowAt(Link).modified);
    EXPECT_TRUE(m_frame.ChangedRows().empty());
    answer = m_dir.Path(u"chosen.jpg");
    m_editor.OnItemButton(Link);
    EXPECT_TRUE(RowAt(Link).modified);
    EXPECT_EQ(RowAt(Link).value.GetType(), CTQProperty::eURL);
    EXPECT_EQ(RowAt(Link).value.Text(), answer);
    EXPECT_EQ(m_frame.ChangedRows(), (std::vector<intptr_t>{Link}));
    TQFileDialog::SetHandler(previous);
}

TEST_F(PropEditorViewTest, CopyingFromAnotherRecordKeepsTheValueWholeAndMarksEvenAnEqualOne) {
    const CTQTable set = Set(m_images);
    CTQPropDB::Record cells(set.Columns().size());
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i].coid = set.Columns()[i].columnOid;
    // Has more digits than a rounded text would keep, so a copy made by way of such a text would
    // come out unequal.
    cells[Ratio].value.SetDouble(0.123456789012);
    // The same 7 that the shown record holds, for the case of copying an equal value.
    cells[Count].value.SetInt(int32_t(7));
    uint32_t other = 0;
    ASSERT_EQ(m_db->AddRecord(m_images, other, cells, false), 10001u);
    std::vector<std::pair<uint32_t, uint32_t>> asked;
    const auto previous = CTQPropEditor::SetRecordPicker(
        [&](CTQPropEditor&, uint32_t setOid, uint32_t column) -> std::optional<uint32_t> {
            asked.emplace_back(setOid, column);
            return other;
        });
    ShowActive();
    m_editor.OnItemButton(Ratio);
    double copied = 0;
    // Reads the stored bytes, so the comparison is exact.
    std::memcpy(&copied, RowAt(Ratio).value.Data().value.data(), sizeof copied);
    EXPECT_EQ(copied, 0.123456789012);
    EXPECT_TRUE(RowAt(Ratio).modified);
    m_editor.OnItemButton(Count);
    // Typing an equal value leaves a row unmarked, but copying one marks the row and sends a
    // message.
    EXPECT_TRUE(RowAt(Count).modified);
    EXPECT_TRUE(RowAt(Count).value == m_items[Count].value);
    EXPECT_EQ(m_frame.ChangedRows(), (std::vector<intptr_t>{Ratio, Count}));
    // The picker is told the set and the column of the row whose button was used.
    EXPECT_EQ(asked.front(), std::make_pair(m_images, set.Columns()[Ratio].columnOid));
    EXPECT_EQ(m_editor.InPlaceEditor(), nullptr);
    CTQPropEditor::SetRecordPicker(previous);
}

TEST_F(PropEditorViewTest, ToolTipsShowTheColumnDescriptionOverValuesOnly) {
    EXPECT_EQ(m_editor.ToolTipText(ValuePoint(Count)), u"How many there are"_qs);
    // At x = 10 the point is in the label, where no tip is shown even though the column has a
    // description.
    EXPECT_EQ(m_editor.ToolTipText(QPoint(10, m_editor.GetItemRect(Count).center().y())), QString());
    EXPECT_EQ(m_editor.ToolTipText(ValuePoint(Notes)), QString());
    // Far below the last row, so no item lies under the point.
    EXPECT_EQ(m_editor.ToolTipText(QPoint(200, 2000)), QString());
}

TEST_F(PropEditorViewTest, TheCursorTellsWhatAClickOnAValueDoes) {
    std::vector<STQPropEditorItem> items = Items();
    items[Size].readOnly = true;
    m_editor.SetItems(items);
    ShowActive();
    const struct {
        int row;
        Qt::CursorShape shape;
    } cases[] = {{Count, Qt::IBeamCursor}, {Size, Qt::ArrowCursor}, {Link, Qt::PointingHandCursor}};
    for (const auto& c : cases) {
        QTest::mouseMove(m_editor.viewport(), ValuePoint(c.row));
        EXPECT_EQ(m_editor.viewport()->cursor().shape(), c.shape) << c.row;
    }
}

TEST_F(PropEditorViewTest, TheFrameLoadsTable733WhileTheListHasTheFocus) {
    ShowActive();
    // Gaining the focus loads the table exactly once, although ShowActive activates the window
    // first and sets the focus afterwards.
    EXPECT_EQ(m_frame.tables, (std::vector<uint32_t>{733}));
    // Any other widget of the frame will do; the 0 recorded next stands for ClearAccelTable.
    m_frame.m_other.setFocus();
    EXPECT_EQ(m_frame.tables, (std::vector<uint32_t>{733, 0}));
    const auto& table = CTQPropEditor::FrameAccelTable();
    ASSERT_EQ(table.size(), 8u);
    EXPECT_EQ(table[0].key, QKeySequence(u"Ctrl+C"_qs));
    EXPECT_EQ(table[0].command, 57634u);
    EXPECT_EQ(table[7].key, QKeySequence(u"Ctrl+Z"_qs));
    EXPECT_EQ(table[7].command, 57643u);
}

TEST_F(PropEditorViewTest, TheFramesShortcutsWaitWhileTheInPlaceEditHasTheFocus) {
    int undone = 0;
    QShortcut shortcut(QKeySequence(u"Ctrl+Z"_qs), &m_frame);
    QObject::connect(&shortcut, &QShortcut::activated, [&] { ++undone; });
    ShowActive();
    m_editor.EditItem(Notes);
    CPropWndEdit* edit = m_editor.TextEditor();
    ASSERT_NE(edit, nullptr);
    // End drops the selection and goes to the end of a line, so the x is added to the text instead
    // of replacing it.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, u"x"_qs);
    // The same keys belong to the frame's shortcut. The text editor has to take them first and
    // undo its own x, leaving the counter at 0.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone, 0);
    EXPECT_EQ(edit->Text(), u"two\nlines"_qs);
    QTest::keyClick(edit, Qt::Key_Escape);
    // With the edit closed the list has the focus, and the keys reach the frame's shortcut again.
    QTest::keyClick(&m_editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone, 1);
}

TEST_F(PropEditorViewTest, AButtonPressedAndDraggedOffDoesNothingAndFocusLossReleasesIt) {
    ShowActive();
    const QRect button = m_editor.GetButtonRect(Place);
    const QPoint away = button.center() + QPoint(100, 0);
    QTest::mousePress(m_editor.viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
    // Built by hand so that the event says the left button is held down, which is what makes this
    // a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(away), m_editor.viewport()->mapToGlobal(QPointF(away)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_editor.viewport(), &move);
    // While the pointer is off the button, its picture goes back to the unpressed one although the
    // mouse button is still down.
    EXPECT_EQ(Grab().copy(button).convertToFormat(QImage::Format_RGB32),
              m_editor.ButtonPicture(0).toImage().convertToFormat(QImage::Format_RGB32));
    QTest::mouseRelease(m_editor.viewport(), Qt::LeftButton, Qt::NoModifier, away);
    EXPECT_EQ(m_editor.GetCount(), RowCount);
    EXPECT_FALSE(m_editor.IsButtonPressed());

    QTest::mousePress(m_editor.viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
    ASSERT_TRUE(m_editor.IsButtonPressed());
    // Losing the focus cancels the press, so the release below does not expand the row even though
    // it lands on the button.
    m_frame.m_other.setFocus();
    EXPECT_FALSE(m_editor.IsButtonPressed());
    EXPECT_EQ(Grab().copy(button).convertToFormat(QImage::Format_RGB32),
              m_editor.ButtonPicture(0).toImage().convertToFormat(QImage::Format_RGB32));
    QTest::mouseRelease(m_editor.viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
    EXPECT_EQ(m_editor.GetCount(), RowCount);
}

TEST_F(PropEditorViewTest, EditCommandsReachTheInPlaceTextEditorWhileItHasTheFocus) {
    ShowActive();
    CCmdUI ui;
    // With no edit open there is no text editor to pass the command to, so OnCmdMsg gives false
    // and leaves it to others.
    EXPECT_FALSE(m_editor.OnCmdMsg(CPropWndEdit::IdEditCopy, CN_UPDATE_COMMAND_UI, &ui));
    m_editor.EditItem(Count);
    m_editor.TextEditor()->selectAll();
    EXPECT_TRUE(m_editor.OnCmdMsg(CPropWndEdit::IdEditCut, CN_COMMAND, nullptr));
    EXPECT_EQ(m_editor.TextEditor()->Text(), QString());
    // The cut has just given the text editor something to undo, which is why the command is
    // reported as enabled.
    EXPECT_TRUE(m_editor.OnCmdMsg(CPropWndEdit::IdEditUndo, CN_UPDATE_COMMAND_UI, &ui));
    EXPECT_TRUE(ui.IsEnabled());
}
