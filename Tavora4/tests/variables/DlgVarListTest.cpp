/*
 * Exercises the dialog that lists the parser's variable tables as tree nodes with their variables
 * below. The tree is filled by OnInitDialog, or by show(), and again when the filter timer runs
 * out. The selected name outlives a dialog in the profile's LastSel entry, so the order in which
 * dialogs are opened and closed matters within a test. OnOK closes the dialog only for a selected
 * variable, which is then read from GetSelectedVar or, in copy mode, from the clipboard.
 */
#include "variables/DlgVarList.h"
#include "ShellAppFixture.h"
#include "TQProfile.h"
#include "TQWnd.h"
#include "VarTestSupport.h"
#include "shell/GlobalVarSources.h"
#include "variables/TQVarParser.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointingDevice>
#include <memory>

namespace {

class DlgVarListTest : public ShellAppFixture {
protected:
    DlgVarListTest() : m_image(u"Image"_qs) {
        EXPECT_TRUE(m_app->LoadGlobalVariables(SGlobalVarSources{}));
        // Added out of order, so that a sorted tree proves the dialog's sort. The last name has a
        // dot followed by a space, which the sort does not count.
        for (const char16_t* name : {u"Image.EXIF.Model", u"Image.Name", u"Image.EXIF.Make", u"Image.A. b"})
            m_image.SetVar(TextVar(QString::fromUtf16(name), u"x"_qs));
        Parser().AddTable(&m_image);
    }
    ~DlgVarListTest() override {
        // The parser was given the address of m_image, so the table must be taken out before that
        // member is destroyed; the application itself belongs to the base class and lives longer.
        Parser().RemoveTable(u"Image"_qs);
        DropDefaultInputDevices();
    }

    CTQVarParser& Parser() { return *m_app->GetVarParser(); }

    // Without the recursive flag findItems looks at top-level items alone, so a variable of the
    // same name is not found. Null means the table has no node.
    static QTreeWidgetItem* Node(CDlgVarList& dialog, const QString& table) {
        const QList<QTreeWidgetItem*> found = dialog.Tree().findItems(table, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }
    static QStringList Children(QTreeWidgetItem* node) {
        QStringList names;
        for (int i = 0; i < node->childCount(); ++i)
            names << node->child(i)->text(0);
        return names;
    }
    static QTreeWidgetItem* Child(CDlgVarList& dialog, const QString& table, const QString& name) {
        QTreeWidgetItem* node = Node(dialog, table);
        // The node test in the condition makes a missing table end in null, just as a missing
        // variable does.
        for (int i = 0; node && i < node->childCount(); ++i)
            if (node->child(i)->text(0) == name)
                return node->child(i);
        return nullptr;
    }
    static void WaitForFilter(CDlgVarList& dialog) {
        QElapsedTimer clock;
        clock.start();
        // The timer stops being active once it has fired. The five second limit keeps a timer that
        // never fires from hanging the test.
        while (dialog.FilterTimer().isActive() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    void DoubleClick(CDlgVarList& dialog, QTreeWidgetItem* item) {
        // The rectangle is in viewport coordinates, so the events go to the viewport and not to
        // the tree. The item must be on display: one inside a closed node has no rectangle to
        // click.
        const QPoint at = dialog.Tree().visualItemRect(item).center();
        QWidget* viewport = dialog.Tree().viewport();
        // Qt reports a double click as press, release, double click, release, and the tree sees
        // the same four here.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            // For a release the left button is the cause but no longer held, hence the different
            // button and buttons arguments.
            QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoModifier, &m_mouse);
            QApplication::sendEvent(viewport, &event);
        }
    }

    CTQVarTable m_image;
    // A device of the test's own: Qt's default one would outlive the application object.
    const QPointingDevice m_mouse{u"test mouse"_qs, 1, QInputDevice::DeviceType::Mouse,
                                  QPointingDevice::PointerType::Generic, QInputDevice::Capability::Position,
                                  1, 3};
};

TEST_F(DlgVarListTest, OneNodePerTableInListOrderWithSortedChildren) {
    // The false chooses Select mode over Copy mode, and the null that follows it means that no
    // table is excluded.
    CDlgVarList dialog(false, nullptr, nullptr);
    dialog.OnInitDialog();
    QStringList tables;
    for (int i = 0; i < dialog.Tree().topLevelItemCount(); ++i)
        tables << dialog.Tree().topLevelItem(i)->text(0);
    EXPECT_EQ(tables, (QStringList{u"Globals"_qs, u"User"_qs, u"Image"_qs}));
    // "Image.A. b" has one significant dot, as "Image.Name" has.
    EXPECT_EQ(Children(Node(dialog, u"Image"_qs)),
              (QStringList{u"Image.A. b"_qs, u"Image.Name"_qs, u"Image.EXIF.Make"_qs, u"Image.EXIF.Model"_qs}));
    EXPECT_EQ(dialog.OkButton().text(), u"Select"_qs);
    EXPECT_FALSE(dialog.Hint().isVisibleTo(&dialog));
}

TEST_F(DlgVarListTest, CompareVarNamesCountsSignificantDotsFirst) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool less;
    };
    // A dot counts unless a space follows it, and fewer counted dots sort first. "Image.A. b.c"
    // has two against one in "Image.AB", so it is not less. "Image.x." counts its last dot as
    // well, two against one, and comes after "Image.y" in spite of its letter. With equal counts
    // the text decides, capitals first, and equal names are not less, as a sort requires.
    const Case cases[] = {
        {u"Image.Name", u"Image.EXIF.Model", true},
        {u"Image.EXIF.Model", u"Image.Name", false},
        {u"Image.EXIF.Make", u"Image.EXIF.Model", true},
        {u"Image.A. b.c", u"Image.AB", false},
        {u"Image.Z. z", u"Image.a.b", true},
        {u"Image.x.", u"Image.y", false},
        {u"Image.Name", u"Image.name", true},
        {u"Image.Name", u"Image.Name", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDlgVarList::CompareVarNames(QString::fromUtf16(c.a), QString::fromUtf16(c.b)), c.less)
            << QString::fromUtf16(c.a).toStdString() << " < " << QString::fromUtf16(c.b).toStdString();
}

TEST_F(DlgVarListTest, FilterListsMatchingNamesAfterTheDelayAndKeepsEmptyNodes) {
    CDlgVarList dialog(false, nullptr, nullptr);
    dialog.OnInitDialog();
    // Lower case on purpose: the filter has to find "EXIF" whatever its case.
    dialog.FilterEdit().setText(u"exif"_qs);
    EXPECT_TRUE(dialog.FilterTimer().isActive());
    EXPECT_EQ(dialog.FilterTimer().interval(), CDlgVarList::FilterDelayMs);
    // Typing only starts the timer; all four names stay until it fires.
    EXPECT_EQ(Node(dialog, u"Image"_qs)->childCount(), 4);
    dialog.Tree().setCurrentItem(Child(dialog, u"Image"_qs, u"Image.Name"_qs));
    WaitForFilter(dialog);
    // The refill stores the selection it drops.
    EXPECT_EQ(CTQProfile::GetString(u"Settings\\VarDlg"_qs, u"LastSel"_qs), u"Image.Name"_qs);
    // Looked up again after the refill, since a pointer from before it could belong to a deleted
    // item.
    QTreeWidgetItem* image = Node(dialog, u"Image"_qs);
    EXPECT_EQ(Children(image), (QStringList{u"Image.EXIF.Make"_qs, u"Image.EXIF.Model"_qs}));
    EXPECT_TRUE(image->isExpanded());
    for (const QString& table : {u"Globals"_qs, u"User"_qs}) {
        ASSERT_NE(Node(dialog, table), nullptr);
        EXPECT_EQ(Node(dialog, table)->childCount(), 0);
        EXPECT_FALSE(Node(dialog, table)->isExpanded());
    }
}

TEST_F(DlgVarListTest, LastSelectionComesBackForAVariableNotForATable) {
    {
        CDlgVarList dialog(false, nullptr, nullptr);
        dialog.OnInitDialog();
        dialog.Tree().setCurrentItem(Child(dialog, u"Image"_qs, u"Image.EXIF.Make"_qs));
        // Closing without OK stores the selection too.
        dialog.reject();
    }
    EXPECT_EQ(CTQProfile::GetString(u"Settings\\VarDlg"_qs, u"LastSel"_qs), u"Image.EXIF.Make"_qs);
    {
        CDlgVarList dialog(false, nullptr, nullptr);
        dialog.OnInitDialog();
        ASSERT_NE(dialog.Tree().currentItem(), nullptr);
        EXPECT_EQ(dialog.Tree().currentItem()->text(0), u"Image.EXIF.Make"_qs);
        EXPECT_TRUE(dialog.Tree().currentItem()->isSelected());
        // The second dialog closes with a table node selected, so the third starts with no
        // selection: neither the table nor the older Image.EXIF.Make comes back.
        dialog.Tree().setCurrentItem(Node(dialog, u"Image"_qs));
        dialog.reject();
    }
    CDlgVarList dialog(false, nullptr, nullptr);
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.Tree().selectedItems().isEmpty());
}

TEST_F(DlgVarListTest, CopyModeLeavesTheReferenceOnTheClipboard) {
    // Text left on the clipboard by something else could otherwise pass for the copied reference.
    QApplication::clipboard()->clear();
    {
        CDlgVarList dialog(true, nullptr, nullptr);
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.OkButton().text(), u"Copy"_qs);
        EXPECT_TRUE(dialog.Hint().isVisibleTo(&dialog));
        dialog.Tree().setCurrentItem(Child(dialog, u"Image"_qs, u"Image.Name"_qs));
        dialog.OnOK();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.GetSelectedVar().GetName(), u"Image.Name"_qs);
    }
    EXPECT_EQ(QApplication::clipboard()->text(), u"{Image.Name}"_qs);
}

TEST_F(DlgVarListTest, OkNeedsASelectedVariable) {
    CDlgVarList dialog(false, nullptr, nullptr);
    // Shown for real, because the test checks visibility and clicks at item positions; this fills
    // the tree as well.
    dialog.show();
    // The OK button is brought up to date when the tree gets a key release. Shift is used because
    // it leaves the selection alone.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(&dialog.Tree(), &release);
    EXPECT_FALSE(dialog.OkButton().isEnabled());
    // Called directly, past the disabled button: OnOK has to refuse an empty selection by itself.
    dialog.OnOK();
    EXPECT_TRUE(dialog.isVisible());
    // A double click on a table node opens it and keeps the dialog open.
    QTreeWidgetItem* image = Node(dialog, u"Image"_qs);
    DoubleClick(dialog, image);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(image->isExpanded());
    dialog.OnOK();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.GetSelectedVar().GetName().isEmpty());
    // The button follows the selection of any item, so a table node enables it, while OnOK still
    // wants a variable.
    QApplication::sendEvent(&dialog.Tree(), &release);
    EXPECT_TRUE(dialog.OkButton().isEnabled());
    // This click depends on the earlier one having opened the Image node, as its child can be hit
    // only when displayed.
    DoubleClick(dialog, Child(dialog, u"Image"_qs, u"Image.Name"_qs));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetSelectedVar().GetName(), u"Image.Name"_qs);
}

TEST_F(DlgVarListTest, TipsShowDescriptionAndValue) {
    struct Case {
        QString value;
        QString description;
        QString tip;
    };
    // The value appears in single quotes below the description. A missing value is mentioned only
    // beside a description, and with neither there is no tip. In the markup form the line break
    // becomes a br tag.
    const Case cases[] = {
        {{}, {}, {}},
        {u"ACME"_qs, {}, u"'ACME'"_qs},
        {u"ACME"_qs, u"Client"_qs, u"Client\n'ACME'"_qs},
        {{}, u"Client"_qs, u"Client\n(No Value)"_qs},
        // What Qt would take for markup shows as typed.
        {u"x"_qs, u"<b>A & B</b>"_qs, u"<qt>&lt;b&gt;A &amp; B&lt;/b&gt;<br>'x'</qt>"_qs},
    };
    CTQVarTable* user = m_app->GetUserVarTable();
    for (const Case& c : cases) {
        // Each round puts its variable under the same name, and a new dialog then reads the table
        // afresh.
        user->SetVar(std::make_unique<CTQVar>(u"User.Tip"_qs, TextValue(c.value), c.description));
        CDlgVarList dialog(false, nullptr, nullptr);
        dialog.OnInitDialog();
        QTreeWidgetItem* item = Child(dialog, u"User"_qs, u"User.Tip"_qs);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->data(0, Qt::ToolTipRole).toString(), c.tip);
        EXPECT_TRUE(Node(dialog, u"User"_qs)->data(0, Qt::ToolTipRole).toString().isEmpty());
    }
}

TEST_F(DlgVarListTest, ExcludedTablesAreHiddenOnlyByTheirExactName) {
    struct Case {
        std::vector<QString> excluded;
        bool imageShown;
    };
    // A different case, a trailing space or a mere beginning of the name excludes nothing.
    const Case cases[] = {
        {{u"Image"_qs}, false},
        {{u"image"_qs}, true},
        {{u"Image "_qs, u"Imag"_qs}, true},
    };
    for (const Case& c : cases) {
        CDlgVarList dialog(false, &c.excluded, nullptr);
        dialog.OnInitDialog();
        EXPECT_EQ(Node(dialog, u"Image"_qs) != nullptr, c.imageShown);
        EXPECT_NE(Node(dialog, u"User"_qs), nullptr);
    }
}

TEST_F(DlgVarListTest, HelpOpensTheDialogsTopic) {
    const QString file = m_env.Home() + u"/tavora.chm"_qs;
    WriteFile(file, "help");
    CTQProfile::WriteString(u"Settings"_qs, u"HelpFileName"_qs, file);
    QStringList opened;
    m_app->SetHelpOpener([&](const QString& url) {
        opened << url;
        return true;
    });
    CDlgVarList dialog(false, nullptr, nullptr);
    dialog.OnInitDialog();
    static_cast<QPushButton*>(CTQWnd::GetDlgItem(&dialog, 57670))->click();
    // The topic number follows the file address as its fragment: 0x20000 is 131072, and adding
    // 2550 gives "#133622".
    EXPECT_EQ(opened, QStringList{u"file://"_qs + file + u"#"_qs + QString::number(0x20000 + 2550)});
}

} // namespace
