/*
 * Tests the open dialog for images: the details and preview of the selected file, the list of
 * chosen paths, the visual browser and the type filters. Each test works on a temporary folder
 * with readable images, a broken one and a sub-folder. Selecting a file starts a timer, and the
 * preview is decoded when it runs out; CountingDialog records each decode, and FirePreviewTimer
 * replaces the wait. The visual browser is a static handler shared by all dialogs, so it is
 * cleared before and after each test.
 */
#include "imageeditor/DlgTQImgFile.h"

#include "GuiTestApplication.h"
#include "LBitmap.h"
#include "TQImgEngine.h"
#include "UserLocaleGuard.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The dialog with every decode of the preview counted.
class CountingDialog : public CDlgTQImgFile {
public:
    using CDlgTQImgFile::CDlgTQImgFile;
    // The paths in the order they were loaded. A path is added before the decode, so a failed
    // attempt is listed as well.
    QStringList loads;

protected:
    bool LoadPreview(const QString& path) override {
        loads << path;
        return CDlgTQImgFile::LoadPreview(path);
    }
};

// A folder of images the engine reads, one it cannot, and a sub-folder.
class DlgTQImgFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        GuiTestApplication();
        ASSERT_TRUE(m_dir.isValid());
        QImage photo(300, 200, QImage::Format_RGB888);
        photo.fill(Qt::red);
        ASSERT_TRUE(photo.save(Path(u"photo.jpg"_qs), "JPG", 90));
        QImage alpha(40, 30, QImage::Format_ARGB32);
        alpha.fill(qRgba(0, 0, 255, 128));
        ASSERT_TRUE(alpha.save(Path(u"alpha.png"_qs), "PNG"));
        QImage plain(50, 60, QImage::Format_RGB888);
        plain.fill(Qt::green);
        ASSERT_TRUE(plain.save(Path(u"plain.png"_qs), "PNG"));
        LBitmap bitmap;
        // The engine saves the GIF because Qt can read that format but not write it.
        ASSERT_EQ(bitmap.SetImage(plain), LBase::Success);
        CTQImgEngine::SSaveFileInfo gif;
        gif.FileFormat = 2;
        gif.BitsPerPixel = 8;
        gif.SaveFlags = CTQImgEngine::SaveOverwrite;
        ASSERT_EQ(CTQImgEngine::SaveImage(bitmap, Path(u"plain.gif"_qs), gif), 10001u);
        QFile broken(Path(u"broken.jpg"_qs));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        // The name promises a JPEG but the content is plain text, so the failure has to come from
        // reading the file and not from its extension.
        broken.write("not an image at all");
        broken.close();
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(u"sub"_qs));
        CDlgTQImgFile::SetVisualBrowser({});
    }
    // A test's handler captures its locals by reference and must not remain after the test.
    void TearDown() override { CDlgTQImgFile::SetVisualBrowser({}); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    std::unique_ptr<CountingDialog> Make(bool multiple = false) {
        // The dialog gets a pointer to the fixture's engine, which outlives the dialogs made in
        // the tests.
        auto dialog = std::make_unique<CountingDialog>(&m_engine, multiple, true);
        // Bare names typed by a test are resolved against this folder.
        dialog->setDirectory(m_dir.path());
        return dialog;
    }

    // Fires the preview timer at once when it is running.
    static void FirePreviewTimer(CDlgTQImgFile& dialog) {
        auto* timer = dialog.findChild<QTimer*>(u"FileDlgTimer5544"_qs);
        ASSERT_NE(timer, nullptr);
        if (timer->isActive()) {
            // Stopped first, so that the real timeout cannot follow and load the file a second
            // time.
            timer->stop();
            // timeout is a private signal of QTimer and cannot be emitted from here, so it is
            // invoked by name. The direct connection makes the handlers finish before this
            // returns.
            QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        }
    }

    // A shown dialog with the preview on and the file selected long enough to load.
    std::unique_ptr<CountingDialog> ShowWithPreview(const QString& name) {
        auto dialog = Make();
        // Enabled before the file is selected, because with the preview off nothing would be
        // loaded.
        dialog->SetPreviewEnabled(true);
        dialog->show();
        dialog->OnFileNameChange(Path(name));
        FirePreviewTimer(*dialog);
        return dialog;
    }

    static void TypeNames(CDlgTQImgFile& dialog, const QString& text) {
        // fileNameEdit is the name Qt gives the input line of its own file dialog, so this depends
        // on the dialog not being the platform's native one.
        auto* box = dialog.findChild<QLineEdit*>(u"fileNameEdit"_qs);
        ASSERT_NE(box, nullptr);
        box->setText(text);
    }

    QTemporaryDir m_dir;
    CTQImgEngine m_engine;
};

} // namespace

TEST_F(DlgTQImgFileTest, ShowsTheSizeAndColoursOfTheSelectedFileAndItsPreview) {
    // The expected 16,777,216 contains the grouping signs of this locale. On a machine with other
    // settings the text would differ.
    const UserLocaleGuard english(QLocale(QLocale::English, QLocale::UnitedStates));
    struct SCase {
        const char16_t* name;
        const char16_t* width;
        const char16_t* height;
        const char16_t* colors;
        bool preview;
    };
    const SCase cases[] = {
        {u"photo.jpg", u"300", u"200", u"16,777,216", true},
        {u"alpha.png", u"40", u"30", u"True Color", true},
        {u"plain.gif", u"50", u"60", u"256", true},
        {u"broken.jpg", u"?", u"?", u"?", false},
        {u"sub", u"?", u"?", u"?", false},
        {u"missing.jpg", u"?", u"?", u"?", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        const auto dialog = ShowWithPreview(QString::fromUtf16(c.name));
        EXPECT_EQ(dialog->WidthText()->text(), QString::fromUtf16(c.width));
        EXPECT_EQ(dialog->HeightText()->text(), QString::fromUtf16(c.height));
        EXPECT_EQ(dialog->ColorsText()->text(), QString::fromUtf16(c.colors));
        EXPECT_EQ(dialog->Preview().isVisible(), c.preview);
    }
}

TEST_F(DlgTQImgFileTest, ThePreviewShowsThePictureOfTheFile) {
    const auto dialog = ShowWithPreview(u"photo.jpg"_qs);
    ASSERT_TRUE(dialog->Preview().isVisible());
    const QImage shown = dialog->Preview().grab().toImage();
    const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    // JPEG is lossy and the picture is scaled, so the colour is checked with some room instead of
    // as exactly 255, 0, 0.
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);
    EXPECT_LT(centre.blue(), 60);
}

TEST_F(DlgTQImgFileTest, WithThePreviewOffNoFileIsLoadedAndTheLastPreviewIsHidden) {
    const auto dialog = ShowWithPreview(u"photo.jpg"_qs);
    ASSERT_TRUE(dialog->Preview().isVisible());
    dialog->EnablePreviewBox()->click();
    EXPECT_FALSE(dialog->IsPreviewEnabled());
    EXPECT_FALSE(dialog->Preview().isVisible());
    dialog->OnFileNameChange(Path(u"plain.png"_qs));
    // Does nothing if no timer was started, and otherwise gives a wrongly scheduled load the
    // chance to appear in the list.
    FirePreviewTimer(*dialog);
    EXPECT_EQ(dialog->loads, QStringList{Path(u"photo.jpg"_qs)});
    EXPECT_FALSE(dialog->Preview().isVisible());
    // The details are still read with the preview off: 50 is the width of plain.png.
    EXPECT_EQ(dialog->WidthText()->text(), u"50"_qs);
}

TEST_F(DlgTQImgFileTest, QuickSelectionChangesLoadOnlyTheLastFileOnceTheyRest) {
    const auto dialog = Make();
    dialog->SetPreviewEnabled(true);
    dialog->show();
    const QString names[] = {u"photo.jpg"_qs, u"plain.png"_qs, u"plain.gif"_qs, u"alpha.png"_qs};
    for (int i = 0; i < 10; ++i) {
        // Each change comes about 10 ms after the one before, sooner than the preview's delay runs
        // out, so the wait starts anew every time.
        dialog->OnFileNameChange(Path(names[i % 4]));
        QTest::qWait(10);
    }
    // The last round has i = 9, and 9 % 4 = 1 selects plain.png.
    const QString last = Path(names[9 % 4]);
    EXPECT_TRUE(dialog->loads.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(dialog->loads.size(), 1, 5000);
    // Waits a little longer after the first load, so that a second one still pending would be
    // noticed.
    QTest::qWait(100);
    EXPECT_EQ(dialog->loads, QStringList{last});
}

TEST_F(DlgTQImgFileTest, MultipleSelectionKeepsTheDialogsOrderAndTheFirstIsThePath) {
    const auto dialog = Make(true);
    dialog->show();
    // The names are deliberately not in alphabetical order, so a sorted result would fail the
    // comparison.
    TypeNames(*dialog, u"\"plain.png\" \"photo.jpg\" \"plain.gif\""_qs);
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const QStringList expected{Path(u"plain.png"_qs), Path(u"photo.jpg"_qs), Path(u"plain.gif"_qs)};
    EXPECT_EQ(dialog->GetResultList(), expected);
    EXPECT_EQ(dialog->GetPathName(), expected.front());
}

TEST_F(DlgTQImgFileTest, OpenAfterARefusalDoesNotRepeatPaths) {
    const auto dialog = Make();
    dialog->show();
    TypeNames(*dialog, u"missing.jpg"_qs);
    dialog->accept();
    // The file does not exist, so the dialog refuses it, stays open and must not keep the path in
    // its result.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->GetResultList().isEmpty());
    TypeNames(*dialog, u"plain.png"_qs);
    dialog->accept();
    // Accepting a second time must not add the path again; the list still holds exactly one entry.
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->GetResultList(), QStringList{Path(u"plain.png"_qs)});
}

TEST_F(DlgTQImgFileTest, BrowseIsHiddenWithoutTheVisualBrowser) {
    const auto dialog = Make();
    dialog->show();
    // The fixture has installed an empty handler, which means that there is no browser to open.
    EXPECT_FALSE(dialog->BrowseButton()->isVisible());
}

TEST_F(DlgTQImgFileTest, FilesChosenInTheVisualBrowserCloseTheDialogWithOk) {
    QString start;
    QString masks;
    const QStringList chosen{Path(u"plain.gif"_qs), Path(u"photo.jpg"_qs)};
    CDlgTQImgFile::SetVisualBrowser([&](QWidget*, const QString& m, const QString& folder) {
        masks = m;
        start = folder;
        return chosen;
    });
    const auto dialog = Make(true);
    // A folder is selected, and the handler must receive that folder as its starting place.
    dialog->OnFileNameChange(Path(u"sub"_qs));
    ASSERT_TRUE(dialog->BrowseButton() != nullptr);
    // DoModal blocks until the dialog ends, so the click is queued beforehand and runs inside its
    // loop. Without the browser's files closing the dialog, the call would not return.
    QTimer::singleShot(0, dialog.get(), [&] { dialog->BrowseButton()->click(); });
    EXPECT_EQ(dialog->DoModal(), int(QDialog::Accepted));
    EXPECT_EQ(dialog->GetResultList(), chosen);
    EXPECT_EQ(start, Path(u"sub"_qs));
    EXPECT_EQ(masks, CTQImgEngine::GetFileMasks());
}

TEST_F(DlgTQImgFileTest, ACancelledVisualBrowserChangesNothing) {
    // An empty list is how the browser reports that the user chose nothing.
    CDlgTQImgFile::SetVisualBrowser([](QWidget*, const QString&, const QString&) { return QStringList(); });
    const auto dialog = Make();
    dialog->show();
    dialog->BrowseButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->GetResultList().isEmpty());
}

TEST_F(DlgTQImgFileTest, TheTypesAreAllFilesThenEveryReadableType) {
    const auto dialog = Make();
    const QStringList filters = dialog->nameFilters();
    const auto types = CTQImgEngine::GetFileDescriptors();
    // The entry for all files comes in addition to the engine's types, so filter i + 1 belongs to
    // type i.
    ASSERT_EQ(filters.size(), qsizetype(types.size() + 1));
    EXPECT_EQ(filters.front(), u"All Files (*)"_qs);
    EXPECT_TRUE(filters[1].startsWith(types.front().Description + u" ("_qs));
    EXPECT_TRUE(filters[1].contains(types.front().Patterns.front()));
}

