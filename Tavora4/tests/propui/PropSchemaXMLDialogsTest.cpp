/*
 * Drives the property schema export, import and import-message dialogs without a user. The fixture
 * installs handlers that answer message boxes and file dialogs and a fake schema reader, and it
 * records what each of them was asked. A test first sets the answers in the fixture's members,
 * then starts a dialog with OnInitDialog or show, changes its widgets and runs Update where
 * enabled states must be current. What the user chose is read back from the export dialog's own
 * members, or from FakeImportOptions for the import. The handlers are shared by the whole process,
 * so each fixture puts the previous ones back.
 */
#include "GuiTestApplication.h"
#include "QDLLogfile.h"
#include "TQMessageBox.h"
#include "TQFileDialog.h"
#include "TQWinEngine.h"
#include "TempFolder.h"
#include "WidgetCmdUI.h"
#include "propui/DlgImpExpXMLPropDB.h"
#include "propui/DlgImpExpXMLPropDBImport.h"
#include "propui/DlgImpExpXMLPropDBImportMessages.h"
#include "propui/XMLImportOptions.h"
#include "shell/TavoraApp.h"

#include <QCompleter>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

// The import's options as the import module would keep them.
class FakeImportOptions : public IXMLImportOptions {
public:
    void SetFileName(const QString& path) override { FileName = path; }
    void SetFormat(int32_t format) override { Format = format; }
    void SetImportMode(int32_t mode) override { ImportMode = mode; }
    void SetImageMapping(int32_t mapping) override { ImageMapping = mapping; }
    void SetImageSetChosen(bool chosen) override { ImageSetChosen = chosen; }
    void SetChosenSets(const QStringList& names) override { Sets = names; }

    // The start values differ from what a dialog is expected to hand over, so a setter that was
    // not called shows up in a comparison. ImageSetChosen starts true for the test that expects
    // false, and Sets starts with an entry that no schema contains.
    QString FileName = u"untouched"_qs;
    int32_t Format = -1;
    int32_t ImportMode = -1;
    int32_t ImageMapping = -1;
    bool ImageSetChosen = true;
    QStringList Sets{u"stale"_qs};
};

// One recorded message box. The handler fills it by position from text, style and help, so the
// fields must stay in that order.
struct SBox {
    QString Text;
    uint32_t Style;
    uint32_t HelpId;
};

// The file dialogs and message boxes answered by the test, the schema reader faked.
class PropSchemaXMLDialogsTest : public testing::Test {
protected:
    // Runs once, ahead of the first fixture. Qt allows no widget to be constructed before the
    // application object exists.
    static void SetUpTestSuite() { GuiTestApplication(); }
    // Each Set call returns the handler it replaces, which is kept for the destructor. The lambdas
    // capture this, so they must not stay installed longer than the fixture lives.
    PropSchemaXMLDialogsTest() {
        m_previousBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t help) {
            m_boxes.push_back({text, style, help});
            return IDOK;
        });
        // Records every dialog before deciding how to answer it, so a cancelled dialog counts in
        // the vectors as well. An empty m_chosen means that the user cancels.
        m_previousFile = TQFileDialog::SetHandler([this](TQFileDialog& dialog) {
            m_acceptModes.push_back(dialog.acceptMode());
            m_fileModes.push_back(dialog.fileMode());
            m_suffixes.push_back(dialog.defaultSuffix());
            m_filters.push_back(dialog.nameFilters());
            if (m_chosen.isEmpty())
                return int(QDialog::Rejected);
            // The handler returns just an int, so the chosen path has to travel inside the dialog
            // and must be set before Accepted is returned.
            dialog.selectFile(m_chosen);
            return int(QDialog::Accepted);
        });
        m_previousReader = CDlgImpExpXMLPropDBImport::SetSchemaReader(
            [this](const QString& path, STQXMLSchema& schema, QString& error) {
                // Noted before a possible throw, so m_readPaths also holds the paths of reads that
                // fail.
                m_readPaths.push_back(path);
                if (m_readerThrows)
                    m_readerThrows();
                // The text is handed over whatever the code is, so a test can pair it with a
                // success as well as with a failure.
                error = m_readerError;
                // Only 10001 delivers a schema. The at() call throws std::out_of_range for a path
                // that has no entry in m_schemas, so a test must register each path that it lets
                // the reader accept.
                if (m_readerCode == 10001)
                    schema = m_schemas.at(path);
                return m_readerCode;
            });
    }
    // Restores what the constructor found, even if a test has installed another reader in between,
    // as the one without a reader does.
    ~PropSchemaXMLDialogsTest() override {
        CDlgImpExpXMLPropDBImport::SetSchemaReader(m_previousReader);
        TQFileDialog::SetHandler(m_previousFile);
        TQMessageBox::SetHandler(m_previousBox);
    }

    // Runs one update pass over the dialog's controls. Tests call it after changing widgets from
    // code and before they read isEnabled or click OK, in place of the pass that real input brings
    // about.
    static void Update(QWidget& dialog) { CWidgetCmdUI::UpdateDialogControls(&dialog, &dialog, false); }

    // Each braced entry gives a set's name, its description and whether it is the image set, in
    // that order.
    static STQXMLSchema Schema(std::initializer_list<STQXMLSchema::SPropertySet> sets) {
        STQXMLSchema schema;
        schema.Sets = sets;
        return schema;
    }

    // The name must match exactly one entry. ASSERT_EQ needs a void function and leaves only
    // Check, so after a mismatch the calling test goes on with the list unchanged.
    static void Check(CDlgImpExpXMLPropDBImport& dialog, const QString& name, bool on) {
        const QList<QListWidgetItem*> found = dialog.Sets().findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        found.front()->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }

    // Returns the names in row order, so a comparison with a QStringList checks the order as well
    // as the content. The copy stays valid while the caller changes check states.
    static QStringList Entries(CDlgImpExpXMLPropDBImport& dialog) {
        QStringList names;
        for (int row = 0; row < dialog.Sets().count(); ++row)
            names << dialog.Sets().item(row)->text();
        return names;
    }

    TQMessageBox::Handler m_previousBox;
    TQFileDialog::Handler m_previousFile;
    CDlgImpExpXMLPropDBImport::SchemaReader m_previousReader;
    // The framework makes a new fixture for each test, so these records and answers start fresh
    // every time. Tests that loop over cases within one fixture must clear or reset them
    // themselves.
    std::vector<SBox> m_boxes;
    std::vector<QFileDialog::AcceptMode> m_acceptModes;
    std::vector<QFileDialog::FileMode> m_fileModes;
    std::vector<QString> m_suffixes;
    std::vector<QStringList> m_filters;
    QString m_chosen;
    std::map<QString, STQXMLSchema> m_schemas;
    std::vector<QString> m_readPaths;
    uint32_t m_readerCode = 10001;
    QString m_readerError;
    // Empty unless a test sets it, and an empty std::function tests as false, so the reader
    // normally runs through to its return code.
    std::function<void()> m_readerThrows;
};

// OK needs the export file, and each ticked box also needs its own file. A path left in an edit
// whose box is clear does not count either way: "a DTD without its box" still gives an enabled OK.
TEST_F(PropSchemaXMLDialogsTest, ExportOKWaitsForEveryFileItsBoxesAskFor) {
    const struct {
        const char* name;
        QString file;
        bool useDTD;
        QString dtd;
        bool useStylesheet;
        QString stylesheet;
        bool ok;
    } cases[] = {
        {"no file", QString(), false, QString(), false, QString(), false},
        {"file only", u"/x/a.tqps"_qs, false, QString(), false, QString(), true},
        {"DTD box without a DTD", u"/x/a.tqps"_qs, true, QString(), false, QString(), false},
        {"DTD box with a DTD", u"/x/a.tqps"_qs, true, u"/x/a.dtd"_qs, false, QString(), true},
        {"a DTD without its box", u"/x/a.tqps"_qs, false, u"/x/a.dtd"_qs, false, QString(), true},
        {"stylesheet box without a stylesheet", u"/x/a.tqps"_qs, false, QString(), true, QString(), false},
        {"both boxes, both files", u"/x/a.tqps"_qs, true, u"/x/a.dtd"_qs, true, u"/x/a.xsl"_qs, true},
        {"both boxes, no file", QString(), true, u"/x/a.dtd"_qs, true, u"/x/a.xsl"_qs, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDlgImpExpXMLPropDB dialog(nullptr);
        dialog.OnInitDialog();
        dialog.FileEdit().setText(c.file);
        dialog.UseDTDBox().setChecked(c.useDTD);
        dialog.DTDEdit().setText(c.dtd);
        dialog.UseStylesheetBox().setChecked(c.useStylesheet);
        dialog.StylesheetEdit().setText(c.stylesheet);
        Update(dialog);
        EXPECT_EQ(dialog.OkButton().isEnabled(), c.ok);
        // Each edit follows its own box alone, whether or not an export file has been entered.
        EXPECT_EQ(dialog.DTDEdit().isEnabled(), c.useDTD);
        EXPECT_EQ(dialog.StylesheetEdit().isEnabled(), c.useStylesheet);
    }
}

// The enabled state must be worked out anew in each pass and not just switched off. With the file
// set and no DTD, ticking the box turns OK off, and clearing it turns OK on again.
TEST_F(PropSchemaXMLDialogsTest, ClearingTheDTDBoxAgainEnablesOK) {
    CDlgImpExpXMLPropDB dialog(nullptr);
    dialog.OnInitDialog();
    dialog.FileEdit().setText(u"/x/a.tqps"_qs);
    dialog.UseDTDBox().setChecked(true);
    Update(dialog);
    EXPECT_FALSE(dialog.OkButton().isEnabled());
    dialog.UseDTDBox().setChecked(false);
    Update(dialog);
    EXPECT_TRUE(dialog.OkButton().isEnabled());
}

TEST_F(PropSchemaXMLDialogsTest, SchemaOnlyDisablesTheImageSetBoxAndKeepsItsStateForTheExport) {
    CDlgImpExpXMLPropDB dialog(nullptr);
    // Members are set before OnInitDialog, because that call copies them into the widgets.
    dialog.m_strFileName = u"/x/a.tqps"_qs;
    dialog.m_nExportMode = CDlgImpExpXMLPropDB::ExportContents;
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.ContentsButton().isChecked());
    dialog.ExportImageSetBox().setChecked(true);
    Update(dialog);
    EXPECT_TRUE(dialog.ExportImageSetBox().isEnabled());
    // The two mode buttons exclude each other, so checking this one must clear the contents button
    // without a further call.
    dialog.SchemaOnlyButton().setChecked(true);
    EXPECT_FALSE(dialog.ContentsButton().isChecked());
    Update(dialog);
    EXPECT_FALSE(dialog.ExportImageSetBox().isEnabled());
    // Disabling the box must not clear it: the choice is still there when the user goes back to
    // exporting contents, and it reaches m_bExportImageSet below even in schema-only mode.
    EXPECT_TRUE(dialog.ExportImageSetBox().isChecked());
    dialog.OkButton().click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nExportMode, CDlgImpExpXMLPropDB::ExportSchemaOnly);
    EXPECT_TRUE(dialog.m_bExportImageSet);
    EXPECT_EQ(dialog.m_strFileName, u"/x/a.tqps"_qs);
}

TEST_F(PropSchemaXMLDialogsTest, EachExportFileButtonFillsTheEditBesideIt) {
    using Browse = void (CDlgImpExpXMLPropDB::*)();
    using Edit = QLineEdit& (CDlgImpExpXMLPropDB::*)();
    // Pointers to members pair each browse method with the edit it should fill, so one loop covers
    // all three buttons. Only the export file is opened for saving and has a default suffix; the
    // other two must exist already.
    const struct {
        const char* name;
        Browse browse;
        Edit edit;
        QFileDialog::AcceptMode mode;
        QFileDialog::FileMode fileMode;
        QString suffix;
        QString firstFilter;
    } cases[] = {
        {"file", &CDlgImpExpXMLPropDB::OnBrowseFile, &CDlgImpExpXMLPropDB::FileEdit, QFileDialog::AcceptSave,
         QFileDialog::AnyFile, u"tqps"_qs, u"Tavora Property Schemas (*.tqps)"_qs},
        {"DTD", &CDlgImpExpXMLPropDB::OnBrowseDTD, &CDlgImpExpXMLPropDB::DTDEdit, QFileDialog::AcceptOpen,
         QFileDialog::ExistingFile, QString(), u"Document Type Definitions (*.dtd)"_qs},
        {"stylesheet", &CDlgImpExpXMLPropDB::OnBrowseStylesheet, &CDlgImpExpXMLPropDB::StylesheetEdit,
         QFileDialog::AcceptOpen, QFileDialog::ExistingFile, QString(), u"XML Stylesheets (*.xsl)"_qs},
    };
    const TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the records are emptied to let the count of two below
        // refer to this case alone.
        m_acceptModes.clear();
        m_fileModes.clear();
        m_suffixes.clear();
        m_filters.clear();
        CDlgImpExpXMLPropDB dialog(nullptr);
        dialog.OnInitDialog();
        (dialog.*c.edit)().setText(u"before"_qs);
        // The cancelled round comes first: the edit must still hold "before", which shows that an
        // empty result is not copied into it.
        m_chosen = QString();
        (dialog.*c.browse)();
        EXPECT_EQ((dialog.*c.edit)().text(), u"before"_qs);
        // The name already has an extension, so a default suffix such as tqps is not appended and
        // the path must come back unchanged.
        m_chosen = folder.Path(u"chosen.file");
        (dialog.*c.browse)();
        EXPECT_EQ((dialog.*c.edit)().text(), m_chosen);
        // One record comes from the cancelled dialog and one from the accepted one. The assertion
        // also guards the calls to back() that follow.
        ASSERT_EQ(m_acceptModes.size(), 2u);
        EXPECT_EQ(m_acceptModes.back(), c.mode);
        EXPECT_EQ(m_fileModes.back(), c.fileMode);
        EXPECT_EQ(m_suffixes.back(), c.suffix);
        // value(0) gives an empty string for an empty list, so a dialog without filters fails the
        // comparison and does not stop the program.
        EXPECT_EQ(m_filters.back().value(0), c.firstFilter);
        // The edits not under test were never written, so text in one of them means that a button
        // is wired to the wrong edit.
        for (Edit other : {&CDlgImpExpXMLPropDB::FileEdit, &CDlgImpExpXMLPropDB::DTDEdit,
                           &CDlgImpExpXMLPropDB::StylesheetEdit}) {
            if (other != c.edit) {
                EXPECT_TRUE((dialog.*other)().text().isEmpty());
            }
        }
    }
}

TEST_F(PropSchemaXMLDialogsTest, TheExportDialogShowsItsMembersAndCompletesTheFileName) {
    CDlgImpExpXMLPropDB dialog(nullptr);
    dialog.m_strFileName = u"/x/a.tqps"_qs;
    dialog.m_bUseDTD = true;
    dialog.m_strDTDFile = u"/x/a.dtd"_qs;
    dialog.m_bUseStylesheet = true;
    dialog.m_strStylesheetFile = u"/x/a.xsl"_qs;
    dialog.m_bExportImageSet = true;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.FileEdit().text(), u"/x/a.tqps"_qs);
    EXPECT_TRUE(dialog.UseDTDBox().isChecked());
    EXPECT_EQ(dialog.DTDEdit().text(), u"/x/a.dtd"_qs);
    EXPECT_TRUE(dialog.UseStylesheetBox().isChecked());
    EXPECT_EQ(dialog.StylesheetEdit().text(), u"/x/a.xsl"_qs);
    // m_nExportMode was not set above, so this checks that schema only is the default mode.
    EXPECT_TRUE(dialog.SchemaOnlyButton().isChecked());
    EXPECT_TRUE(dialog.ExportImageSetBox().isChecked());
    EXPECT_NE(dialog.FileEdit().completer(), nullptr);
    EXPECT_EQ(dialog.FileEdit().toolTip(), QString());
    dialog.UseStylesheetBox().setChecked(false);
    dialog.ContentsButton().setChecked(true);
    // click() does nothing on a disabled button, so the changed members below also show that OK
    // was enabled at this point.
    dialog.OkButton().click();
    EXPECT_FALSE(dialog.m_bUseStylesheet);
    // Clearing the box drops only the flag. The path is kept, so the stylesheet is there again
    // when the box is ticked later.
    EXPECT_EQ(dialog.m_strStylesheetFile, u"/x/a.xsl"_qs);
    EXPECT_EQ(dialog.m_nExportMode, CDlgImpExpXMLPropDB::ExportContents);
}

TEST_F(PropSchemaXMLDialogsTest, TheOptionDialogsKeepTheirButtonsCurrentAsTheUserTypes) {
    CDlgImpExpXMLPropDB dialog(nullptr);
    // Shown for real and not just initialised, because this test sends key events and never calls
    // Update: the typing itself has to bring the buttons up to date.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.FileEdit().setFocus();
    QTest::keyClick(&dialog.FileEdit(), Qt::Key_A);
    EXPECT_EQ(dialog.FileEdit().text(), u"a"_qs);
    // The state the last key left is shown at the next input.
    QTest::keyClick(&dialog.FileEdit(), Qt::Key_Shift);
    EXPECT_TRUE(dialog.OkButton().isEnabled());
    QTest::keyClick(&dialog.FileEdit(), Qt::Key_Backspace);
    QTest::keyClick(&dialog.FileEdit(), Qt::Key_Shift);
    EXPECT_FALSE(dialog.OkButton().isEnabled());
}

TEST_F(PropSchemaXMLDialogsTest, HelpAsksForTheDialogsOwnTopic) {
    std::vector<uint32_t> topics;
    // The hook captures the local topics by reference, so the previous one must be put back before
    // the test ends.
    const CDialogBase::HelpHook previous =
        CDialogBase::SetHelpHook([&](uint32_t data, uint32_t) { topics.push_back(data); });
    const QStringList messages;
    CDlgImpExpXMLPropDB exportDialog(nullptr);
    CDlgImpExpXMLPropDBImport importDialog(nullptr, nullptr);
    CDlgImpExpXMLPropDBImportMessages messagesDialog(messages, nullptr);
    // The order of this list fixes the order of the expected topics. Each dialog must add exactly
    // one entry, so a missing Help button or a second one also fails the comparison.
    for (QWidget* dialog : std::initializer_list<QWidget*>{&exportDialog, &importDialog, &messagesDialog}) {
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == u"&Help"_qs)
                button->click();
        }
    }
    CDialogBase::SetHelpHook(previous);
    EXPECT_EQ(topics, (std::vector<uint32_t>{0x20000 + 5037, 0x20000 + 5069, 0x20000 + 5070}));
}

TEST_F(PropSchemaXMLDialogsTest, TheImageSetIsListedFirstAndCheckingOnlyItHandsExactlyItsName) {
    // The image set stands second in the schema on purpose: the list must move it to the front
    // while Places and People keep their order.
    m_schemas[u"/s/a.tqps"_qs] = Schema({{u"Places"_qs, u"Where"_qs, false},
                                         {u"Image"_qs, u"The images"_qs, true},
                                         {u"People"_qs, u"Who"_qs, false}});
    FakeImportOptions options;
    CDlgImpExpXMLPropDBImport dialog(&options, nullptr);
    dialog.OnInitDialog();
    dialog.LoadSchemaFile(u"/s/a.tqps"_qs);
    EXPECT_EQ(Entries(dialog), (QStringList{u"Image"_qs, u"Places"_qs, u"People"_qs}));
    EXPECT_EQ(dialog.FileEdit().text(), u"/s/a.tqps"_qs);
    // A freshly loaded schema has every set ticked, so the test reaches its selection by clearing
    // the other two.
    for (int row = 0; row < dialog.Sets().count(); ++row)
        EXPECT_EQ(dialog.Sets().item(row)->checkState(), Qt::Checked);
    Check(dialog, u"Places"_qs, false);
    Check(dialog, u"People"_qs, false);
    dialog.URIButton().setChecked(true);
    dialog.ContentsButton().setChecked(true);
    Update(dialog);
    // If OK were disabled the click would do nothing and every check below would fail, so the test
    // stops here.
    ASSERT_TRUE(dialog.OkButton().isEnabled());
    dialog.OkButton().click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(options.Sets, QStringList{u"Image"_qs});
    EXPECT_TRUE(options.ImageSetChosen);
    EXPECT_EQ(options.FileName, u"/s/a.tqps"_qs);
    EXPECT_EQ(options.Format, 0);
    EXPECT_EQ(options.ImportMode, CDlgImpExpXMLPropDBImport::ImportContents);
    EXPECT_EQ(options.ImageMapping, CDlgImpExpXMLPropDBImport::MapByURI);
}

TEST_F(PropSchemaXMLDialogsTest, OtherSetsAreHandedInListOrderWithoutTheImageFlag) {
    m_schemas[u"/s/a.tqps"_qs] = Schema({{u"Places"_qs, QString(), false},
                                         {u"Image"_qs, QString(), true},
                                         {u"People"_qs, QString(), false}});
    FakeImportOptions options;
    CDlgImpExpXMLPropDBImport dialog(&options, nullptr);
    dialog.OnInitDialog();
    dialog.LoadSchemaFile(u"/s/a.tqps"_qs);
    Check(dialog, u"Image"_qs, false);
    Update(dialog);
    dialog.OkButton().click();
    EXPECT_EQ(options.Sets, (QStringList{u"Places"_qs, u"People"_qs}));
    // The fake starts with true, so false can only come from a call by the dialog.
    EXPECT_FALSE(options.ImageSetChosen);
    // No mode or mapping button was touched, so these two values are the dialog's defaults.
    EXPECT_EQ(options.ImportMode, CDlgImpExpXMLPropDBImport::ImportSchemaOnly);
    EXPECT_EQ(options.ImageMapping, CDlgImpExpXMLPropDBImport::MapByCRC);
}

// One ticked entry of any kind enables OK and both mode buttons, while the two mapping buttons
// need the image set itself. People alone gives OK without mapping; Image alone gives both.
TEST_F(PropSchemaXMLDialogsTest, TheCheckedEntriesEnableOKTheModesAndTheImageMapping) {
    m_schemas[u"/s/a.tqps"_qs] = Schema({{u"Places"_qs, QString(), false},
                                         {u"Image"_qs, QString(), true},
                                         {u"People"_qs, QString(), false}});
    const struct {
        const char* name;
        QStringList checked;
        bool ok;
        bool mapping;
    } cases[] = {
        {"none", {}, false, false},
        {"one other set", {u"People"_qs}, true, false},
        {"two other sets", {u"People"_qs, u"Places"_qs}, true, false},
        {"the image set", {u"Image"_qs}, true, true},
        {"all", {u"Image"_qs, u"People"_qs, u"Places"_qs}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDlgImpExpXMLPropDBImport dialog(nullptr, nullptr);
        dialog.OnInitDialog();
        // Checked without Update, so the dialog has to start with OK disabled on its own.
        EXPECT_FALSE(dialog.OkButton().isEnabled());
        dialog.LoadSchemaFile(u"/s/a.tqps"_qs);
        // Every entry is set explicitly, ticked or not, because loading leaves all of them ticked.
        for (const QString& name : Entries(dialog))
            Check(dialog, name, c.checked.contains(name));
        Update(dialog);
        EXPECT_EQ(dialog.OkButton().isEnabled(), c.ok);
        EXPECT_EQ(dialog.SchemaOnlyButton().isEnabled(), c.ok);
        EXPECT_EQ(dialog.ContentsButton().isEnabled(), c.ok);
        EXPECT_EQ(dialog.CRCButton().isEnabled(), c.mapping);
        EXPECT_EQ(dialog.URIButton().isEnabled(), c.mapping);
    }
}

TEST_F(PropSchemaXMLDialogsTest, ChoosingASecondSchemaFileReplacesTheList) {
    const TempFolder folder;
    const QString first = folder.Path(u"a.tqps");
    const QString second = folder.Path(u"b.tqps");
    m_schemas[first] = Schema({{u"Image"_qs, u"first"_qs, true}, {u"Places"_qs, u"where"_qs, false}});
    m_schemas[second] = Schema({{u"Cars"_qs, u"what"_qs, false}});
    FakeImportOptions options;
    CDlgImpExpXMLPropDBImport dialog(&options, nullptr);
    dialog.OnInitDialog();
    m_chosen = first;
    dialog.OnBrowse();
    ASSERT_EQ(m_fileModes.size(), 1u);
    EXPECT_EQ(m_acceptModes.front(), QFileDialog::AcceptOpen);
    EXPECT_EQ(m_filters.front().value(0), u"Tavora Property Schemas (*.tqps)"_qs);
    // Row 1 is Places, since the image set takes row 0. Selecting the row must be enough to show
    // its description.
    dialog.Sets().setCurrentRow(1);
    EXPECT_EQ(dialog.Description().text(), u"where"_qs);
    m_chosen = second;
    dialog.OnBrowse();
    EXPECT_EQ(m_readPaths, (std::vector<QString>{first, second}));
    EXPECT_EQ(Entries(dialog), QStringList{u"Cars"_qs});
    EXPECT_EQ(dialog.FileEdit().text(), second);
    // The text "where" belonged to a set that is no longer listed, so replacing the list must
    // clear it too.
    EXPECT_TRUE(dialog.Description().text().isEmpty());
    dialog.Sets().setCurrentRow(0);
    EXPECT_EQ(dialog.Description().text(), u"what"_qs);
    Update(dialog);
    dialog.OkButton().click();
    EXPECT_EQ(options.Sets, QStringList{u"Cars"_qs});
    EXPECT_EQ(options.FileName, second);
}

TEST_F(PropSchemaXMLDialogsTest, CancellingTheFileDialogKeepsTheList) {
    m_schemas[u"/s/a.tqps"_qs] = Schema({{u"Places"_qs, QString(), false}});
    CDlgImpExpXMLPropDBImport dialog(nullptr, nullptr);
    dialog.OnInitDialog();
    dialog.LoadSchemaFile(u"/s/a.tqps"_qs);
    m_chosen = QString();
    dialog.OnBrowse();
    EXPECT_EQ(Entries(dialog), QStringList{u"Places"_qs});
    // The one read is the direct load above: a cancelled browse must not reach the reader at all.
    EXPECT_EQ(m_readPaths.size(), 1u);
}

// The reader's own text is preferred, and when it is empty the text for the code is shown. Code
// 10003 therefore appears twice, once with each outcome.
TEST_F(PropSchemaXMLDialogsTest, AReaderFailureShowsItsTextAndEmptiesTheFileName) {
    const struct {
        const char* name;
        uint32_t code;
        QString error;
        QString shown;
    } cases[] = {
        {"the reader's text", 10003, u"XML error in line 3"_qs, u"XML error in line 3"_qs},
        {"the code's text", 10003, QString(), CTQWinEngine::GetErrorMessage(10003)},
        {"another code", 10002, QString(), CTQWinEngine::GetErrorMessage(10002)},
    };
    m_schemas[u"/s/good.tqps"_qs] = Schema({{u"Places"_qs, QString(), false}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        FakeImportOptions options;
        CDlgImpExpXMLPropDBImport dialog(&options, nullptr);
        dialog.OnInitDialog();
        // The previous case left a failing code behind, so it is reset for the good load.
        // m_readerError may still hold the old text; the single box counted below shows that a
        // text with a successful code is not reported.
        m_readerCode = 10001;
        // Loading a good file first gives the dialog a name and a list, so that emptying both is a
        // visible change.
        dialog.LoadSchemaFile(u"/s/good.tqps"_qs);
        m_readerCode = c.code;
        m_readerError = c.error;
        dialog.LoadSchemaFile(u"/s/bad.tqps"_qs);
        ASSERT_EQ(m_boxes.size(), 1u);
        // Makes sure the comparison below is not between two empty strings if a code had no text.
        EXPECT_FALSE(c.shown.isEmpty());
        EXPECT_EQ(m_boxes[0].Text, c.shown);
        EXPECT_EQ(m_boxes[0].Style & MB_ICONMASK, MB_ICONERROR);
        EXPECT_EQ(m_boxes[0].HelpId, 19u);
        EXPECT_TRUE(dialog.FileEdit().text().isEmpty());
        EXPECT_EQ(dialog.Sets().count(), 0);
        Update(dialog);
        EXPECT_FALSE(dialog.OkButton().isEnabled());
    }
}

TEST_F(PropSchemaXMLDialogsTest, AThrowingReaderIsLoggedAndTheDialogStaysOpen) {
    const struct {
        const char* name;
        // The int stands for exceptions not derived from std::exception. They carry no text, so
        // the dialog must fall back to the message for 10002, while a runtime_error shows its own.
        std::function<void()> thrower;
        QString shown;
    } cases[] = {
        {"a framework exception", [] { throw std::runtime_error("schema parser failed"); },
         u"schema parser failed"_qs},
        {"anything else", [] { throw 42; }, CTQWinEngine::GetErrorMessage(10002)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder;
        CQDLLogfile log;
        ASSERT_TRUE(log.Open(folder.Path(u"app.log"), 9));
        CTavoraApp::SetLogFile(&log);
        m_boxes.clear();
        m_readerThrows = c.thrower;
        CDlgImpExpXMLPropDBImport dialog(nullptr, nullptr);
        dialog.show();
        dialog.LoadSchemaFile(u"/s/a.tqps"_qs);
        // The log is detached from the application and closed before the file is read back, and
        // before the local log object goes out of scope.
        CTavoraApp::SetLogFile(nullptr);
        log.Close();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.Sets().count(), 0);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].Text, c.shown);
        QFile written(folder.Path(u"app.log"));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        // The log holds 16-bit code units, so the number of bytes is halved to get the length of
        // the string.
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
        EXPECT_TRUE(text.contains(u"DlgImpExpXMLPropDBImport"_qs)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"*E>"_qs)) << text.toStdString();
    }
}

TEST_F(PropSchemaXMLDialogsTest, WithoutAReaderTheFileIsRefusedWithTheCodesText) {
    // An empty reader replaces the fixture's fake, so m_readPaths and m_readerCode play no part
    // here.
    CDlgImpExpXMLPropDBImport::SetSchemaReader({});
    CDlgImpExpXMLPropDBImport dialog(nullptr, nullptr);
    dialog.OnInitDialog();
    dialog.LoadSchemaFile(u"/s/a.tqps"_qs);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].Text, CTQWinEngine::GetErrorMessage(10002));
    EXPECT_TRUE(dialog.FileEdit().text().isEmpty());
}

TEST_F(PropSchemaXMLDialogsTest, TheMessagesDialogShowsOneMessageToALine) {
    const struct {
        const char* name;
        QStringList messages;
        QString text;
    } cases[] = {
        {"none", {}, QString()},
        {"one", {u"Set 'Places' exists"_qs}, u"Set 'Places' exists"_qs},
        {"three", {u"a"_qs, u"b"_qs, u"c"_qs}, u"a\nb\nc"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDlgImpExpXMLPropDBImportMessages dialog(c.messages, nullptr);
        dialog.show();
        EXPECT_EQ(dialog.MessagesEdit().toPlainText(), c.text);
        // A Qt text document has at least one block even when empty, hence the maximum: no
        // messages give 1, and "a\nb\nc" gives 3.
        EXPECT_EQ(dialog.MessagesEdit().document()->blockCount(), std::max<int>(1, int(c.messages.size())));
        EXPECT_TRUE(dialog.MessagesEdit().isReadOnly());
        EXPECT_EQ(dialog.windowTitle(), u"Property Schema Import Messages"_qs);
        dialog.CloseButton().click();
        // Closing counts as accepting, not as cancelling.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

TEST_F(PropSchemaXMLDialogsTest, TheMessagesAreDrawnInTheEdit) {
    const QStringList messages{u"WWWWWWWW"_qs};
    CDlgImpExpXMLPropDBImportMessages dialog(messages, nullptr);
    dialog.show();
    QWidget* view = dialog.MessagesEdit().viewport();
    // Comparing the view before and after clear() shows that text is really painted: an edit that
    // held it but drew nothing would give two equal images. The viewport is grabbed because a text
    // edit paints its content there.
    const QImage before = view->grab().toImage();
    dialog.MessagesEdit().clear();
    const QImage after = view->grab().toImage();
    EXPECT_NE(before, after);
}

} // namespace
