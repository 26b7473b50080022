/*
 * Writes real JPEG files to a folder, scans them into the database, then finds them by name and
 * narrows them with the filter editor's preview. The ids come from the scan, so they are read back
 * from the folder and mapped to names before either dialog is used.
 */
#include "FilterDialogFixture.h"
#include "SearchDialogFixture.h"

#include "ImgFixtures.h"
#include "TQFolder.h"
#include "TQImgEngine.h"
#include "dialogs/DlgSearchFileName.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace {

// Files that came into the database by a scan of a real folder are found by name and
// narrowed by the filter editor's preview.
TEST_F(SearchDialogTest, ScannedFilesAreFoundByNameAndNarrowedByAPreview) {
    CTQImgEngine images;
    ASSERT_EQ(m_engine.SetImageEngine(&images), TQErr::Ok);
    const QString photos = m_dir.Path(u"scanned");
    ASSERT_TRUE(QDir().mkpath(photos));
    const QString names[] = {u"Beach_day.jpg"_qs, u"car.jpg"_qs, u"sunbeach.jpg"_qs};
    for (const QString& name : names) {
        QFile file(photos + u'/' + name);
        // The file object ends with each round, which closes the file, so its content is on disk
        // before the scan.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fixtures::MakeJpeg(fixtures::Pattern(40, 30)));
    }
    ASSERT_EQ(m_engine.ScanFolder(photos, {u"*.jpg"_qs}, {}, 0, nullptr, 9), TQErr::Ok);
    CTQFolder folder;
    m_engine.GetFolderProperties(photos, folder);
    // The scan does not hand back the folder's id, so it is looked up by the folder's properties.
    const uint32_t folderId = m_engine.LookupFolder(folder.URI(), folder.MediaID(), folder.MediaSerial());
    std::vector<uint32_t> scanned;
    ASSERT_EQ(m_engine.GetFolderFiles(folderId, scanned, false), TQErr::Ok);
    ASSERT_EQ(scanned.size(), 3u);
    for (uint32_t oid : scanned) {
        CTQCatFile file;
        ASSERT_EQ(m_engine.GetFile(oid, file), TQErr::Ok);
        m_names[oid] = file.Properties().Name;
    }

    CDlgSearchFileName search;
    search.OnInitDialog();
    Control<QComboBox>(search, CDlgSearchFileName::IdSimpleText).setEditText(u"beach"_qs);
    search.accept();
    ASSERT_EQ(search.result(), IDOK);
    // "beach" is found without regard to case and also inside a name, so two files match and
    // car.jpg does not.
    EXPECT_EQ(Run(search.Selector()), (std::vector<QString>{u"Beach_day.jpg"_qs, u"sunbeach.jpg"_qs}));

    CTQFilterContainer container(&m_engine);
    container.Enable(true);
    container.EnableInteractive(true);
    // The preview starts from all three scanned files, not from the two found above, so car.jpg
    // can still appear.
    PreviewWindow window(container, std::vector<unsigned long>(scanned.begin(), scanned.end()));
    CDialogFilter filter(&m_engine, container.GetInterActiveFilter(), &window);
    filter.OnInitDialog();
    Control<QLineEdit>(filter, CDialogFilter::IdMask).setText(u"^car"_qs);
    Control<QPushButton>(filter, CDialogFilter::IdPreview).click();
    // Stops the timer and invokes its signal directly, so the preview runs at once and not a
    // second time later.
    filter.PreviewTimer().stop();
    ASSERT_TRUE(QMetaObject::invokeMethod(&filter.PreviewTimer(), "timeout"));
    ASSERT_EQ(window.shown.size(), 1u);
    EXPECT_EQ(m_names[uint32_t(window.shown[0])], u"car.jpg"_qs);
}

} // namespace
