/*
 * Drives the HTML configuration dialog through its handlers, over a real database with one
 * catalogued file. A test fills m_params and calls OnInitDialog, which shows the text with its
 * variables replaced; OnEditPreview then switches between that preview and the source, and OnOK
 * hands the source back in m_params. While the dialog is in use its image table is registered with
 * the application's shared variable parser, so some tests end the dialog in an inner scope and
 * look at the parser afterwards.
 */
#include "variables/DlgHTMLConfigure.h"
#include "CatalogFile.h"
#include "HTMLEdit.h"
#include "FocusedDocument.h"
#include "ShellAppFixture.h"
#include "TQWinEngine.h"
#include "TQWnd.h"
#include "TempFolder.h"
#include "shell/GlobalVarSources.h"
#include "shell/Settings.h"
#include "variables/DlgVarList.h"
#include "variables/TQImgVarTable.h"
#include "variables/TQVarParser.h"

#include <QDir>
#include <QTextCursor>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// The HTML window's command that asks its notifier for a variable reference.
constexpr uint32_t InsertVarCommand = 41011;

// The application with its global variables, and a document over a fresh database whose
// one file is "sunset.jpg".
class DlgHTMLConfigureTest : public ShellAppFixture {
protected:
    DlgHTMLConfigureTest() {
        m_app->SetSettings(std::make_unique<CSettings>());
        EXPECT_TRUE(m_app->LoadGlobalVariables(SGlobalVarSources{}));
        QDir().mkpath(m_dir.Path(u"photos"));
        CTQEngine::STQCreateInfo info;
        info.Path = m_dir.Path(u"db.tqd4");
        EXPECT_EQ(m_engine.Create(info, {}, QString()), 10001u);
        EXPECT_EQ(m_engine.Close(), 10001u);
        EXPECT_EQ(m_engine.Open(info), 10001u);
        CTQFolder folder;
        EXPECT_EQ(m_engine.AddFolder(CTQURI(m_dir.Path(u"photos/"), true), folder), 10001u);
        // The 0 is no real id: the one the catalog gives comes back in m_oid, and the document
        // reports it as the focused file.
        CTQCatFile file(0, u"sunset.jpg"_qs, folder.Oid());
        CTQEngine& core = m_engine;
        m_oid = AddCatalogFile(core, file);
        m_document.focused = m_oid;
        m_params.document = &m_document;
        m_params.text = u"<b>{Image.Name}</b>"_qs;
    }
    ~DlgHTMLConfigureTest() override {
        m_engine.Close();
        DropDefaultInputDevices();
    }

    // The tests never show the dialog, so isVisible would be false for every control; isVisibleTo
    // tells whether a control would appear along with the dialog.
    static bool Shown(QWidget& dialog, uint32_t id) {
        return CTQWnd::GetDlgItem(&dialog, id)->isVisibleTo(&dialog);
    }
    // Answers the variable list the HTML window opens: handle gets it, or null when none opened.
    static void AnswerVarList(std::function<void(CDlgVarList*)> handle) {
        // The command that opens the list blocks in a modal loop, so the answer is queued
        // beforehand and runs inside that loop. The handler is captured by value because it runs
        // after this function has returned.
        QTimer::singleShot(0, [handle] {
            auto* list = dynamic_cast<CDlgVarList*>(QApplication::activeModalWidget());
            handle(list);
            // A handler that chose a variable has closed the list already. Any other list is
            // rejected here, or its modal loop would never end.
            if (list && list->isVisible())
                list->reject();
        });
    }

    // Declared before the engine and so destroyed after it: the database's folder outlasts the
    // engine that uses it.
    TempFolder m_dir;
    CTQWinEngine m_engine;
    uint32_t m_oid = 0;
    FocusedDocument m_document{&m_engine};
    SHTMLConfigureParams m_params;
};

TEST_F(DlgHTMLConfigureTest, PreviewShowsTheFocusedFileAndOkKeepsTheText) {
    {
        // The scope destroys the dialog before the last checks, which expect its table to be gone
        // from the parser and the text to still hold the reference, not the file name shown in the
        // preview.
        CDlgHTMLConfigure dialog(&m_params, nullptr);
        dialog.OnInitDialog();
        EXPECT_EQ(m_params.file, m_oid);
        EXPECT_FALSE(dialog.HTMLWnd().GetEditMode());
        EXPECT_EQ(dialog.HTMLWnd().GetText(), u"<b>sunset.jpg</b>"_qs);
        EXPECT_EQ(dialog.HTMLWnd().GetDlgCtrlID(), CDlgHTMLConfigure::IdHTMLWnd);
        EXPECT_EQ(m_app->GetVarParser()->GetTable(u"Image"_qs), dialog.ImgVarTable());
        EXPECT_TRUE(Shown(dialog, CDlgHTMLConfigure::IdImageHint));
        EXPECT_FALSE(Shown(dialog, CDlgHTMLConfigure::IdNoImageHint));
        // No default text was given, so there is nothing the defaults button could restore.
        EXPECT_FALSE(Shown(dialog, CDlgHTMLConfigure::IdDefaults));
        dialog.OnOK();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(m_params.text, u"<b>{Image.Name}</b>"_qs);
    EXPECT_EQ(m_app->GetVarParser()->GetTable(u"Image"_qs), nullptr);
    EXPECT_TRUE(m_env.Boxes().empty());
}

TEST_F(DlgHTMLConfigureTest, EditShowsTheSourceAndPreviewTakesTheChange) {
    CDlgHTMLConfigure dialog(&m_params, nullptr);
    dialog.OnInitDialog();
    dialog.OnEditPreview();
    EXPECT_TRUE(dialog.HTMLWnd().GetEditMode());
    EXPECT_EQ(dialog.HTMLWnd().GetText(), u"<b>{Image.Name}</b>"_qs);
    dialog.HTMLWnd().Editor()->setPlainText(u"<i>{Image.Name}</i>"_qs);
    dialog.OnEditPreview();
    EXPECT_FALSE(dialog.HTMLWnd().GetEditMode());
    EXPECT_EQ(dialog.HTMLWnd().GetText(), u"<i>sunset.jpg</i>"_qs);
    dialog.OnEditPreview();
    EXPECT_EQ(dialog.HTMLWnd().GetText(), u"<i>{Image.Name}</i>"_qs);
    // OK comes while the source is still being edited, with no preview in between, so it has to
    // read the editor itself.
    dialog.HTMLWnd().Editor()->setPlainText(u"typed"_qs);
    dialog.OnOK();
    EXPECT_EQ(m_params.text, u"typed"_qs);
}

TEST_F(DlgHTMLConfigureTest, CancelAfterAnEditLeavesTheRecordsText) {
    CDlgHTMLConfigure dialog(&m_params, nullptr);
    dialog.OnInitDialog();
    dialog.OnEditPreview();
    dialog.HTMLWnd().Editor()->setPlainText(u"changed"_qs);
    dialog.reject();
    EXPECT_EQ(m_params.text, u"<b>{Image.Name}</b>"_qs);
}

TEST_F(DlgHTMLConfigureTest, DefaultsReplaceTheSourceAndShowItsPreview) {
    // Set before OnInitDialog, which is expected to show the defaults button when there is a
    // default text.
    m_params.defaultText = u"Default {Image.Name}";
    CDlgHTMLConfigure dialog(&m_params, nullptr);
    dialog.OnInitDialog();
    EXPECT_TRUE(Shown(dialog, CDlgHTMLConfigure::IdDefaults));
    dialog.OnEditPreview();
    // Unlike an edit, the defaults reach m_params at once, without OK, and the dialog leaves edit
    // mode to show them evaluated.
    dialog.OnDefaults();
    EXPECT_FALSE(dialog.HTMLWnd().GetEditMode());
    EXPECT_EQ(m_params.text, u"Default {Image.Name}"_qs);
    EXPECT_EQ(dialog.HTMLWnd().GetText(), u"Default sunset.jpg"_qs);
}

TEST_F(DlgHTMLConfigureTest, InsertVariableAsksTheVariableList) {
    CDlgHTMLConfigure dialog(&m_params, nullptr);
    dialog.OnInitDialog();
    dialog.OnEditPreview();
    CHTMLEdit& editor = *dialog.HTMLWnd().Editor();
    editor.setPlainText(u"ab"_qs);
    QTextCursor caret = editor.textCursor();
    // Position 1 lies between the two letters, so an insertion at the caret gives "a{Image.Name}b"
    // and one at either end would be noticed.
    caret.setPosition(1);
    editor.setTextCursor(caret);
    bool opened = false;
    // This handler picks nothing, so AnswerVarList rejects the list and the text must stay "ab".
    AnswerVarList([&](CDlgVarList* list) { opened = list != nullptr; });
    EXPECT_TRUE(dialog.HTMLWnd().OnCmdMsg(InsertVarCommand, CN_COMMAND, nullptr));
    EXPECT_TRUE(opened);
    EXPECT_EQ(editor.toPlainText(), u"ab"_qs);
    AnswerVarList([](CDlgVarList* list) {
        // A failed assertion here leaves the lambda only, but that is enough to keep a null list
        // from being used.
        ASSERT_NE(list, nullptr);
        QTreeWidgetItem* image = list->Tree().findItems(u"Image"_qs, Qt::MatchExactly).front();
        for (int i = 0; i < image->childCount(); ++i)
            if (image->child(i)->text(0) == u"Image.Name")
                list->Tree().setCurrentItem(image->child(i));
        list->OnOK();
    });
    dialog.HTMLWnd().OnCmdMsg(InsertVarCommand, CN_COMMAND, nullptr);
    EXPECT_EQ(editor.toPlainText(), u"a{Image.Name}b"_qs);
    EXPECT_EQ(dialog.OnHTMLWndNotify(CTQGUIHTMLWnd::MsgCommandLink, nullptr), 0);
}

TEST_F(DlgHTMLConfigureTest, WithoutAFocusedImageTheOtherHintShows) {
    // A focused id of 0 stands for no file, so the two hints change places.
    m_document.focused = 0;
    CDlgHTMLConfigure dialog(&m_params, nullptr);
    dialog.OnInitDialog();
    EXPECT_FALSE(Shown(dialog, CDlgHTMLConfigure::IdImageHint));
    EXPECT_TRUE(Shown(dialog, CDlgHTMLConfigure::IdNoImageHint));
}

TEST_F(DlgHTMLConfigureTest, WithoutADatabaseTheMessageShowsAndEditsStillReturn) {
    m_params.document = nullptr;
    {
        CDlgHTMLConfigure dialog(&m_params, nullptr);
        dialog.OnInitDialog();
        // Fatal on failure, because front() on an empty list is undefined.
        ASSERT_EQ(m_env.Boxes().size(), 1u);
        EXPECT_TRUE(m_env.Boxes().front().startsWith(u"There is currently no database open.\r\n"_qs));
        EXPECT_EQ(dialog.ImgVarTable(), nullptr);
        // Without a database there is no preview, yet the source is kept: switching to edit mode
        // brings it up and OK still returns the change.
        EXPECT_TRUE(dialog.HTMLWnd().GetText().isEmpty());
        dialog.OnEditPreview();
        EXPECT_EQ(dialog.HTMLWnd().GetText(), u"<b>{Image.Name}</b>"_qs);
        dialog.HTMLWnd().Editor()->setPlainText(u"edited"_qs);
        dialog.OnOK();
    }
    EXPECT_EQ(m_params.text, u"edited"_qs);
    EXPECT_EQ(m_app->GetVarParser()->GetTable(u"Image"_qs), nullptr);
}

TEST_F(DlgHTMLConfigureTest, WithoutADocumentTheFirstOpenDatabaseServes) {
    AddTemplates();
    OpenImage();
    FakeDatabaseDocument* database = OpenDatabase();
    m_params.document = nullptr;
    CDlgHTMLConfigure dialog(&m_params, nullptr);
    dialog.OnInitDialog();
    // The document found is written back to m_params, where it replaces the null, although
    // OpenImage ran before OpenDatabase.
    EXPECT_EQ(m_params.document, database);
    EXPECT_NE(dialog.ImgVarTable(), nullptr);
    EXPECT_TRUE(m_env.Boxes().empty());
}

} // namespace
