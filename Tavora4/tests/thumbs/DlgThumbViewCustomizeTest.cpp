/*
 * Exercises the dialog that edits the HTML template and size of a thumbnail panel, over a real
 * database with one focused file. The fixture builds settings, global variables, database,
 * document and panel record in that order, and Open puts the dialog on that record. The dialog
 * switches between a preview with variables filled in and an editor holding the raw template, and
 * OK writes text and size back to the panel. Opening with a document adds an image table to the
 * application's shared variable parser, which has to be gone once the dialog is destroyed.
 * Template files are loaded and saved through a file dialog callback that returns the path in
 * m_chosen.
 */
#include "thumbs/DlgThumbViewCustomize.h"
#include "ByteMutations.h"
#include "CatalogFile.h"
#include "FileDialogFilter.h"
#include "HTMLEdit.h"
#include "FocusedDocument.h"
#include "ShellAppFixture.h"
#include "TQCmdUI.h"
#include "TQWinEngine.h"
#include "TempFolder.h"
#include "shell/GlobalVarSources.h"
#include "shell/Settings.h"
#include "variables/DlgVarList.h"
#include "variables/TQVarParser.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Tests pass these ids straight to the HTML window's OnCmdMsg, so they must equal the ids which
// that window handles.
constexpr uint32_t OpenFileCommand = 57601;
constexpr uint32_t SaveFileCommand = 57603;
constexpr uint32_t InsertVarCommand = 41011;

// The application with its global variables and presets folder, a document over a fresh
// database whose one file is "sunset.jpg", and file dialogs answered by the test.
class DlgThumbViewCustomizeTest : public ShellAppFixture {
protected:
    // The settings object must exist before its preset folder can be filled in, and the folder
    // must be in the database before the file, which needs the folder's Oid. The checks here are
    // EXPECT because the ASSERT macros return from the function and cannot be used in a
    // constructor.
    DlgThumbViewCustomizeTest() {
        m_app->SetSettings(std::make_unique<CSettings>());
        m_app->GetSettings()->Data.PresetFolder = m_dir.Path(u"presets/");
        QDir().mkpath(m_dir.Path(u"presets"));
        EXPECT_TRUE(m_app->LoadGlobalVariables(SGlobalVarSources{}));
        QDir().mkpath(m_dir.Path(u"photos"));
        CTQEngine::STQCreateInfo info;
        info.Path = m_dir.Path(u"db.tqd4");
        EXPECT_EQ(m_engine.Create(info, {}, QString()), 10001u);
        CTQFolder folder;
        EXPECT_EQ(m_engine.AddFolder(CTQURI(m_dir.Path(u"photos/"), true), folder), 10001u);
        CTQCatFile file(0, u"sunset.jpg"_qs, folder.Oid());
        CTQEngine& core = m_engine;
        m_oid = AddCatalogFile(core, file);
        m_document.focused = m_oid;
        m_panel.document = &m_document;
        m_panel.text = u"<b>{Image.Name}</b>"_qs;
        m_panel.width = 120;
        m_panel.height = 40;
        CTQGUIHTMLWnd::Dialogs dialogs;
        // Records what the window asked for and answers with m_chosen. The path is read at the
        // time of the call, so a test may set it after the fixture is built. The callback captures
        // this and must not stay installed longer than the fixture.
        dialogs.file = [this](bool, const QString& folder, const QString& filter, const QString& suffix) {
            m_starts.push_back(folder);
            m_filter = filter;
            m_suffix = suffix;
            return m_chosen;
        };
        CTQGUIHTMLWnd::SetDialogs(std::move(dialogs));
    }
    // The callback is removed first because it points into this object. The engine is closed while
    // the folder that holds its database still exists.
    ~DlgThumbViewCustomizeTest() override {
        CTQGUIHTMLWnd::SetDialogs({});
        m_engine.Close();
        DropDefaultInputDevices();
    }
    // Fill m_panel before calling this. The dialog works on that record, and the caller owns the
    // dialog; destroying it is what takes the image table out of the parser.
    std::unique_ptr<CDlgThumbViewCustomize> Open() {
        auto dialog = std::make_unique<CDlgThumbViewCustomize>(m_panel, nullptr);
        dialog->OnInitDialog();
        dialog->show();
        return dialog;
    }
    size_t Tables() const { return m_app->GetVarParser()->GetTables().size(); }
    static void Command(CDlgThumbViewCustomize& dialog, uint32_t id) {
        dialog.HTMLWnd().OnCmdMsg(id, CN_COMMAND, nullptr);
    }
    // The template the dialog's editor holds after loading a file of those bytes.
    QString Loaded(CDlgThumbViewCustomize& dialog, const QByteArray& bytes) {
        // The file is truncated and closed before the command runs, so the window reads exactly
        // these bytes. The editor is set to "before" first, which exposes a load that changes
        // nothing. Call this in edit mode, since a preview would return expanded text.
        m_chosen = m_dir.Path(u"presets/loaded.tvtm");
        QFile file(m_chosen);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        dialog.HTMLWnd().Editor()->setPlainText(u"before"_qs);
        Command(dialog, OpenFileCommand);
        return dialog.HTMLWnd().GetText();
    }

    // Members are destroyed in reverse order, so the folder outlasts the engine whose database
    // lies in it, and the engine outlasts the document that points to it.
    TempFolder m_dir;
    CTQWinEngine m_engine;
    uint32_t m_oid = 0;
    FocusedDocument m_document{&m_engine};
    SThumbPanelDef m_panel;
    QString m_chosen;
    QStringList m_starts;
    QString m_filter;
    QString m_suffix;
};

TEST_F(DlgThumbViewCustomizeTest, ThePreviewShowsTheFocusedFileAndTheTableLeavesTheParserAfterwards) {
    // The parser belongs to the application and may already hold tables, so the test compares with
    // this count and not with a fixed number.
    const size_t before = Tables();
    {
        const auto dialog = Open();
        // Opening stores the document's focused file in the panel record as the sample for the
        // preview.
        EXPECT_EQ(m_panel.sampleFile, m_oid);
        EXPECT_TRUE(dialog->HasImageTable());
        EXPECT_EQ(Tables(), before + 1);
        EXPECT_FALSE(dialog->HTMLWnd().GetEditMode());
        EXPECT_FALSE(dialog->Button(CDlgThumbViewCustomize::IdEditPreview)->isChecked());
        EXPECT_EQ(dialog->HTMLWnd().GetText(), u"<b>sunset.jpg</b>"_qs);
        EXPECT_EQ(dialog->HTMLWnd().GetDlgCtrlID(), CDlgThumbViewCustomize::IdHTMLWnd);
        EXPECT_EQ(dialog->windowTitle(), u"Customize Thumbnail Panel"_qs);
        EXPECT_EQ(dialog->Edit(CDlgThumbViewCustomize::IdWidth)->text(), u"120"_qs);
        EXPECT_EQ(dialog->Edit(CDlgThumbViewCustomize::IdHeight)->text(), u"40"_qs);
        EXPECT_FALSE(dialog->grab().isNull());
    }
    EXPECT_EQ(Tables(), before);
    EXPECT_EQ(m_app->GetVarParser()->GetTable(u"Image"_qs), nullptr);
}

TEST_F(DlgThumbViewCustomizeTest, OkInPreviewKeepsTheTextLastTakenAndInEditTakesTheEditors) {
    {
        const auto dialog = Open();
        dialog->Button(CDlgThumbViewCustomize::IdEditPreview)->click();
        EXPECT_TRUE(dialog->HTMLWnd().GetEditMode());
        EXPECT_TRUE(dialog->Button(CDlgThumbViewCustomize::IdEditPreview)->isChecked());
        EXPECT_EQ(dialog->HTMLWnd().GetText(), u"<b>{Image.Name}</b>"_qs);
        dialog->HTMLWnd().Editor()->setPlainText(u"<i>{Image.Name}</i>"_qs);
        // Going back to the preview takes over the editor's text. The window then shows the
        // expanded "sunset.jpg", yet OK writes the template with {Image.Name} still in it.
        dialog->Button(CDlgThumbViewCustomize::IdEditPreview)->click();
        EXPECT_EQ(dialog->HTMLWnd().GetText(), u"<i>sunset.jpg</i>"_qs);
        QTest::mouseClick(dialog->Button(CDlgThumbViewCustomize::IdOk), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(m_panel.text, u"<i>{Image.Name}</i>"_qs);
    }
    const auto dialog = Open();
    // This time OK is pressed while still editing, so the text has to come directly from the
    // editor without a switch to the preview in between.
    dialog->OnEditPreview();
    dialog->HTMLWnd().Editor()->setPlainText(u"typed {Image.Name}"_qs);
    QTest::mouseClick(dialog->Button(CDlgThumbViewCustomize::IdOk), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_panel.text, u"typed {Image.Name}"_qs);
}

TEST_F(DlgThumbViewCustomizeTest, SizesOutsideTheRangeAreRefusedAtTheirEdit) {
    struct SCase {
        QString width;
        QString height;
        bool accepted;
        int32_t focused;
    };
    // The values 0 and 1000 lie one step outside the range, 1 and 999 are its ends, and an empty
    // edit is refused like a number out of range. The last column names the edit that must get the
    // focus, and is unused for the accepted row.
    const SCase cases[] = {
        {u"0"_qs, u"40"_qs, false, CDlgThumbViewCustomize::IdWidth},
        {u"1000"_qs, u"40"_qs, false, CDlgThumbViewCustomize::IdWidth},
        {u"120"_qs, u"0"_qs, false, CDlgThumbViewCustomize::IdHeight},
        {u"120"_qs, u""_qs, false, CDlgThumbViewCustomize::IdHeight},
        {u"1"_qs, u"999"_qs, true, 0},
    };
    for (const SCase& c : cases) {
        m_panel.width = 120;
        m_panel.height = 40;
        // Boxes add up over the loop, so the count before opening shows whether this case brought
        // up exactly one message or none.
        const size_t boxes = m_env.Boxes().size();
        const auto dialog = Open();
        dialog->activateWindow();
        QLineEdit* width = dialog->Edit(CDlgThumbViewCustomize::IdWidth);
        QLineEdit* height = dialog->Edit(CDlgThumbViewCustomize::IdHeight);
        width->clear();
        // The digits are typed as key events, so they pass through the edit's own input handling,
        // which setText would skip.
        QTest::keyClicks(width, c.width);
        height->clear();
        QTest::keyClicks(height, c.height);
        QTest::mouseClick(dialog->Button(CDlgThumbViewCustomize::IdOk), Qt::LeftButton);
        EXPECT_EQ(dialog->isVisible(), !c.accepted) << c.width.toStdString() << " x " << c.height.toStdString();
        if (c.accepted) {
            EXPECT_EQ(m_panel.width, 1);
            EXPECT_EQ(m_panel.height, 999);
            EXPECT_EQ(m_env.Boxes().size(), boxes);
            continue;
        }
        ASSERT_EQ(m_env.Boxes().size(), boxes + 1);
        EXPECT_EQ(m_env.Boxes().back(), u"Please enter an integer between 1 and 999."_qs);
        EXPECT_EQ(dialog->focusWidget(), dialog->Edit(c.focused));
        // A refusal must leave both sizes alone, including the one that was valid.
        EXPECT_EQ(m_panel.width, 120);
        EXPECT_EQ(m_panel.height, 40);
    }
}

TEST_F(DlgThumbViewCustomizeTest, TheSpinButtonsStopAtTheRangeEndsAndHurryAfterTwoSeconds) {
    m_panel.width = 998;
    m_panel.height = 2;
    const auto dialog = Open();
    CUpDownButtons& widthSpin = *dialog->Spin(CDlgThumbViewCustomize::IdWidthSpin);
    CUpDownButtons& heightSpin = *dialog->Spin(CDlgThumbViewCustomize::IdHeightSpin);
    // The first click reaches the end, 998 to 999 and 2 to 1, and the other two must have no
    // effect.
    for (int n = 0; n < 3; ++n) {
        QTest::mouseClick(widthSpin.Up(), Qt::LeftButton);
        QTest::mouseClick(heightSpin.Down(), Qt::LeftButton);
    }
    EXPECT_EQ(dialog->Edit(CDlgThumbViewCustomize::IdWidth)->text(), u"999"_qs);
    EXPECT_EQ(dialog->Edit(CDlgThumbViewCustomize::IdHeight)->text(), u"1"_qs);
    // A single click up gives 2, which shows that the position stayed at 1 and did not run on
    // below the range.
    QTest::mouseClick(heightSpin.Up(), Qt::LeftButton);
    EXPECT_EQ(dialog->Edit(CDlgThumbViewCustomize::IdHeight)->text(), u"2"_qs);
    // The argument is the time held in milliseconds: 1999 still steps by 1, while 2000 steps by 5
    // and longer times keep to that.
    for (const auto& [held, step] : {std::pair{0, 1}, std::pair{1999, 1}, std::pair{2000, 5}, std::pair{9000, 5}})
        EXPECT_EQ(CUpDownButtons::Increment(held), step) << held;
}

TEST_F(DlgThumbViewCustomizeTest, ARecordOfWidthZeroOpensWithTheSpinAtOneAndWritesOnlyOnOk) {
    m_panel.width = 0;
    const auto dialog = Open();
    // Zero is below the range, so spin and edit show 1. The record keeps its 0 until OK, so merely
    // opening the dialog changes no size.
    EXPECT_EQ(dialog->Spin(CDlgThumbViewCustomize::IdWidthSpin)->GetPos(), 1);
    EXPECT_EQ(dialog->Edit(CDlgThumbViewCustomize::IdWidth)->text(), u"1"_qs);
    EXPECT_EQ(m_panel.width, 0);
    QTest::mouseClick(dialog->Button(CDlgThumbViewCustomize::IdOk), Qt::LeftButton);
    EXPECT_EQ(m_panel.width, 1);
}

TEST_F(DlgThumbViewCustomizeTest, ThePickedVariableIsInsertedAsAReference) {
    const auto dialog = Open();
    dialog->OnEditPreview();
    dialog->HTMLWnd().Editor()->setPlainText(QString());
    // The timer has to be set before the command, because the variable list is modal and the
    // command does not return until it closes. The lambda runs inside the list's event loop,
    // selects the entry and ends the list with OnOK.
    QTimer::singleShot(0, [] {
        auto* list = dynamic_cast<CDlgVarList*>(QApplication::activeModalWidget());
        ASSERT_NE(list, nullptr);
        QTreeWidgetItem* image = list->Tree().findItems(u"Image"_qs, Qt::MatchExactly).front();
        for (int i = 0; i < image->childCount(); ++i)
            if (image->child(i)->text(0) == u"Image.Name")
                list->Tree().setCurrentItem(image->child(i));
        list->OnOK();
    });
    Command(*dialog, InsertVarCommand);
    EXPECT_EQ(dialog->HTMLWnd().GetText(), u"{Image.Name}"_qs);
    EXPECT_EQ(dialog->OnHTMLWndNotify(CTQGUIHTMLWnd::MsgCommandLink, nullptr), 0);
}

TEST_F(DlgThumbViewCustomizeTest, WithoutAnOpenDatabaseThePreviewShowsTheTemplateUnexpanded) {
    // With no document there is no image table, so the reference cannot be resolved and stays in
    // the preview as typed.
    m_panel.document = nullptr;
    const size_t before = Tables();
    const auto dialog = Open();
    EXPECT_FALSE(dialog->HasImageTable());
    EXPECT_EQ(Tables(), before);
    EXPECT_EQ(dialog->HTMLWnd().GetText(), u"<b>{Image.Name}</b>"_qs);
}

TEST_F(DlgThumbViewCustomizeTest, ASavedTemplateIsTheMarkAndLittleEndianTextInThePresetsFolder) {
    m_chosen = m_dir.Path(u"presets/name.tvtm");
    QFile old(m_chosen);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old file is longer than the new one, 100 bytes against 26, so bytes left over from it
    // would show in the comparison. The 26 are the two-byte mark and twelve characters of two
    // bytes.
    old.write(QByteArray(100, 'x'));
    old.close();
    m_panel.text = u"{Image.Name}"_qs;
    const auto dialog = Open();
    dialog->OnEditPreview();
    Command(*dialog, SaveFileCommand);
    // The list has a single entry, so the save asked for a file once and started in the presets
    // folder.
    EXPECT_EQ(m_starts, QStringList{m_dir.Path(u"presets/")});
    EXPECT_EQ(m_filter, FileDialogFilter(QString::fromUtf16(CDlgThumbViewCustomize::FileFilter)));
    EXPECT_EQ(m_suffix, u".tvtm"_qs);
    QFile saved(m_chosen);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().toHex(' '),
              QByteArray("ff fe 7b 00 49 00 6d 00 61 00 67 00 65 00 2e 00 4e 00 61 00 6d 00 65 00 7d 00"));
}

TEST_F(DlgThumbViewCustomizeTest, TemplatesLoadFromEveryMarkAndDamagedFilesLoadWithoutHarm) {
    const QString text = u"{Image.Name}"_qs;
    QByteArray little("\xFF\xFE", 2);
    QByteArray big("\xFE\xFF", 2);
    // Splits each UTF-16 unit into its two bytes. The opening brace, 0x7B, becomes 7B 00 in the
    // little-endian file and 00 7B in the big-endian one.
    for (const QChar c : text) {
        little.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        big.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    const auto dialog = Open();
    dialog->OnEditPreview();
    EXPECT_EQ(Loaded(*dialog, little), text);
    EXPECT_EQ(Loaded(*dialog, QByteArray("\xEF\xBB\xBF", 3) + text.toUtf8()), text);
    EXPECT_EQ(Loaded(*dialog, big), text);
    // The text ends at its first zero unit.
    EXPECT_EQ(Loaded(*dialog, little.left(8) + QByteArray(2, '\0') + little.mid(8)), u"{Im"_qs);
    // An empty file loads as an empty template and replaces the "before" that was in the editor.
    EXPECT_EQ(Loaded(*dialog, QByteArray()), QString());
    // These are a mark with no text, a text cut in the middle of a unit, and half a mark. Their
    // results are not compared; the loads only have to return.
    for (const QByteArray& bad : {QByteArray("\xFF\xFE", 2), little.left(7), QByteArray("\xFF", 1)})
        Loaded(*dialog, bad);
    for (const QByteArray& damaged : ByteMutations(little, {}, 162, 60))
        Loaded(*dialog, damaged);
    // Far beyond any template, yet small enough that the editor's layout of it stays within
    // the memory of a machine running the tests side by side.
    const QByteArray large = QByteArray("\xFF\xFE", 2) + QByteArray(16 * 1024 * 1024, 'a');
    // Without the mark the file has 16 MiB of data, and two bytes make one character, which gives
    // 8 Mi characters. None of them is zero, so the whole text must arrive uncut.
    EXPECT_EQ(Loaded(*dialog, large).size(), 8 * 1024 * 1024);
    EXPECT_TRUE(dialog->HTMLWnd().GetEditMode());
}

} // namespace
