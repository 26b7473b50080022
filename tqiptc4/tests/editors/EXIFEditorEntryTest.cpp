// The EXIF editor's entry: which files of a selection reach the viewer, which messages and
// questions come first, and what the walk writes into the files and the catalog.
#include "IPTCSheetFixture.h"

#include "OleDateTime.h"
#include "TQCatFile.h"
#include "TQThumb.h"
#include "TQEXIFEditor.h"
#include "ImgMutation.h"
#include "TQExifFileIo.h"
#include "TQResultCodes.h"
#include "TQStringTable.h"
#include "editors/exif/DlgEXIFEditor.h"
#include "editors/exif/DlgEXIFEditorDateTime.h"
#include "editors/common/DlgWaitModal.h"
#include "editors/exif/DlgEXIFOrientation.h"

#include <QApplication>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>

using tqeditors::CDlgEXIFEditor;
using tqeditors::CDlgEXIFEditorDateTime;
using tqeditors::CDlgEXIFOrientation;

namespace {

enum class EKind { Dated, Unparsable, Camera, NoExif, ReadOnly, Bmp, Dng, Tiff };

QString Message(uint32_t id) {
    return TQStringTable::Lookup(u"tqiptc4"_qs, id).value_or(QString());
}

// The text is the message with a path in place of its %s.
bool Matches(const QString& text, const QString& message) {
    const qsizetype at = message.indexOf(u"%s"_qs);
    if (at < 0)
        return text == message;
    const QString tail = message.mid(at + 2);
    return text.size() >= message.size() - 2 && text.startsWith(message.left(at)) && text.endsWith(tail) &&
           !text.mid(at, text.size() - at - tail.size()).contains(u'\n');
}

class EXIFEditorEntryTest : public IPTCSheetTest {
protected:
    void SetUp() override {
        IPTCSheetTest::SetUp();
        m_oldViewer = CTQEXIFEditor::SetViewerRunner([this](CDlgEXIFEditor& viewer) {
            viewer.show();
            ++m_viewers;
            m_readOnlyViewer = !viewer.Button(CDlgEXIFEditor::IdOK)->isVisible();
            m_shownRows = viewer.Grid()->GetRowCount();
            const int answer = m_script ? m_script(viewer) : QDialog::Rejected;
            viewer.done(answer);
            return answer;
        });
    }
    void TearDown() override {
        CTQEXIFEditor::SetViewerRunner(std::move(m_oldViewer));
        CDlgEXIFEditor::SetDialogRunner({});
        CTQExifFileIo::SetReadHook({});
        IPTCSheetTest::TearDown();
    }

    QString PathOf(const QString& name) const { return m_cardFolder + u'/' + name; }

    // A file of the kind in the card's folder, catalogued; DateTime as given for dated ones.
    uint32_t Add(EKind kind, const QString& name = QString(), const char* dateTime = "2005:12:31 23:30:00") {
        const int i = m_next++;
        if (kind == EKind::Dated || kind == EKind::ReadOnly || kind == EKind::Unparsable) {
            const uint32_t oid = AddImage(i, {}, {{306, kind == EKind::Unparsable ? "2005:13:45 xx" : dateTime},
                                                  {36867, "2004:06:01 23:00:00"}});
            m_paths[oid] = FilePath(i);
            if (kind == EKind::ReadOnly)
                MakeReadOnly(FilePath(i));
            return oid;
        }
        const QString file = name.isEmpty() ? QStringLiteral("other%1").arg(i) : name;
        switch (kind) {
        case EKind::Camera: WriteFile(PathOf(file), exiffixtures::CameraJpeg()); break;
        case EKind::NoExif: WriteFile(PathOf(file), exiffixtures::PlainJpeg()); break;
        case EKind::Bmp: WriteFile(PathOf(file), QByteArray("BM", 2) + QByteArray(60, '\0')); break;
        case EKind::Dng: WriteFile(PathOf(file), iptcfixtures::PlainDng()); break;
        case EKind::Tiff: WriteFile(PathOf(file), exiffixtures::CameraTiff()); break;
        default: break;
        }
        CTQCatFile cat(0, file, m_folder);
        const uint32_t oid = AddCatalogFile(Core(), cat);
        m_paths[oid] = PathOf(file);
        return oid;
    }
    uint32_t Show(const std::vector<uint32_t>& oids, uint32_t current, int flags = 0) {
        CTQEXIFEditor editor(&m_engine);
        return editor.ShowEditor(oids, current, m_written, flags, nullptr);
    }
    std::vector<uint32_t> BoxIds() const {
        std::vector<uint32_t> ids;
        for (const SBox& box : m_boxes)
            for (const uint32_t id : {211u, 212u, 213u, 214u, 215u, 216u, 217u})
                if (Matches(box.text, Message(id)))
                    ids.push_back(id);
        return ids;
    }
    QString Field(uint32_t oid, uint32_t tag) {
        CTQEXIF exif;
        if (exif.LoadFile(m_paths[oid]) != CTQEXIF::eOK)
            return u"<unreadable>"_qs;
        CTQEXIF::SField field;
        return exif.GetField(tag, field) && field.present ? field.GetValue().String() : u"<none>"_qs;
    }
    static int RowOf(CDlgEXIFEditor& viewer, const QString& name) {
        for (int row = 0; row < viewer.Grid()->GetRowCount(); ++row)
            if (viewer.Grid()->GetItemText(row, 0) == name)
                return row;
        return -1;
    }
    // A viewer run that edits DateTime through the date editor and presses OK.
    void EditDateTime(bool relative, int days, int hours, int minutes, QDate date = {}, QTime time = {}) {
        CDlgEXIFEditor::SetDialogRunner([=](QDialog& dialog) {
            auto& editor = dynamic_cast<CDlgEXIFEditorDateTime&>(dialog);
            editor.show();
            if (relative) {
                editor.Button(CDlgEXIFEditorDateTime::IdRelative)->click();
                editor.Spin(CDlgEXIFEditorDateTime::IdDays)->setValue(days);
                editor.Spin(CDlgEXIFEditorDateTime::IdHours)->setValue(hours);
                editor.Spin(CDlgEXIFEditorDateTime::IdMinutes)->setValue(minutes);
            } else {
                editor.DatePicker()->setDate(date);
                editor.TimePicker()->setTime(time);
            }
            editor.accept();
            return editor.result();
        });
        m_script = [](CDlgEXIFEditor& viewer) {
            viewer.OnBeginEdit(RowOf(viewer, u"Date and time"_qs), 1);
            return int(QDialog::Accepted);
        };
    }
    // A viewer run that chooses the orientation item and presses OK.
    void EditOrientation(int item) {
        CDlgEXIFEditor::SetDialogRunner([item](QDialog& dialog) {
            auto& chooser = dynamic_cast<CDlgEXIFOrientation&>(dialog);
            chooser.show();
            chooser.List()->setCurrentIndex(item);
            chooser.accept();
            return chooser.result();
        });
        m_script = [](CDlgEXIFEditor& viewer) {
            viewer.OnBeginEdit(RowOf(viewer, u"Orientation"_qs), 1);
            return int(QDialog::Accepted);
        };
    }
    std::map<uint32_t, QByteArray> Snapshot(const std::vector<uint32_t>& oids) {
        std::map<uint32_t, QByteArray> bytes;
        for (const uint32_t oid : oids)
            bytes[oid] = ReadFile(m_paths[oid]);
        return bytes;
    }

    CTQEXIFEditor::ViewerRunner m_oldViewer;
    std::function<int(CDlgEXIFEditor&)> m_script;
    std::map<uint32_t, QString> m_paths;
    std::vector<uint32_t> m_written;
    int m_viewers = 0;
    bool m_readOnlyViewer = false;
    int m_shownRows = 0;
    int m_next = 0;
};

TEST_F(EXIFEditorEntryTest, TheSelectionIsSortedBeforeTheViewerOpens) {
    struct Case {
        const char* label;
        std::vector<EKind> kinds;
        std::deque<int> answers;
        uint32_t result;
        std::vector<uint32_t> boxes;
        bool viewer;
    } const cases[] = {
        {"empty", {}, {}, 10010, {215}, false},
        {"only unsupported", {EKind::Bmp, EKind::Bmp}, {}, 10010, {211}, false},
        {"mixed, no", {EKind::Bmp, EKind::Dated}, {IDNO}, 10010, {212}, false},
        {"mixed, yes", {EKind::Bmp, EKind::Dated}, {IDYES}, 10001, {212}, true},
        {"several with read-only, no", {EKind::Dated, EKind::ReadOnly}, {IDNO}, 10010, {214}, false},
        {"several with read-only, yes", {EKind::Dated, EKind::ReadOnly}, {IDYES}, 10001, {214}, true},
        {"a readable unwritable format", {EKind::Dng}, {}, 10001, {}, true},
        {"no EXIF at all", {EKind::NoExif}, {}, 10001, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_boxes.clear();
        m_viewers = 0;
        m_written.clear();
        m_answers = c.answers;
        std::vector<uint32_t> oids;
        for (const EKind kind : c.kinds)
            oids.push_back(Add(kind, kind == EKind::Bmp   ? QStringLiteral("pic%1.bmp").arg(m_next)
                                     : kind == EKind::Dng ? QStringLiteral("raw%1.dng").arg(m_next)
                                     : kind == EKind::NoExif ? QStringLiteral("bare%1.jpg").arg(m_next)
                                                             : QString()));
        EXPECT_EQ(Show(oids, oids.empty() ? 0 : oids.back()), c.result);
        EXPECT_EQ(BoxIds(), c.boxes);
        EXPECT_EQ(m_viewers, c.viewer ? 1 : 0);
        EXPECT_TRUE(m_written.empty());
    }
}

// The read-only message for a single file comes the first time only; the viewer opens
// read-only each time.
TEST_F(EXIFEditorEntryTest, ASingleReadOnlyFileOpensReadOnlyWithOneMessagePerProcess) {
    const uint32_t oid = Add(EKind::ReadOnly);
    const size_t before = BoxIds().size();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        m_readOnlyViewer = false;
        EXPECT_EQ(Show({oid}, oid), 10001u);
        EXPECT_TRUE(m_readOnlyViewer);
    }
    // An earlier test of this process may have shown it already.
    EXPECT_LE(BoxIds().size() - before, 1u);
    for (const uint32_t id : BoxIds())
        EXPECT_EQ(id, 213u);
}

TEST_F(EXIFEditorEntryTest, ClosingOrOKWithoutEditsWritesNothing) {
    for (const int answer : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        SCOPED_TRACE(answer);
        const std::vector<uint32_t> oids = {Add(EKind::Dated), Add(EKind::Camera, u"cam.jpg"_qs)};
        const auto before = Snapshot(oids);
        m_script = [answer](CDlgEXIFEditor&) { return answer; };
        m_written.clear();
        EXPECT_EQ(Show(oids, oids[1]), 10001u);
        EXPECT_TRUE(m_written.empty());
        EXPECT_EQ(Snapshot(oids), before);
        std::remove(QFile::encodeName(PathOf(u"cam.jpg"_qs)).constData());
    }
}

TEST_F(EXIFEditorEntryTest, ARelativeEditMovesEveryFilesOwnDate) {
    struct Case {
        int days, hours, minutes;
        const char* from;
        const char16_t* to;
    } const cases[] = {
        {1, 0, 0, "2005:12:31 23:30:00", u"2006:01:01 23:30:00"},
        {0, -1, 0, "2006:01:01 00:30:00", u"2005:12:31 23:30:00"},
        {0, 0, 45, "2006:02:28 23:30:00", u"2006:03:01 00:15:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const uint32_t a = Add(EKind::Dated, {}, c.from);
        const uint32_t b = Add(EKind::Dated, {}, "2010:07:04 12:00:00");
        const uint32_t bad = Add(EKind::Unparsable);
        EditDateTime(true, c.days, c.hours, c.minutes);
        m_written.clear();
        EXPECT_EQ(Show({a, b, bad}, a), 10001u);
        EXPECT_EQ(Field(a, 306), QString::fromUtf16(c.to));
        const COleDateTime moved = COleDateTime(2010, 7, 4, 12, 0, 0) + COleDateTimeSpan(c.days, c.hours, c.minutes, 0);
        EXPECT_EQ(Field(b, 306), QString::asprintf("%04d:%02d:%02d %02d:%02d:%02d", moved.GetYear(), moved.GetMonth(),
                                                   moved.GetDay(), moved.GetHour(), moved.GetMinute(), moved.GetSecond()));
        EXPECT_EQ(Field(bad, 306), u"2005:13:45 xx");
        // The other dates stay.
        EXPECT_EQ(Field(a, 36867), u"2004:06:01 23:00:00");
        EXPECT_EQ(m_written, (std::vector<uint32_t>{a, b, bad}));
    }
}

TEST_F(EXIFEditorEntryTest, AnAbsoluteEditWritesOneTextToEveryWritableFile) {
    const uint32_t a = Add(EKind::Dated);
    const uint32_t bad = Add(EKind::Unparsable);
    const uint32_t readOnly = Add(EKind::ReadOnly);
    const uint32_t raw = Add(EKind::Dng, u"raw.dng"_qs);
    const QByteArray rawBefore = ReadFile(m_paths[raw]);
    const QByteArray readOnlyBefore = ReadFile(m_paths[readOnly]);
    m_answers = {IDYES};  // skip the read-only file
    EditDateTime(false, 0, 0, 0, QDate(2011, 11, 11), QTime(11, 12, 13));
    EXPECT_EQ(Show({a, bad, readOnly, raw}, bad), 10001u);
    EXPECT_EQ(BoxIds(), std::vector<uint32_t>{214});
    EXPECT_EQ(Field(a, 306), u"2011:11:11 11:12:13");
    EXPECT_EQ(Field(bad, 306), u"2011:11:11 11:12:13");
    EXPECT_EQ(ReadFile(m_paths[readOnly]), readOnlyBefore);
    EXPECT_EQ(ReadFile(m_paths[raw]), rawBefore);
    EXPECT_EQ(m_written, (std::vector<uint32_t>{a, bad}));
}

TEST_F(EXIFEditorEntryTest, KeepTimesLeavesTheModificationTimeAsItWas) {
    for (const int flags : {0, CTQEXIFEditor::KeepFileTime}) {
        SCOPED_TRACE(flags);
        const uint32_t oid = Add(EKind::Dated);
        SetTime(m_paths[oid], 1000000000);
        EditDateTime(true, 1, 0, 0);
        EXPECT_EQ(Show({oid}, oid, flags), 10001u);
        const QDateTime modified = QFileInfo(m_paths[oid]).lastModified();
        EXPECT_EQ(modified.toSecsSinceEpoch() == 1000000000, flags != 0);
    }
}

TEST_F(EXIFEditorEntryTest, TheCatalogRecordTakesTheNewDate) {
    const uint32_t oid = Add(EKind::Dated);
    CDlgEXIFEditor::SetDialogRunner([](QDialog& dialog) {
        auto& editor = dynamic_cast<CDlgEXIFEditorDateTime&>(dialog);
        editor.show();
        editor.DatePicker()->setDate(QDate(2012, 3, 4));
        editor.TimePicker()->setTime(QTime(5, 6, 7));
        editor.accept();
        return editor.result();
    });
    m_script = [](CDlgEXIFEditor& viewer) {
        viewer.OnBeginEdit(RowOf(viewer, u"Date and time Original"_qs), 1);
        return int(QDialog::Accepted);
    };
    EXPECT_EQ(Show({oid}, oid), 10001u);
    CTQCatFile file;
    ASSERT_EQ(m_engine.GetFile(oid, file), TQErr::Ok);
    EXPECT_EQ(COleDateTime(file.Properties().ImageDate), COleDateTime(2012, 3, 4, 5, 6, 7));
    EXPECT_TRUE(file.Properties().Flags & CTQCatFile::eFlagHasImageDate);
}

TEST_F(EXIFEditorEntryTest, AnOrientationEditGoesIntoEveryFile) {
    const uint32_t camera = Add(EKind::Camera, u"cam.jpg"_qs);
    const uint32_t tiff = Add(EKind::Tiff, u"cam.tif"_qs);
    EditOrientation(3);
    EXPECT_EQ(Show({camera, tiff}, camera), 10001u);
    EXPECT_EQ(m_written, (std::vector<uint32_t>{camera, tiff}));
    for (const uint32_t oid : {camera, tiff}) {
        CTQEXIF exif;
        ASSERT_EQ(exif.LoadFile(m_paths[oid]), CTQEXIF::eOK);
        CTQEXIF::SField field;
        ASSERT_TRUE(exif.GetField(274, field));
        EXPECT_EQ(int(field.GetValue().Double()), 3);
    }
}

// The progress window's Cancel after the second of five files ends the walk there.
TEST_F(EXIFEditorEntryTest, CancellingTheProgressKeepsTheFilesWrittenSoFar) {
    std::vector<uint32_t> oids;
    for (int i = 0; i < 5; ++i)
        oids.push_back(Add(EKind::Dated));
    const QByteArray first = ReadFile(m_paths[oids[0]]);
    bool posted = false;
    // The second file's read comes after the first one's progress step: the Cancel
    // posted there reaches the window at the second one's.
    CTQExifFileIo::SetReadHook([&] {
        if (posted || ReadFile(m_paths[oids[0]]) == first)
            return;
        posted = true;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = dynamic_cast<tqeditors::CDlgWaitModal*>(widget))
                QTimer::singleShot(0, progress, [progress] { progress->reject(); });
    });
    EditDateTime(true, 1, 0, 0);
    EXPECT_EQ(Show(oids, oids[0]), 10010u);
    EXPECT_EQ(m_written, (std::vector<uint32_t>{oids[0], oids[1]}));
    EXPECT_EQ(Field(oids[2], 306), u"2005:12:31 23:30:00");
}

// A file made read-only after the check fails its store: the question decides whether the
// walk goes on.
TEST_F(EXIFEditorEntryTest, AFailedStoreAsksWhetherToGoOn) {
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        const std::vector<uint32_t> oids = {Add(EKind::Dated), Add(EKind::Dated), Add(EKind::Dated)};
        const QByteArray first = ReadFile(m_paths[oids[0]]);
        const QByteArray second = ReadFile(m_paths[oids[1]]);
        bool locked = false;
        CTQExifFileIo::SetReadHook([&] {
            if (!locked && ReadFile(m_paths[oids[0]]) != first) {
                locked = true;
                MakeReadOnly(m_paths[oids[1]]);
            }
        });
        m_boxes.clear();
        m_written.clear();
        m_answers = {answer};
        EditDateTime(true, 1, 0, 0);
        EXPECT_EQ(Show(oids, oids[0]), answer == IDYES ? 10001u : 10010u);
        EXPECT_EQ(BoxIds(), std::vector<uint32_t>{216});
        EXPECT_EQ(ReadFile(m_paths[oids[1]]), second);
        EXPECT_EQ(m_written, answer == IDYES ? (std::vector<uint32_t>{oids[0], oids[2]})
                                             : (std::vector<uint32_t>{oids[0]}));
        CTQExifFileIo::SetReadHook({});
    }
}

} // namespace

namespace {

// A single file whose store fails ends the walk with the error message.
TEST_F(EXIFEditorEntryTest, AFailedStoreOfTheOnlyFileEndsWithTheErrorMessage) {
    const uint32_t oid = Add(EKind::Dated);
    const QByteArray before = ReadFile(m_paths[oid]);
    EditDateTime(true, 1, 0, 0);
    // Once the viewer closed, the walk's load comes after the mutability check.
    bool closed = false;
    bool locked = false;
    m_script = [&closed, edit = m_script](CDlgEXIFEditor& viewer) {
        const int answer = edit(viewer);
        closed = true;
        return answer;
    };
    CTQExifFileIo::SetReadHook([&] {
        if (closed && !locked) {
            locked = true;
            MakeReadOnly(m_paths[oid]);
        }
    });
    EXPECT_EQ(Show({oid}, oid), 10010u);
    EXPECT_EQ(BoxIds(), std::vector<uint32_t>{217});
    EXPECT_EQ(ReadFile(m_paths[oid]), before);
    EXPECT_TRUE(m_written.empty());
}

// Damage in the shown file's EXIF block ends every run with a result code: the viewer
// shows what could be read, or the file is refused.
TEST_F(EXIFEditorEntryTest, ADamagedEXIFBlockEndsWithAResult) {
    const uint32_t oid = Add(EKind::Camera, u"damaged.jpg"_qs);
    const QByteArray valid = exiffixtures::CameraJpeg();
    const qsizetype start = valid.indexOf(QByteArray("Exif\0\0", 6)) - 4;
    ASSERT_GT(start, 0);
    const qsizetype length = (uchar(valid[start + 2]) << 8 | uchar(valid[start + 3])) + 2;
    const QByteArray segment = valid.mid(start, length);
    m_script = [](CDlgEXIFEditor& viewer) {
        // Every value cell is asked about, as double-clicks would.
        CDlgEXIFEditor::SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
        for (int row = 0; row < viewer.Grid()->GetRowCount(); ++row)
            viewer.OnBeginEdit(row, 1);
        return int(QDialog::Rejected);
    };
    ImgMutation mutation(141);
    std::map<uint32_t, int> results;
    for (int i = 0; i < 300; ++i) {
        WriteFile(m_paths[oid], valid.left(start) + mutation.Next(segment) + valid.mid(start + length));
        const uint32_t result = Show({oid}, oid);
        ASSERT_TRUE(result == 10001u || result == 15700u) << "#" << i << ": " << result;
        ++results[result];
    }
    EXPECT_GT(results[10001u], 0);
}

} // namespace

namespace {

// An orientation edit refreshes the record with the image read again: the thumbnail
// turns with the new orientation.
TEST_F(EXIFEditorEntryTest, AnOrientationEditRereadsTheThumbnail) {
    const uint32_t oid = Add(EKind::Camera, u"turned.jpg"_qs);
    ASSERT_EQ(m_engine.RefreshFile(oid, true, false, false), TQErr::Ok);
    CTQThumb before;
    ASSERT_EQ(m_engine.GetThumb(oid, before), TQErr::Ok);
    EditOrientation(1);
    EXPECT_EQ(Show({oid}, oid), 10001u);
    CTQThumb after;
    ASSERT_EQ(m_engine.GetThumb(oid, after), TQErr::Ok);
    // The picture turned a quarter: the thumbnail's pixels are others.
    ASSERT_GT(before.DataSize(), 0u);
    EXPECT_NE(QByteArray(reinterpret_cast<const char*>(before.Data()), int(before.DataSize())),
              QByteArray(reinterpret_cast<const char*>(after.Data()), int(after.DataSize())));
}

} // namespace

namespace {

// An exception inside the run ends it with its code and a log entry of the editor.
TEST_F(EXIFEditorEntryTest, ExceptionsEndTheRunWithTheirCodes) {
    struct Case {
        const char* label;
        std::function<void()> raise;
        uint32_t result;
    } const cases[] = {
        {"framework", [] { throw std::runtime_error("out of memory"); }, 10003},
        {"other", [] { throw 42; }, 10002},
    };
    const uint32_t oid = Add(EKind::Dated);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_script = [&c](CDlgEXIFEditor&) -> int {
            c.raise();
            return QDialog::Rejected;
        };
        EXPECT_EQ(Show({oid}, oid), c.result);
    }
    EXPECT_TRUE(LogText().contains(u"TQEXIFEditor"_qs));
}

} // namespace
