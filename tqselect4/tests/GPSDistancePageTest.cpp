/*
 * Runs the GPS distance page inside a master and checks it from two sides: typed input against the
 * record or bytes a store gives, and loaded records against what the edits show. The fixture
 * registers the page's maker, shows the page and switches it on, so a test starts on an active
 * page with the original as centre. Coordinates are typed through Enter, and results come back
 * through Stored.
 */
#include "BasicPagesFixture.h"

#include "SelDistance.h"
#include "TQGUIHTMLStatic.h"
#include "pages/PPSelGPSDist.h"

#include <QCheckBox>

// The GPS distance page in the master: the coordinate forms it reads, the limits of the
// distances, the altitude, which edits the centre leaves open, a coordinate that does
// not read, what a reset leaves in the record, and the bytes it stores.
class GPSDistancePageTest : public BasicPagesTest {
protected:
    using P = CPPSelGPSDist;
    static inline const QString Distance = QStringLiteral("TQSELDistance");

    void SetUp() override {
        BasicPagesTest::SetUp();
        if (HasFatalFailure())
            return;
        CSelPageTable::SetMaker(Distance, &CPPSelGPSDist::Make);
        MakeShowing(Distance);
        // Enable flips the state: a second call makes the page inactive again, which the test of
        // the centre rule uses.
        Enable();
    }
    P& Page() { return PageOf<P>(); }
    QLineEdit& Edit(uint32_t id) { return Control<QLineEdit>(Page(), id); }
    QAbstractButton& Button(uint32_t id) { return Control<QAbstractButton>(Page(), id); }
    // A click, and the update of the controls it queues.
    void Pick(uint32_t id) {
        Click(Button(id));
        QApplication::processEvents();
    }
    // The user picks the entered centre and types the coordinates.
    void Enter(const QString& latitude, const QString& longitude) {
        // The coordinate edits are closed while the original is the centre, so the pick has to
        // come before the typing.
        Pick(P::EnteredId);
        Type(Edit(P::LatitudeId), latitude);
        Type(Edit(P::LongitudeId), longitude);
    }
    SSelDistance Stored() { return StoredRecord<SSelDistance>(Distance); }
};

TEST_F(GPSDistancePageTest, EveryFormOfTheHelpTextReadsAsTheSameLatitude) {
    EXPECT_EQ(Page().GetTitle(), u"GPS Distance"_qs);
    EXPECT_TRUE(Page().Help().GetWindowText().contains(u"You can enter GPS coordinates in multiple formats:"_qs));
    for (const QString& form : {u"40°44.149N"_qs, u"40°44'08\"N"_qs, u"40.735812"_qs}) {
        SCOPED_TRACE(form.toStdString());
        EXPECT_TRUE(Page().Help().GetWindowText().contains(form));
        Enter(form, u"-73.9855"_qs);
        const SSelDistance stored = Stored();
        // 40°44.149N is 40 + 44.149/60 = 40.735817 and 40°44'08"N is 40 + 44/60 + 8/3600 =
        // 40.735556, so the forms differ by about 0.00026; the tolerance of 0.001 covers that.
        EXPECT_NEAR(stored.Latitude, 40.7358, 1e-3);
        EXPECT_EQ(stored.LatitudeText, form);
        EXPECT_DOUBLE_EQ(stored.Longitude, -73.9855);
        EXPECT_EQ(stored.Flags, 2u);
    }
}

TEST_F(GPSDistancePageTest, DistancesAreLimitedAndAnEmptyAltitudeIsZero) {
    struct SCase {
        const char* distance;
        const char* altitudeDistance;
        const char* altitude;
        double radius;
        double tolerance;
        const char* altitudeText;
        double altitudeValue;
    };
    // The distance is held to 0 to 99999 and the altitude distance to -99999 to 99999, so -5
    // becomes 0 while -20 stays. A thousands comma is read over, and a unit after the number stays
    // in the text but not in the value: 12.5 m gives 12.5.
    const SCase cases[] = {
        {"150000", "-150000", "", 99999.0, -99999.0, "0", 0.0},
        {"-5", "150000", "12.5 m", 0.0, 99999.0, "12.5 m", 12.5},
        {"1,234.5", "-20", "-3", 1234.5, -20.0, "-3", -3.0},
    };
    // Clicked once ahead of the loop, as a second click would clear the box and the
    // CompareAltitude flag with it.
    Pick(P::AltitudeCheckId);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.distance);
        Enter(u"40.5"_qs, u"-73"_qs);
        Type(Edit(P::DistanceId), QString::fromUtf8(c.distance));
        Type(Edit(P::AltitudeDistanceId), QString::fromUtf8(c.altitudeDistance));
        Type(Edit(P::AltitudeId), QString::fromUtf8(c.altitude));
        const SSelDistance stored = Stored();
        EXPECT_EQ(stored.Radius, c.radius);
        EXPECT_EQ(stored.AltitudeTolerance, c.tolerance);
        EXPECT_EQ(stored.AltitudeText, QString::fromUtf8(c.altitudeText));
        EXPECT_EQ(stored.Altitude, c.altitudeValue);
        EXPECT_EQ(stored.Flags, 2u | SSelDistance::CompareAltitude);
    }
}

TEST_F(GPSDistancePageTest, TheOriginalAsCentreClosesTheCoordinatesEvenOnAnInactivePage) {
    // The page's own rule; the container disables an inactive page as a whole.
    const auto open = [this] {
        // isEnabledTo leaves out the page's own disabled state, so the rule can be read on an
        // active and an inactive page alike.
        return std::vector<bool>{Edit(P::LatitudeId).isEnabledTo(&Page()), Edit(P::LongitudeId).isEnabledTo(&Page()),
                                 Edit(P::AltitudeId).isEnabledTo(&Page())};
    };
    EXPECT_EQ(open(), std::vector<bool>(3, false));
    EXPECT_FALSE(Edit(P::AltitudeDistanceId).isEnabled());
    Pick(P::EnteredId);
    EXPECT_EQ(open(), std::vector<bool>(3, true));
    Enable();
    EXPECT_FALSE(Page().IsActive());
    EXPECT_EQ(open(), std::vector<bool>(3, true));
    Enable();
    Pick(P::OriginalId);
    Enable();
    EXPECT_EQ(open(), std::vector<bool>(3, false));
    Enable();
    const SSelDistance stored = Stored();
    EXPECT_TRUE(stored.NeedsOriginals);
    EXPECT_EQ(stored.Flags, uint32_t(SSelDistance::FromOriginals));
}

TEST_F(GPSDistancePageTest, AnUnreadableCoordinateKeepsAnEnteredCentreShownWithoutABox) {
    Enter(u"40°N44"_qs, u"-73.9855"_qs);
    EXPECT_FALSE(Leave(Distance, Limits));
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(QApplication::focusWidget(), &Edit(P::LatitudeId));
    EXPECT_EQ(Edit(P::LatitudeId).text(), u"40°N44"_qs);

    // With the original as centre the entered coordinate is not needed, so the same unreadable
    // text no longer holds the page; it is stored as typed beside a latitude of 0.
    Pick(P::OriginalId);
    EXPECT_TRUE(Leave(Distance, Limits));
    const SSelDistance stored = Stored();
    EXPECT_EQ(stored.Latitude, 0.0);
    EXPECT_EQ(stored.LatitudeText, u"40°N44"_qs);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(GPSDistancePageTest, AResetEmptiesTheEditsAndTheNextStoreWritesThem) {
    SSelDistance record;
    record.Reset();
    record.Flags = 2;
    record.LatitudeText = u"10.5"_qs;
    record.LongitudeText = u"-20.25"_qs;
    record.Latitude = 10.5;
    record.Longitude = -20.25;
    record.Radius = 1234.5;
    record.Unit = 2;
    LoadRecord(Distance, record);
    EXPECT_EQ(Edit(P::LatitudeId).text(), u"10.5"_qs);
    EXPECT_EQ(Edit(P::DistanceId).text(), u"1,234.50"_qs);
    EXPECT_EQ(Control<QComboBox>(Page(), P::UnitId).currentText(), u"Nautical Miles"_qs);

    Page().Reset();
    EXPECT_TRUE(Edit(P::LatitudeId).text().isEmpty());
    EXPECT_EQ(Edit(P::AltitudeId).text(), u"0"_qs);
    EXPECT_EQ(Edit(P::DistanceId).text(), u"1"_qs);
    // Record and edits part here: the reset record holds a default latitude text and a tolerance
    // of 1, while the latitude edit is empty. The store reads the edits, so neither record default
    // reaches it.
    EXPECT_EQ(Page().Record().LatitudeText, u"52.52426800000001"_qs);
    EXPECT_EQ(Page().Record().AltitudeTolerance, 1.0);
    Page().SetActive(true);
    const SSelDistance stored = Stored();
    EXPECT_TRUE(stored.LatitudeText.isEmpty());
    EXPECT_EQ(stored.Latitude, 0.0);
    EXPECT_EQ(stored.AltitudeTolerance, 0.0);
    EXPECT_EQ(stored.Unit, 0);
}

// A load that stops inside the record after one that filled the edits: the edits show
// what a reset gives them, nothing of the earlier load.
TEST_F(GPSDistancePageTest, AStoppedLoadShowsTheResetEditsNotTheEarlierOnes) {
    SSelDistance record;
    record.Reset();
    record.Flags = 2 | SSelDistance::CompareAltitude;
    record.LatitudeText = u"10.5"_qs;
    record.LongitudeText = u"-20.25"_qs;
    record.AltitudeText = u"300"_qs;
    record.Radius = 1234.5;
    record.AltitudeTolerance = 50;
    record.Unit = 2;
    const QByteArray valid = Bytes(FeatureOf(record));
    // Offset of the own tag's length. The cuts end one byte ahead of it, after the length and
    // three of the four two-byte letters of SDDI (4 + 6 = 10), and one byte short of the whole
    // record.
    const qsizetype own = CommonSize() + 2 + 4;
    for (const qsizetype cut : {own - 1, own + 10, valid.size() - 1}) {
        ASSERT_EQ(m_master->LoadSelector(SelectorWith(Distance, valid)), TQErr::Ok);
        ASSERT_EQ(Edit(P::LatitudeId).text(), u"10.5"_qs);
        EXPECT_NE(m_master->LoadSelector(SelectorWith(Distance, valid.left(cut))), TQErr::Ok) << cut;
        EXPECT_TRUE(Edit(P::LatitudeId).text().isEmpty()) << cut;
        EXPECT_TRUE(Edit(P::LongitudeId).text().isEmpty()) << cut;
        EXPECT_EQ(Edit(P::AltitudeId).text(), u"0"_qs) << cut;
        EXPECT_EQ(Edit(P::DistanceId).text(), u"1"_qs) << cut;
        EXPECT_EQ(Edit(P::AltitudeDistanceId).text(), u"0"_qs) << cut;
        EXPECT_EQ(Control<QComboBox>(Page(), P::UnitId).currentIndex(), 0) << cut;
    }
}

TEST_F(GPSDistancePageTest, AFreshPageStoresItsFieldsInTheStoredOrder) {
    Type(Edit(P::DistanceId), u"10"_qs);
    // After the common part come version 1 in two bytes, low byte first, the tag, the flags, three
    // doubles, the unit, the distance typed above, the altitude tolerance and the three texts.
    EXPECT_EQ(StoredBytes(Distance).toHex(),
              (Common(true, true, 0) + QByteArray::fromHex("0100") + Text("SDDI") + Int(1) + Double(0.0) +
               Double(0.0) + Double(0.0) + Int(0) + Double(10.0) + Double(0.0) + Text("") + Text("") + Text("0"))
                  .toHex());
}

TEST_F(GPSDistancePageTest, DamagedDistanceFeaturesEndWithACode) {
    SSelDistance record;
    record.Reset();
    record.Flags = 2 | SSelDistance::CompareAltitude;
    const qsizetype own = CommonSize() + 2 + 4;
    // Steps over the tag's length and letters, the flags, three doubles, the unit and two doubles
    // to the first text. A text has 8 bytes ahead of its letters, so 4 + 4 + 34 passes one of 17
    // letters, the size of the default latitude text.
    const qsizetype texts = own + 4 + 8 + 4 + 3 * 8 + 4 + 2 * 8;
    LoadDamaged(Distance, Valid(record), Limits, {2 + 4, own, texts, texts + 4 + 4 + 34});
}
