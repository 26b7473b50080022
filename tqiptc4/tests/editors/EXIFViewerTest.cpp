// The EXIF viewer: the rows and colours it shows for a file's fields, the edits through
// the date and orientation dialogs, the copy to the clipboard and the kept placement.
#include "EXIFDialogFixtures.h"
#include "IPTCSheetFixture.h"
#include "MouseDoubleClick.h"
#include "TQExifFixtures.h"
#include "TempFolder.h"

#include "TQEXIF.h"
#include "TQProfile.h"
#include "editors/exif/DlgEXIFEditor.h"
#include "editors/exif/DlgEXIFEditorDateTime.h"
#include "editors/exif/DlgEXIFOrientation.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace exiffixtures;
using tqeditors::CDlgEXIFEditor;
using tqeditors::CDlgEXIFEditorDateTime;
using tqeditors::CDlgEXIFOrientation;

namespace {

using Viewer = CDlgEXIFEditor;

// A file's fields without maker notes or GPS, its DateTime at 23:00 on 1 June 2004.
QByteArray PlainCameraJpeg() {
    Exiv2::ExifData data;
    data["Exif.Image.Make"] = "Nobody";
    data["Exif.Image.Orientation"] = uint16_t(1);
    data["Exif.Image.DateTime"] = "2004:06:01 23:00:00";
    data["Exif.Photo.DateTimeOriginal"] = "2004:06:01 23:00:00";
    data["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 60);
    return WithExif(PlainJpeg(), data);
}

// Answers the nested dialogs for a test's life: each answer runs on the dialog shown and
// gives its result.
class CAnsweredDialogs {
public:
    using Answer = std::function<int(QDialog&)>;
    explicit CAnsweredDialogs(Answer answer)
        : m_old(Viewer::SetDialogRunner([this, answer = std::move(answer)](QDialog& dialog) {
              ++runs;
              dialog.show();
              return answer(dialog);
          })) {}
    ~CAnsweredDialogs() { Viewer::SetDialogRunner(std::move(m_old)); }
    CAnsweredDialogs(const CAnsweredDialogs&) = delete;
    CAnsweredDialogs& operator=(const CAnsweredDialogs&) = delete;

    int runs = 0;

private:
    Viewer::DialogRunner m_old;
};

class EXIFViewerTest : public testing::Test {
protected:
    void SetUp() override { CTQProfile::SetFile(m_folder.Path(u"profile.conf")); }
    void TearDown() override { CTQProfile::SetFile(QString()); }

    void Load(const QByteArray& bytes) {
        const QString path = m_folder.Path(u"shown.jpg");
        WriteFile(path, bytes);
        ASSERT_EQ(m_exif.LoadFile(path), CTQEXIF::eOK);
    }
    std::unique_ptr<Viewer> Open(bool readOnly) {
        auto dialog = std::make_unique<Viewer>(&m_exif, readOnly, nullptr);
        dialog->show();
        return dialog;
    }
    static int RowOf(Viewer& viewer, const QString& name) {
        for (int row = 0; row < viewer.Grid()->GetRowCount(); ++row)
            if (viewer.Grid()->GetItemText(row, 0) == name)
                return row;
        return -1;
    }
    static void DoubleClickValue(Viewer& viewer, int row) {
        CGridCtrl* grid = viewer.Grid();
        grid->scrollToItem(grid->item(row, 1));
        DoubleClick(grid->viewport(), grid->visualItemRect(grid->item(row, 1)).center());
    }
    QString Value(uint32_t tag) const {
        CTQEXIF::SField field;
        return m_exif.GetField(tag, field) ? field.GetValue().String() : u"<none>"_qs;
    }

    TempFolder m_folder;
    CTQEXIF m_exif;
    CCountedBeeps m_beeps;
};

TEST_F(EXIFViewerTest, EachFieldHasARowInTheColoursOfItsKind) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool makerNotes;
    } const cases[] = {
        {"plain", PlainCameraJpeg(), false},
        {"maker notes and GPS", CameraJpeg(), true},
    };
    for (const Case& c : cases) {
        for (const bool readOnly : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (readOnly ? " read-only" : ""));
            Load(c.bytes);
            auto viewer = Open(readOnly);
            CGridCtrl* grid = viewer->Grid();
            std::vector<const CTQEXIF::SField*> present;
            for (const CTQEXIF::SField& field : m_exif.Fields())
                if (field.present)
                    present.push_back(&field);
            ASSERT_EQ(grid->GetRowCount(), int(present.size()) + (c.makerNotes ? 1 : 0));
            int headers = 0;
            size_t next = 0;
            bool makerSeen = false;
            for (int row = 0; row < grid->GetRowCount(); ++row) {
                SCOPED_TRACE(row);
                if (grid->GetItemText(row, 1) == u"Maker Notes" && grid->GetItemText(row, 0).isEmpty()) {
                    ++headers;
                    ASSERT_LT(next, present.size());
                    EXPECT_TRUE(present[next]->makerNote) << "the header comes just before the first maker note";
                    EXPECT_FALSE(makerSeen);
                    EXPECT_EQ(grid->GetItemBkColour(row, 1), RGB(0, 128, 0));
                    EXPECT_EQ(grid->GetItemFgColour(row, 1), RGB(255, 255, 255));
                    continue;
                }
                ASSERT_LT(next, present.size());
                const CTQEXIF::SField& field = *present[next++];
                makerSeen = makerSeen || field.makerNote;
                EXPECT_EQ(grid->GetItemText(row, 0), field.name);
                EXPECT_EQ(grid->GetItemData(row, 1), intptr_t(field.tag));
                const COLORREF expected = !readOnly && field.editable ? RGB(255, 255, 255)
                                          : field.gps                 ? RGB(220, 220, 255)
                                          : field.makerNote           ? RGB(192, 255, 192)
                                                                      : RGB(220, 220, 220);
                EXPECT_EQ(grid->GetItemBkColour(row, 1), expected) << field.name.toStdString();
                EXPECT_EQ(grid->IsItemReadOnly(row, 1), readOnly || !field.editable);
            }
            EXPECT_EQ(headers, c.makerNotes ? 1 : 0);
            EXPECT_EQ(viewer->Button(Viewer::IdOK)->isVisible(), !readOnly);
            EXPECT_EQ(viewer->Button(Viewer::IdOK)->isEnabled(), !readOnly);
            EXPECT_TRUE(viewer->Button(Viewer::IdClose)->isVisible());
        }
    }
}

// The maker-note fields show their own values, not those of the standard fields with
// the same numbers; the green header row is on screen.
TEST_F(EXIFViewerTest, MakerNoteRowsShowTheirOwnValuesUnderTheGreenHeader) {
    Load(CameraJpeg());
    auto viewer = Open(false);
    CGridCtrl* grid = viewer->Grid();
    int header = -1;
    for (int row = 0; row < grid->GetRowCount(); ++row)
        if (grid->GetItemText(row, 1) == u"Maker Notes")
            header = row;
    ASSERT_GE(header, 0);
    bool owner = false;
    for (int row = header + 1; row < grid->GetRowCount(); ++row)
        owner = owner || grid->GetItemText(row, 1) == u"Test Owner";
    EXPECT_TRUE(owner);
    grid->scrollToItem(grid->item(header, 1));
    const QImage shown = grid->viewport()->grab().toImage();
    const QRect cell = grid->visualItemRect(grid->item(header, 1));
    EXPECT_EQ(QColor(shown.pixel(cell.right() - 2, cell.bottom() - 1)), QColor(0, 128, 0));
}

TEST_F(EXIFViewerTest, AReadOnlyViewerBeepsAtADoubleClickAndOpensNothing) {
    Load(PlainCameraJpeg());
    CAnsweredDialogs dialogs([](QDialog& dialog) { return dialog.result(); });
    auto viewer = Open(true);
    DoubleClickValue(*viewer, RowOf(*viewer, u"Date and time"_qs));
    EXPECT_EQ(m_beeps.count, 1);
    EXPECT_EQ(dialogs.runs, 0);
    EXPECT_EQ(viewer->Grid()->InPlaceEditor(), nullptr);
    EXPECT_FALSE(viewer->IsEdited());
}

TEST_F(EXIFViewerTest, DateEditsChangeTheFieldAndRecordTheirMode) {
    struct Case {
        const char* name;
        bool relative;
        int days, hours, minutes;
        const char16_t* shown;
    } const cases[] = {
        {"plus two hours", true, 0, 2, 0, u"2004:06:02 01:00:00"},
        {"minus a day and a half hour", true, -1, 0, -30, u"2004:05:31 22:30:00"},
        {"absolute", false, 0, 0, 0, u"2010:02:03 04:05:06"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(PlainCameraJpeg());
        CAnsweredDialogs dialogs([&](QDialog& shown) {
            auto& editor = dynamic_cast<CDlgEXIFEditorDateTime&>(shown);
            EXPECT_EQ(editor.DatePicker()->date(), QDate(2004, 6, 1));
            EXPECT_EQ(editor.TimePicker()->time(), QTime(23, 0));
            if (c.relative) {
                QTest::mouseClick(editor.Button(CDlgEXIFEditorDateTime::IdRelative), Qt::LeftButton);
                editor.Spin(CDlgEXIFEditorDateTime::IdDays)->setValue(c.days);
                editor.Spin(CDlgEXIFEditorDateTime::IdHours)->setValue(c.hours);
                editor.Spin(CDlgEXIFEditorDateTime::IdMinutes)->setValue(c.minutes);
            } else {
                editor.DatePicker()->setDate(QDate(2010, 2, 3));
                editor.TimePicker()->setTime(QTime(4, 5, 6));
            }
            editor.accept();
            return editor.result();
        });
        auto viewer = Open(false);
        const int row = RowOf(*viewer, u"Date and time"_qs);
        DoubleClickValue(*viewer, row);
        EXPECT_EQ(dialogs.runs, 1);
        EXPECT_EQ(viewer->Grid()->InPlaceEditor(), nullptr);
        EXPECT_EQ(viewer->Grid()->GetItemText(row, 1), QString::fromUtf16(c.shown));
        EXPECT_EQ(Value(306), QString::fromUtf16(c.shown));
        EXPECT_EQ(Value(36867), u"2004:06:01 23:00:00");
        EXPECT_TRUE(viewer->IsEdited());
        EXPECT_EQ(viewer->ChangedTags(), std::set<uint32_t>{306});
        const Viewer::SDateEdit* edit = viewer->DateEdit(306);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->relative, c.relative);
        EXPECT_EQ(edit->span.GetTotalMinutes(), (c.days * 24 + c.hours) * 60 + c.minutes);
        EXPECT_FALSE(viewer->DateEdit(36867)->relative);
        EXPECT_EQ(m_beeps.count, 0);
    }
}

TEST_F(EXIFViewerTest, CancelledDateEditsChangeNothing) {
    Load(PlainCameraJpeg());
    CAnsweredDialogs dialogs([](QDialog& shown) {
        shown.reject();
        return shown.result();
    });
    auto viewer = Open(false);
    DoubleClickValue(*viewer, RowOf(*viewer, u"Date and time Original"_qs));
    EXPECT_EQ(dialogs.runs, 1);
    EXPECT_FALSE(viewer->IsEdited());
    EXPECT_TRUE(viewer->ChangedTags().empty());
    EXPECT_EQ(Value(36867), u"2004:06:01 23:00:00");
}

TEST_F(EXIFViewerTest, TheOrientationDialogOpensAtTheStoredValue) {
    struct Case {
        int choose;
        bool edited;
    } const cases[] = {{0, false}, {3, true}, {8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choose);
        Load(CameraJpeg());
        CAnsweredDialogs dialogs([&](QDialog& shown) {
            auto& chooser = dynamic_cast<CDlgEXIFOrientation&>(shown);
            EXPECT_EQ(chooser.List()->currentIndex(), 6);
            chooser.List()->setCurrentIndex(c.choose);
            chooser.accept();
            return chooser.result();
        });
        auto viewer = Open(false);
        const int row = RowOf(*viewer, u"Orientation"_qs);
        const QString before = viewer->Grid()->GetItemText(row, 1);
        DoubleClickValue(*viewer, row);
        EXPECT_EQ(dialogs.runs, 1);
        EXPECT_EQ(viewer->IsEdited(), c.edited);
        EXPECT_EQ(viewer->ChangedTags().count(274), c.edited ? 1u : 0u);
        CTQEXIF::SField field;
        ASSERT_TRUE(m_exif.GetField(274, field));
        EXPECT_EQ(int(field.GetValue().Double()), c.edited ? c.choose : 6);
        EXPECT_EQ(viewer->Grid()->GetItemText(row, 1) != before, c.edited);
    }
}

TEST_F(EXIFViewerTest, CopyPutsOneLinePerSelectedRowOnTheClipboard) {
    Load(CameraJpeg());
    auto viewer = Open(false);
    CGridCtrl* grid = viewer->Grid();
    const auto line = [&](int row) { return grid->GetItemText(row, 0) + u":\t"_qs + grid->GetItemText(row, 1) + u"\r\n"_qs; };
    grid->selectRow(1);
    grid->selectionModel()->select(grid->model()->index(2, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::mouseClick(viewer->Button(Viewer::IdCopy), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), line(1) + line(2));
    // Without a selection every row goes, but the maker-note header.
    grid->clearSelection();
    QTest::mouseClick(viewer->Button(Viewer::IdCopy), Qt::LeftButton);
    const QString all = QApplication::clipboard()->text();
    EXPECT_EQ(all.count(u"\r\n"_qs), grid->GetRowCount() - 1);
    EXPECT_FALSE(all.contains(u"Maker Notes"_qs));
    EXPECT_TRUE(all.startsWith(line(0)));
}

TEST_F(EXIFViewerTest, TheViewerReopensWhereItWasClosed) {
    Load(PlainCameraJpeg());
    QRect closed;
    {
        auto viewer = Open(false);
        viewer->resize(viewer->size() + QSize(120, 80));
        viewer->move(40, 30);
        closed = viewer->geometry();
        QTest::mouseClick(viewer->Button(Viewer::IdClose), Qt::LeftButton);
        EXPECT_EQ(viewer->result(), QDialog::Rejected);
    }
    auto viewer = Open(false);
    EXPECT_EQ(viewer->geometry(), closed);
    // The value column takes the width the name column leaves.
    CGridCtrl* grid = viewer->Grid();
    EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1), grid->viewport()->width());
}

// Help, from the viewer and from the date editor over it, reaches the window that opened
// the viewer as the EXIF topic.
TEST_F(EXIFViewerTest, HelpReachesTheOwnerFromTheViewerAndTheDateEditor) {
    Load(PlainCameraJpeg());
    CRecordingOwner owner;
    CAnsweredDialogs dialogs([](QDialog& shown) {
        auto& editor = dynamic_cast<CDlgEXIFEditorDateTime&>(shown);
        QTest::mouseClick(editor.Button(CDlgEXIFEditorDateTime::IdHelp), Qt::LeftButton);
        editor.reject();
        return editor.result();
    });
    Viewer viewer(&m_exif, false, &owner);
    viewer.show();
    QTest::mouseClick(viewer.Button(Viewer::IdHelp), Qt::LeftButton);
    viewer.OnBeginEdit(RowOf(viewer, u"Date and time"_qs), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(owner.helpTopics, (std::vector<intptr_t>{166009, 166009}));
    EXPECT_EQ(dialogs.runs, 1);
}

} // namespace
