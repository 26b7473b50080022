/*
 * Tests the tree of the designer page and the commands that work on it: build order, enabling,
 * adding, deleting, moving and renaming. Commands arrive as in use, through the toolbar's ids,
 * keys pressed in the tree or the label editor. Most tests then compare the tree with what the
 * database stores, because each change has to reach both. Message boxes are collected in m_boxes
 * and questions are answered from m_answers, so a test sets the answers before it sends the
 * command.
 */
#include "MetaDataDesignerFixture.h"
#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "propui/DlgAddProperty.h"

#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <set>

namespace {

using P = CPPDBPropsMetaDataEdit;
constexpr uint32_t AllCommands[] = {P::CmdAddSet,         P::CmdAddProperty, P::CmdRename, P::CmdEditProperty,
                                    P::CmdDeleteProperty, P::CmdDeleteSet,   P::CmdMoveUp, P::CmdMoveDown};

// The open label edit; one that has ended waits for its deletion, hidden.
QLineEdit* LabelEditor(QTreeWidget& tree) {
    for (QLineEdit* editor : tree.viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}

} // namespace

TEST_F(MetaDataDesignerTest, SetsComeInTheDatabasesOrderExpandedWithTheirPropertiesInDisplayOrder) {
    OpenSheet();
    std::vector<uint32_t> oids;
    ASSERT_EQ(m_db->GetTables(oids), 10001u);
    QStringList expected;
    for (uint32_t oid : oids)
        expected << ReadPropertySet(*m_db, oid).Properties().name;
    EXPECT_EQ(Sets(), expected);
    EXPECT_EQ(Children(u"Places"_qs), (QStringList{u"Country"_qs, u"Height"_qs, u"Name"_qs}));
    EXPECT_EQ(Children(u"Cameras"_qs), (QStringList{u"Model"_qs, u"Place"_qs}));
    for (int i = 0; i < m_page.Tree().topLevelItemCount(); ++i)
        EXPECT_TRUE(m_page.Tree().topLevelItem(i)->isExpanded());
    // The image property set, other sets and properties have pictures of their own.
    const QImage image = m_page.Tree().topLevelItem(0)->icon(0).pixmap(16).toImage();
    const QImage set = Item(u"Places"_qs)->icon(0).pixmap(16).toImage();
    const QImage property = Item(u"Places"_qs, u"Name"_qs)->icon(0).pixmap(16).toImage();
    EXPECT_NE(image, set);
    EXPECT_NE(set, property);
    EXPECT_EQ(m_page.GetSelectedNode().kind, P::NodeNone);
}

TEST_F(MetaDataDesignerTest, CommandsAreEnabledByWhatIsSelected) {
    // A set without records is needed beside Cameras, because a property can be edited only while
    // its set holds no data.
    AddPropertySet(*m_db, u"Empty"_qs, {MakeColumn(u"Note"_qs, CTQProperty::eString, 1)});
    OpenSheet();
    const QString image = ReadPropertySet(*m_db, CTQPropDB::ImageSet).Properties().name;
    struct Case {
        QString set;
        QString property;
        std::set<uint32_t> enabled;
    };
    const Case cases[] = {
        {QString(), QString(), {P::CmdMoveUp, P::CmdMoveDown}},
        {image, QString(), {P::CmdAddSet, P::CmdAddProperty, P::CmdMoveUp, P::CmdMoveDown}},
        // A set is not edited: the command works on a property only.
        {u"Places"_qs, QString(),
         {P::CmdAddSet, P::CmdAddProperty, P::CmdRename, P::CmdDeleteSet, P::CmdMoveUp, P::CmdMoveDown}},
        {u"Empty"_qs, u"Note"_qs,
         {P::CmdAddSet, P::CmdAddProperty, P::CmdRename, P::CmdEditProperty, P::CmdDeleteProperty, P::CmdMoveUp,
          P::CmdMoveDown}},
        // Cameras holds records: its properties cannot be retyped.
        {u"Cameras"_qs, u"Model"_qs,
         {P::CmdAddSet, P::CmdAddProperty, P::CmdRename, P::CmdDeleteProperty, P::CmdMoveUp, P::CmdMoveDown}},
    };
    for (const Case& c : cases) {
        if (c.set.isEmpty())
            m_page.Tree().setCurrentItem(nullptr);
        else
            Select(c.set, c.property);
        // The buttons take their state from the page at this message, so it must follow the
        // selection and come before the styles are read.
        KSWindowMessageEvent::Send(&m_page.ToolBar(), WM_IDLEUPDATECMDUI, 1, 0);
        for (uint32_t command : AllCommands) {
            const bool shown = (m_page.ToolBar().GetButtonStyle(m_page.ToolBar().CommandToIndex(command)) &
                                TBBS_DISABLED) == 0;
            EXPECT_EQ(shown, c.enabled.contains(command))
                << c.set.toStdString() << "/" << c.property.toStdString() << " " << command;
        }
    }
    // With nothing selected, Move Up and Down run and change nothing.
    m_page.Tree().setCurrentItem(nullptr);
    const QStringList before = Children(u"Places"_qs);
    Command(P::CmdMoveUp);
    Command(P::CmdMoveDown);
    EXPECT_EQ(Children(u"Places"_qs), before);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(MetaDataDesignerTest, NewSetsTakeTheFirstFreeNumberAndOpenForRenaming) {
    OpenSheet();
    Select(u"Places"_qs);
    Command(P::CmdAddSet);
    EXPECT_NE(LabelEditor(m_page.Tree()), nullptr);
    // Escape ends only the renaming. The set was already created under its proposed name and
    // stays, so the next one gets number 2.
    QTest::keyClick(LabelEditor(m_page.Tree()), Qt::Key_Escape);
    EXPECT_EQ(m_page.Tree().currentItem()->text(0), u"New_Property_Set_1"_qs);
    Command(P::CmdAddSet);
    QTest::keyClick(LabelEditor(m_page.Tree()), Qt::Key_Escape);
    EXPECT_EQ(m_page.Tree().currentItem()->text(0), u"New_Property_Set_2"_qs);
    // Deleting the first frees its number for the next new set.
    Select(u"New_Property_Set_1"_qs);
    Command(P::CmdDeleteSet);
    EXPECT_EQ(Item(u"New_Property_Set_1"_qs), nullptr);
    // With number 1 free and number 2 taken the next set must get 1, so the number is searched for
    // from the start and not counted on from the highest.
    Select(u"Places"_qs);
    Command(P::CmdAddSet);
    QTest::keyClick(LabelEditor(m_page.Tree()), Qt::Key_Escape);
    EXPECT_EQ(m_page.Tree().currentItem()->text(0), u"New_Property_Set_1"_qs);
    EXPECT_TRUE(m_db->TableExists(u"New_Property_Set_1"_qs));
}

TEST_F(MetaDataDesignerTest, TheImagePropertySetIsNeitherRenamedNorDeleted) {
    OpenSheet();
    QTreeWidgetItem* image = m_page.Tree().topLevelItem(0);
    const QString name = image->text(0);
    m_page.Tree().setCurrentItem(image);
    // The image set is tried by each way in: the label editor, the Delete key, the command called
    // directly and the command posted as a message. None may open an editor or even ask a
    // question.
    m_page.Tree().editItem(image);
    EXPECT_EQ(LabelEditor(m_page.Tree()), nullptr);
    QTest::keyClick(&m_page.Tree(), Qt::Key_Delete);
    Command(P::CmdDeleteSet);
    CTQGUIMessages::PostCommand(P::CmdDeleteSet, &m_page);
    // The posted command waits in the event queue, and without this call the checks would run
    // before it arrives.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(m_page.Tree().topLevelItem(0)->text(0), name);
    CTQTable set(CTQPropDB::ImageSet);
    EXPECT_EQ(m_db->GetTable(set), 10001u);
}

// In this order: Cameras points at Places until Cameras is gone.
TEST_F(MetaDataDesignerTest, DeletingASetAsksAgainWithTheRecordCountAndAReferencedSetStays) {
    AddPropertySet(*m_db, u"Empty"_qs, {MakeColumn(u"Note"_qs, CTQProperty::eString, 1)});
    OpenSheet();
    // The helps are the help ids of the boxes in the order they appear: 106 for the first
    // question, 726 for the one with the record count, 19 for the error message. The cases share
    // one database, so "Empty" must survive its first case to be deleted in the second.
    struct Case {
        const char* what;
        QString set;
        std::deque<int> answers;
        std::vector<uint32_t> helps;
        bool gone;
    };
    const Case cases[] = {
        {"first question refused", u"Empty"_qs, {IDNO}, {106}, false},
        {"empty, confirmed", u"Empty"_qs, {IDYES}, {106}, true},
        {"referenced", u"Places"_qs, {IDYES, IDYES}, {106, 726, 19}, false},
        {"records, second question refused", u"Cameras"_qs, {IDYES, IDNO}, {106, 726}, false},
        {"records, both confirmed", u"Cameras"_qs, {IDYES, IDYES}, {106, 726}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_boxes.clear();
        const QStringList before = Sets();
        Select(c.set);
        // The answers are set anew for each case, so none is left over from the case before.
        m_answers = c.answers;
        QTest::keyClick(&m_page.Tree(), Qt::Key_Delete);
        std::vector<uint32_t> helps;
        for (const SBox& box : m_boxes)
            helps.push_back(box.help);
        EXPECT_EQ(helps, c.helps);
        // Both sets that get this far hold two records, Home and Paris in Places and two with
        // empty text in Cameras, so one text fits all these cases.
        if (c.helps.size() >= 2) {
            EXPECT_TRUE(m_boxes[1].text.contains(u"contains 2 data sets"_qs)) << m_boxes[1].text.toStdString();
        }
        // Places is refused only after both questions were answered with yes: the database reports
        // the reference when the deletion is tried.
        if (c.helps.size() == 3) {
            EXPECT_EQ(m_boxes[2].text, CTQWinEngine::GetErrorMessage(CTQPropDB::ErrReferenced));
            EXPECT_EQ(m_boxes[2].style & MB_ICONMASK, MB_ICONERROR);
        }
        EXPECT_EQ(Item(c.set) == nullptr, c.gone);
        EXPECT_EQ(m_db->TableExists(c.set), !c.gone);
        if (!c.gone) {
            EXPECT_EQ(Sets(), before);
        }
    }
}

TEST_F(MetaDataDesignerTest, MovingAPropertySwapsItWithItsNeighbourAndKeepsItSelected) {
    OpenSheet();
    struct Case {
        QString property;
        uint32_t command;
        QStringList order;
    };
    // Each case starts from the order the one before left. The first two push against the ends of
    // the list and change nothing, the third brings Height to the top and the fourth takes it
    // back.
    const Case cases[] = {
        {u"Country"_qs, P::CmdMoveUp, {u"Country"_qs, u"Height"_qs, u"Name"_qs}},
        {u"Name"_qs, P::CmdMoveDown, {u"Country"_qs, u"Height"_qs, u"Name"_qs}},
        {u"Height"_qs, P::CmdMoveUp, {u"Height"_qs, u"Country"_qs, u"Name"_qs}},
        {u"Height"_qs, P::CmdMoveDown, {u"Country"_qs, u"Height"_qs, u"Name"_qs}},
    };
    for (const Case& c : cases) {
        Select(u"Places"_qs, c.property);
        Command(c.command);
        EXPECT_EQ(Children(u"Places"_qs), c.order) << c.property.toStdString();
        ASSERT_NE(m_page.Tree().currentItem(), nullptr);
        EXPECT_EQ(m_page.Tree().currentItem()->text(0), c.property);
        // The selection is also checked by id, as the label alone would not show whether the page
        // still holds the right property after the swap.
        EXPECT_EQ(m_page.GetSelectedNode().property, Oid(m_places, c.property));
    }
}

TEST_F(MetaDataDesignerTest, RenamingTakesAtMost32CharactersAndEnterEndsItWithTheSheetOpen) {
    OpenSheet();
    Select(u"Places"_qs);
    Command(P::CmdRename);
    QLineEdit* editor = LabelEditor(m_page.Tree());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // Of the 40 characters typed the editor keeps 32, and the last 8 are dropped without a
    // message.
    QTest::keyClicks(editor, QString(40, u'a'));
    EXPECT_EQ(editor->text().size(), 32);
    // Return and Escape must end at the editor. If they went on to the sheet, they would close it
    // as they close a dialog.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(LabelEditor(m_page.Tree()), nullptr);
    EXPECT_TRUE(m_sheet.isVisible());
    EXPECT_TRUE(m_db->TableExists(QString(32, u'a')));
    EXPECT_EQ(Item(QString(32, u'a')), m_page.Tree().currentItem());
    // Escape ends the next renaming without a change, and the sheet stays open too.
    Command(P::CmdRename);
    ASSERT_NE(LabelEditor(m_page.Tree()), nullptr);
    QTest::keyClicks(LabelEditor(m_page.Tree()), u"b"_qs);
    QTest::keyClick(LabelEditor(m_page.Tree()), Qt::Key_Escape);
    EXPECT_EQ(LabelEditor(m_page.Tree()), nullptr);
    EXPECT_TRUE(m_sheet.isVisible());
    EXPECT_EQ(m_page.Tree().currentItem()->text(0), QString(32, u'a'));
    EXPECT_TRUE(m_db->TableExists(QString(32, u'a')));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(MetaDataDesignerTest, AnInvalidOrRefusedNameKeepsTheOldLabel) {
    OpenSheet();
    struct Case {
        QString text;
        uint32_t help;
    };
    // The first name breaks the rules for names and is refused with help 720. The second is a
    // valid name, so it gets as far as the database, whose error is shown with help 19.
    const Case cases[] = {
        {u"Bad Name!"_qs, 720},
        {u"Place"_qs, 19}, // another property of the set has it: the database refuses
    };
    for (const Case& c : cases) {
        m_boxes.clear();
        // Every round begins again from Model, which works only because the refusal before left
        // that name in the tree and in the database.
        Select(u"Cameras"_qs, u"Model"_qs);
        Command(P::CmdRename);
        QLineEdit* editor = LabelEditor(m_page.Tree());
        ASSERT_NE(editor, nullptr);
        editor->setText(c.text);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_EQ(m_boxes.size(), 1u) << c.text.toStdString();
        EXPECT_EQ(m_boxes[0].help, c.help);
        EXPECT_EQ(m_boxes[0].style & MB_ICONMASK, MB_ICONERROR);
        EXPECT_EQ(m_page.Tree().currentItem()->text(0), u"Model"_qs);
        EXPECT_EQ(Stored(m_cameras, u"Model"_qs).name, u"Model"_qs);
    }
}

TEST_F(MetaDataDesignerTest, InsertAddsAPropertyAtTheEndOfTheSetAndSelectsIt) {
    OpenSheet();
    Select(u"Places"_qs, u"Country"_qs);
    // The dialog runs its own event loop inside the key press below, so the timer has to be set
    // first. It fires in that loop, fills in the dialog and presses OK, and only then does
    // keyClick return.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<CDlgAddProperty*>(w); d && d->isVisible()) {
                QTest::keyClicks(&d->NameEdit(), u"Altitude"_qs);
                // Entry 1 of the list is the integer type, as the stored value type shows further
                // down.
                d->TypeList().setCurrentIndex(1);
                d->OkButton().click();
            }
    });
    QTest::keyClick(&m_page.Tree(), Qt::Key_Insert);
    // The new property was added while Country, the first one, was selected. It still goes behind
    // Name, so the selection decides the set and not the place.
    EXPECT_EQ(Children(u"Places"_qs), (QStringList{u"Country"_qs, u"Height"_qs, u"Name"_qs, u"Altitude"_qs}));
    EXPECT_EQ(m_page.Tree().currentItem(), Item(u"Places"_qs, u"Altitude"_qs));
    EXPECT_EQ(Stored(m_places, u"Altitude"_qs).valueType, CTQProperty::eInt);
    EXPECT_EQ(m_page.TypeName().text(), CTQProperty::GetTypeName(CTQProperty::eInt));
}

TEST_F(MetaDataDesignerTest, OddNamesAndAThousandSetsBuildTheWholeTree) {
    std::vector<uint32_t> sets;
    ASSERT_EQ(m_db->GetTables(sets), 10001u);
    // The database already holds the three sets from the set-up, so the names run from "Set3"
    // until MaxTables is reached. The added sets have no properties and give roots without
    // children.
    for (size_t i = sets.size(); i < CTQPropDB::MaxTables(); ++i)
        AddPropertySet(*m_db, u"Set%1"_qs.arg(i), {});
    const QString odd = u"Tab\there\x01"_qs;
    // The odd name is used only if the database's own rule allows it. Otherwise Places keeps its
    // name and the number of sets is still checked.
    if (CTQPropDB::IsValidName(odd)) {
        EXPECT_EQ(m_db->RenameTable(m_places, odd), 10001u);
    }
    OpenSheet();
    EXPECT_EQ(m_page.Tree().topLevelItemCount(), int(CTQPropDB::MaxTables()));
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(m_sheet.isVisible());
}
