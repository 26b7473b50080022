// The XMP editor's dialog: the filters that follow typing, the save question, the load,
// merge, import and namespace commands, Save as an XMP file, what it keeps in the profile
// and what it shows.
#include "XMPEditorDialogFixture.h"

#include "KSWindowMessageEvent.h"
#include "TQGUIMessages.h"
#include "TQStringTable.h"
#include "TQXMPFileStore.h"
#include "UserLocaleGuard.h"
#include "editors/common/EditorHelp.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QToolButton>

namespace {

// Compared with the whole box text, so the CRLF between the two sentences counts as well.
const QString kSaveQuestion = u"You have modified the XMP contents.\r\nDo you want to save these changes?"_qs;

// An id the string table lacks gives an empty string, so a comparison with a box that has text
// then fails.
QString Message(uint32_t id) {
    return TQStringTable::Lookup(u"tqiptc4"_qs, id).value_or(QString());
}

// rfind with position 0 tests the start of each string and nowhere else. The rest of a value does
// not matter, so the prefix "dc:subject[1]" matches whatever text follows it.
bool HasPath(const std::vector<std::string>& values, const std::string& prefix) {
    return std::any_of(values.begin(), values.end(), [&](const std::string& v) { return v.rfind(prefix, 0) == 0; });
}

// A window that keeps the topic of every help request sent to it.
class CHelpRecorder : public QWidget {
public:
    std::vector<intptr_t> topics;

protected:
    // Messages of this event type are consumed here, help or not. A topic is kept only for the
    // help message with WParam 1, where LParam holds the topic.
    bool event(QEvent* event) override {
        if (event->type() == KSWindowMessageEvent::EventType()) {
            auto* message = static_cast<KSWindowMessageEvent*>(event);
            if (message->Message() == tqeditors::CEditorHelp::Message() && message->WParam() == 1)
                topics.push_back(message->LParam());
            return true;
        }
        return QWidget::event(event);
    }
};

} // namespace

// The filter works in two steps: typing starts the timer and changes nothing else, and the grid
// takes the text over when the timer has run out. The rows are compared before and after the pause
// to tell the two apart.
TEST_F(XMPEditorDialogTest, TypingInThePropertyFilterRefreshesOnceAfterThePause) {
    CDlgXMPEditor& dialog = Open();
    const std::vector<std::string> all = ShownValues();
    ASSERT_TRUE(HasPath(all, "xmp:Rating"));
    Type(*dialog.PropertyFilter(), u"subj"_qs);
    // Nothing is filtered while the user types.
    EXPECT_TRUE(dialog.FilterTimer()->isActive());
    EXPECT_EQ(ShownValues(), all);
    EXPECT_TRUE(dialog.Grid()->PropertyFilter().isEmpty());
    WaitForFilter();
    // The grid holds the filter in upper case. "SUBJ" still finds the path dc:subject[1], so the
    // match ignores case.
    EXPECT_EQ(dialog.Grid()->PropertyFilter(), u"SUBJ");
    const std::vector<std::string> shown = ShownValues();
    EXPECT_TRUE(HasPath(shown, "dc:subject[1]"));
    EXPECT_FALSE(HasPath(shown, "xmp:Rating"));
}

// A keyword is deleted first, and then a filter or an option changes what the grid shows. If the
// change flag were lost on the way, closing would drop the deletion without asking.
TEST_F(XMPEditorDialogTest, AnEditStaysAChangeAcrossFilterAndOptionChanges) {
    struct Case {
        const char* label;
        // The lambdas capture nothing; the test object comes in as an argument because the value
        // filter case needs WaitForFilter.
        std::function<void(XMPEditorDialogTest&, CDlgXMPEditor&)> change;
    } const cases[] = {
        {"value filter", [](XMPEditorDialogTest& t, CDlgXMPEditor& d) {
             Type(*d.ValueFilter(), u"blue"_qs);
             t.WaitForFilter();
         }},
        {"qualified names", [](XMPEditorDialogTest&, CDlgXMPEditor& d) { d.QualifiedNames()->click(); }},
        {"aliases", [](XMPEditorDialogTest&, CDlgXMPEditor& d) { d.Aliases()->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The value filter is kept in the profile, so the "blue" of the first case would otherwise
        // hide the red keyword from the cases after it.
        CTQProfile::WriteString(u"Settings\\XMPDlg"_qs, u"ValFilter"_qs, QString());
        // m_xmp is shared by the cases, so item 1 is set to red again before each deletion.
        ASSERT_EQ(m_xmp.SetField(xmpfixtures::DC, "subject[1]", "red"), 0);
        CDlgXMPEditor& dialog = Open();
        DeleteRed();
        c.change(*this, dialog);
        EXPECT_TRUE(dialog.Grid()->ModifiedFlag());
        // Cleared just before closing, so that BoxTexts holds nothing but what the close itself
        // asks.
        m_boxes.clear();
        m_answers = {IDYES};
        dialog.Button(CDlgXMPEditor::IdClose)->click();
        ASSERT_EQ(BoxTexts(), std::vector<QString>{kSaveQuestion});
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialog.IsModified());
    }
}

// The unchanged case has a Yes waiting in m_answers that must stay unused: the dialog ends as
// rejected without a box. After a change the answer picks the result.
TEST_F(XMPEditorDialogTest, EscapeAsksOnlyAfterAChangeAndTheAnswerDecides) {
    struct Case {
        const char* label;
        bool edit;
        int answer;
        int result;
        bool asked;
    } const cases[] = {
        {"unchanged", false, IDYES, QDialog::Rejected, false},
        {"changed, yes", true, IDYES, QDialog::Accepted, true},
        {"changed, no", true, IDNO, QDialog::Rejected, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(m_xmp.SetField(xmpfixtures::DC, "subject[1]", "red"), 0);
        CDlgXMPEditor& dialog = Open();
        if (c.edit)
            DeleteRed();
        m_boxes.clear();
        m_answers = {c.answer};
        // The key goes to the grid, not to the dialog, so Escape has to find its way up from the
        // child window.
        QTest::keyClick(dialog.Grid(), Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_EQ(!m_boxes.empty(), c.asked);
        // The flag follows the edit and not the answer: after "changed, no" the dialog is rejected
        // and IsModified is still true. A caller has to look at the result before it stores
        // anything.
        EXPECT_EQ(dialog.IsModified(), c.edit);
    }
}

// Save accepts the dialog even when nothing was changed, and asks nothing. The read-only dialog
// has the button hidden as well as disabled.
TEST_F(XMPEditorDialogTest, SaveEndsWithOKAndAReadOnlyDialogHasNone) {
    CDlgXMPEditor& dialog = Open();
    ASSERT_TRUE(dialog.Button(CDlgXMPEditor::IdSave)->isVisible());
    dialog.Button(CDlgXMPEditor::IdSave)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(m_boxes.empty());
    const std::vector<uint32_t> files = {1};
    CDlgXMPEditor viewer(m_schemaFolder, &m_xmp, &m_iptc, true, files, 1, nullptr);
    viewer.show();
    EXPECT_FALSE(viewer.Button(CDlgXMPEditor::IdSave)->isVisible());
    EXPECT_FALSE(viewer.Button(CDlgXMPEditor::IdSave)->isEnabled());
    viewer.reject();
}

TEST_F(XMPEditorDialogTest, LoadReplacesOrMergesAndMarksTheDataChanged) {
    const QString other = m_folder.Path(u"other.xmp");
    SXMPMeta meta;
    meta.SetProperty(xmpfixtures::XMP.c_str(), "Label", "Blue");
    WriteFile(other, QByteArray::fromStdString(xmpfixtures::Packet(meta)));
    struct Case {
        const char* label;
        int answer;
        std::string keyword;
    } const cases[] = {
        {"no replaces", IDNO, "<none>"},
        {"yes merges", IDYES, "red"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        bool loaded = false;
        // Reads the image again, because the case before has replaced or extended the data in
        // m_xmp.
        ASSERT_EQ(m_xmp.LoadFile(m_image, QString(), false, &loaded, 0), CTQXMP::eOK);
        CDlgXMPEditor& dialog = Open();
        m_chosenFile = other;
        m_boxes.clear();
        m_answers = {c.answer};
        Command(CDlgXMPEditor::IdLoad);
        EXPECT_EQ(Field(xmpfixtures::XMP, "Label"), "Blue");
        EXPECT_EQ(Field(xmpfixtures::DC, "subject[1]"), c.keyword);
        EXPECT_TRUE(HasPath(ShownValues(), "xmp:Label"));
        EXPECT_TRUE(dialog.Grid()->ModifiedFlag());
        // The profile keeps the folder of the chosen file with a slash at its end.
        EXPECT_EQ(CTQProfile::GetString(u"Settings\\XMPDlg"_qs, u"LastLoadDir"_qs, QString()),
                  m_folder.Folder() + u'/');
        // The load set the change flag, so reject asks first; No lets the dialog close without
        // keeping the data.
        m_answers = {IDNO};
        dialog.reject();
        EXPECT_EQ(m_boxes.back().text, kSaveQuestion);
    }
}

TEST_F(XMPEditorDialogTest, ALoadThatFailsShowsItsMessageAndLeavesTheDataUnchanged) {
    const QString broken = m_folder.Path(u"broken.xmp");
    // The text stops inside a tag, so it cannot be parsed as XML.
    WriteFile(broken, "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF");
    CDlgXMPEditor& dialog = Open();
    m_chosenFile = broken;
    m_answers = {IDYES};
    Command(CDlgXMPEditor::IdLoad);
    // The first box is the question whether to merge, answered with Yes; the second is the failure
    // message.
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[1].text, Message(229));
    EXPECT_EQ(m_boxes[1].style & MB_ICONMASK, uint32_t(MB_ICONERROR));
    EXPECT_FALSE(dialog.Grid()->ModifiedFlag());
    EXPECT_EQ(Field(xmpfixtures::DC, "subject[1]"), "red");
}

TEST_F(XMPEditorDialogTest, SaveAsWritesTheFileAndOpensNextInItsFolder) {
    CDlgXMPEditor& dialog = Open();
    // No file has been chosen at this point, so this run shows only where the file dialog starts
    // and that it is a save dialog.
    Command(CDlgXMPEditor::IdSaveAs);
    // No folder kept yet: the dialog starts in the user's documents.
    ASSERT_EQ(m_fileDialogFolders.size(), 1u);
    EXPECT_EQ(m_fileDialogFolders[0], CDlgXMPEditor::DefaultFolder());
    EXPECT_TRUE(m_fileDialogSaves[0]);
    const QString folder = m_folder.Path(u"out");
    ASSERT_TRUE(QDir().mkpath(folder));
    m_chosenFile = folder + u"/harbour.xmp"_qs;
    Command(CDlgXMPEditor::IdSaveAs);
    EXPECT_TRUE(m_boxes.empty());
    // The file is read back into a second object and compared node by node, so differences in how
    // the packet is laid out do not matter.
    CTQXMP saved;
    bool loaded = false;
    ASSERT_EQ(saved.LoadFile(m_chosenFile, QString(), false, &loaded, 0), CTQXMP::eOK);
    EXPECT_EQ(xmpfixtures::Nodes(saved.XMPMeta()), xmpfixtures::Nodes(m_xmp.XMPMeta()));
    // With no file chosen again, the command writes nothing and just records its start folder,
    // which is now the folder of the last save.
    m_chosenFile.clear();
    Command(CDlgXMPEditor::IdSaveAs);
    EXPECT_EQ(m_fileDialogFolders.back(), folder);
    // Writing a copy changes nothing the editor stores.
    EXPECT_FALSE(dialog.Grid()->ModifiedFlag());
}

TEST_F(XMPEditorDialogTest, ASaveAsThatCannotBeWrittenShowsTheXMPLayersMessage) {
    const QString file = m_folder.Path(u"plain");
    WriteFile(file, "not a folder");
    CDlgXMPEditor& dialog = Open();
    // A path below a plain file cannot be created by any user. A folder without write permission
    // would not do, since root could still write there.
    m_chosenFile = file + u"/harbour.xmp"_qs;
    Command(CDlgXMPEditor::IdSaveAs);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_FALSE(m_boxes[0].text.isEmpty());
    // The same store is run directly to get its code, so the expected message follows whatever the
    // XMP layer reports for this path.
    const int code = m_xmp.StoreXMPFile(m_chosenFile, true);
    ASSERT_NE(code, CTQXMP::eOK);
    EXPECT_EQ(m_boxes[0].text, CTQXMP::GetErrorMessage(code));
    EXPECT_EQ(m_boxes[0].style & MB_ICONMASK, uint32_t(MB_ICONERROR));
    EXPECT_FALSE(dialog.Grid()->ModifiedFlag());
}

TEST_F(XMPEditorDialogTest, FiltersAndOptionsComeBackOnReopening) {
    {
        CDlgXMPEditor& dialog = Open();
        // The dialog is rejected without waiting for the filter pause, so the texts must be kept
        // even if the grid has not taken them over yet.
        Type(*dialog.PropertyFilter(), u"dc"_qs);
        Type(*dialog.ValueFilter(), u"re"_qs);
        dialog.QualifiedNames()->click();
        dialog.Aliases()->click();
        dialog.reject();
    }
    CDlgXMPEditor& dialog = Open();
    EXPECT_EQ(dialog.PropertyFilter()->text(), u"dc");
    EXPECT_EQ(dialog.ValueFilter()->text(), u"re");
    EXPECT_TRUE(dialog.QualifiedNames()->isChecked());
    EXPECT_TRUE(dialog.Aliases()->isChecked());
    // The grid opens filtered as it was left.
    EXPECT_EQ(dialog.Grid()->ValueFilter(), u"RE");
    // "red" contains "re", so item 1 passes both filters. Item 2 passes the property filter "dc"
    // but not the value filter.
    EXPECT_TRUE(HasPath(ShownValues(), "dc:subject[1]"));
    EXPECT_FALSE(HasPath(ShownValues(), "dc:subject[2]"));
}

// The number follows the locale while the words stay English: 1234 reads 1,234 under en_US and
// 1.234 under de_DE. A count of 1 has its own singular text.
TEST_F(XMPEditorDialogTest, TheStatusCountsTheFilesInTheUsersNumberFormat) {
    struct Case {
        size_t files;
        const char* locale;
        const char16_t* text;
    } const cases[] = {
        {1, "en_US", u"1 file selected."},
        {2, "en_US", u"2 files selected."},
        {1234, "en_US", u"1,234 files selected."},
        {1234, "de_DE", u"1.234 files selected."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        // The guard is made before the dialog opens and lasts to the end of the round, so the
        // status text is built under the locale of the case.
        const UserLocaleGuard locale{QLocale(QString::fromLatin1(c.locale))};
        CDlgXMPEditor& dialog = Open(c.files);
        EXPECT_EQ(dialog.Status()->text(), QString::fromUtf16(c.text));
    }
}

TEST_F(XMPEditorDialogTest, TheCaptionNamesTheFileTheDataCameFrom) {
    EXPECT_EQ(Open().windowTitle(), u"XMP™ Editor - harbour.jpg");
    const QString png = m_folder.Path(u"photo.png");
    WriteFile(png, QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg=="));
    // The XMP data lies beside the picture. The caption therefore has to name the sidecar, which
    // LoadedFromFile reports, and not the PNG that was asked for.
    const QString sidecar = CTQXMPFileStore::SidecarPath(png);
    WriteFile(sidecar, QByteArray::fromStdString(xmpgrid::kTypical));
    bool loaded = false;
    ASSERT_EQ(m_xmp.LoadFile(png, QString(), false, &loaded, 0), CTQXMP::eOK);
    ASSERT_EQ(m_xmp.LoadedFromFile(), sidecar);
    EXPECT_EQ(Open().windowTitle(), u"XMP™ Editor - "_qs + QFileInfo(sidecar).fileName());
}

TEST_F(XMPEditorDialogTest, TheIPTCNamespaceCommandMergesTheSchemaFile) {
    CDlgXMPEditor& dialog = Open();
    Command(CDlgXMPEditor::IdAddNamespace);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(HasPath(ShownValues(), "Iptc4xmpCore:IntellectualGenre"));
    // What the file had stays.
    EXPECT_EQ(Field(xmpgrid::IPTC_CORE, "CreatorContactInfo/Iptc4xmpCore:CiAdrCity"), "Bern");
    EXPECT_TRUE(dialog.Grid()->ModifiedFlag());
    dialog.reject();

    // With the schema file gone the same command shows message 229 and must leave the change flag
    // clear.
    QFile::remove(m_schemaFolder + u'/' + CDlgXMPEditor::SchemaFileName());
    CDlgXMPEditor& without = Open();
    m_boxes.clear();
    Command(CDlgXMPEditor::IdAddNamespace);
    ASSERT_EQ(BoxTexts(), std::vector<QString>{Message(229)});
    EXPECT_FALSE(without.Grid()->ModifiedFlag());
}

TEST_F(XMPEditorDialogTest, TheImportTakesTheImagesEXIFAndMarksTheDataChanged) {
    const QString camera = m_folder.Path(u"camera.jpg");
    WriteFile(camera, exiffixtures::CameraJpeg());
    bool loaded = false;
    // The import works on the image m_xmp was loaded from, so the camera picture is loaded before
    // the dialog opens.
    ASSERT_EQ(m_xmp.LoadFile(camera, QString(), false, &loaded, 0), CTQXMP::eOK);
    CDlgXMPEditor& dialog = Open();
    const size_t before = ShownValues().size();
    Command(CDlgXMPEditor::IdImport);
    EXPECT_GT(ShownValues().size(), before);
    EXPECT_NE(Field(xmpfixtures::TIFFNS, "Make"), "<none>");
    EXPECT_TRUE(dialog.Grid()->ModifiedFlag());
}

TEST_F(XMPEditorDialogTest, HelpGoesToTheWindowThatOpenedTheEditor) {
    CHelpRecorder owner;
    Open(1, &owner);
    Command(CDlgXMPEditor::IdHelp);
    EXPECT_EQ(owner.topics, std::vector<intptr_t>{intptr_t(tqeditors::CEditorHelp::TopicXMP)});
    // m_dialog belongs to the fixture and would outlive owner, a local of this test. It is
    // destroyed here while its owner window still exists.
    m_dialog.reset();
}

TEST_F(XMPEditorDialogTest, TheToolBarShowsTheCommandsAndRunsThem) {
    CDlgXMPEditor& dialog = Open();
    tqeditors::CDlgXMPEditorToolBar& bar = *dialog.ToolBar();
    ASSERT_TRUE(bar.isVisible());
    // Order counts as well as the ids. A 0 entry stands between the groups of three, two and four
    // commands.
    const std::vector<uint32_t> expected = {20096, 20099, 20104, 0, 20095, 32830, 0, 32827, 32826, 32828, 32834};
    std::vector<uint32_t> ids;
    for (int i = 0; i < bar.GetCount(); ++i)
        ids.push_back(bar.GetItemID(i));
    EXPECT_EQ(ids, expected);
    const auto* save = qobject_cast<QToolButton*>(bar.ButtonWidget(0));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->toolTip(), u"Save as XMP");
    EXPECT_TRUE(save->isEnabled());
    // The drawn picture strip reached the bar.
    EXPECT_FALSE(save->icon().pixmap(QSize(16, 15)).toImage().isNull());
    // The grid's rows lie below the bar.
    EXPECT_GT(dialog.Grid()->geometry().top(), bar.parentWidget()->geometry().bottom());
    EXPECT_FALSE(dialog.grab().isNull());
    // The button is looked up by its command and clicked itself, so this covers the way from the
    // bar to the dialog, which a command sent to the dialog would skip.
    qobject_cast<QToolButton*>(bar.ButtonWidget(bar.CommandToIndex(CDlgXMPEditor::IdAddNamespace)))->click();
    // Lets events the click may have left in the queue run before the flag is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.Grid()->ModifiedFlag());
}

// Damaged XMP files loaded and merged: each ends with the failure message or with data.
TEST_F(XMPEditorDialogTest, DamagedXMPFilesEndInAMessageOrInData) {
    const QByteArray valid = QByteArray::fromStdString(xmpgrid::kTypical);
    // An empty file, a single byte and the first half of a valid packet.
    std::vector<QByteArray> inputs = {QByteArray(), valid.left(1), valid.left(valid.size() / 2)};
    // A fixed seed gives the same inputs on every run, so a failing index can be looked at again.
    QRandomGenerator random(145);
    for (int i = 0; i < 24; ++i) {
        QByteArray bytes = valid;
        // 1 + i % 4 overwrites one byte for i = 0 and four for i = 3. A place can be drawn twice
        // or get its old value back, so some inputs may still parse; the test allows for both
        // outcomes.
        for (int flip = 0; flip < 1 + i % 4; ++flip)
            bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
        inputs.push_back(bytes);
    }
    // Valid data followed by 65,536 opening brackets.
    inputs.push_back(valid + QByteArray(1 << 16, '<'));
    const QString path = m_folder.Path(u"damaged.xmp");
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(i);
        WriteFile(path, inputs[i]);
        for (const int answer : {IDNO, IDYES}) {
            bool loaded = false;
            // Each run starts from the intact image, since the load before may have changed m_xmp.
            ASSERT_EQ(m_xmp.LoadFile(m_image, QString(), false, &loaded, 0), CTQXMP::eOK);
            CDlgXMPEditor& dialog = Open();
            m_chosenFile = path;
            m_boxes.clear();
            m_answers = {answer};
            Command(CDlgXMPEditor::IdLoad);
            const bool failed = m_boxes.size() == 2 && m_boxes[1].text == Message(229);
            // Exactly one of the two must hold: the failure message with the flag clear, or no
            // such message and data marked as changed. A silent failure breaks this, and so does a
            // message after the data was altered.
            EXPECT_NE(failed, dialog.Grid()->ModifiedFlag());
        }
    }
}
