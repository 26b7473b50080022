/*
 * Runs real searches over a small scanned folder to show that what the distance and XMP pages
 * store selects the right files. The fixture writes the images, scans them, and then puts
 * positions and descriptions into the XMP index by file id. The tests fill in the pages and
 * compare the names found with fixed lists. The last test makes the same entries in the template
 * editor and in the builder and expects the same result from both.
 */
#include "BasicPagesFixture.h"

#include "ImgFixtures.h"
#include "SelDistance.h"
#include "TQCatFile.h"
#include "TQGUIWinDefs.h"
#include "TQResultSet.h"
#include "TQSelector.h"
#include "builder/SelDefWnd.h"
#include "pages/PPSelGPSDist.h"
#include "pages/PPSelXMP.h"

// What the GPS distance and XMP data pages store finds the right files of a scanned
// database, and a template saved through the editor window runs as the builder's selector
// with the same pages does. The positions and descriptions are written to the files'
// XMP index.
class GPSAndXMPRunTest : public BasicPagesTest {
protected:
    // A null pointer means that the file gets no such entry. The longitude is read only when a
    // latitude is given, so both are set or neither.
    struct SFile {
        const char16_t* name;
        const char16_t* latitude;
        const char16_t* longitude;
        const char16_t* description;
    };
    static inline const QString Distance = QStringLiteral("TQSELDistance");
    static inline const QString XMP = QStringLiteral("TQSELXMP");

    void SetUp() override {
        BasicPagesTest::SetUp();
        if (HasFatalFailure())
            return;
        // The makers are registered before any test builds a master holding these pages.
        CSelPageTable::SetMaker(Distance, &CPPSelGPSDist::Make);
        CSelPageTable::SetMaker(XMP, &CPPSelXMP::Make);
        OpenWithImages();
        if (HasFatalFailure())
            return;
        // Around a centre in Manhattan: about 1 km, 8.6 km, 15.9 km and 19.6 km away.
        const SFile files[] = {
            {u"times-square.jpg", u"40.7580N", u"73.9855W", u"Crowds on the square"},
            {u"brooklyn.jpg", u"40.6782N", u"73.9442W", u"A beach near the bridge"},
            {u"newark.jpg", u"40.7357N", u"74.1724W", u"Airport"},
            {u"coney.jpg", u"40.5749N", u"73.9859W", u"The BEACH and the boardwalk"},
            {u"studio.jpg", nullptr, nullptr, u"beachwear in the studio"},
            {u"plain.jpg", nullptr, nullptr, nullptr},
        };
        for (const SFile& file : files)
            WriteFile(m_photos + u'/' + QString::fromUtf16(file.name), fixtures::MakeJpeg(fixtures::Pattern(32, 24)));
        // The scan has to come before the indexing, because it gives the files the ids under which
        // the values are stored.
        ASSERT_EQ(m_engine.ScanFolder(m_photos, {u"*.jpg"_qs}, {}, 0, nullptr, 9), TQErr::Ok);
        for (const SFile& file : files) {
            const uint32_t oid = FileId(QString::fromUtf16(file.name));
            ASSERT_NE(oid, 0u);
            // Indexed positions carry a hemisphere letter, "73.9855W", while the page is given a
            // signed "-73.985664", so the search has to bring both forms together.
            if (file.latitude) {
                Index(oid, u"http://ns.adobe.com/exif/1.0/exif:GPSLatitude"_qs, QString::fromUtf16(file.latitude));
                Index(oid, u"http://ns.adobe.com/exif/1.0/exif:GPSLongitude"_qs, QString::fromUtf16(file.longitude));
            }
            if (file.description)
                Index(oid, u"http://purl.org/dc/elements/1.1/dc:description[1]"_qs,
                      QString::fromUtf16(file.description));
        }
    }
    // The assertion ends this helper only; SetUp goes on with the next value.
    void Index(uint32_t oid, const QString& tag, const QString& value) {
        ASSERT_EQ(m_engine.SetXMPFTI(oid, tag, value, value), TQErr::Ok);
    }
    // The entered centre and distance on the shown GPS page.
    void EnterCentre(QWidget& page, const QString& distance) {
        // The entered centre is chosen and its events are handled before anything is typed into
        // the fields that belong to it.
        Click(Control<QRadioButton>(page, CPPSelGPSDist::EnteredId));
        QApplication::processEvents();
        Type(Control<QLineEdit>(page, CPPSelGPSDist::LatitudeId), u"40.748440"_qs);
        Type(Control<QLineEdit>(page, CPPSelGPSDist::LongitudeId), u"-73.985664"_qs);
        Type(Control<QLineEdit>(page, CPPSelGPSDist::DistanceId), distance);
    }
};

TEST_F(GPSAndXMPRunTest, AnEnteredCentreFindsExactlyTheFilesWithinTheDistance) {
    MakeShowing(Distance);
    Enable();
    // With files at about 1, 8.6, 15.9 and 19.6 km, a distance of 10 finds two, 2 finds one and 25
    // finds all four. The two files without a position are expected in no list. Going down and
    // then up again shows that no result carries over to the next run.
    const std::pair<const char*, QStringList> cases[] = {
        {"10", {u"brooklyn.jpg"_qs, u"times-square.jpg"_qs}},
        {"2", {u"times-square.jpg"_qs}},
        {"25", {u"brooklyn.jpg"_qs, u"coney.jpg"_qs, u"newark.jpg"_qs, u"times-square.jpg"_qs}},
    };
    for (const auto& [distance, expected] : cases) {
        SCOPED_TRACE(distance);
        EnterCentre(PageOf<CPPSelGPSDist>(), QString::fromUtf8(distance));
        EXPECT_EQ(Run(), expected);
    }
}

TEST_F(GPSAndXMPRunTest, APatternInAllFieldsFindsTheFilesWhoseXMPHoldsIt) {
    MakeShowing(XMP);
    Enable();
    // The percent signs stand for any text on either side, so "beachwear" counts, and "BEACH" is
    // found because case is ignored.
    Type(*Control<QComboBox>(PageOf<CPPSelXMP>(), CPPSelXMP::PatternId).lineEdit(), u"%beach%"_qs);
    EXPECT_EQ(Run(), (QStringList{u"brooklyn.jpg"_qs, u"coney.jpg"_qs, u"studio.jpg"_qs}));
}

TEST_F(GPSAndXMPRunTest, ATemplateSavedThroughTheEditorRunsAsTheBuildersSelector) {
    CTQSelector empty;
    empty.Properties().Name = u"Near beaches"_qs;
    // Stored while still empty to get an id, under which the window loads the template and later
    // saves it.
    ASSERT_EQ(m_engine.AddSelectionTemplate(empty), TQErr::Ok);
    QWidget host;
    host.resize(900, 600);
    CSelDefWnd window;
    window.SetEngine(&m_engine);
    ASSERT_TRUE(window.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &host, 3));
    host.show();
    ASSERT_EQ(window.SetSelector(empty.Oid()), TQErr::Ok);

    // The same pages, the same way, in the editor and in a master of the builder.
    const auto edit = [this](CSelDefMaster& master) {
        // Finds the page by its title anywhere in the tree, makes it current and clicks its
        // caption's check box. The click toggles, so each page is shown once per master.
        const auto show = [&](const QString& key) -> CPPSelBase& {
            const QList<QTreeWidgetItem*> items =
                master.Tree().findItems(TitleOf(key), Qt::MatchExactly | Qt::MatchRecursive);
            EXPECT_FALSE(items.isEmpty());
            master.Tree().setCurrentItem(items.front());
            QApplication::processEvents();
            QTest::mouseClick(&master.Caption().Check(), Qt::LeftButton);
            QApplication::processEvents();
            return *master.Container().CurrentPage();
        };
        // Within 25 km lie brooklyn, coney, newark and times-square; the pattern finds brooklyn,
        // coney and studio. Both conditions together leave brooklyn and coney.
        EnterCentre(show(Distance), u"25"_qs);
        Type(*Control<QComboBox>(show(XMP), CPPSelXMP::PatternId).lineEdit(), u"%beach%"_qs);
    };
    edit(window.Master());
    ASSERT_EQ(window.Save(), TQErr::Ok);
    CTQSelector saved;
    ASSERT_EQ(m_engine.GetSelectionTemplate(empty.Oid(), saved), TQErr::Ok);

    // The builder's master starts on a page that is not edited, so both pages are reached through
    // the tree just as in the editor.
    MakeShowing(Limits);
    edit(*m_master);
    const QStringList built = Run();
    // Held against fixed names first, since two equally empty results would also agree with each
    // other.
    EXPECT_EQ(built, (QStringList{u"brooklyn.jpg"_qs, u"coney.jpg"_qs}));
    EXPECT_EQ(Run(saved), built);
}
