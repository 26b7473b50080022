/*
 * Drives CDlgBtnListConfigure, which edits a list of buttons, by calling its handlers directly
 * instead of clicking. The fixture replaces what would wait for a user: CFakePickers answers from
 * queues, and a message box handler notes the help id and text and answers IDOK. Edits show in the
 * list widget first; Items() is compared after accept() or reject(). Open() runs OnInitDialog
 * itself before showing the dialog. The message handler and the colour chooser are set through
 * static functions and shared by all dialogs, so they are put back after use.
 */
#include "OCCDatabaseFixture.h"
#include "TQMessageBox.h"
#include "res/Tavora4Strings.h"
#include "thumbs/DlgBtnListConfigure.h"
#include "thumbs/OCCTargetPickers.h"

#include <QListWidget>
#include <QPushButton>
#include <deque>

namespace {

// Pickers that answer from queues the test fills, and remember where they opened.
class CFakePickers : public IOCCTargetPickers {
public:
    bool HasPicker(EOCCKind) const override { return true; }
    bool PickFolder(const QRect& rect, QWidget*, uint32_t& oid) override { return Take(rect, oid, oids); }
    bool PickCategory(const QRect& rect, QWidget*, uint32_t& oid) override { return Take(rect, oid, oids); }
    bool PickSplasher(const QRect& rect, QWidget*, QString& name) override { return Take(rect, name, names); }
    bool PickScript(const QRect& rect, QWidget*, QString& path, QString& title) override {
        // The title is set even when the queue is empty; the returned false is what tells the
        // caller that nothing was picked.
        title = u"Title"_qs;
        return Take(rect, path, names);
    }

    std::deque<uint32_t> oids;
    std::deque<QString> names;
    std::vector<QRect> opened;

private:
    template <class T> bool Take(const QRect& rect, T& value, std::deque<T>& queue) {
        // The rectangle is noted before the queue is looked at, so a picker that opened and was
        // cancelled counts too. An empty queue stands for cancelling.
        opened.push_back(rect);
        if (queue.empty())
            return false;
        value = queue.front();
        queue.pop_front();
        return true;
    }
};

class DlgBtnListConfigureTest : public OCCDatabaseFixture {
protected:
    void SetUp() override {
        OCCDatabaseFixture::SetUp();
        RegisterTavora4Strings();
        // The handler captures this fixture, so it must not stay in place longer than the fixture
        // lives; TearDown puts the old one back.
        m_oldBoxes = TQMessageBox::SetHandler([this](const QString& text, uint32_t, uint32_t help) {
            m_boxes.push_back(help);
            m_boxTexts.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override {
        TQMessageBox::SetHandler(m_oldBoxes);
        OCCDatabaseFixture::TearDown();
    }
    std::unique_ptr<CDlgBtnListConfigure> Open(EOCCKind kind, const std::vector<SOCCItem>& items = {}) {
        auto dialog = std::make_unique<CDlgBtnListConfigure>(&m_engine, items, kind, nullptr, &m_pickers);
        dialog->OnInitDialog();
        dialog->show();
        return dialog;
    }
    static QPushButton* Button(CDlgBtnListConfigure& dialog, int32_t id) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->property("TQCtrlId").toInt() == id)
                return button;
        return nullptr;
    }
    static QStringList Captions(const CDlgBtnListConfigure& dialog) {
        QStringList captions;
        for (int row = 0; row < dialog.List()->count(); ++row)
            captions << dialog.List()->item(row)->text();
        return captions;
    }
    // The order is Add, Edit, Up, Down, Remove, Background, Text colour, and expected vectors have
    // to follow it.
    static std::vector<bool> States(CDlgBtnListConfigure& dialog) {
        std::vector<bool> states;
        for (const int32_t id : {CDlgBtnListConfigure::IdAdd, CDlgBtnListConfigure::IdEdit, CDlgBtnListConfigure::IdUp,
                                 CDlgBtnListConfigure::IdDn, CDlgBtnListConfigure::IdRemove,
                                 CDlgBtnListConfigure::IdBackground, CDlgBtnListConfigure::IdTextColor})
            states.push_back(Button(dialog, id)->isEnabled());
        return states;
    }
    std::vector<SOCCItem> ThreeItems() const {
        // A and C share a folder, so the name is what tells these two apart after a move.
        return {{u"A"_qs, m_folderA, {}}, {u"B"_qs, m_folderB, {}}, {u"C"_qs, m_folderA, {}}};
    }

    CFakePickers m_pickers;
    std::vector<uint32_t> m_boxes;
    QStringList m_boxTexts;
    TQMessageBox::Handler m_oldBoxes;
};

TEST_F(DlgBtnListConfigureTest, AFolderAddedTwiceGivesTwoButtonsNamedAfterTheFolder) {
    auto dialog = Open(EOCCKind::Copy);
    m_pickers.oids = {m_folderB, m_folderB};
    dialog->OnAdd();
    dialog->OnAdd();
    EXPECT_EQ(Captions(*dialog), (QStringList{u"b"_qs, u"b"_qs}));
    EXPECT_EQ(dialog->List()->currentRow(), 1);
    ASSERT_EQ(m_pickers.opened.size(), 2u);
    const QPushButton* add = Button(*dialog, CDlgBtnListConfigure::IdAdd);
    // The picker opens at the lower left corner of the Add button, in screen coordinates, with a
    // size of 240 by 300 for folders.
    EXPECT_EQ(m_pickers.opened[0], QRect(add->mapToGlobal(QPoint(0, add->height())), QSize(240, 300)));
    dialog->accept();
    ASSERT_EQ(dialog->Items().size(), 2u);
    EXPECT_EQ(dialog->Items()[1].Id, m_folderB);
}

TEST_F(DlgBtnListConfigureTest, ATypedCaptionLosesItsBlanksAndAnEmptyOneIsRefused) {
    auto dialog = Open(EOCCKind::Copy, ThreeItems());
    dialog->List()->item(0)->setText(u"  Trip  "_qs);
    dialog->List()->item(1)->setText(u"   "_qs);
    // Row 1 is back to B already, because a caption of blanks is refused as soon as it is entered.
    // Row 0 keeps its blanks in the list; they are trimmed in the accepted item.
    EXPECT_EQ(Captions(*dialog), (QStringList{u"  Trip  "_qs, u"B"_qs, u"C"_qs}));
    dialog->accept();
    EXPECT_EQ(dialog->Items()[0].Name, u"Trip"_qs);
    EXPECT_EQ(dialog->Items()[1].Name, u"B"_qs);
}

TEST_F(DlgBtnListConfigureTest, ASealedCategoryIsRefusedWhenAddedButAcceptedWhenRepointed) {
    auto dialog = Open(EOCCKind::Assign, {{u"Plain"_qs, m_plain, {}}});
    m_pickers.oids = {m_sealed};
    dialog->OnAdd();
    EXPECT_EQ(m_boxes, std::vector<uint32_t>{13019});
    EXPECT_EQ(m_boxTexts.value(0), u"You cannot use a system or sealed category for this purpose."_qs);
    EXPECT_EQ(dialog->List()->count(), 1);
    dialog->List()->setCurrentRow(0);
    // OnAdd took the first answer off the queue, so the sealed category is queued again.
    m_pickers.oids = {m_sealed};
    dialog->OnEdit();
    EXPECT_EQ(m_pickers.opened.back().size(), QSize(200, 200));
    dialog->accept();
    EXPECT_EQ(dialog->Items()[0].Id, m_sealed);
    // Pointing a button to another target keeps its caption, and no second message appears.
    EXPECT_EQ(dialog->Items()[0].Name, u"Plain"_qs);
    EXPECT_EQ(m_boxes.size(), 1u);
}

TEST_F(DlgBtnListConfigureTest, WithoutSplashersAddingTellsSoAndOpensNoPicker) {
    SetSplashers({});
    auto dialog = Open(EOCCKind::Splash);
    dialog->OnAdd();
    EXPECT_EQ(m_boxes, std::vector<uint32_t>{13020});
    EXPECT_TRUE(m_pickers.opened.empty());
    EXPECT_EQ(dialog->List()->count(), 0);
}

TEST_F(DlgBtnListConfigureTest, RemovingSelectsTheRowThatTakesItsPlace) {
    auto dialog = Open(EOCCKind::Copy, ThreeItems());
    dialog->List()->setCurrentRow(2);
    // Row 2 is the last, so no row can take its place and the selection falls back to row 1. In
    // the next removal B moves up into row 0 and is selected there.
    dialog->OnRemove();
    EXPECT_EQ(dialog->List()->currentRow(), 1);
    dialog->List()->setCurrentRow(0);
    dialog->OnRemove();
    EXPECT_EQ(Captions(*dialog), QStringList{u"B"_qs});
    EXPECT_EQ(dialog->List()->currentRow(), 0);
    dialog->OnRemove();
    EXPECT_EQ(dialog->List()->count(), 0);
    // With no row left, Add is the one button still enabled.
    EXPECT_EQ(States(*dialog), (std::vector<bool>{true, false, false, false, false, false, false}));
}

TEST_F(DlgBtnListConfigureTest, UpAndDownAreOnlyOfferedWhereTheRowHasANeighbour) {
    auto dialog = Open(EOCCKind::Copy, ThreeItems());
    struct SCase {
        int row;
        bool up;
        bool dn;
    };
    for (const SCase c : {SCase{0, false, true}, SCase{1, true, true}, SCase{2, true, false}}) {
        dialog->List()->setCurrentRow(c.row);
        EXPECT_EQ(Button(*dialog, CDlgBtnListConfigure::IdUp)->isEnabled(), c.up) << c.row;
        EXPECT_EQ(Button(*dialog, CDlgBtnListConfigure::IdDn)->isEnabled(), c.dn) << c.row;
    }
    // The loop ended on row 2, so C moves above B, and the selection goes with it to row 1.
    dialog->OnUp();
    EXPECT_EQ(Captions(*dialog), (QStringList{u"A"_qs, u"C"_qs, u"B"_qs}));
    EXPECT_EQ(dialog->List()->currentRow(), 1);
    dialog->List()->setCurrentRow(0);
    // A and C change places, which gives C, A, B in the accepted items.
    dialog->OnDn();
    dialog->accept();
    QStringList names;
    for (const SOCCItem& item : dialog->Items())
        names << item.Name;
    EXPECT_EQ(names, (QStringList{u"C"_qs, u"A"_qs, u"B"_qs}));
}

TEST_F(DlgBtnListConfigureTest, CancelDiscardsEveryChange) {
    const auto old = CDlgBtnListConfigure::SetColorChooser([](QColor& colour, QWidget*) {
        colour = QColor(1, 2, 3);
        return true;
    });
    auto dialog = Open(EOCCKind::Copy, ThreeItems());
    m_pickers.oids = {m_folderB};
    dialog->OnAdd();
    dialog->List()->setCurrentRow(0);
    dialog->OnBackgroundColor();
    dialog->List()->item(1)->setText(u"renamed"_qs);
    // The selection is still on row 0, so A moves below the renamed B. Row 3 then holds the button
    // that OnAdd appended.
    dialog->OnDn();
    dialog->List()->setCurrentRow(3);
    dialog->OnRemove();
    dialog->reject();
    // Without this the chooser would go on answering in later tests.
    CDlgBtnListConfigure::SetColorChooser(old);
    QStringList names;
    for (const SOCCItem& item : dialog->Items())
        names << item.Name;
    EXPECT_EQ(names, (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));
    EXPECT_EQ(dialog->Items()[0].Background, SOCCItem::DefaultBackground());
}

TEST_F(DlgBtnListConfigureTest, AChosenColourGoesToTheSelectedButton) {
    const auto old = CDlgBtnListConfigure::SetColorChooser([](QColor& colour, QWidget*) {
        colour = QColor(0x11, 0x22, 0x33);
        return true;
    });
    auto dialog = Open(EOCCKind::Copy, ThreeItems());
    dialog->List()->setCurrentRow(1);
    dialog->OnTextColor();
    CDlgBtnListConfigure::SetColorChooser(old);
    dialog->accept();
    // The stored value has the form 0x00BBGGRR: red 0x11 lands in the lowest byte, green 0x22 in
    // the next and blue 0x33 above them.
    EXPECT_EQ(dialog->Items()[1].TextColor, 0x00332211u);
    EXPECT_EQ(dialog->Items()[0].TextColor, SOCCItem::DefaultTextColor());
}

} // namespace

namespace {

// The program has a category picker only: the other kinds can neither add nor re-point.
TEST_F(DlgBtnListConfigureTest, KindsWithoutAPickerCannotAddOrRepoint) {
    for (const EOCCKind kind : {EOCCKind::Copy, EOCCKind::Move, EOCCKind::Assign, EOCCKind::Splash, EOCCKind::Script}) {
        // No pickers are passed, so the dialog falls back on the program's own, and that limits
        // Add and Edit to the Assign kind.
        CDlgBtnListConfigure dialog(&m_engine, {{u"A"_qs, m_folderA, {}}}, kind, nullptr);
        dialog.OnInitDialog();
        dialog.List()->setCurrentRow(0);
        const bool picker = kind == EOCCKind::Assign;
        EXPECT_EQ(Button(dialog, CDlgBtnListConfigure::IdAdd)->isEnabled(), picker) << int(kind);
        EXPECT_EQ(Button(dialog, CDlgBtnListConfigure::IdEdit)->isEnabled(), picker) << int(kind);
        // Removing needs no picker and stays possible for every kind.
        EXPECT_TRUE(Button(dialog, CDlgBtnListConfigure::IdRemove)->isEnabled()) << int(kind);
    }
}

} // namespace
