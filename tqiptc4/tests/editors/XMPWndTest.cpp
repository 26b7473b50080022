// The XMP editor's property grid: the rows it builds from a packet, its filters, colours
// and fonts, the profile values it keeps and where a refill leaves the selection.
#include "XMPGridFixtures.h"

#include "TQException.h"
#include "editors/common/EditorBitmaps.h"
#include "TQXMP.h"

#include <QApplication>
#include <QHeaderView>
#include <QPalette>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using tqeditors::CXMPWnd;
using tqeditors::SXMPGridRow;
using namespace xmpgrid;

namespace {

// The profile section the grid reads and writes. Tests plant values here before a fill and look
// here afterwards for what the grid stored.
const QString kSection = u"Settings\\XMPDlg"_qs;

// Drops the alpha channel. A COLORREF keeps red in its lowest byte, so 0xEAFFFF below is red 255,
// green 255, blue 234, a pale yellow.
COLORREF ColorRef(const QColor& colour) {
    return RGB(colour.red(), colour.green(), colour.blue());
}

// Each test gets a newly created grid and a freshly loaded typical packet. The grid is not filled
// yet, so a test can still change the profile or the packet before its first fill.
class XMPWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so the tests need not check the
        // grid themselves.
        ASSERT_TRUE(fixture.Create());
        Load(xmp, kTypical);
    }
    // The last argument is false, so these fills never ask to keep the position. The refill test
    // at the end calls the grid's own Fill for that.
    void Fill(const QString& property = {}, const QString& value = {}, bool qualified = false) {
        grid().Fill(&xmp, qualified, true, property, value, false);
    }
    std::vector<QString> Names() {
        std::vector<QString> names;
        for (int32_t row = 1; row < grid().Rows(); ++row)
            names.push_back(grid().TextMatrix(row, 0));
        return names;
    }
    // The first row with the name wins. A missing name records a failure but lets the test run on
    // with row 0, the header, whose record lookup yields null.
    int32_t RowOf(const QString& name) {
        for (int32_t row = 1; row < grid().Rows(); ++row) {
            if (grid().TextMatrix(row, 0) == name)
                return row;
        }
        ADD_FAILURE() << name.toStdString();
        return 0;
    }
    // The row after the one named.
    int32_t RowAfter(const QString& name, const QString& next) {
        // Searching from below the named row picks the right one of several equal names: "[*]"
        // occurs under subject, title and creator alike.
        for (int32_t row = RowOf(name) + 1; row < grid().Rows(); ++row) {
            if (grid().TextMatrix(row, 0) == next)
                return row;
        }
        ADD_FAILURE() << next.toStdString();
        return 0;
    }
    // The cast is unchecked, so it holds only as long as the grid's view really is a QTableView.
    QTableView& View() { return static_cast<QTableView&>(*grid().View()); }
    CXMPWnd& grid() { return fixture.grid; }

    GridFixture fixture;
    CTQXMP xmp;
};

TEST_F(XMPWndTest, EveryNodeBecomesARowAtItsLevelWithReadableNamesAndValues) {
    Fill();
    // Each line reads level|name|value. Schemas stand at level 0, their properties at 1, and array
    // items, struct fields and add-rows at 2.
    const std::vector<QString> expected = {
        u"0|Dublin Core|"_qs,
        u"1|dc:subject|"_qs,
        u"2|dc:subject[1]|red"_qs,
        u"2|dc:subject[2]|blue"_qs,
        u"2|dc:subject[3]|green sea"_qs,
        u"2|[*]|Double-click here or press <F2> to add values..."_qs,
        u"1|dc:title|"_qs,
        u"2|[x-default]|Harbour"_qs,
        u"2|[de-CH]|"_qs,
        u"2|[*]|Double-click here or press <F2> to add values..."_qs,
        u"1|dc:creator|"_qs,
        u"2|dc:creator[1]|Ann Smith"_qs,
        u"2|[*]|Double-click here or press <F2> to add values..."_qs,
        u"0|XMP Basic|"_qs,
        u"1|xmp:Rating|3"_qs,
        u"1|xmp:Nickname[de-CH]|Hafen"_qs,
        u"0|IPTC Core|"_qs,
        u"1|Iptc4xmpCore:CreatorContactInfo|"_qs,
        u"2|City|Bern"_qs,
        u"2|Email(s)|ann@example.com"_qs,
        u"0|EXIF|"_qs,
        u"1|exif:Flash|"_qs,
        u"2|exif:Fired|False"_qs,
        u"1|exif:NativeDigest|36864,40960;ABCDEF"_qs,
        u"0|http://example.com/ns/outside/1.0/|"_qs,
        u"1|out:Thing|green"_qs,
    };
    std::vector<QString> lines;
    // The value is blanked in the row after "[x-default]", which is why "[de-CH]" is expected
    // without text. Looking at row - 1 works for the first row too, as that is then the header.
    for (int32_t row = 1; row < grid().Rows(); ++row) {
        // The toolkit's parser may give the second title language the default's text.
        const QString value = grid().TextMatrix(row - 1, 0) == u"[x-default]" ? QString()
                                                                              : grid().TextMatrix(row, 1);
        // The level goes in first. Name and value then go in together in one pass, so a percent
        // sign inside a name is not taken for a place marker.
        lines.push_back(u"%1|%2|%3"_qs.arg(grid().RowOutlineLevel(row)).arg(grid().TextMatrix(row, 0), value));
    }
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(grid().TextMatrix(0, 0), u"");
    EXPECT_EQ(grid().Col(), 1);
}

TEST_F(XMPWndTest, RecordsTieRowsToSchemaPathAndVariablePath) {
    Fill();
    struct Case {
        QString name;
        std::string schema;
        std::string path;
        std::string varPath;
        int32_t role;
        int32_t kind;
    };
    const std::string xmpBasic = "http://ns.adobe.com/xap/1.0/";
    // The two paths differ only for language alternatives: an item of dc:title points at its
    // language qualifier, and a plain property with a language is selected by the language's
    // value. A struct field carries its full path although the row shows a short name, while the
    // struct's own row has both paths empty.
    const std::vector<Case> cases = {
        {u"Dublin Core"_qs, DC, "", "", 2, 4},
        {u"dc:subject"_qs, DC, "dc:subject", "dc:subject", 2, 3},
        {u"dc:subject[2]"_qs, DC, "dc:subject[2]", "dc:subject[2]", 0, 6},
        {u"dc:title"_qs, DC, "dc:title", "dc:title", 2, 1},
        {u"[x-default]"_qs, DC, "dc:title[1]", "dc:title[1]/?xml:lang", 0, 6},
        {u"[de-CH]"_qs, DC, "dc:title[2]", "dc:title[2]/?xml:lang", 0, 6},
        {u"xmp:Nickname[de-CH]"_qs, xmpBasic, "xmp:Nickname", "xmp:Nickname[?xml:lang=\"de-CH\"]", 0, 6},
        {u"Iptc4xmpCore:CreatorContactInfo"_qs, IPTC_CORE, "", "", 2, 5},
        {u"City"_qs, IPTC_CORE, "Iptc4xmpCore:CreatorContactInfo/Iptc4xmpCore:CiAdrCity",
         "Iptc4xmpCore:CreatorContactInfo/Iptc4xmpCore:CiAdrCity", 0, 6},
    };
    for (const Case& c : cases) {
        // A null record ends the test here, before the comparisons dereference it.
        const SXMPGridRow* record = grid().FindRowRecord(RowOf(c.name));
        ASSERT_NE(record, nullptr) << c.name.toStdString();
        EXPECT_EQ(record->schema, c.schema) << c.name.toStdString();
        EXPECT_EQ(record->path, c.path) << c.name.toStdString();
        EXPECT_EQ(record->varPath, c.varPath) << c.name.toStdString();
        EXPECT_EQ(record->role, c.role) << c.name.toStdString();
        EXPECT_EQ(record->kind, c.kind) << c.name.toStdString();
    }
    // The add-row's record names the array itself, not an item, and carries the array's options.
    const SXMPGridRow* add = grid().FindRowRecord(RowAfter(u"dc:subject"_qs, u"[*]"_qs));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->role, 3);
    EXPECT_EQ(add->path, "dc:subject");
    EXPECT_EQ(add->options & kXMP_PropValueIsArray, kXMP_PropValueIsArray);

    // Row ids count from 10000 in row order.
    EXPECT_EQ(grid().RowData(1), 10000);
    // Row 1 has id 10000, so row n has 9999 + n. The typical packet gives 26 rows below the
    // header: Rows() is 27 and the last id is 10025.
    EXPECT_EQ(grid().RowData(grid().Rows() - 1), 10000 + grid().Rows() - 2);
    EXPECT_EQ(grid().RowRecords().size(), size_t(grid().Rows() - 1));
}

TEST_F(XMPWndTest, ParentRecordsAndTheBoundedLookupOfRowsOutsideTheGrid) {
    Fill();
    const SXMPGridRow* parent = grid().FindParentRecord(RowOf(u"dc:subject[1]"_qs));
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->path, "dc:subject");
    // A schema row has no parent node: its own record answers.
    const SXMPGridRow* schema = grid().FindParentRecord(RowOf(u"EXIF"_qs));
    ASSERT_NE(schema, nullptr);
    EXPECT_EQ(schema->kind, 4);
    // The header lies inside the grid but has no record, so the lookup gives null without
    // throwing. Past the last row the default lookup throws, where the bounded one answers null.
    EXPECT_EQ(grid().FindRowRecord(0), nullptr);
    EXPECT_EQ(grid().FindRowRecord(-1, CXMPWnd::Bounded), nullptr);
    EXPECT_EQ(grid().FindRowRecord(grid().Rows(), CXMPWnd::Bounded), nullptr);
    EXPECT_THROW(grid().FindRowRecord(grid().Rows()), CTQException);
}

TEST_F(XMPWndTest, FiltersKeepSchemasAndShowWhatMatches) {
    // These rows stay under every filter, so a property filter that matches nothing leaves exactly
    // these five.
    const std::vector<QString> schemas = {u"Dublin Core"_qs, u"XMP Basic"_qs, u"IPTC Core"_qs,
                                          u"EXIF"_qs, u"http://example.com/ns/outside/1.0/"_qs};
    const QString add = u"[*]"_qs;
    struct Case {
        QString property;
        QString value;
        std::vector<QString> names;
    };
    const std::vector<Case> cases = {
        {u"nomatch"_qs, {}, schemas},
        {u"  subject "_qs, {},
         {u"Dublin Core"_qs, u"dc:subject"_qs, u"dc:subject[1]"_qs, u"dc:subject[2]"_qs,
          u"dc:subject[3]"_qs, add, u"XMP Basic"_qs, u"IPTC Core"_qs, u"EXIF"_qs,
          u"http://example.com/ns/outside/1.0/"_qs}},
        {u"SuBjEcT"_qs, {},
         {u"Dublin Core"_qs, u"dc:subject"_qs, u"dc:subject[1]"_qs, u"dc:subject[2]"_qs,
          u"dc:subject[3]"_qs, add, u"XMP Basic"_qs, u"IPTC Core"_qs, u"EXIF"_qs,
          u"http://example.com/ns/outside/1.0/"_qs}},
        // Items show when the array's path matched and their value does; a value directly
        // under a schema shows when its value matches whatever its path.
        {u"subject"_qs, u"GREEN"_qs,
         {u"Dublin Core"_qs, u"dc:subject"_qs, u"dc:subject[3]"_qs, add, u"XMP Basic"_qs,
          u"IPTC Core"_qs, u"EXIF"_qs, u"http://example.com/ns/outside/1.0/"_qs, u"out:Thing"_qs}},
        // Arrays whose items all fail the value filter get no add-row.
        {{}, u"ann"_qs,
         {u"Dublin Core"_qs, u"dc:subject"_qs, u"dc:title"_qs, u"dc:creator"_qs,
          u"dc:creator[1]"_qs, add, u"XMP Basic"_qs, u"IPTC Core"_qs,
          u"Iptc4xmpCore:CreatorContactInfo"_qs, u"Email(s)"_qs, u"EXIF"_qs, u"exif:Flash"_qs,
          u"http://example.com/ns/outside/1.0/"_qs}},
    };
    for (const Case& c : cases) {
        // All cases refill the same grid, so each one also shows that the previous filter is gone:
        // the last case has no property filter although the one before it had "subject".
        Fill(c.property, c.value);
        EXPECT_EQ(Names(), c.names) << c.property.toStdString() << '/' << c.value.toStdString();
        // The grid keeps the filter trimmed and in upper case, so "  subject " and "SuBjEcT" both
        // become "SUBJECT" and show the same rows.
        EXPECT_EQ(grid().PropertyFilter(), c.property.trimmed().toUpper());
        EXPECT_EQ(grid().TextMatrix(0, 0), c.property.isEmpty() ? u""_qs : u"Filtered"_qs);
        EXPECT_EQ(grid().TextMatrix(0, 1), c.value.isEmpty() ? u""_qs : u"Filtered"_qs);
        // The property filter marks the header of column 0 and the value filter that of column 1,
        // independently of each other. As a COLORREF, 0xFF0000 is blue; the text on it is white.
        // Without a filter both colours read as 0.
        EXPECT_EQ(grid().CellBackColor(0, 0), c.property.isEmpty() ? 0u : 0xFF0000u);
        EXPECT_EQ(grid().CellForeColor(0, 1), c.value.isEmpty() ? 0u : 0xFFFFFFu);
    }
}

TEST_F(XMPWndTest, QualifiedNamesShowNamespaceURIsAndKeepIptcCoreNames) {
    // With qualified names the schema row shows its URI in place of "Dublin Core".
    Fill({}, {}, true);
    EXPECT_EQ(grid().TextMatrix(1, 0), QString::fromStdString(DC));
    // RowOf itself fails the test when no row has the name, so its result is not needed. The
    // unqualified fill shows these two fields as "City" and "Email(s)".
    RowOf(u"Iptc4xmpCore:CiAdrCity"_qs);
    RowOf(u"Iptc4xmpCore:CiEmailWork"_qs);
}

TEST_F(XMPWndTest, LighteningRoundsEachChannelTowardsWhite) {
    struct Case {
        COLORREF colour;
        int n;
        COLORREF lightened;
    };
    // The expected values fit channel + (255 - channel) * n / 255, rounded to the nearest whole
    // number. For 0xE0 and 80 that is 224 + 31 * 80 / 255 = 233.7, so 234 or 0xEA. For 0x80 an n
    // of 1 adds 0.498 and changes nothing, while 2 adds 0.996 and gives 0x81.
    for (const Case& c : {Case{0xE0FFFF, 80, 0xEAFFFF}, Case{0xE0FFFF, 130, 0xF0FFFF},
                          Case{0x000000, 80, 0x505050}, Case{0x505050, 50, 0x727272},
                          Case{0x808080, 1, 0x808080}, Case{0x808080, 2, 0x818181},
                          Case{0x123456, 255, 0xFFFFFF}, Case{0xFFFFFF, 80, 0xFFFFFF},
                          Case{0xF0F0F0, 0, 0xF0F0F0}}) {
        EXPECT_EQ(CXMPWnd::Lighten(c.colour, c.n), c.lightened) << std::hex << c.colour << ' ' << c.n;
    }
}

TEST_F(XMPWndTest, RowsAreColouredByNamespaceAndTechnicalValuesGreyed) {
    Fill();
    // A namespace without colours of its own, here that of out:Thing, takes the palette's colours,
    // so the expected values are read from the running application.
    const COLORREF window = ColorRef(QApplication::palette().color(QPalette::Base));
    const COLORREF windowText = ColorRef(QApplication::palette().color(QPalette::Text));
    struct Case {
        QString name;
        COLORREF nameBack;
        COLORREF nameFore;
        COLORREF valueBack;
        COLORREF valueFore;
        bool bold;
    };
    // Ordinary rows have the namespace colour and black text, both lightened by 80: 0xE0FFFF
    // becomes 0xEAFFFF and 0x000000 becomes 0x505050. Schema and array rows are bold on grey.
    // Technical EXIF values get the plain window background and grey text, but their name cells
    // keep the namespace colour.
    const std::vector<Case> cases = {
        {u"Dublin Core"_qs, 0xF0F0F0, 0x010101, 0xF0F0F0, 0x010101, true},
        {u"dc:subject"_qs, 0xF0F0F0, 0x010101, 0xF0F0F0, 0x010101, true},
        {u"dc:subject[1]"_qs, 0xEAFFFF, 0x505050, 0xEAFFFF, 0x505050, false},
        {u"xmp:Rating"_qs, CXMPWnd::Lighten(0xFCF8FF, 80), 0x505050, CXMPWnd::Lighten(0xFCF8FF, 80),
         0x505050, false},
        {u"exif:Fired"_qs, CXMPWnd::Lighten(0xFAFFF5, 80), 0x505050, window, 0x808080, false},
        {u"exif:NativeDigest"_qs, CXMPWnd::Lighten(0xFAFFF5, 80), 0x505050, window, 0x808080, false},
        {u"out:Thing"_qs, CXMPWnd::Lighten(window, 80), CXMPWnd::Lighten(windowText, 80),
         CXMPWnd::Lighten(window, 80), CXMPWnd::Lighten(windowText, 80), false},
    };
    for (const Case& c : cases) {
        const int32_t row = RowOf(c.name);
        EXPECT_EQ(grid().CellBackColor(row, 0), c.nameBack) << c.name.toStdString();
        EXPECT_EQ(grid().CellForeColor(row, 0), c.nameFore) << c.name.toStdString();
        EXPECT_EQ(grid().CellBackColor(row, 1), c.valueBack) << c.name.toStdString();
        EXPECT_EQ(grid().CellForeColor(row, 1), c.valueFore) << c.name.toStdString();
        EXPECT_EQ(grid().CellFontBold(row, 0), c.bold) << c.name.toStdString();
    }
    // The add-row: the namespace's background, its text lightened once more, the value in
    // italics.
    const int32_t add = RowAfter(u"dc:subject"_qs, u"[*]"_qs);
    EXPECT_EQ(grid().CellBackColor(add, 0), 0xEAFFFFu);
    // This is the ordinary text colour 0x505050 lightened by 50: 80 + 175 * 50 / 255 = 114.3, so
    // 114 or 0x72 in each channel.
    EXPECT_EQ(grid().CellForeColor(add, 1), 0x727272u);
    EXPECT_TRUE(grid().CellFontItalic(add, 1));
    EXPECT_FALSE(grid().CellFontItalic(add, 0));
    EXPECT_FALSE(grid().CellFontBold(add, 0));

    // What the window shows: the keyword's value cell in the lightened Dublin Core colour.
    QApplication::processEvents();
    const QImage shot = View().viewport()->grab().toImage();
    // The view's model does not count the header row, so grid row n is model row n - 1.
    const QRect cell = View().visualRect(View().model()->index(RowOf(u"dc:subject[1]"_qs) - 1, 1));
    // A point three pixels inside the right edge, clear of the short text "red". The viewport's
    // width limits it because the cell may reach beyond what is visible.
    const QPoint blank(std::min(cell.right(), View().viewport()->width()) - 3, cell.center().y());
    // The picture is in device pixels and the point in logical ones, hence the scaling.
    EXPECT_EQ(ColorRef(shot.pixelColor(blank * shot.devicePixelRatio())), 0xEAFFFFu);
}

TEST_F(XMPWndTest, AnEmptyPacketLeavesTheHeaderRowAndTheColumnWidthsAlone) {
    // A splitter of 3000 would set the name column in a fill that has rows. With an empty packet
    // the width of 1500 given next has to survive it.
    CTQProfile::WriteInt(kSection, u"SPos"_qs, 3000);
    grid().SetColWidth(0, 1500);
    Load(xmp, kEmpty);
    Fill();
    EXPECT_EQ(grid().Rows(), 1);
    EXPECT_TRUE(grid().RowRecords().empty());
    EXPECT_EQ(grid().ColWidth(0), 1500);
}

TEST_F(XMPWndTest, AStoredSplitterAbove20TwipsSetsTheNameColumn) {
    Fill();
    // The width the fill picks by itself, taken before this test stores a splitter.
    const int32_t automatic = grid().ColWidth(0);
    struct Case {
        int stored;
        int32_t width;
    };
    // 20 is the largest value still ignored, so the width stays automatic; 600 and 2400 are taken
    // over as they are.
    for (const Case& c : {Case{20, automatic}, Case{600, 600}, Case{2400, 2400}}) {
        CTQProfile::WriteInt(kSection, u"SPos"_qs, c.stored);
        Fill();
        EXPECT_EQ(grid().ColWidth(0), c.width) << c.stored;
    }
}

TEST_F(XMPWndTest, ResizingTheNameColumnStoresItsWidth) {
    Fill();
    View().horizontalHeader()->resizeSection(0, 123);
    // The view resizes in pixels but the profile holds twips: at 15 twips per pixel, 123 pixels
    // are stored as 1845.
    EXPECT_EQ(CTQProfile::GetInt(kSection, u"SPos"_qs, 0), 123 * grid().TwipsPerPixelX());
    // The value column's width is not stored.
    View().horizontalHeader()->resizeSection(1, 77);
    EXPECT_EQ(CTQProfile::GetInt(kSection, u"SPos"_qs, 0), 123 * grid().TwipsPerPixelX());
}

TEST_F(XMPWndTest, CollapsedSchemasAreStoredUnderTheirURIAndRestoredByTheNextFill) {
    Fill();
    const QString name = CXMPWnd::OutlineStateName(DC);
    // Row 1 is the Dublin Core schema, the first row below the header.
    grid().ToggleNode(1);
    // The default of -1 is what a value that was never written would give.
    EXPECT_EQ(CTQProfile::GetInt(kSection, name, -1), CVSFlexGrid::flexOutlineCollapsed);
    Fill();
    EXPECT_EQ(grid().IsCollapsed(1), CVSFlexGrid::flexOutlineCollapsed);
    // The restored state hides the rows of this schema only; the rating under XMP Basic stays
    // visible.
    EXPECT_TRUE(grid().RowHidden(RowOf(u"dc:subject"_qs)));
    EXPECT_FALSE(grid().RowHidden(RowOf(u"xmp:Rating"_qs)));
    EXPECT_TRUE(grid().IsSubtotal(1));

    // An array's state goes under its schema's URI too.
    grid().ToggleNode(1);
    // The stored state has to be back to expanded before the title is toggled, or the collapsed
    // value read afterwards could still be the schema's own.
    EXPECT_EQ(CTQProfile::GetInt(kSection, name, -1), CVSFlexGrid::flexOutlineExpanded);
    grid().ToggleNode(RowOf(u"dc:title"_qs));
    EXPECT_EQ(CTQProfile::GetInt(kSection, name, -1), CVSFlexGrid::flexOutlineCollapsed);

    // A state no node has leaves the schema expanded.
    CTQProfile::WriteInt(kSection, CXMPWnd::OutlineStateName("http://ns.adobe.com/xap/1.0/"), 7);
    Fill();
    EXPECT_EQ(grid().IsCollapsed(RowOf(u"XMP Basic"_qs)), CVSFlexGrid::flexOutlineExpanded);
}

TEST_F(XMPWndTest, TheURIOfAStateIsOneValueThatReadsBackFromAFreshProfile) {
    CTQProfile::WriteInt(kSection, CXMPWnd::OutlineStateName(DC), 2);
    // The value has to be in the file before the profile is pointed at that file again, as the
    // reads below are meant to come from it.
    ASSERT_TRUE(CTQProfile::Flush());
    CTQProfile::SetFile(fixture.ProfilePath());
    EXPECT_EQ(CTQProfile::GetInt(kSection, CXMPWnd::OutlineStateName(DC), 0), 2);
    EXPECT_TRUE(CTQProfile::ChildKeys(kSection).contains(CXMPWnd::OutlineStateName(DC)));
    // The URI is full of slashes. No child section means that none of them split the name into
    // nested sections.
    EXPECT_TRUE(CTQProfile::ChildSections(kSection).isEmpty());
    // Names that differ only where the encoding works stay apart.
    EXPECT_NE(CXMPWnd::OutlineStateName("a/b"), CXMPWnd::OutlineStateName("a\\b"));
    // The second name already looks percent-encoded. It stays distinct only if the percent sign is
    // encoded as well.
    EXPECT_NE(CXMPWnd::OutlineStateName("a/b"), CXMPWnd::OutlineStateName("a%2Fb"));
}

TEST_F(XMPWndTest, CreationTurnsTheThesaurusSortOn) {
    CTQProfile::WriteInt(u"Settings\\XMP"_qs, u"AutoSort"_qs, 0);
    GridFixture other;
    // Written again after the second fixture exists, so that the 0 is in place right before
    // Create, whatever constructing a fixture does to the profile.
    CTQProfile::WriteInt(u"Settings\\XMP"_qs, u"AutoSort"_qs, 0);
    ASSERT_TRUE(other.Create());
    EXPECT_EQ(CTQProfile::GetInt(u"Settings\\XMP"_qs, u"AutoSort"_qs, 0), 1);
    // No fill has happened yet, so there is just the fixed header row.
    EXPECT_EQ(other.grid.Rows(), 1);
    EXPECT_EQ(other.grid.Cols(), 2);
    EXPECT_EQ(other.grid.FixedRows(), 1);
    EXPECT_EQ(other.grid.parentWidget(), &other.parent);
}

TEST_F(XMPWndTest, AutomaticColumnWidthsStayShortOfTheGridsWidth) {
    fixture.parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fixture.parent));
    // The limit is the grid's width less 20 pixels, in twips: 480 pixels, or 7200 at 15 twips per
    // pixel.
    EXPECT_EQ(grid().ColWidthMax(), (500 - 20) * grid().TwipsPerPixelX());
    grid().resize(300, 200);
    EXPECT_EQ(grid().ColWidthMax(), (300 - 20) * grid().TwipsPerPixelX());
    grid().resize(30, 200);
    // 30 - 20 would leave 10 pixels, but the limit does not fall below 20.
    EXPECT_EQ(grid().ColWidthMax(), 20 * grid().TwipsPerPixelX());
    grid().resize(500, 560);
    // A text of 2000 letters needs far more than the grid's width, so the limit decides the value
    // column's width.
    xmp.XMPMeta().SetProperty(DC.c_str(), "description", std::string(2000, 'w'));
    Fill();
    EXPECT_LE(grid().ColWidth(1), (500 - 20) * grid().TwipsPerPixelX());
}

TEST_F(XMPWndTest, TheAliasMarkerIsAnEightByNinePicture) {
    EXPECT_EQ(tqeditors::LoadEditorBitmap(CXMPWnd::kAliasBitmap).size(), QSize(8, 9));
}

TEST_F(XMPWndTest, ARefillKeepingThePositionSelectsTheLastRowWhenTheTopRowWentAway) {
    GridFixture small;
    // At a height of 120 the rows do not all fit, so the grid can scroll and have a top row other
    // than the first.
    ASSERT_TRUE(small.Create(500, 120));
    small.parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&small.parent));
    small.grid.Fill(&xmp, false, true, {}, {}, false);
    small.grid.SetTopRow(12);
    // Read back because the grid may settle on another top row than the one asked for.
    const int32_t top = small.grid.TopRow();
    // The filtered grid will have only 6 rows. The former top row must lie beyond them, or the
    // refill would not have to fall back to the last row.
    ASSERT_GT(top, 6);
    small.grid.Fill(&xmp, false, true, u"nomatch"_qs, {}, true);
    // The header and the five schema rows, so the last row is 5.
    ASSERT_EQ(small.grid.Rows(), 6);
    EXPECT_EQ(small.grid.Row(), 5);
    EXPECT_EQ(small.grid.Col(), 0);
    // With the rows back, the former top row is at the top again.
    small.grid.Fill(&xmp, false, true, {}, {}, false);
    // The filtered fill lost the old position, so it is set once more before the refill that has
    // to keep it.
    small.grid.SetTopRow(top);
    small.grid.Fill(&xmp, false, true, {}, {}, true);
    EXPECT_EQ(small.grid.TopRow(), top);
    EXPECT_EQ(small.grid.Row(), top);
}

} // namespace
