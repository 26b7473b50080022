/*
 * Opens, steps through, saves and deletes real picture files through CTQImgDoc, with a catalogue
 * database behind it and replaceable functions for decoding, file replacement and the save dialog.
 * A test puts its replies into answers before the call that asks, then reads the questions and
 * errors from boxes, the coach messages from coaches and the application's notifications from
 * notes. A note is a number and a path: 0 after opening, 2 after saving, 3 after deleting.
 * Documents may go away only when pending events run, so Drain comes before a check that one is
 * gone.
 */
#include "ImageDocumentFixture.h"
#include "ByteMutations.h"
#include "TQCmdUI.h"
#include "TQSystemError.h"
#include "TQSystemMessages.h"
#include "TQWinEngine.h"
#include "ImgVarDocument.h"
#include "imageeditor/DlgImgPageMultiResChooser.h"
#include "document/OffLineFileHandler.h"
#include "meta/ImgExiv2.h"
#include "shell/IdleLock.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QSpinBox>
#include <QStandardPaths>
#include <cerrno>
#include <gtest/gtest.h>

namespace {


// Red in the top-left quarter, blue elsewhere: each turn and mirror moves the red corner.
QImage Quartered(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 255));
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

bool IsRed(QRgb pixel) {
    // The limits are wide because JPEG does not give back exact colours.
    return qRed(pixel) > 200 && qBlue(pixel) < 60;
}

// The length is passed because the bytes contain a zero, at which a plain C string would end.
const QByteArray kIptcCaption = QByteArray("\x1c\x02\x78\x00\x07", 5) + "Harbour";
const QByteArray kXmp =
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
    "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" dc:format=\"image/jpeg\"/></rdf:RDF></x:xmpmeta>";

// A 32 x 24 JPEG whose camera was held upright (orientation 6), with a thumbnail, IPTC
// caption and XMP.
QByteArray TurnedJpeg() {
    fixtures::SJpegOptions options;
    // The thumbnail has the same red quarter and lies the same way as the picture, so a save that
    // turns only one of them is noticed.
    options.exif = fixtures::MakeExif(6, fixtures::MakeJpeg(Quartered(8, 6)));
    options.iptc = kIptcCaption;
    options.xmp = kXmp;
    return fixtures::MakeJpeg(Quartered(32, 24), options);
}

class TQImgDocTest : public ImageDocumentFixture {
protected:
    void SetUp() override { CreateDatabase(); }

    QString Plain(const QString& name = u"plain.jpg"_qs) {
        return Picture(name, fixtures::MakeJpeg(Quartered(32, 24)));
    }
    // Asks the document for a command's state as a menu would. The EXPECT matters: for an
    // unhandled id, the state read below would only be the default of CCmdUI.
    static bool Enabled(CTQImgDoc* document, uint32_t id) {
        CCmdUI ui;
        EXPECT_TRUE(document->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui)) << id;
        return ui.IsEnabled();
    }
    // Five catalogued JPEGs, in the order the list gives them.
    std::vector<int32_t> FiveFiles() {
        std::vector<int32_t> oids;
        for (int i = 1; i <= 5; ++i) {
            const QString name = QStringLiteral("file%1.jpg").arg(i);
            CTQCatFile file(0, name, m_folder);
            oids.push_back(int32_t(AddPicture(file, WriteJpeg(name, {16 * i, 16}, qRgb(40 * i, 0, 0)))));
        }
        return oids;
    }
    QString FileOf(int i) const { return m_pictures.Folder() + QStringLiteral("/file%1.jpg").arg(i); }
};

} // namespace

TEST_F(TQImgDocTest, OpeningTellsTheApplicationAndMarksWhatCannotBeWritten) {
    const QString writable = Plain();
    const QString locked = Plain(u"locked.jpg"_qs);
    // Leaves only the owner's read permission, so the file can be decoded but not written.
    QFile::setPermissions(locked, QFileDevice::ReadOwner);
    struct SCase {
        QString path;
        bool readOnly;
    } cases[] = {{writable, false}, {locked, true}};
    for (const SCase& c : cases) {
        notes.clear();
        CTQImgDoc* document = Open(c.path);
        ASSERT_NE(document, nullptr) << c.path.toStdString();
        EXPECT_EQ(document->IsReadOnly(), c.readOnly) << c.path.toStdString();
        EXPECT_EQ(document->GetBitmap()->GetWidth(), 32);
        // Compared as a whole list: opening sends exactly one note.
        EXPECT_EQ(notes, QStringList{u"0 "_qs + c.path});
        EXPECT_EQ(document->GetTitle(), QFileInfo(c.path).fileName());
    }
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(TQImgDocTest, AFailedDecodeShowsItsMessageAndOpensNothing) {
    const QString path = Plain();
    struct SCase {
        uint32_t code;
        QString text;
    } cases[] = {
        {18146, u"This image uses LZW compression"_qs},
        {15600, CTQWinEngine::GetErrorMessage(15600)},
    };
    for (const SCase& c : cases) {
        boxes.clear();
        // Replaces the decoder by one that only returns the error code, so the valid file on disk
        // plays no part.
        loader = [&c](auto&&...) { return c.code; };
        EXPECT_EQ(Open(path), nullptr) << c.code;
        ASSERT_EQ(boxes.size(), 1) << c.code;
        // Only the beginning is compared, which leaves room for further text in the box.
        EXPECT_TRUE(boxes.front().startsWith(c.text)) << boxes.front().toStdString();
    }
    // A failed document may still be waiting for deletion; after the pending events none must be
    // left.
    Drain();
    EXPECT_EQ(m_template.GetDocumentCount(), 0u);
}

TEST_F(TQImgDocTest, RawFilesAskForTheirOptionsWhateverTheCaseOfTheExtension) {
    loader = [](const QString&, CTQImgBitmap& bitmap, STQImgFileInfo& info, auto&&...) {
        bitmap.Create(4, 4, 32);
        // Both flags are set so that the messages about formats that cannot be written back stay
        // out of this test.
        info.Flags = STQImgFileInfo::FlagWritable | STQImgFileInfo::FlagWholeImage;
        info.PageCount = 1;
        return 10001u;
    };
    struct SCase {
        QString name;
        int answer;
        bool opened;
    } cases[] = {{u"a.cr2"_qs, QDialog::Accepted, true}, {u"b.CR2"_qs, QDialog::Rejected, false},
                 {u"c.CRW"_qs, QDialog::Accepted, true}};
    for (const SCase& c : cases) {
        const QString path = Picture(c.name, "raw stand-in");
        bool asked = false;
        // Open blocks inside the modal dialog, so the reply has to be queued beforehand; the timer
        // fires in the dialog's own event loop.
        QTimer::singleShot(0, [&asked, &c] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                asked = true;
                dialog->done(c.answer);
            }
        });
        // Rejecting the options gives up the whole opening and Open returns null.
        EXPECT_EQ(Open(path) != nullptr, c.opened) << c.name.toStdString();
        EXPECT_TRUE(asked) << c.name.toStdString();
    }
}

TEST_F(TQImgDocTest, AMultiPageFileAsksForItsPageOnceAnEarlierLoadSawSeveral) {
    const QString path = m_pictures.Folder() + u"/pages.tif"_qs;
    LBitmap page;
    page.Create(16, 8, 24);
    // The first save creates the file and the two appends add to it, which makes three pages.
    for (uint32_t action : {CTQImgEngine::SaveOverwrite, CTQImgEngine::SaveAppend, CTQImgEngine::SaveAppend}) {
        CTQImgEngine::SSaveFileInfo info;
        info.FileFormat = 3;
        info.BitsPerPixel = 24;
        info.SaveFlags = action;
        ASSERT_EQ(CTQImgEngine::SaveImage(page, path, info), 10001u);
    }
    std::vector<int> pages;
    loader = [&pages](const QString& file, CTQImgBitmap& bitmap, STQImgFileInfo& info,
                      const CTQImgEngine::SLoadFileInfo& load, int bits, int at, int width, int height) {
        // Notes the page asked for, then lets the real engine load it, so the page count in the
        // file information is genuine.
        pages.push_back(at);
        return TavoraApp()->GetImgEngine().LoadImageW(file, bitmap, info, load, bits, at, width, height);
    };
    int shown = 0;
    const auto answer = [&shown](int result) {
        QTimer::singleShot(0, [&shown, result] {
            auto* chooser = dynamic_cast<CDlgImgPageMultiResChooser*>(QApplication::activeModalWidget());
            // On the first opening no chooser appears and the queued reply ends here without
            // counting.
            if (!chooser)
                return;
            ++shown;
            chooser->findChild<QSpinBox*>()->setValue(2);
            result == QDialog::Accepted ? chooser->accept() : chooser->reject();
        });
    };
    // The page count is unknown until a first load has run, so this opening takes page 1 without
    // asking.
    answer(QDialog::Accepted);
    CTQImgDoc* document = Open(path);
    // Lets the unused reply run out now. Left in the queue, it could answer the chooser of the
    // first reload.
    QApplication::processEvents();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(document->GetFileInfo().PageCount, 3);
    struct SCase {
        int answer;
        // The list grows over the whole test: opening gives 1, the accepted reload adds 2, and the
        // rejected one must load nothing, so the list stays the same.
        std::vector<int> pages;
    } cases[] = {{QDialog::Accepted, {1, 2}}, {QDialog::Rejected, {1, 2}}};
    for (const SCase& c : cases) {
        shown = 0;
        answer(c.answer);
        document->ReloadDocument();
        EXPECT_EQ(shown, 1) << c.answer;
        EXPECT_EQ(pages, c.pages) << c.answer;
    }
    QApplication::processEvents();
}

TEST_F(TQImgDocTest, FilesThatCannotBeWrittenBackSayWhyAndOpenReadOnly) {
    // The loader reads this by reference, so one loader serves both files and the value has to be
    // set before each Open.
    uint32_t flags = 0;
    loader = [&flags](const QString&, CTQImgBitmap& bitmap, STQImgFileInfo& info, auto&&...) {
        bitmap.Create(4, 4, 32);
        info.Flags = flags;
        return 10001u;
    };
    // Writable, but not read as a whole: the user gets two messages, yet the document can still be
    // saved.
    flags = STQImgFileInfo::FlagWritable;
    CTQImgDoc* layered = Open(Picture(u"layers.psd"_qs, "psd"));
    ASSERT_NE(layered, nullptr);
    ASSERT_EQ(coaches.size(), 2);
    EXPECT_TRUE(coaches[0].startsWith(u"Photoshop layers not supported."_qs));
    EXPECT_TRUE(coaches[1].startsWith(u"Why can't Tavora write this file format?"_qs));
    EXPECT_FALSE(layered->IsReadOnly());
    coaches.clear();
    // The reverse case: read as a whole but not writable, which makes the document read-only and
    // turns Save off.
    flags = STQImgFileInfo::FlagWholeImage;
    CTQImgDoc* foreign = Open(Picture(u"foreign.tif"_qs, "tif"));
    ASSERT_NE(foreign, nullptr);
    ASSERT_FALSE(coaches.isEmpty());
    EXPECT_TRUE(coaches[0].startsWith(u"Write-back not supported for this file format."_qs));
    EXPECT_TRUE(foreign->IsReadOnly());
    EXPECT_FALSE(Enabled(foreign, CTQImgDoc::IdSave));
}

TEST_F(TQImgDocTest, CommandsFollowTheListTheFileAndTheIdleLock) {
    const std::vector<int32_t> oids = FiveFiles();
    ImgVarDocument database(&m_engine);
    CTQImgDoc* document = Open(FileOf(1));
    ASSERT_NE(document, nullptr);
    struct SCase {
        int32_t current;
        bool back;
        // The last case has an id that is not in the list; the document then behaves as if it
        // stood at the first file.
        bool on;
    } cases[] = {{oids[0], false, true}, {oids[2], true, true}, {oids[4], true, false}, {0, false, true}};
    for (const SCase& c : cases) {
        document->SetNavigationList(oids, c.current, &database);
        EXPECT_EQ(Enabled(document, CTQImgDoc::IdPrevious), c.back) << c.current;
        EXPECT_EQ(Enabled(document, CTQImgDoc::IdFirst), c.back) << c.current;
        EXPECT_EQ(Enabled(document, CTQImgDoc::IdNext), c.on) << c.current;
        EXPECT_EQ(Enabled(document, CTQImgDoc::IdLast), c.on) << c.current;
    }
    int32_t pos = 0, count = 0;
    EXPECT_TRUE(document->GetNavigationPosition(pos, count));
    // Still the state of that last case: index 0, reported to the user as 1 of 5.
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(count, 5);
    EXPECT_TRUE(Enabled(document, CTQImgDoc::IdSave));
    {
        // The lock lasts to the closing brace. While it is held, saving and deleting are off even
        // though the file is writable.
        const CIdleLock lock;
        EXPECT_FALSE(Enabled(document, CTQImgDoc::IdSave));
        EXPECT_FALSE(Enabled(document, CTQImgDoc::IdDelete));
        EXPECT_FALSE(Enabled(document, CTQImgDoc::IdSaveAs));
    }
    document->OnDocumentAction(2);
    EXPECT_FALSE(Enabled(document, CTQImgDoc::IdNext));
    EXPECT_FALSE(Enabled(document, CTQImgDoc::IdLast));
    EXPECT_FALSE(document->GetNavigationPosition(pos, count));
    // After this action the list no longer counts, and the position is set to -1 besides the false
    // return.
    EXPECT_EQ(pos, -1);
}

// Walks through one document's life: a plain step, a step stopped by Cancel, a step that saves
// first, and a step to a file that is gone.
TEST_F(TQImgDocTest, NextLoadsTheFollowingFileAndAModifiedImageAsksFirst) {
    const std::vector<int32_t> oids = FiveFiles();
    ImgVarDocument database(&m_engine);
    CTQImgDoc* document = Open(FileOf(1));
    ASSERT_NE(document, nullptr);
    document->SetNavigationList(oids, oids[0], &database);
    document->Navigate(CTQImgDoc::NavNext);
    EXPECT_EQ(document->GetPathName(), FileOf(2));
    EXPECT_EQ(document->GetCurrentIndex(), 1);
    // Width 32 belongs to the second file, so the picture changed along with the path.
    EXPECT_EQ(ViewOf(document)->bitmap.GetWidth(), 32);
    EXPECT_TRUE(boxes.isEmpty());

    document->SetModifiedFlag();
    answers = {IDCANCEL};
    document->Navigate(CTQImgDoc::NavNext);
    EXPECT_EQ(document->GetPathName(), FileOf(2));
    EXPECT_TRUE(document->IsModified());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.front(), u"Do you want to save your modifications to "_qs + FileOf(2) + u'?');

    const QByteArray before = Read(FileOf(2));
    // Changes the pixels so that the saved file must differ from the bytes read above. The
    // modified flag is still set from the cancelled step.
    ViewOf(document)->bitmap.Invert();
    answers = {IDYES};
    document->Navigate(CTQImgDoc::NavLast);
    EXPECT_EQ(document->GetPathName(), FileOf(5));
    EXPECT_NE(Read(FileOf(2)), before);
    EXPECT_TRUE(notes.contains(u"2 "_qs + FileOf(2)));

    QFile::remove(FileOf(1));
    document->Navigate(CTQImgDoc::NavFirst);
    // The first file no longer exists, so the step fails and the document stays with the picture
    // it has.
    EXPECT_EQ(document->GetPathName(), FileOf(5));
}

// Hands every file on as the handler of off-line media says it is.
class FixedOffLineHandler : public IOffLineFileHandler {
public:
    explicit FixedOffLineHandler(SFileState record) : m_record(std::move(record)) {}
    // Keeps the last id as the one to report; the list must not be empty, since back() needs an
    // element.
    void AddOIDs(const std::vector<uint32_t>& oids) override { m_record.OID = oids.back(); }
    // Calls the functor once with the fixed record and passes its result on, as if a single file
    // had been handled.
    uint32_t Process(const SOptions&, const Functor& functor) override { return functor(m_record); }
    QString GetTemporaryCopy(uint32_t) override { return QString(); }

private:
    SFileState m_record;
};

// The handler names the third file although the second is next in the list, so the path shows
// whether the document took the handler's word. Without the usable flag it stays on the first
// file; with it, the read-only state comes from the record too.
TEST_F(TQImgDocTest, AStepLoadsOnlyWhatTheOffLineHandlerMadeAvailable) {
    const std::vector<int32_t> oids = FiveFiles();
    ImgVarDocument database(&m_engine);
    struct SCase {
        uint32_t flags;
        bool readOnly;
        QString path;
    } cases[] = {{0, false, FileOf(1)}, {IOffLineFileHandler::SFileState::FlagUsable, true, FileOf(3)},
                 {IOffLineFileHandler::SFileState::FlagUsable, false, FileOf(3)}};
    for (const SCase& c : cases) {
        CTQImgDoc* document = Open(FileOf(1));
        document->SetNavigationList(oids, oids[0], &database);
        document->SetOffLineHandlerFactory([&c, this](CTQWinEngine*) {
            return std::make_unique<FixedOffLineHandler>(IOffLineFileHandler::SFileState{0, c.flags, FileOf(3), c.readOnly});
        });
        document->Navigate(CTQImgDoc::NavNext);
        EXPECT_EQ(document->GetPathName(), c.path) << c.flags;
        EXPECT_EQ(document->IsReadOnly(), c.readOnly) << c.flags;
        document->OnCloseDocument();
        Drain();
    }
}

TEST_F(TQImgDocTest, DeletingStepsToTheOtherFileOrClosesTheWindow) {
    // With the recycle bin off, the file is really removed from the disk.
    Settings().UseRecycleBin = 0;
    const std::vector<int32_t> oids = FiveFiles();
    ImgVarDocument database(&m_engine);
    CTQImgDoc* listed = Open(FileOf(1));
    ASSERT_NE(listed, nullptr);
    // The document was opened with the first file but is to stand on the second; the list position
    // and the path name are set separately to match.
    listed->SetNavigationList({oids[0], oids[1]}, oids[1], &database);
    listed->SetPathName(FileOf(2));
    answers = {IDYES};
    listed->OnDeleteImage();
    EXPECT_FALSE(QFileInfo::exists(FileOf(2)));
    EXPECT_EQ(boxes, QStringList{u"Are you sure that you want to delete this image?"_qs});
    // The deleted file was the last of the list, so the document goes back to the one before it,
    // and the deleted id leaves the list.
    EXPECT_EQ(listed->GetPathName(), FileOf(1));
    EXPECT_EQ(listed->GetNavigationList(), std::vector<int32_t>{oids[0]});
    EXPECT_EQ(listed->GetCurrentIndex(), 0);
    EXPECT_TRUE(notes.contains(u"3 "_qs + FileOf(2)));

    // With no list there is nothing to step to, so deleting closes the window. QPointer turns null
    // when the document is destroyed.
    QPointer<CTQImgDoc> single = Open(FileOf(3));
    single->OnDeleteImage();
    Drain();
    EXPECT_TRUE(single.isNull());
    EXPECT_FALSE(QFileInfo::exists(FileOf(3)));
}

TEST_F(TQImgDocTest, AFailedDeleteKeepsTheEditsSoClosingAsks) {
    Settings().UseRecycleBin = 0;
    const QString path = Plain();
    QPointer<CTQImgDoc> document = Open(path);
    document->SetModifiedFlag();
    // Removed behind the document's back, so the delete runs into ENOENT. The boxes are then the
    // question and the system's error text.
    QFile::remove(path);
    answers = {IDYES};
    document->OnDeleteImage();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1], GetSystemErrorText(TQSystemError::FromErrno(ENOENT)));
    // Had the flag been cleared before the delete was known to work, closing below would drop the
    // edits without a question.
    EXPECT_TRUE(document->IsModified());
    boxes.clear();
    answers = {IDCANCEL};
    TQChildFrame* frame = document->GetViews().front()->GetParentFrame();
    frame->close();
    Drain();
    ASSERT_FALSE(document.isNull());
    EXPECT_EQ(boxes, QStringList{u"Do you want to save your modifications to "_qs + path + u'?'});
}

// Ctrl skips the usual question, but a read-only file is asked about all the same. The reply is
// No, so the read-only file survives and the writable one, never asked about, is gone.
TEST_F(TQImgDocTest, TheQuestionBeforeADeleteDependsOnCtrlAndTheWriteBit) {
    Settings().UseRecycleBin = 0;
    struct SCase {
        bool readOnly;
        QStringList asked;
    } cases[] = {{false, {}}, {true, {u"This image is read-only!\nAre you sure that you want do delete this image?"_qs}}};
    CTavoraApp::SetModifierQuery([] { return Qt::KeyboardModifiers(Qt::ControlModifier); });
    for (const SCase& c : cases) {
        boxes.clear();
        const QString path = Plain(c.readOnly ? u"r.jpg"_qs : u"w.jpg"_qs);
        if (c.readOnly)
            QFile::setPermissions(path, QFileDevice::ReadOwner);
        CTQImgDoc* document = Open(path);
        answers = {IDNO};
        document->OnDeleteImage();
        EXPECT_EQ(boxes, c.asked) << c.readOnly;
        EXPECT_EQ(QFileInfo::exists(path), c.readOnly) << c.readOnly;
    }
    // The query is static and would otherwise report Ctrl as held in the tests that follow.
    CTavoraApp::SetModifierQuery({});
}

TEST_F(TQImgDocTest, DeletingIntoTheTrashMovesTheFileThere) {
    Settings().UseRecycleBin = 1;
    const QString path = Plain(u"trashed.jpg"_qs);
    CTQImgDoc* document = Open(path);
    answers = {IDYES};
    document->OnDeleteImage();
    EXPECT_FALSE(QFileInfo::exists(path));
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Trash/files"_qs;
    // The pattern allows for a name altered by the trash when one like it is already there.
    EXPECT_FALSE(QDir(trash).entryList({u"trashed*.jpg"_qs}).isEmpty());
}

TEST_F(TQImgDocTest, AFileChangedByAnotherProgramIsOfferedOnceButNotTheEditorsOwnSave) {
    const QString path = Plain();
    CTQImgDoc* document = Open(path);
    TakeOver(document);
    document->OfferReloadWhenChanged();
    EXPECT_TRUE(boxes.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Only the time changes, not the content. A full minute ahead keeps it distinct from the time
    // noted at opening, even on a file system with coarse times.
    file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    file.close();
    answers = {IDNO};
    document->OfferReloadWhenChanged();
    // The second call must stay silent: after No, the same change is not offered again.
    document->OfferReloadWhenChanged();
    EXPECT_EQ(boxes, QStringList{u"The document has been modified on disk by another application!\nDo you "
                                 u"want to reload the document now?"_qs});
    boxes.clear();
    // A save changes the file's time as well, so the document has to take note of the new time as
    // its own.
    ASSERT_TRUE(document->OnFileSave());
    document->OfferReloadWhenChanged();
    EXPECT_TRUE(boxes.isEmpty());
}

// Follows a photo stored as 32 x 24 with orientation 6 through display, an edit and a save.
// Pixels, orientation tag, dimensions and thumbnail must agree afterwards, and the caption and XMP
// must still be there.
TEST_F(TQImgDocTest, SavingATurnedPhotoWritesItUprightWithItsMetadata) {
    const QString path = Picture(u"turned.jpg"_qs, TurnedJpeg());
    CTQImgDoc* document = Open(path);
    ASSERT_NE(document, nullptr);
    TakeOver(document);
    LBitmap& shown = ViewOf(document)->bitmap;
    ASSERT_EQ(shown.GetWidth(), 24);
    // The turn has moved the red quarter from the top left to the top right; mirroring brings it
    // back to the left, where the written file is checked.
    shown.Reverse();
    document->SetModifiedFlag();
    ASSERT_TRUE(document->OnFileSave());
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(notes.contains(u"2 "_qs + path));

    const QImage written(path);
    ASSERT_EQ(written.size(), QSize(24, 32));
    EXPECT_TRUE(IsRed(written.pixel(2, 2)));
    EXPECT_FALSE(IsRed(written.pixel(21, 2)));
    EXPECT_FALSE(IsRed(written.pixel(2, 29)));
    CImgExiv2::ImagePtr image = CImgExiv2::Open(Read(path));
    Exiv2::ExifData& exif = image->exifData();
    // The pixels are now upright themselves; with the old value 6 a viewer would turn them once
    // more.
    EXPECT_EQ(exif["Exif.Image.Orientation"].toLong(), 1);
    EXPECT_EQ(exif["Exif.Photo.PixelXDimension"].toLong(), 24);
    EXPECT_EQ(image->iptcData()["Iptc.Application2.Caption"].toString(), "Harbour");
    EXPECT_EQ(image->xmpData()["Xmp.dc.format"].toString(), "image/jpeg");
    const Exiv2::DataBuf thumb = Exiv2::ExifThumbC(exif).copy();
    ASSERT_GT(thumb.size_, 0);
    const QImage small = QImage::fromData(thumb.pData_, int(thumb.size_));
    // The thumbnail started as 8 x 6, so being higher than wide shows that it was turned along
    // with the picture.
    EXPECT_LT(small.width(), small.height());
    EXPECT_TRUE(IsRed(small.pixel(1, 1)));
    // The save works through a temporary file with "-t" in its name, and none may remain.
    EXPECT_TRUE(QDir(m_pictures.Folder()).entryList({u"*-t*"_qs}).isEmpty());
}

TEST_F(TQImgDocTest, AFailedSaveLeavesTheFileAndTheEdits) {
    const QString path = Plain();
    const QByteArray original = Read(path);
    // Fails the last stage, where the finished temporary file would take the place of the
    // original, so the original must still hold its old bytes.
    replacer = [](const QString&, const QString&) { return EIO; };
    CTQImgDoc* document = Open(path);
    TakeOver(document);
    ViewOf(document)->bitmap.Invert();
    document->SetModifiedFlag();
    EXPECT_FALSE(document->OnFileSave());
    EXPECT_EQ(boxes, QStringList{GetSystemErrorText(TQSystemError::FromErrno(EIO))});
    EXPECT_EQ(Read(path), original);
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(QDir(m_pictures.Folder()).entryList({u"*-t*"_qs}).isEmpty());
}

TEST_F(TQImgDocTest, ATemporaryLeftByAnEarlierSaveIsPassedOver) {
    const QString path = Plain();
    // Occupies a name the save could use for its temporary file. The save must choose another and
    // neither overwrite nor delete this one.
    const QString left = Picture(u"plain-t00.jpg"_qs, "left by a killed save");
    CTQImgDoc* document = Open(path);
    TakeOver(document);
    ASSERT_TRUE(document->OnFileSave());
    EXPECT_EQ(Read(left), QByteArray("left by a killed save"));
    EXPECT_EQ(QImage(path).size(), QSize(32, 24));
}

TEST_F(TQImgDocTest, SaveAsTakesTheNewPathAndSaveCopyAsDoesNot) {
    const QString path = Plain();
    struct STarget {
        QString path;
        int32_t format;
    };
    std::deque<STarget> targets = {{m_pictures.Folder() + u"/as.png"_qs, 301},
                                   {m_pictures.Folder() + u"/copy.tif"_qs, 103}};
    std::vector<int32_t> offered;
    // Stands in for the save dialog: notes the format proposed to the user, then answers with the
    // next target in the queue.
    chooser = [&](const QString&, QString& target, SSaveFormatChoice& choice) {
        offered.push_back(choice.Format);
        target = targets.front().path;
        choice.Format = targets.front().format;
        targets.pop_front();
        return true;
    };
    CTQImgDoc* document = Open(path);
    TakeOver(document);
    document->SetModifiedFlag();
    ASSERT_TRUE(document->OnFileSaveAs(false));
    EXPECT_EQ(document->GetPathName(), m_pictures.Folder() + u"/as.png"_qs);
    EXPECT_EQ(document->GetTitle(), u"as.png"_qs);
    EXPECT_FALSE(document->IsModified());
    document->SetModifiedFlag();
    // A copy leaves the document with its path and its unsaved state, where the plain Save As
    // above took over the new path and cleared the flag.
    ASSERT_TRUE(document->OnFileSaveAs(true));
    EXPECT_EQ(document->GetPathName(), m_pictures.Folder() + u"/as.png"_qs);
    EXPECT_TRUE(document->IsModified());
    // The second proposal is 301, the format chosen in the first save.
    EXPECT_EQ(offered, (std::vector<int32_t>{103, 301}));
    EXPECT_EQ(Decoded(m_pictures.Folder() + u"/as.png"_qs), QSize(32, 24));
    EXPECT_EQ(Decoded(m_pictures.Folder() + u"/copy.tif"_qs), QSize(32, 24));
    EXPECT_EQ(Decoded(path), QSize(32, 24));
}

TEST_F(TQImgDocTest, ClosingAModifiedImageAsksAndCancelKeepsIt) {
    const QString path = Plain();
    QPointer<CTQImgDoc> modified = Open(path);
    modified->SetModifiedFlag();
    answers = {IDCANCEL};
    modified->GetViews().front()->GetParentFrame()->close();
    Drain();
    ASSERT_FALSE(modified.isNull());
    EXPECT_EQ(boxes, QStringList{u"Do you want to save your modifications to "_qs + path + u'?'});
    boxes.clear();
    answers = {IDNO};
    modified->GetViews().front()->GetParentFrame()->close();
    Drain();
    EXPECT_TRUE(modified.isNull());

    QPointer<CTQImgDoc> unchanged = Open(path);
    unchanged->GetViews().front()->GetParentFrame()->close();
    Drain();
    EXPECT_TRUE(unchanged.isNull());
    // The list was last cleared before the second close, so its single entry is the question
    // answered with No; closing the unchanged image asked nothing.
    EXPECT_EQ(boxes, QStringList{u"Do you want to save your modifications to "_qs + path + u'?'});
}

// Damaged variants of a JPEG with metadata and of a TIFF are opened one after another. Each either
// opens, and is closed again, or is refused with a message; none may leave a document behind.
TEST_F(TQImgDocTest, DamagedFilesEndWithAMessageAndNoDocument) {
    const QString tiff = m_pictures.Folder() + u"/valid.tif"_qs;
    LBitmap pixels;
    pixels.SetImage(Quartered(16, 8).convertToFormat(QImage::Format_BGR888));
    CTQImgEngine::SSaveFileInfo info;
    info.FileFormat = 3;
    info.BitsPerPixel = 24;
    info.SaveFlags = CTQImgEngine::SaveOverwrite;
    ASSERT_EQ(CTQImgEngine::SaveImage(pixels, tiff, info), 10001u);
    const std::vector<std::pair<QString, QByteArray>> valid = {
        {u"damaged.jpg"_qs, TurnedJpeg()}, {u"damaged.tif"_qs, Read(tiff)}};
    int refused = 0;
    for (const auto& [name, bytes] : valid)
        for (const QByteArray& damaged : ByteMutations(bytes, {}, 4711, 60)) {
            boxes.clear();
            const QString path = Picture(name, damaged);
            if (CTQImgDoc* document = Open(path)) {
                document->OnCloseDocument();
            } else {
                ++refused;
                EXPECT_FALSE(boxes.isEmpty());
            }
            Drain();
        }
    // Makes sure that some of the damage was serious enough to be refused, or the message check
    // above would never have run.
    EXPECT_GT(refused, 0);
    EXPECT_EQ(m_template.GetDocumentCount(), 0u);
}
