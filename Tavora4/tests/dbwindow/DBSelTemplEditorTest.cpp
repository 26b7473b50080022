/*
 * Runs the selection-template pane with the builder's real editor and checks what reaches the
 * database. SetUp stores one template whose file-name feature has the pattern a.*; the tests show
 * it, type into the page's line edit and leave it by showing a folder. Leaving is the step that
 * saves, so the tests compare the stored template around it and look for the engine's change
 * notification. The fixture's lists of changes and message boxes show whether something was
 * written or refused.
 */
#include "DBViewFixture.h"
#include "SelFileName.h"
#include "TQCmdUI.h"
#include "TQMemFile.h"
#include "TQSelector.h"
#include "builder/SelDefMaster.h"
#include "builder/SelDefWnd.h"
#include "pages/PPSelFileName.h"

#include <QLineEdit>
#include <QTest>
#include <algorithm>

namespace {

// The selection-template pane of the program with the selection builder's own editor in
// it: what the editor shows of a stored template, and what leaving, restoring and a change
// elsewhere make of the template in the database.
class DBSelTemplEditorTest : public DBViewTest {
protected:
    void SetUp() override {
        CatalogPictures();
        m_folder = FolderOf(m_trip);
        CTQSelector selector;
        selector.Properties().Name = u"Names"_qs;
        selector.SetFeature(Key(), Feature(u"a.*"_qs));
        ASSERT_EQ(Engine().AddSelectionTemplate(selector), TQErr::Ok);
        // The id is valid only after AddSelectionTemplate has filled it in.
        m_template = selector.Oid();
        ASSERT_NE(Editor(), nullptr);
    }

    static QString Key() { return QString::fromUtf16(SSelFileName::Key); }
    static CTQMemFile Feature(const QString& pattern) {
        SSelFileName names;
        // Reset comes first so that the fields not set below have defined values; after the
        // assignments it would wipe them.
        names.Reset();
        names.Active = true;
        names.Mode = 2;
        names.Pattern = pattern;
        CTQMemFile file(false, 4096, 4096);
        names.Store(&file, true);
        return file;
    }
    // The editor is found by its object name below the pane, so the result is null if the pane
    // holds no child of that name and type.
    CSelDefWnd* Editor() { return View().SelTemplPane().findChild<CSelDefWnd*>(u"SelTemplMaster"_qs); }
    CPPSelFileName* Names() {
        for (CPPSelBase* page : Editor()->Master().Pages())
            if (auto* names = dynamic_cast<CPPSelFileName*>(page))
                return names;
        return nullptr;
    }
    QLineEdit& Pattern() {
        auto* edit = dynamic_cast<QLineEdit*>(CTQWnd::GetDlgItem(Names(), CPPSelFileName::PatternId));
        EXPECT_NE(edit, nullptr);
        return *edit;
    }
    void Type(const QString& text) {
        QLineEdit& edit = Pattern();
        // With the whole text selected the first key replaces the old pattern; otherwise b.* would
        // be added to a.*. Key clicks are used so that the page sees the edit as typing.
        edit.selectAll();
        QTest::keyClicks(&edit, text);
        QApplication::processEvents();
    }
    // The stored template: its name, and its file-name feature's bytes and pattern.
    struct SStored {
        QString name;
        QByteArray bytes;
        QString pattern;
    };
    // Reads from the engine and not from the editor, so edits that are not saved yet do not show
    // here. A template without the feature comes back with its name and empty bytes and pattern.
    SStored Stored() {
        CTQSelector stored;
        EXPECT_EQ(Engine().GetSelectionTemplate(m_template, stored), TQErr::Ok);
        CTQMemFile file;
        if (!stored.GetFeature(Key(), file))
            return {stored.Properties().Name, {}, {}};
        const QByteArray bytes(reinterpret_cast<const char*>(file.GetBuffer()), qsizetype(file.GetFileSize()));
        // Load reads from the current position, so the file is set back to its start first.
        file.Seek(0, CTQFile::SeekBegin);
        SSelFileName names;
        names.Load(&file, true);
        return {stored.Properties().Name, bytes, names.Pattern};
    }
    // Asking also empties the list of changes, so a second call answers only for what happened
    // since the first.
    bool Written() {
        const auto& changes = m_document->changes;
        const bool written = std::find(changes.begin(), changes.end(),
                                       std::make_pair(uint32_t(CTQWinEngine::CBTemplateChanged), m_template)) !=
                             changes.end();
        m_document->changes.clear();
        return written;
    }
    // Showing a folder replaces the template in the view, which makes the pane save its edits.
    void Leave() { View().ShowFolder(m_folder, true, false); }

    uint32_t m_folder = 0;
    uint32_t m_template = 0;
};

TEST_F(DBSelTemplEditorTest, TheTemplateShowsInTheBuildersEditorFillingThePane) {
    View().ShowSelectionTemplate(m_template, false);
    CSelDefWnd& editor = *Editor();
    EXPECT_EQ(editor.parentWidget(), &View().SelTemplPane());
    EXPECT_EQ(editor.GetDlgCtrlID(), CDBSelTemplWnd::EditorId);
    EXPECT_EQ(editor.GetSelector(), m_template);
    EXPECT_EQ(editor.geometry(), View().SelTemplPane().rect());
    EXPECT_EQ(editor.Master().geometry(), editor.rect());
    EXPECT_TRUE(editor.Master().isVisible());
    ASSERT_EQ(editor.Master().Container().CurrentPage(), Names());
    EXPECT_TRUE(Names()->isVisible());
    EXPECT_TRUE(Names()->IsActive());
    EXPECT_EQ(Pattern().text(), u"a.*"_qs);
    EXPECT_EQ(View().Caption().GetTitle(), u"Names"_qs);
    EXPECT_FALSE(View().SelTemplPane().grab().isNull());
}

TEST_F(DBSelTemplEditorTest, LeavingStoresTheEditsAndWritesNothingUnchanged) {
    View().ShowSelectionTemplate(m_template, false);
    const SStored before = Stored();
    // Cleared after the template is shown, so Written answers for the leaving alone.
    m_document->changes.clear();
    Leave();
    EXPECT_FALSE(Written());
    EXPECT_EQ(Stored().bytes, before.bytes);

    View().ShowSelectionTemplate(m_template, true);
    Type(u"b.*"_qs);
    Leave();
    EXPECT_TRUE(Written());
    const SStored after = Stored();
    EXPECT_EQ(after.pattern, u"b.*"_qs);
    // Saving the edited feature must keep the rest of the template, here its name.
    EXPECT_EQ(after.name, u"Names"_qs);
    EXPECT_TRUE(m_boxes.empty());

    // Showing the template again loads it from the database, so the text proves the whole way
    // there and back.
    View().ShowSelectionTemplate(m_template, true);
    EXPECT_EQ(Pattern().text(), u"b.*"_qs);
}

TEST_F(DBSelTemplEditorTest, RestoreSelectionDropsTheEdits) {
    View().ShowSelectionTemplate(m_template, false);
    Type(u"b.*"_qs);
    CCmdUI ui;
    ui.m_nID = CDBSelTemplWnd::RestoreCommand;
    ASSERT_TRUE(View().OnCmdMsg(CDBSelTemplWnd::RestoreCommand, CN_UPDATE_COMMAND_UI, &ui));
    EXPECT_TRUE(ui.IsEnabled());
    ASSERT_TRUE(View().OnCmdMsg(CDBSelTemplWnd::RestoreCommand, CN_COMMAND, nullptr));
    EXPECT_EQ(Pattern().text(), u"a.*"_qs);
    // After the restore the editor matches the stored template again, so leaving finds nothing to
    // write.
    m_document->changes.clear();
    Leave();
    EXPECT_FALSE(Written());
    EXPECT_EQ(Stored().pattern, u"a.*"_qs);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(DBSelTemplEditorTest, AChangeOfTheShownTemplateElsewhereShowsInTheEditor) {
    View().ShowSelectionTemplate(m_template, false);
    CTQSelector changed;
    ASSERT_EQ(Engine().GetSelectionTemplate(m_template, changed), TQErr::Ok);
    // The change goes straight to the engine, past the editor, which still shows a.* until the
    // hint below arrives.
    changed.SetFeature(Key(), Feature(u"c.*"_qs));
    ASSERT_EQ(Engine().SetSelectionTemplate(changed), TQErr::Ok);
    EngineHint(CTQWinEngine::CBTemplateChanged, m_template);
    EXPECT_EQ(Pattern().text(), u"c.*"_qs);
    // An editor that still held its old copy could put a.* back at this point.
    Leave();
    EXPECT_EQ(Stored().pattern, u"c.*"_qs);
}

TEST_F(DBSelTemplEditorTest, APatternThePageRefusesIsNotStored) {
    View().ShowSelectionTemplate(m_template, false);
    const SStored before = Stored();
    // The bracket is never closed, so this is not a valid pattern.
    Type(u"[a-"_qs);
    m_document->changes.clear();
    Leave();
    EXPECT_FALSE(Written());
    // Comparing the bytes also catches a change in the feature's other fields, which the pattern
    // alone would miss.
    EXPECT_EQ(Stored().bytes, before.bytes);
    ASSERT_FALSE(m_boxes.empty());
    EXPECT_EQ(m_boxes.back(), CTQWinEngine::GetErrorMessage(TQErr::Error));
}

} // namespace
