// The Other Fields and Options page over a catalogue of small JPEGs and a user descriptor
// file with two datasets outside the standard set: the grid's rows, heights and edits,
// the write options and a multi-image save of both the first and the third tab.
#include "IPTCSheetFixture.h"
#include "InkedLines.h"

#include "WidgetCmdUI.h"
#include "editors/iptc/PPIPTCCaption.h"
#include "editors/iptc/PPIPTCExtended.h"

#include <QLineEdit>
#include <QTest>

using tqeditors::CPPIPTCCaption;
using tqeditors::CPPIPTCExtended;

namespace {

constexpr uint32_t Caption = 120;
constexpr uint32_t Keywords = 25;
constexpr uint32_t ProjectCode = 180;
constexpr uint32_t Notes = 181;
const QString kSection = u"Settings\\IPTCEdit"_qs;

const QByteArray kUserDescriptors = R"([Project Code]
ID=180
NAME=Project Code
DESC=The project the picture was taken for.
TYPE=STRING
MINLEN=0
MAXLEN=32
REPEATABLE=0
STANDARD=0
DISPLAYHEIGHT=1

[Notes]
ID=181
NAME=Notes
DESC=Notes of the archive.
TYPE=STRING
MINLEN=0
MAXLEN=2000
REPEATABLE=1
STANDARD=0
DISPLAYHEIGHT=3
)";

class OtherFieldsPageTest : public IPTCSheetTest {
protected:
    // The user's descriptors come in beside the shipped ones.
    void WithUserDescriptors() {
        m_profile->Write(u"tqiptcusr4.ipt", kUserDescriptors);
        m_profile->Init(m_record);
        m_profile->Init(m_writerRecord);
    }
    static CPPIPTCExtended* Page(CPSIPTC& sheet) { return dynamic_cast<CPPIPTCExtended*>(sheet.GetPage(2)); }
    static CPPIPTCCaption* Description(CPSIPTC& sheet) { return dynamic_cast<CPPIPTCCaption*>(sheet.GetPage(0)); }
    static CPPIPTCExtended* Open(CPSIPTC& sheet) {
        EXPECT_TRUE(sheet.SetActivePage(2));
        CPPIPTCExtended* page = Page(sheet);
        CWidgetCmdUI::UpdateDialogControls(page, page, false);
        return page;
    }
    static void EditCell(CPPIPTCExtended& page, int row, const QString& text) {
        ASSERT_TRUE(page.Grid()->EditCell(row, 1));
        QLineEdit* editor = page.Grid()->InPlaceEditor();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        page.Grid()->EndEditing();
    }
    // Every dataset of the file but the named ones, as read back.
    std::vector<std::pair<uint32_t, QStringList>> Others(const QString& path, const std::set<uint32_t>& edited) {
        CIPTC::SIPTCFormatInfo info;
        EXPECT_EQ(m_writerRecord.ReadIPTCBlob(path, info), CIPTC::eOK);
        std::vector<std::pair<uint32_t, QStringList>> others;
        for (const CIPTC::SIPTCItem& item : m_writerRecord.Fields())
            if (!edited.count(item.dataset))
                others.emplace_back(item.dataset, iptcfixtures::Texts(m_writerRecord, item.dataset));
        return others;
    }
};

} // namespace

// With the shipped descriptors alone the grid has only its header row.
TEST_F(OtherFieldsPageTest, NoExtraDatasetsLeaveTheHeaderRow) {
    const std::vector<uint32_t> files = AddImages(1);
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    Run(sheet, [&] {
        CPPIPTCExtended* page = Open(sheet);
        EXPECT_EQ(page->Grid()->GetRowCount(), 1);
        EXPECT_EQ(page->Grid()->GetFixedRowCount(), 1);
        EXPECT_EQ(page->Grid()->GetFixedColumnCount(), 1);
        EXPECT_FALSE(page->Grid()->GetTitleTips());
    });
}

// One row per extra dataset, as high as its descriptor says, the value cell wrapping its
// words and showing the first of several values.
TEST_F(OtherFieldsPageTest, RowsFollowTheDescriptors) {
    WithUserDescriptors();
    const QString longNote = u"a note long enough to need more than one line of the grid's value column, "
                             u"written by the archive about where and why the picture was taken"_qs;
    const std::vector<uint32_t> files =
        AddImages(1, {{ProjectCode, {u"P-1"_qs}}, {Notes, {longNote, u"second"_qs}}});
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    Run(sheet, [&] {
        CGridCtrl* grid = Open(sheet)->Grid();
        ASSERT_EQ(grid->GetRowCount(), 3);
        EXPECT_EQ(grid->GetItemText(1, 0), u"Project Code"_qs);
        EXPECT_EQ(grid->GetItemText(2, 0), u"Notes"_qs);
        EXPECT_EQ(grid->GetItemText(1, 1), u"P-1"_qs);
        EXPECT_EQ(grid->GetItemText(2, 1), longNote);
        EXPECT_EQ(grid->GetItemData(1, 1), intptr_t(ProjectCode));
        EXPECT_EQ(grid->GetItemData(2, 1), intptr_t(Notes));
        EXPECT_EQ(grid->GetRowHeight(2), 3 * grid->GetRowHeight(1));
        const uint32_t format = grid->GetItemFormat(2, 1);
        EXPECT_TRUE(format & DT_WORDBREAK);
        EXPECT_FALSE(format & (DT_SINGLELINE | DT_VCENTER));
        // The value column fills the grid; the text breaks onto more than one line.
        EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1), grid->viewport()->width());
        const QImage shown = grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect cell = grid->visualItemRect(grid->item(2, 1));
        EXPECT_GE(InkedLines(shown, cell), 2);
    });
}

// An edit writes its one text into the dataset, whatever it held; every end of an edit
// marks the record, also without a change; a fixed cell or a gone editor is rejected.
TEST_F(OtherFieldsPageTest, EditsWriteOneValueAndMarkTheRecord) {
    WithUserDescriptors();
    const std::vector<uint32_t> files = AddImages(1, {{Notes, {u"first"_qs, u"second"_qs}}});
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    Run(sheet, [&] {
        CPPIPTCExtended* page = Open(sheet);
        EditCell(*page, 2, u"only"_qs);
        EXPECT_EQ(iptcfixtures::Texts(m_record, Notes), QStringList{u"only"_qs});
        EXPECT_EQ(page->Grid()->GetItemText(2, 1), u"only"_qs);
        EXPECT_TRUE(sheet.IsModified());
        sheet.SetModified(false);
        EditCell(*page, 2, u"only"_qs);
        EXPECT_TRUE(sheet.IsModified());
        const QString text = u"typed"_qs;
        struct SCase {
            int row;
            int column;
            const QString* text;
        };
        for (const SCase& c : {SCase{1, 0, &text}, SCase{0, 1, &text}, SCase{2, 1, nullptr}}) {
            SCOPED_TRACE(c.row * 10 + c.column);
            sheet.SetModified(false);
            EXPECT_EQ(page->OnEndEdit(c.row, c.column, c.text), CGridCtrl::RejectEdit);
            EXPECT_TRUE(sheet.IsModified());
        }
        EXPECT_EQ(iptcfixtures::Texts(m_record, Notes), QStringList{u"only"_qs});
        sheet.SetModified(false);
    });
}

// The options count only for several files; the list also not while Replace is chosen.
// A radio sets the sheet's mode at once, the list reaches it when the page is left.
TEST_F(OtherFieldsPageTest, WriteOptionsFollowTheFilesAndReachTheSheet) {
    const std::vector<uint32_t> files = AddImages(2);
    struct SCase {
        size_t files;
        int mode;
        bool radios;
        bool list;
    };
    for (const SCase& c : {SCase{1, CPSIPTC::WriteModified, false, false}, SCase{2, CPSIPTC::WriteReplace, true, false},
                           SCase{2, CPSIPTC::WriteModified, true, true}}) {
        SCOPED_TRACE(c.files * 10 + size_t(c.mode));
        CTQProfile::WriteInt(kSection, u"WriteMode"_qs, c.mode);
        const std::vector<uint32_t> list(files.begin(), files.begin() + ptrdiff_t(c.files));
        CTestSheet sheet(&m_record, &m_engine, list, list[0], CPSIPTC::CaptionId, nullptr);
        Run(sheet, [&] {
            CPPIPTCExtended* page = Open(sheet);
            EXPECT_TRUE(page->WriteModeButton(c.mode)->isChecked());
            for (int mode : {0, 1, 2})
                EXPECT_EQ(page->WriteModeButton(mode)->isEnabled(), c.radios) << mode;
            EXPECT_EQ(page->CombineList()->isEnabled(), c.list);
        });
    }
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    Run(sheet, [&] {
        CPPIPTCExtended* page = Open(sheet);
        QTest::mouseClick(page->WriteModeButton(CPSIPTC::WriteKeepExisting), Qt::LeftButton);
        EXPECT_EQ(sheet.WriteMode(), CPSIPTC::WriteKeepExisting);
        QTest::mouseClick(page->WriteModeButton(CPSIPTC::WriteModified), Qt::LeftButton);
        EXPECT_EQ(sheet.WriteMode(), CPSIPTC::WriteModified);
        page->CombineList()->setCurrentIndex(CPSIPTC::CombineAdd);
        EXPECT_NE(sheet.CombineMode(), CPSIPTC::CombineAdd);
        ASSERT_TRUE(sheet.SetActivePage(0));
        EXPECT_EQ(sheet.CombineMode(), CPSIPTC::CombineAdd);
    });
}

// In multi-image mode, updating modified fields: the caption typed on the first tab and
// the value typed in the grid reach every writable file; their other datasets read back as
// before, and the read-only file stays as it was.
TEST_F(OtherFieldsPageTest, AMultiImageSaveWritesBothTabsToEveryFile) {
    WithUserDescriptors();
    const std::vector<uint32_t> files = {
        AddImage(0, {{Caption, {u"one"_qs}}, {Keywords, {u"k1"_qs}}, {Notes, {u"n0"_qs}}}),
        AddImage(1, {{Keywords, {u"k2"_qs, u"k3"_qs}}, {ProjectCode, {u"old"_qs}}}),
        AddImage(2, {{105, {u"Head"_qs}}, {Notes, {u"n2a"_qs, u"n2b"_qs}}}),
        AddImage(3, {{Caption, {u"kept"_qs}}}),
    };
    MakeReadOnly(FilePath(3));
    const QByteArray readOnly = ReadFile(FilePath(3));
    std::vector<std::vector<std::pair<uint32_t, QStringList>>> before;
    for (int i : {0, 1, 2})
        before.push_back(Others(FilePath(i), {Caption, ProjectCode}));
    CTQProfile::WriteInt(kSection, u"AllMode"_qs, 1);
    CTQProfile::WriteInt(kSection, u"WriteMode"_qs, CPSIPTC::WriteModified);
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    Run(sheet, [&] {
        QLineEdit* caption = Description(sheet)->Edit(Caption);
        caption->selectAll();
        QTest::keyClicks(caption, u"Harbour at dawn"_qs);
        CPPIPTCExtended* page = Open(sheet);
        EditCell(*page, 1, u"PRJ-7"_qs);
        EXPECT_EQ(sheet.SaveFiles(), 0);
    });
    for (int i : {0, 1, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(FileTexts(FilePath(i), Caption), QStringList{u"Harbour at dawn"_qs});
        EXPECT_EQ(FileTexts(FilePath(i), ProjectCode), QStringList{u"PRJ-7"_qs});
        EXPECT_EQ(Others(FilePath(i), {Caption, ProjectCode}), before[size_t(i)]);
    }
    EXPECT_EQ(ReadFile(FilePath(3)), readOnly);
}
