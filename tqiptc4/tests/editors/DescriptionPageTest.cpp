// The Description page of the IPTC sheet over a catalogue of small JPEGs: field limits,
// presets, the fields' thesaurus, the current file with its thumbnail, the batch tools
// and the question when the sheet closes with unsaved edits.
#include "IPTCSheetFixture.h"
#include "SynonymMapFixtures.h"

#include "TQImageLoader.h"
#include "TQThumb.h"
#include "TQURI.h"
#include "editors/iptc/DlgIPTCTextPreset.h"
#include "editors/iptc/DlgToolDelKeywords.h"
#include "editors/iptc/PPIPTCCaption.h"

#include <QApplication>
#include <QTest>

using tqeditors::CDlgIPTCTextPreset;
using tqeditors::CDlgToolDelKeywords;
using tqeditors::CPPIPTCCaption;

namespace {

constexpr uint32_t Caption = 120;
constexpr uint32_t Keywords = 25;
const QString kLimitSection = u"Settings\\IPTCEdit"_qs;

class DescriptionPageTest : public IPTCSheetTest {
protected:
    static CPPIPTCCaption* Page(CPSIPTC& sheet) { return dynamic_cast<CPPIPTCCaption*>(sheet.GetPage(0)); }
    // Answers the next modal dialog of type T by script.
    template <class T> static void Answer(const std::function<void(T&)>& script) {
        QTimer::singleShot(0, [script] {
            auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            script(*dialog);
        });
    }
    // Gives the file a red thumbnail.
    void RedThumbnail(uint32_t oid) {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(qRgb(255, 0, 0));
        const QString path = m_cardFolder + u"/red.png"_qs;
        ASSERT_TRUE(picture.save(path, "PNG"));
        CTQImageLoader loader(&m_images);
        ASSERT_EQ(loader.LoadImageForProcessing(path, nullptr, 400, false), TQErr::Ok);
        CTQThumb thumb;
        ASSERT_EQ(loader.Thumbnail(thumb, m_engine.GetThumbInfo(), m_engine.GetThumbOptions()), TQErr::Ok);
        Core().RemoveThumb(oid);
        ASSERT_EQ(Core().AddThumb(oid, thumb), TQErr::Ok);
    }
    QString WindowsPath(uint32_t oid) {
        CTQURI uri;
        EXPECT_EQ(m_engine.GetFileURI(oid, uri), TQErr::Ok);
        return uri.WindowsPath();
    }
};

} // namespace

// Without the setting the page writes 2 and keeps its own limits; 1 leaves the
// descriptors' lengths.
TEST_F(DescriptionPageTest, LimitFieldsChoosesTheLengths) {
    const std::vector<uint32_t> files = AddImages(1);
    CTQIPTCINI::STagInfo caption;
    CTQIPTCINI::STagInfo byline;
    ASSERT_TRUE(m_record.GetDescriptor(Caption, caption));
    ASSERT_TRUE(m_record.GetDescriptor(80, byline));
    ASSERT_NE(byline.MAXLEN, 255);
    for (const int stored : {-1, 0, 1, 2}) {
        SCOPED_TRACE(stored);
        if (stored < 0)
            CTQProfile::Remove(kLimitSection, u"LimitFields"_qs);
        else
            CTQProfile::WriteInt(kLimitSection, u"LimitFields"_qs, stored);
        CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
        Run(sheet, [&] {
            const bool own = stored != 1;
            EXPECT_EQ(Page(sheet)->Edit(Caption)->maxLength(), own ? 2000 : caption.MAXLEN);
            EXPECT_EQ(Page(sheet)->Edit(80)->maxLength(), own ? 255 : byline.MAXLEN);
        });
        EXPECT_EQ(CTQProfile::GetInt(kLimitSection, u"LimitFields"_qs, -5), stored == 1 ? 1 : 2);
    }
}

// A preset is stored under its trimmed name after the question; a name equal but for case
// selects the listed item; loading marks the record modified and shows the values.
TEST_F(DescriptionPageTest, PresetsStoreTrimmedAndLoadMarksModified) {
    const std::vector<uint32_t> files = AddImages(1, {{Caption, {u"Beach day"_qs}}});
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    Run(sheet, [&] {
        CPPIPTCCaption* page = Page(sheet);
        QComboBox* combo = page->PresetCombo();
        EXPECT_FALSE(page->Button(CPPIPTCCaption::IdStore)->isEnabled());
        combo->setEditText(u" Trip "_qs);
        m_answers = {IDYES};
        page->OnCommand(CPPIPTCCaption::IdStore);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].text, u"Do you want to save the current settings to this preset?"_qs);
        ASSERT_EQ(m_record.Templates().size(), 1u);
        EXPECT_EQ(m_record.Templates()[0].name, u"Trip"_qs);
        EXPECT_EQ(combo->count(), 1);
        EXPECT_EQ(combo->currentText(), u"Trip"_qs);
        combo->setEditText(u"trip"_qs);
        m_answers = {IDYES};
        page->OnCommand(CPPIPTCCaption::IdStore);
        EXPECT_EQ(combo->count(), 1);
        EXPECT_EQ(combo->currentIndex(), 0);

        page->Edit(Caption)->setText(u"Changed"_qs);
        sheet.SetModified(false);
        m_answers = {IDNO};
        page->OnCommand(CPPIPTCCaption::IdLoad);
        EXPECT_TRUE(sheet.IsModified());
        EXPECT_EQ(page->Edit(Caption)->text(), u"Beach day"_qs);

        combo->setEditText(u" Trip "_qs);
        m_boxes.clear();
        m_answers = {IDNO};
        page->OnCommand(CPPIPTCCaption::IdDelete);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].text, u"Do you really want to delete this preset?"_qs);
        EXPECT_EQ(m_record.Templates().size(), 1u);
        sheet.SetModified(false);
    });
}

// The field's thesaurus: the picked entry goes into the field and marks the record; a
// changed list becomes the dataset's list.
TEST_F(DescriptionPageTest, AThesaurusPickFillsTheField) {
    const std::vector<uint32_t> files = AddImages(1);
    ASSERT_TRUE(m_record.SetUserList(Caption, synonymfixtures::Values({u"Old caption"_qs})));
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    Run(sheet, [&] {
        CPPIPTCCaption* page = Page(sheet);
        Answer<CDlgIPTCTextPreset>([](CDlgIPTCTextPreset& thesaurus) {
            thesaurus.Edit()->setText(u"Sunrise over the bay"_qs);
            thesaurus.OnCommand(CDlgIPTCTextPreset::IdAdd);
            thesaurus.accept();
        });
        QTest::mouseClick(page->ThesaurusButton(Caption), Qt::LeftButton);
        EXPECT_EQ(page->Edit(Caption)->text(), u"Sunrise over the bay"_qs);
        EXPECT_TRUE(sheet.IsModified());
        QList<CTQProperty> list;
        m_record.GetUserList(Caption, list);
        EXPECT_EQ(synonymfixtures::TextsOf(list), (QStringList{u"Old caption"_qs, u"Sunrise over the bay"_qs}));
        sheet.SetModified(false);
    });
}

// The page names the current file and shows its thumbnail, also after a move.
TEST_F(DescriptionPageTest, TheCurrentFileShowsWithItsThumbnail) {
    const std::vector<uint32_t> files = AddImages(2);
    RedThumbnail(files[1]);
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    Run(sheet, [&] {
        CPPIPTCCaption* page = Page(sheet);
        EXPECT_EQ(page->FileLabel()->text(), u"File: "_qs + WindowsPath(files[0]));
        sheet.Navigate(CPSIPTC::NavNext);
        EXPECT_EQ(page->FileLabel()->text(), u"File: "_qs + WindowsPath(files[1]));
        EXPECT_TRUE(page->Image()->HasImage());
        const QImage shown = page->Image()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb centre = shown.pixel(shown.width() / 2, shown.height() / 2);
        EXPECT_GT(qRed(centre), 240);
        EXPECT_LT(qGreen(centre) + qBlue(centre), 24);
    });
}

// The import asks first: Cancel runs nothing; OK imports the files' keywords and then says
// so. The other tools run the keyword dialog's choice over the files.
TEST_F(DescriptionPageTest, TheToolsRunOverTheFiles) {
    const std::vector<uint32_t> files = AddImages(2, {{Keywords, {u"sea"_qs, u"sand"_qs}}});
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    Run(sheet, [&] {
        CPPIPTCCaption* page = Page(sheet);
        page->ToolCombo()->setCurrentIndex(CPPIPTCCaption::ToolImportKeywords);
        m_coachAnswer = IDCANCEL;
        page->OnCommand(CPPIPTCCaption::IdRun);
        QList<CTQProperty> thesaurus;
        m_record.GetUserList(Keywords, thesaurus);
        EXPECT_TRUE(thesaurus.isEmpty());
        ASSERT_EQ(m_coach.size(), 1);
        EXPECT_TRUE(m_coach[0].startsWith(u"This tool will scan all selected images"_qs));
        m_coachAnswer = IDOK;
        TQMessageBox::SetHandler([](const QString&, uint32_t, uint32_t) { return IDOK; });
        page->OnCommand(CPPIPTCCaption::IdRun);
    });
    QList<CTQProperty> thesaurus;
    m_record.GetUserList(Keywords, thesaurus);
    EXPECT_EQ(synonymfixtures::TextsOf(thesaurus), (QStringList{u"sand"_qs, u"sea"_qs}));
    // The first message shows once per run of the program; the second follows the import.
    ASSERT_EQ(m_coach.size(), 2);
    EXPECT_TRUE(m_coach[1].startsWith(u"The thesaurus has been filled from your images."_qs));
}

// The add tool puts the dialog's keywords into every file.
TEST_F(DescriptionPageTest, TheKeywordToolAddsTheChosenKeywords) {
    const std::vector<uint32_t> files = AddImages(2, {{Keywords, {u"sea"_qs}}});
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    Run(sheet, [&] {
        CPPIPTCCaption* page = Page(sheet);
        page->ToolCombo()->setCurrentIndex(CPPIPTCCaption::ToolAddKeywords);
        Answer<CDlgToolDelKeywords>([](CDlgToolDelKeywords& dialog) {
            dialog.Edit()->setText(u"dune"_qs);
            dialog.OnCommand(CDlgToolDelKeywords::IdAdd);
            dialog.OnCommand(CDlgToolDelKeywords::IdOK);
        });
        page->OnCommand(CPPIPTCCaption::IdRun);
    });
    for (int i : {0, 1})
        EXPECT_EQ(FileTexts(FilePath(i), Keywords), (QStringList{u"dune"_qs, u"sea"_qs})) << i;
}

// Closing with a typed edit asks whether to save; No closes and leaves the file as it was.
TEST_F(DescriptionPageTest, ClosingWithUnsavedEditsAsks) {
    const std::vector<uint32_t> files = AddImages(1, {{Caption, {u"own"_qs}}});
    const QByteArray before = ReadFile(FilePath(0));
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    Run(sheet, [&] {
        CPPIPTCCaption* page = Page(sheet);
        EXPECT_EQ(page->Edit(Caption)->text(), u"own"_qs);
        QTest::keyClicks(page->Edit(Caption), u" typed"_qs);
        EXPECT_TRUE(sheet.IsModified());
        m_answers = {IDNO};
    });
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, u"You have modified the contents of the IPTC record!\n\nDo you want to save these changes?"_qs);
    EXPECT_EQ(ReadFile(FilePath(0)), before);
}
