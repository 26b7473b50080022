/*
 * Works the file format page through its list, radio buttons and push buttons, and checks the
 * record the page stores in return. The ids of the engine's descriptors tie the two sides
 * together: they are the user data of the list rows and the numbers of the bits set in the stored
 * record. The page tests find the page already made and showing by the fixture; the comparison of
 * filled rows needs no page and works on two bare lists. Stored state is read back through the
 * fixture's helpers and not from the widgets alone.
 */
#include "BasicPagesFixture.h"

#include "SelFileFormat.h"
#include "TQImgEngine.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <memory>

// The file format page in the master: the list of the engine's types, the defaults, the
// buttons, enabling by mode, what asks for the originals, ids the engine does not list,
// and the bytes a fresh page stores.
class FileFormatPageTest : public BasicPagesTest {
protected:
    using P = CPPSelFileFormat;

    // A fatal failure in the base class returns just from the base SetUp, so it is asked for here;
    // going on would make the page on a fixture that is not ready.
    void SetUp() override {
        BasicPagesTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeShowing(FileFormat);
    }
    // Ids come in row order, which is the engine's order and need not be ascending.
    std::vector<uint32_t> Ticked() {
        std::vector<uint32_t> ids;
        QListWidget& list = Formats().List();
        for (int i = 0; i < list.count(); ++i)
            if (list.item(i)->checkState() == Qt::Checked)
                ids.push_back(list.item(i)->data(Qt::UserRole).toUInt());
        return ids;
    }
    // Collects bit numbers in the order ForEachSet visits them; the tests compare the result with
    // ascending lists.
    static std::vector<uint32_t> SetBits(const CBitVector& bits) {
        std::vector<uint32_t> ids;
        bits.ForEachSet([&](uint32_t bit) { ids.push_back(bit); });
        return ids;
    }
    // Sets the check state directly, without a mouse click. The name must match one row exactly.
    // The assertion leaves this helper alone, so after a failure the calling test goes on with
    // nothing ticked.
    void Tick(const QString& name) {
        const QList<QListWidgetItem*> found = Formats().List().findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        found.front()->setCheckState(Qt::Checked);
    }
};

TEST_F(FileFormatPageTest, TheListHoldsEveryTypeOfTheEngineInItsOrderWithItsId) {
    const auto descriptors = CTQImgEngine::GetFileDescriptors();
    QListWidget& list = Formats().List();
    // Asserted before the loop, which uses one index for both the rows and the descriptors.
    ASSERT_EQ(size_t(list.count()), descriptors.size());
    for (size_t i = 0; i < descriptors.size(); ++i) {
        EXPECT_EQ(list.item(int(i))->text(), descriptors[i].Description);
        EXPECT_EQ(list.item(int(i))->data(Qt::UserRole).toUInt(), descriptors[i].Id);
        EXPECT_TRUE(list.item(int(i))->flags() & Qt::ItemIsUserCheckable);
    }
    EXPECT_EQ(Formats().GetTitle(), u"File Format"_qs);
}

// The rows of the filled list hold and show what rows made one by one, each role set on
// its own, hold and show: the name, the id, an unticked box and the same flags, nothing
// more; also when the list was shown before it is filled.
TEST(FileFormatListTest, TheFilledRowsEqualRowsMadeOneByOneInDataFlagsAndPixels) {
    QListWidget filled;
    QListWidget plain;
    // Both lists get the same size and settings and are shown while empty, so a later difference
    // can come from the rows alone.
    for (QListWidget* list : {&filled, &plain}) {
        list->setUniformItemSizes(true);
        list->resize(240, 900);
        list->show();
    }
    QApplication::processEvents();
    CPPSelFileFormat::FillFormats(filled);
    for (const auto& descriptor : CTQImgEngine::GetFileDescriptors()) {
        // The reference row: the unique_ptr owns it until addItem, which hands it to the list;
        // release() keeps it from being deleted twice.
        auto item = std::make_unique<QListWidgetItem>(descriptor.Description);
        item->setData(Qt::UserRole, descriptor.Id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        plain.addItem(item.release());
    }
    QApplication::processEvents();
    ASSERT_EQ(filled.count(), plain.count());
    // Two empty lists would be equal as well, so the comparison counts only when there are rows.
    ASSERT_GT(filled.count(), 0);
    for (int row = 0; row < plain.count(); ++row) {
        SCOPED_TRACE(row);
        const QModelIndex index = filled.model()->index(row, 0);
        // itemData returns a map of the roles that hold data, so a role set in excess on a filled
        // row shows up here just as a missing one does.
        EXPECT_EQ(filled.model()->itemData(index), plain.model()->itemData(plain.model()->index(row, 0)));
        EXPECT_EQ(filled.item(row)->flags(), plain.item(row)->flags());
        EXPECT_EQ(filled.visualRect(index), plain.visualRect(plain.model()->index(row, 0)));
    }
    // Covers what the roles do not show, such as the painting of the check boxes, for the rows
    // that fit into the 900 pixels of height.
    EXPECT_EQ(filled.grab().toImage(), plain.grab().toImage());
}

TEST_F(FileFormatPageTest, AFreshPageShowsSelectedFormatsNothingTickedAndDifferentiate) {
    EXPECT_TRUE(Control<QRadioButton>(Formats(), P::SelectedFormatsId).isChecked());
    EXPECT_TRUE(Control<QRadioButton>(Formats(), P::DifferentiateId).isChecked());
    EXPECT_TRUE(Ticked().empty());
    const std::pair<uint32_t, const char16_t*> tips[] = {
        {P::SameColorId, u"Same color format as original image (Grayscale or Color)"},
        {P::DifferentiateId, u"Put a higher ranking on images with the same color format"},
        {P::IgnoreColorId, u"Treat grayscale and color images the same"}};
    for (const auto& [id, tip] : tips)
        EXPECT_EQ(Control<QRadioButton>(Formats(), id).toolTip(), QString::fromUtf16(tip)) << id;
    Enable();
    // Compares the whole byte sequence, so a changed field order or width fails even where the
    // record would still read back properly. Hex keeps a failure message readable.
    EXPECT_EQ(StoredBytes(FileFormat).toHex(),
              (Common(true, true, 0) + QByteArray::fromHex("1000") + Text("SFF") + Int(0) + Int(1) + Int(1)).toHex());
}

// Ticks one format and then walks through pairs of format mode and colour rule, reading the stored
// record after each pair. The tick is set once, before the loop, and has to survive the modes in
// which the list is disabled.
TEST_F(FileFormatPageTest, ModesEnableTheListAndDecideWhetherTheOriginalsAreNeeded) {
    Enable();
    Tick(u"PNG (Portable Network Graphics)"_qs);
    struct Case {
        uint32_t format;
        uint32_t color;
        bool needsOriginals;
    };
    // Selected formats with colour ignored is the one pair here that does without the originals.
    // Asking for the same format, or for a colour rule that looks at the original's colour, brings
    // them in.
    for (const Case c : {Case{P::SelectedFormatsId, P::IgnoreColorId, false},
                         Case{P::SelectedFormatsId, P::DifferentiateId, true},
                         Case{P::SelectedFormatsId, P::SameColorId, true},
                         Case{P::SameFormatId, P::IgnoreColorId, true}, Case{P::SameFormatId, P::SameColorId, true}}) {
        SCOPED_TRACE(testing::Message() << c.format << ' ' << c.color);
        Click(Control<QRadioButton>(Formats(), c.format));
        Click(Control<QRadioButton>(Formats(), c.color));
        const bool listed = c.format == P::SelectedFormatsId;
        for (const uint32_t id : {P::ListId, P::SelectAllId, P::SelectNoneId})
            EXPECT_EQ(Control<QWidget>(Formats(), id).isEnabled(), listed) << id;
        for (const uint32_t id : {P::SameColorId, P::DifferentiateId, P::IgnoreColorId})
            EXPECT_TRUE(Control<QWidget>(Formats(), id).isEnabled()) << id;
        const SSelFileFormat stored = StoredRecord<SSelFileFormat>(FileFormat);
        EXPECT_EQ(stored.NeedsOriginals, c.needsOriginals);
        // Mode 1 stands for the selected formats, 0 for the format of the original.
        EXPECT_EQ(stored.Mode, listed ? 1 : 0);
        // The rule is the distance of the button's id from SameColorId, so the ids must keep their
        // order and spacing: SameColorId gives 0, IgnoreColorId gives 2.
        EXPECT_EQ(stored.ColorFormatRule, int32_t(c.color - P::SameColorId));
        // The ticks are written whatever the mode.
        EXPECT_EQ(SetBits(stored.Formats), std::vector<uint32_t>{3});
    }
}

TEST_F(FileFormatPageTest, SelectAllStoresEveryListedIdAndSelectNoneNone) {
    Enable();
    Click(Control<QPushButton>(Formats(), P::SelectAllId));
    std::vector<uint32_t> every;
    for (const auto& descriptor : CTQImgEngine::GetFileDescriptors())
        every.push_back(descriptor.Id);
    // The bits are compared in ascending order while the descriptors keep the engine's own, so the
    // ids are sorted first.
    std::sort(every.begin(), every.end());
    EXPECT_EQ(SetBits(StoredRecord<SSelFileFormat>(FileFormat).Formats), every);
    Click(Control<QPushButton>(Formats(), P::SelectNoneId));
    // Checked on the rows and again in the record, so clearing the list without the stored bits
    // would be noticed.
    EXPECT_TRUE(Ticked().empty());
    EXPECT_EQ(StoredRecord<SSelFileFormat>(FileFormat).Formats.Count(), 0u);
}

// Loads a record with one listed and two unlisted ids and stores it straight away. The store
// writes what is ticked, and an id without a row has nothing to tick, so {1, unlisted, 500} comes
// back as {1}.
TEST_F(FileFormatPageTest, AStoredIdTheEngineDoesNotListIsDroppedAtTheNextStore) {
    const auto descriptors = CTQImgEngine::GetFileDescriptors();
    // Finds the lowest id from 1 up that no descriptor uses; with ids 1, 2 and 3 taken it would
    // stop at 4. Computing it keeps the test valid when the engine gains a type.
    uint32_t unlisted = 1;
    while (std::any_of(descriptors.begin(), descriptors.end(), [&](const auto& d) { return d.Id == unlisted; }))
        ++unlisted;
    SSelFileFormat record;
    record.Reset();
    record.Mode = 0;
    record.ColorFormatRule = 2;
    record.Formats.Set(1);
    record.Formats.Set(unlisted);
    record.Formats.Set(500);
    LoadRecord(FileFormat, record);
    EXPECT_TRUE(Control<QRadioButton>(Formats(), P::SameFormatId).isChecked());
    EXPECT_TRUE(Control<QRadioButton>(Formats(), P::IgnoreColorId).isChecked());
    EXPECT_EQ(Ticked(), std::vector<uint32_t>{1});
    const SSelFileFormat stored = StoredRecord<SSelFileFormat>(FileFormat);
    EXPECT_EQ(SetBits(stored.Formats), std::vector<uint32_t>{1});
    EXPECT_EQ(stored.Mode, 0);
    EXPECT_EQ(stored.ColorFormatRule, 2);
}
