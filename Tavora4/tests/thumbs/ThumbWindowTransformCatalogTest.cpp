// The transformation, rating and label commands of a thumbnail window over the program's
// own document: what lands in the files and the catalog, and what the grid shows.
#include "document/TavoraDocXMPFixture.h"

#include "ByteMutations.h"
#include "CatalogFile.h"
#include "TQCmdUI.h"
#include "TQDBRec_3.h"
#include "TQEXIF.h"
#include "TQIPTC.h"
#include "TQImgEngine.h"
#include "TQMessageBox.h"
#include "TQSQLite.h"
#include "shell/TavoraApp.h"
#include "res/Tavora4Strings.h"
#include "shell/RessourceCache.h"
#include "thumbs/TIIcon.h"
#include "thumbs/ThumbWindow.h"

#include <QApplication>
#include <QWidget>

namespace {

constexpr uint32_t UserCommentTag = 0x9286;
constexpr uint32_t OrientationTag = 0x0112;
constexpr char16_t Comment[] = u"Seen from the pier";

class ThumbWindowTransformCatalogTest : public TavoraDocXMPFixture {
protected:
    void SetUp() override {
        ASSERT_NE(m_document, nullptr);
        XMP().WriteMode = CTQXMP::eWriteToFile;
        m_app->GetResourceCache().Load();
        Settings().Data.GradientPanels = false;
        Settings().Data.GradientUI = false;
        m_parent.resize(800, 600);
        ASSERT_TRUE(m_window.CreateFor(ContentFolder, &m_parent, {0, 0, 800, 600}));
        m_window.SetDocument(m_document);
        ASSERT_TRUE(m_window.AttachEngine(&Engine()));
        m_parent.show();
    }
    void TearDown() override { m_window.Clear(); }

    // A little-endian EXIF block whose EXIF directory holds an ASCII user comment.
    static QByteArray CommentExif() {
        const QByteArray comment = QByteArray("ASCII\0\0\0", 8) + QString::fromUtf16(Comment).toLatin1();
        QByteArray out("II*\0", 4);
        const auto u16 = [&out](uint32_t v) {
            char b[2];
            qToLittleEndian(uint16_t(v), b);
            out.append(b, 2);
        };
        const auto u32 = [&out](uint32_t v) {
            char b[4];
            qToLittleEndian(v, b);
            out.append(b, 4);
        };
        const uint32_t exifAt = 8 + 2 + 12 + 4;
        const uint32_t dataAt = exifAt + 2 + 12 + 4;
        u32(8);
        u16(1);
        u16(0x8769); u16(4); u32(1); u32(exifAt);
        u32(0);
        u16(1);
        u16(UserCommentTag); u16(7); u32(uint32_t(comment.size())); u32(dataAt);
        u32(0);
        out.append(comment);
        return out;
    }
    // A JPEG with the headline and an EXIF user comment, at the fixture's old time.
    uint32_t AddCommentedJpeg(const QString& name) {
        fixtures::SJpegOptions options;
        options.exif = CommentExif();
        options.iptc = IPTCBlock();
        return AddPicture(name, fixtures::MakeJpeg(fixtures::Pattern(64, 48), options));
    }
    // JPEGs with and without an IPTC record, an EXIF block (one with a user comment) or an
    // XMP packet.
    struct SKind {
        const char16_t* name;
        QByteArray exif;
        bool iptc, xmp;
    };
    static std::vector<SKind> Kinds() {
        return {{u"bare", {}, false, false},
                {u"iptc", {}, true, false},
                {u"exif", fixtures::MakeExif(1), false, false},
                {u"comment", CommentExif(), false, false},
                {u"all", fixtures::MakeExif(1), true, true}};
    }
    // The kind's JPEG, catalogued under the name.
    uint32_t AddKind(const SKind& kind, const QString& name) {
        fixtures::SJpegOptions options;
        options.exif = kind.exif;
        if (kind.iptc)
            options.iptc = IPTCBlock();
        if (kind.xmp)
            options.xmp = XMPPacket(2);
        return AddPicture(name + u".jpg"_qs, fixtures::MakeJpeg(fixtures::Pattern(64, 48), options));
    }
    static QString ExifField(const QString& path, uint32_t tag) {
        CTQEXIF exif;
        QString text;
        if (exif.LoadFile(path) != CTQEXIF::eOK || !exif.GetFormattedField(tag, text))
            return u"<none>"_qs;
        return text;
    }
    static QString UserComment(const QString& path) { return ExifField(path, UserCommentTag); }
    // What the catalog holds of a file besides its name and ids: the record's image and file
    // facts, the thumbnail's pixels and the similarity record.
    struct SStored {
        std::vector<int64_t> record;
        QByteArray thumb;
        QByteArray shape;
        bool operator==(const SStored&) const = default;
    };
    SStored Stored(uint32_t oid) {
        SStored stored;
        CTQCatFile file;
        EXPECT_EQ(Engine().GetFile(oid, file), 10001u);
        const CTQCatFile::SData& data = file.Properties();
        stored.record = {data.Width, data.Height, data.FileSize, data.FormatId, data.CRC, data.Modified,
                         data.BitsPerPixel, data.Flags, int64_t(data.ImageDate * 86400.0)};
        CTQThumb thumb;
        EXPECT_EQ(Engine().GetThumb(oid, thumb), 10001u);
        stored.thumb = QByteArray(reinterpret_cast<const char*>(thumb.Data()), qsizetype(thumb.DataSize()));
        stored.thumb += QByteArray::number(thumb.Width()) + 'x' + QByteArray::number(thumb.Height());
        STQDBRec_3 shape;
        EXPECT_EQ(Engine().GetShapeData(oid, shape), 10001u);
        stored.shape = QByteArray(reinterpret_cast<const char*>(&shape), sizeof shape);
        return stored;
    }
    static QImage Decoded(const QString& path) {
        CTQImgBitmap image;
        STQImgFileInfo info;
        int pages = 0;
        EXPECT_EQ(CTQImgEngine().LoadImageForProcessing(path, image, info, pages, nullptr, 0, false), 10001u);
        return image.Image().convertToFormat(QImage::Format_RGB32);
    }
    QSize StoredSize(uint32_t oid) {
        CTQCatFile file;
        EXPECT_EQ(Engine().GetFile(oid, file), 10001u);
        return {file.Properties().Width, file.Properties().Height};
    }
    static bool Near(QRgb a, QRgb b, int by = 12) {
        return std::abs(qRed(a) - qRed(b)) <= by && std::abs(qGreen(a) - qGreen(b)) <= by &&
               std::abs(qBlue(a) - qBlue(b)) <= by;
    }
    void Show(const std::vector<uint32_t>& files) {
        m_window.ShowFiles(files, m_folder, 1.0);
        QCoreApplication::processEvents();
    }
    bool Run(uint32_t command, const std::vector<uint32_t>& selection) {
        m_window.SelectFiles(selection);
        return m_window.OnCmdMsg(command, CN_COMMAND, nullptr);
    }
    CThumbControlEx& Control() { return *m_window.GetThumbControl(); }
    QImage Shown() {
        QCoreApplication::processEvents();
        return Control().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The inside of the item's rating bar on the grab.
    QRect RatingBar(int index) {
        CRect bar;
        EXPECT_TRUE(Control().GetIcon(index)->GetRatingRect(bar));
        const CRect cell = Control().GetItemRect(index);
        return {cell.left + bar.left + 1, cell.top + bar.top + 1, RectWidth(bar) - 2, RectHeight(bar) - 2};
    }
    // The separate marks in the bar: runs of columns holding a pixel unlike the bar's own.
    static int Marks(const QImage& shown, const QRect& inside) {
        const QRgb ground = shown.pixel(inside.left() + 1, inside.top() + 1);
        int marks = 0;
        bool inMark = false;
        for (int x = inside.left(); x <= inside.right(); ++x) {
            bool marked = false;
            for (int y = inside.top(); y <= inside.bottom() && !marked; ++y)
                marked = !Near(shown.pixel(x, y), ground, 40);
            marks += marked && !inMark;
            inMark = marked;
        }
        return marks;
    }

    QWidget m_parent;
    CThumbWindow m_window;
};

} // namespace

// A quarter turn of the image files: the decoded image is the source turned, the headline
// and the EXIF comment stay, the record's sizes swap; the keep-date switch keeps the time.
TEST_F(ThumbWindowTransformCatalogTest, AQuarterTurnTurnsTheFileAndKeepsItsMetadata) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        const uint32_t oid = AddCommentedJpeg(keep ? u"kept.jpg"_qs : u"dated.jpg"_qs);
        const QString path = PathOf(oid);
        const QString comment = UserComment(path);
        ASSERT_TRUE(comment.contains(QString::fromUtf16(Comment))) << comment.toStdString();
        const QImage before = Decoded(path);
        if (keep)
            Settings().Data.EXIFWriteFlags |= 0x2;
        else
            Settings().Data.EXIFWriteFlags &= ~0x2;
        Show({oid});
        m_boxes.clear();
        ASSERT_TRUE(Run(34191, {oid}));
        EXPECT_TRUE(m_boxes.empty());
        const QImage after = Decoded(path);
        const QImage turned = before.transformed(QTransform().rotate(90));
        ASSERT_EQ(after.size(), turned.size());
        const int w = after.width() - 3;
        const int h = after.height() - 3;
        for (const QPoint corner : {QPoint(2, 2), QPoint(w, 2), QPoint(2, h), QPoint(w, h)})
            EXPECT_TRUE(Near(after.pixel(corner), turned.pixel(corner))) << corner.x() << "," << corner.y();
        EXPECT_TRUE(ReadFile(path).contains(IPTCBlock()));
        EXPECT_EQ(UserComment(path), comment);
        EXPECT_EQ(StoredSize(oid), QSize(48, 64));
        EXPECT_EQ(ModifiedNs(path) == 1'000'000'000'000'000'000, keep);
    }
}

// The command leaves each file, its thumbnail and its record as the separate steps leave
// them: turning the file, writing its saved IPTC record back, putting its times back and
// reading it in again.
TEST_F(ThumbWindowTransformCatalogTest, TheCommandWritesWhatItsStepsWrite) {
    Settings().Data.EXIFWriteFlags |= 0x2;
    const uint32_t reference = AddCommentedJpeg(u"reference.jpg"_qs);
    const std::vector<uint32_t> turned = {AddCommentedJpeg(u"first.jpg"_qs), AddCommentedJpeg(u"second.jpg"_qs)};
    const QString path = PathOf(reference);
    CIPTC iptc;
    ASSERT_EQ(iptc.Initialize(CTavoraApp::GetAppFolder(), CTavoraApp::GetAppDataFolder()), CIPTC::eOK);
    CIPTC::SIPTCFormatInfo format = CIPTC::GetFormatFromFileExt(path);
    ASSERT_EQ(iptc.ReadIPTCBlob(path, format), CIPTC::eOK);
    ASSERT_EQ(Engine().ImageEngine()->Transform(path, 0, 0, true), 10001u);
    ASSERT_EQ(iptc.WriteIPTCBlob(path, format), CIPTC::eOK);
    SetModified(path, 1'000'000'000);
    CTQWinEngine::EFileAddAction action = CTQWinEngine::FileNotAdded;
    uint32_t added = 0;
    ASSERT_EQ(Engine().AddFile(path, m_folder, CTQWinEngine::ScanForce, action, added), 10001u);
    ASSERT_EQ(added, reference);

    Show(turned);
    m_boxes.clear();
    ASSERT_TRUE(Run(34191, turned));
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(Engine().DB()->GetTransactionLevel(), 0);
    for (const uint32_t oid : turned) {
        SCOPED_TRACE(oid);
        EXPECT_EQ(ReadFile(PathOf(oid)), ReadFile(path));
        EXPECT_EQ(ExifField(PathOf(oid), OrientationTag), ExifField(path, OrientationTag));
        EXPECT_EQ(Stored(oid), Stored(reference));
    }
    EXPECT_EQ(StoredSize(turned[0]), QSize(48, 64));
}

// Files with and without an IPTC record, an EXIF block or an XMP packet, turned and
// mirrored: each ends with the bytes a copy of it gets from the separate steps (the turn,
// then the write-back of the IPTC record where one was read).
TEST_F(ThumbWindowTransformCatalogTest, EachKindOfFileEndsWithTheBytesOfTheSeparateSteps) {
    Settings().Data.EXIFWriteFlags &= ~0x2;
    CIPTC iptc;
    ASSERT_EQ(iptc.Initialize(CTavoraApp::GetAppFolder(), CTavoraApp::GetAppDataFolder()), CIPTC::eOK);
    for (const int32_t code : {0, 6}) {
        for (const SKind& kind : Kinds()) {
            const QString name = QString::fromUtf16(kind.name) + QString::number(code);
            SCOPED_TRACE(name.toStdString());
            const uint32_t oid = AddKind(kind, name);
            // The catalogued file as the command finds it (adding it may have written its XMP).
            const QByteArray before = ReadFile(PathOf(oid));
            const QString reference = m_folderPath + u"/reference-"_qs + name + u".jpg"_qs;
            WriteFile(reference, before);
            CIPTC::SIPTCFormatInfo format = CIPTC::GetFormatFromFileExt(reference);
            const bool read = iptc.ReadIPTCBlob(reference, format) == CIPTC::eOK;
            EXPECT_EQ(read, kind.iptc);
            ASSERT_EQ(Engine().ImageEngine()->Transform(reference, code, 0, false), 10001u);
            if (read) {
                ASSERT_EQ(iptc.WriteIPTCBlob(reference, format), CIPTC::eOK);
            }

            Show({oid});
            m_boxes.clear();
            ASSERT_TRUE(Run(CThumbWindow::FirstImageTransformCommand + uint32_t(code), {oid}));
            EXPECT_TRUE(m_boxes.empty());
            EXPECT_NE(ReadFile(PathOf(oid)), before);
            EXPECT_EQ(ReadFile(PathOf(oid)), ReadFile(reference));
        }
    }
}

// What the catalog keeps of a turned file, its record, thumbnail and similarity record, is
// what a fresh scan of the turned file stores, for files with and without IPTC and EXIF.
TEST_F(ThumbWindowTransformCatalogTest, TheCatalogKeepsOfATurnedFileWhatAFreshScanStores) {
    Settings().Data.EXIFWriteFlags &= ~0x2;
    // Besides the usual kinds, a file whose EXIF says it is turned and one with an EXIF
    // comment and an IPTC record.
    std::vector<SKind> kinds = Kinds();
    kinds.push_back({u"oriented", fixtures::MakeExif(6), true, false});
    kinds.push_back({u"commented", CommentExif(), true, false});
    for (const int32_t code : {0, 6}) {
        for (const SKind& kind : kinds) {
            const QString name = QString::fromUtf16(kind.name) + QString::number(code);
            SCOPED_TRACE(name.toStdString());
            const uint32_t oid = AddKind(kind, name);
            const SStored before = Stored(oid);
            Show({oid});
            m_boxes.clear();
            ASSERT_TRUE(Run(CThumbWindow::FirstImageTransformCommand + uint32_t(code), {oid}));
            EXPECT_TRUE(m_boxes.empty());
            const SStored after = Stored(oid);
            EXPECT_NE(after, before);

            const QString path = PathOf(oid);
            const QString fresh = m_folderPath + u"/fresh-"_qs + name + u".jpg"_qs;
            WriteFile(fresh, ReadFile(path));
            SetModified(fresh, time_t(ModifiedNs(path) / 1'000'000'000));
            CTQWinEngine::EFileAddAction action = CTQWinEngine::FileNotAdded;
            uint32_t scanned = 0;
            ASSERT_EQ(Engine().AddFile(fresh, m_folder, 0, action, scanned), 10001u);
            ASSERT_EQ(action, CTQWinEngine::FileAdded);
            EXPECT_EQ(ReadFile(fresh), ReadFile(path));
            EXPECT_EQ(Stored(scanned), after);
        }
    }
}

// A file that fails in the middle of a run is asked about while the files turned before it
// are committed to the catalog; No keeps those and leaves the files after it as they were.
TEST_F(ThumbWindowTransformCatalogTest, AStopAfterAFailedFileKeepsTheFilesDoneBefore) {
    const uint32_t done = AddPicture(u"done.jpg"_qs, Jpeg());
    const uint32_t cut = AddPicture(u"cut.jpg"_qs, Jpeg());
    const uint32_t left = AddPicture(u"left.jpg"_qs, Jpeg());
    const QByteArray whole = ReadFile(PathOf(cut));
    WriteFile(PathOf(cut), whole.left(whole.size() / 2));
    const QByteArray leftBytes = ReadFile(PathOf(left));
    Show({done, cut, left});
    std::vector<int32_t> levels;
    std::vector<QSize> sizes;
    const TQMessageBox::Handler previous =
        TQMessageBox::SetHandler([&](const QString& text, uint32_t style, uint32_t help) {
            m_boxes.push_back({text, style, help});
            levels.push_back(Engine().DB()->GetTransactionLevel());
            sizes.push_back(StoredSize(done));
            return IDNO;
        });
    m_boxes.clear();
    const bool ran = Run(34191, {done, cut, left});
    TQMessageBox::SetHandler(previous);
    ASSERT_TRUE(ran);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].help, 19u);
    EXPECT_EQ(levels, std::vector<int32_t>{0});
    EXPECT_EQ(sizes, std::vector<QSize>{QSize(48, 64)});
    EXPECT_EQ(StoredSize(done), QSize(48, 64));
    EXPECT_EQ(StoredSize(left), QSize(64, 48));
    EXPECT_EQ(ReadFile(PathOf(left)), leftBytes);
    EXPECT_EQ(Engine().DB()->GetTransactionLevel(), 0);
}

// The read-only file is asked about once and keeps its bytes while the others turn; a
// format without lossless transforms stops before any file changes; a truncated JPEG is
// asked about and keeps its bytes.
TEST_F(ThumbWindowTransformCatalogTest, FilesThatCannotTurnKeepTheirBytes) {
    const uint32_t a = AddPicture(u"a.jpg"_qs, Jpeg());
    const uint32_t locked = AddPicture(u"locked.jpg"_qs, Jpeg());
    const uint32_t b = AddPicture(u"b.jpg"_qs, Jpeg());
    WriteFile(m_folderPath + u"/raw.cr2"_qs, "raw bytes");
    CTQCatFile rawFile(0, u"raw.cr2"_qs, m_folder);
    CTQEngine& core = Engine();
    const uint32_t raw = AddCatalogFile(core, rawFile);
    Chmod(PathOf(locked), 0444);
    const auto bytes = [this](std::vector<uint32_t> oids) {
        std::vector<QByteArray> all;
        for (const uint32_t oid : oids)
            all.push_back(ReadFile(PathOf(oid)));
        return all;
    };
    Show({a, locked, b, raw});

    const std::vector<QByteArray> original = bytes({a, locked, b});
    m_boxes.clear();
    ASSERT_TRUE(Run(34191, {a, b, raw}));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], (SShownBox{LoadTavora4String(12964), MB_OK | MB_ICONERROR, 12964}));
    EXPECT_EQ(bytes({a, locked, b}), original);

    m_boxes.clear();
    m_answers = {IDYES};
    ASSERT_TRUE(Run(34191, {a, locked, b}));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].help, 14520u);
    const std::vector<QByteArray> turned = bytes({a, locked, b});
    EXPECT_NE(turned[0], original[0]);
    EXPECT_EQ(turned[1], original[1]);
    EXPECT_NE(turned[2], original[2]);

    const QByteArray whole = ReadFile(PathOf(a));
    const QByteArray cut = whole.left(whole.size() / 2);
    WriteFile(PathOf(a), cut);
    m_boxes.clear();
    m_answers = {IDYES};
    ASSERT_TRUE(Run(34193, {a, b}));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].help, 19u);
    EXPECT_TRUE(m_boxes[0].text.startsWith(u"An error ocurred while rotating an image:"_qs));
    EXPECT_EQ(ReadFile(PathOf(a)), cut);
    EXPECT_NE(ReadFile(PathOf(b)), turned[2]);
}

// A JPEG header of 30,000 x 30,000 pixels is refused within the imaging core's limit, asked
// about, and left as it was.
TEST_F(ThumbWindowTransformCatalogTest, AHugeImageFailsCleanly) {
    const uint32_t huge = AddPicture(u"huge.jpg"_qs, Jpeg());
    QByteArray bytes = ReadFile(PathOf(huge));
    // The frame header's height and width, after its marker, length and precision.
    const qsizetype frame = bytes.indexOf(QByteArray("\xff\xc0", 2));
    ASSERT_GT(frame, 0);
    for (const qsizetype at : {frame + 5, frame + 7}) {
        bytes[at] = char(30000 >> 8);
        bytes[at + 1] = char(30000 & 0xff);
    }
    WriteFile(PathOf(huge), bytes);
    Show({huge});
    m_answers = {IDYES};
    ASSERT_TRUE(Run(34191, {huge}));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].help, 19u);
    EXPECT_EQ(ReadFile(PathOf(huge)), bytes);
}

// Rating 3 on two of five shown files: their records and their XMP say 3, and exactly their
// cells show three stars; the first label shows its colour in the bar.
TEST_F(ThumbWindowTransformCatalogTest, RatingsAndLabelsReachTheCatalogAndTheGrid) {
    std::vector<uint32_t> files;
    for (int i = 0; i < 5; ++i)
        files.push_back(AddPicture(u"rate%1.jpg"_qs.arg(i), Jpeg()));
    Show(files);
    ASSERT_TRUE(Run(34338, {files[1], files[3]}));
    const QImage shown = Shown();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const bool rated = i == 1 || i == 3;
        const std::optional<SXMPRecord> record = Record(files[size_t(i)]);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->rnk, rated ? 3 : 0);
        EXPECT_EQ(FileProperty(PathOf(files[size_t(i)]), "Rating"), rated ? "3" : "");
        EXPECT_TRUE(Control().GetIcon(i)->GetLayout().Flags & TIF_RATING);
        EXPECT_EQ(Control().GetIcon(i)->GetRating(), rated ? 3 : 0);
        EXPECT_EQ(Marks(shown, RatingBar(i)), rated ? 3 : 0);
    }

    ASSERT_TRUE(Run(34341, {files[0]}));
    // Unselected, so that the bar shows the colour itself rather than its highlight.
    m_window.SelectFiles({files[4]});
    const QImage labelled = Shown();
    SLabel red;
    ASSERT_TRUE(Settings().FindLabelById(1, red));
    const std::optional<SXMPRecord> record = Record(files[0]);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->lbl, red.Name);
    const QRect bar = RatingBar(0);
    const QRgb colour = qRgb(int(red.Color & 0xff), int((red.Color >> 8) & 0xff), int((red.Color >> 16) & 0xff));
    EXPECT_EQ(Control().GetIcon(0)->GetLabel(), red.Name);
    EXPECT_TRUE(Near(labelled.pixel(bar.left() + 1, bar.top() + 1), colour, 24));
}

// Damaged JPEGs (flipped bytes, cuts, wild segment lengths) each end the command with the
// file turned or one question, the wait cursor gone; a file whose turn failed keeps its bytes.
TEST_F(ThumbWindowTransformCatalogTest, DamagedJpegsEndTheTurnCleanly) {
    const QByteArray valid = Jpeg();
    std::vector<QByteArray> inputs = ByteMutations(valid, {}, 7, 24);
    // A sample of the cuts is enough here: the imaging core's own tests take every one.
    std::vector<QByteArray> sampled;
    for (size_t i = 0; i < inputs.size(); ++i)
        if (i < 24 || i % 24 == 0)
            sampled.push_back(inputs[i]);
    // The first segment's 16-bit big-endian length after the start marker and its own.
    for (const uint16_t wild : {uint16_t(0), uint16_t(1), uint16_t(2), uint16_t(0xFFFF)}) {
        QByteArray damaged = valid;
        damaged[4] = char(wild >> 8);
        damaged[5] = char(wild & 0xff);
        sampled.push_back(damaged);
    }
    const uint32_t oid = AddPicture(u"damaged.jpg"_qs, valid);
    const QString path = PathOf(oid);
    Show({oid});
    for (size_t i = 0; i < sampled.size(); ++i) {
        SCOPED_TRACE(i);
        WriteFile(path, sampled[i]);
        m_boxes.clear();
        m_answers = {IDYES};
        ASSERT_TRUE(Run(34191, {oid}));
        EXPECT_LE(m_boxes.size(), 1u);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // A failed turn keeps the bytes; only a turned file whose IPTC could not go back,
        // named by its path, may have changed.
        if (!m_boxes.empty()) {
            EXPECT_TRUE(ReadFile(path) == sampled[i] || m_boxes[0].text.contains(path));
        }
    }
}
