/*
 * Covers opening image files in the editor: which document a path leads to, when its title says
 * read-only, and what the file dialog passes on. Tests write small files below the test user's
 * home and call OpenImageInEditor, or send command 33073 with a handler answering for the dialog.
 * AddTemplates has to come before either, since opening returns null without an image template.
 */
#include "ShellAppFixture.h"

#include "TQFileDialog.h"
#include "shell/Settings.h"

#include <QDir>
#include <QRegularExpression>

namespace {

class TavoraAppImageFilesTest : public ShellAppFixture {
protected:
    QString Image(const QString& name) {
        const QString path = m_env.Home() + u"/pictures/"_qs + name;
        QDir().mkpath(m_env.Home() + u"/pictures"_qs);
        // The content is plain text, not a picture, so nothing here may depend on decoding the
        // file.
        WriteFile(path, "jpeg");
        return path;
    }
    size_t OpenImages() const { return m_image->GetDocuments().size(); }
};

TEST_F(TavoraAppImageFilesTest, WithoutAnImageTemplateNothingOpens) {
    EXPECT_EQ(m_app->OpenImageInEditor(Image(u"a.jpg"_qs), 0), nullptr);
}

// The same file by another spelling of its path activates the open editor; another
// letter case is another file.
TEST_F(TavoraAppImageFilesTest, AnOpenFileIsActivatedNotOpenedAgain) {
    AddTemplates();
    const QString path = Image(u"a.jpg"_qs);
    // The second file exists beside the first, which needs a file system that tells letter cases
    // apart. Opening A.jpg below therefore meets a real file, not a missing one.
    Image(u"A.jpg"_qs);
    TQImageDocument* first = m_app->OpenImageInEditor(path, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetOpenFlags(), 0u);
    EXPECT_FALSE(first->GetTitle().contains(u"(Read-Only)"_qs));
    // The detour resolves to the same pictures/a.jpg, so the very same document must come back and
    // the count stays 1.
    EXPECT_EQ(m_app->OpenImageInEditor(m_env.Home() + u"/pictures/./../pictures/a.jpg"_qs, 0), first);
    EXPECT_EQ(OpenImages(), 1u);
    TQImageDocument* upper = m_app->OpenImageInEditor(m_env.Home() + u"/pictures/A.jpg"_qs, 0);
    EXPECT_NE(upper, first);
    EXPECT_EQ(OpenImages(), 2u);
}

TEST_F(TavoraAppImageFilesTest, ReadOnlyAndMissingFilesSayReadOnly) {
    AddTemplates();
    TQImageDocument* readOnly = m_app->OpenImageInEditor(Image(u"r.jpg"_qs), 1);
    ASSERT_NE(readOnly, nullptr);
    // Only the lowest bit is compared here, so other open flags may be set without failing the
    // test.
    EXPECT_EQ(readOnly->GetOpenFlags() & 1u, 1u);
    EXPECT_TRUE(readOnly->GetTitle().endsWith(u" (Read-Only)"_qs));
    // A missing file opened with flags 0 still yields a document; only its title shows the state.
    TQImageDocument* missing = m_app->OpenImageInEditor(m_env.Home() + u"/gone.jpg"_qs, 0);
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->GetTitle().endsWith(u" (Read-Only)"_qs));
}

// A database document that cannot give the file's address leaves the given path.
TEST_F(TavoraAppImageFilesTest, AFileTheDatabaseCannotReachOpensTheGivenPath) {
    AddTemplates();
    FakeDatabaseDocument* database = OpenDatabase();
    const QString path = Image(u"d.jpg"_qs);
    const std::vector<int32_t> oids{7, 9};
    // The id 9 is one of the two in the list. Even with a database passed along, the document must
    // carry the given path.
    TQImageDocument* document = m_app->OpenImageInEditor(path, 0, &oids, 9, database);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetPathName(), path);
}

// The dialog offers all files first and every type the image engine reads, in either
// letter case; the chosen folder is kept and the read-only box reaches the editor.
TEST_F(TavoraAppImageFilesTest, OpenImageFromFileOffersEveryTypeAndKeepsTheFolder) {
    AddTemplates();
    auto settings = std::make_unique<CSettings>();
    settings->Data.ImageOpenFolder = m_env.Home() + u"/start/"_qs;
    QDir().mkpath(m_env.Home() + u"/start"_qs);
    m_app->SetSettings(std::move(settings));
    const QString chosen = Image(u"IMG_0001.JPG"_qs);
    QStringList filters;
    QString shownFolder;
    // Starts with the value the test does not expect, so a handler that never runs cannot pass for
    // a correct dialog.
    bool caseSensitive = true;
    const auto previous = TQFileDialog::SetHandler([&](TQFileDialog& dialog) {
        filters = dialog.nameFilters();
        shownFolder = dialog.directory().absolutePath();
        caseSensitive = dialog.filter().testFlag(QDir::CaseSensitive);
        EXPECT_TRUE(dialog.HasReadOnlyBox());
        dialog.selectFile(chosen);
        dialog.SetReadOnly(true);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(m_app->OnCmdMsg(33073, CN_COMMAND, nullptr));
    // The handler refers to local variables, so it is taken out before the first ASSERT that could
    // leave the test.
    TQFileDialog::SetHandler(previous);
    ASSERT_GT(filters.size(), 2);
    EXPECT_EQ(filters.front(), u"All Files (*)"_qs);
    // The type's entry must begin with *.jpg and may list more patterns after blanks: "JPEG (JFIF,
    // Exif) (*.jpg *.jpeg)" would match. Exactly one filter may do so.
    EXPECT_EQ(filters.filter(QRegularExpression(u"^JPEG \\(JFIF, Exif\\) \\(\\*\\.jpg( \\*\\.\\w+)*\\)$"_qs)).size(), 1)
        << filters.join(u'|').toStdString();
    EXPECT_FALSE(caseSensitive);
    EXPECT_EQ(shownFolder, m_env.Home() + u"/start"_qs);
    // The stored folder is now that of the chosen file, with a closing slash; absolutePath above
    // gives the start folder without one.
    EXPECT_EQ(m_app->GetSettings()->Data.ImageOpenFolder, m_env.Home() + u"/pictures/"_qs);
    TQImageDocument* document = m_app->FindImageDocument(chosen);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetOpenFlags(), CTavoraApp::ReadOnlyFlag);
}

} // namespace
