// The resize dialog over a 1600 x 1200 image: the linked boxes, the fixed sizes, the print
// sizes in the user's locale, the enable table, Reset, the record after OK, and OK refusing
// boxes out of their ranges.
#include "PaneTestApp.h"
#include "TQWnd.h"
#include "UserLocaleGuard.h"
#include "imageeditor/DlgTqImgResize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>
#include <memory>

namespace {

using Dlg = CDlgTqImgResize;

// Drives the dialog through its controls, found by id. Open gives it a record and shows it, Type
// and Choose change controls, Text reads them back and Ok presses the button. The dialog is shown
// without a modal loop, so the test goes on while it is open.
class DlgTqImgResizeTest : public PaneAppFixture {
protected:
    // The record as the command gives it: the image's size, also as the pixel and fixed size.
    static CTQImgSettings Record() {
        // Fields not set here keep the values CTQImgSettings starts with, and tests change the
        // returned copy before handing it to Open.
        CTQImgSettings s;
        s.ImageWidth = s.Width = s.FixedWidth = 1600;
        s.ImageHeight = s.Height = s.FixedHeight = 1200;
        return s;
    }
    // The settings go in before the dialog is shown, and the pending events are run so that the
    // show has been handled when the caller looks at the controls.
    std::unique_ptr<Dlg> Open(const CTQImgSettings& settings = Record()) {
        auto dialog = std::make_unique<Dlg>();
        dialog->SetSettings(settings);
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }
    // The cast is checked at run time, so T must be the control's class or a base of it; the id is
    // printed when it is not.
    template <class T> static T& Item(Dlg& dialog, uint32_t id) {
        auto* item = dynamic_cast<T*>(CTQWnd::GetDlgItem(&dialog, id));
        EXPECT_NE(item, nullptr) << id;
        return *item;
    }
    // QAbstractSpinBox keeps its lineEdit accessor protected, so the editor is looked up as a
    // child of the box.
    static QLineEdit& EditOf(QSpinBox& spin) { return *spin.findChild<QLineEdit*>(); }
    // Typing into a box: its text changes as a keystroke would change it.
    static void Type(Dlg& dialog, uint32_t id, const QString& text) {
        // For a spin box the text goes into its inner editor, because setValue would bring 40000
        // down to the maximum of 32768 at once. The range tests need the text to stay as typed. A
        // control that is neither a spin box nor a line edit makes the reference cast throw.
        QWidget* item = CTQWnd::GetDlgItem(&dialog, id);
        if (auto* spin = dynamic_cast<QSpinBox*>(item))
            EditOf(*spin).setText(text);
        else
            dynamic_cast<QLineEdit&>(*item).setText(text);
    }
    static QString Text(Dlg& dialog, uint32_t id) {
        // Spin boxes and line edits share no common text method, so the kind of control decides,
        // as in Type.
        QWidget* item = CTQWnd::GetDlgItem(&dialog, id);
        if (auto* spin = dynamic_cast<QSpinBox*>(item))
            return spin->text();
        return dynamic_cast<QLineEdit&>(*item).text();
    }
    // The combo box signals a change only when the index differs from the current one, so choosing
    // the entry already selected would not set off any linking.
    static void Choose(Dlg& dialog, uint32_t id, int index) { Item<QComboBox>(dialog, id).setCurrentIndex(index); }
    static void Ok(Dlg& dialog) { Item<QPushButton>(dialog, Dlg::IdOk).click(); }
};

// The aspect of 1600 x 1200 is 4 : 3, so a width of 800 brings a height of 600, and a height of
// 300 a width of 400. Percent, print and fixed sizes are carried into the pixel boxes too: 50
// percent gives 800 x 600, and choosing the fixed width 640 gives 640 x 480.
TEST_F(DlgTqImgResizeTest, LinkedBoxesFollowWhatIsTyped) {
    using Ids = std::vector<std::pair<uint32_t, const char16_t*>>;
    // An empty record function means that the plain Record is used. The shown list names just the
    // boxes of interest for the row.
    const struct {
        const char* what;
        std::function<void(CTQImgSettings&)> record;
        std::function<void(Dlg&)> act;
        Ids shown;
    } rows[] = {
        {"pixel width with the aspect kept", {}, [](Dlg& d) { Type(d, Dlg::IdPixelWidth, u"800"_qs); },
         {{Dlg::IdPixelWidth, u"800"}, {Dlg::IdPixelHeight, u"600"}}},
        {"pixel height with the aspect kept", {}, [](Dlg& d) { Type(d, Dlg::IdPixelHeight, u"300"_qs); },
         {{Dlg::IdPixelWidth, u"400"}, {Dlg::IdPixelHeight, u"300"}}},
        {"pixel width, aspect free", [](CTQImgSettings& s) { s.KeepAspect = false; },
         [](Dlg& d) { Type(d, Dlg::IdPixelWidth, u"800"_qs); },
         {{Dlg::IdPixelWidth, u"800"}, {Dlg::IdPixelHeight, u"1200"}}},
        {"percent width", [](CTQImgSettings& s) { s.Type = Dlg::ModePercent; },
         [](Dlg& d) { Type(d, Dlg::IdPercentWidth, u"50"_qs); },
         {{Dlg::IdPercentWidth, u"50"}, {Dlg::IdPercentHeight, u"50"}, {Dlg::IdPixelWidth, u"800"},
          {Dlg::IdPixelHeight, u"600"}}},
        {"percent height against stored 100 and 200",
         [](CTQImgSettings& s) {
             // The stored percentages are 100 to 200, so a height of 50 brings a width of 25. The
             // pixel boxes keep the image's own aspect instead: the height is half of 1200, 600,
             // and the width follows from it as 800, not as 25 percent of 1600.
             s.Type = Dlg::ModePercent;
             s.PercHeight = 200;
         },
         [](Dlg& d) { Type(d, Dlg::IdPercentHeight, u"50"_qs); },
         {{Dlg::IdPercentWidth, u"25"}, {Dlg::IdPixelHeight, u"600"}, {Dlg::IdPixelWidth, u"800"}}},
        {"4 inches at 72 dots per inch", [](CTQImgSettings& s) { s.Type = Dlg::ModePrint; },
         [](Dlg& d) { Type(d, Dlg::IdPrintWidth, u"4"_qs); },
         {{Dlg::IdPixelWidth, u"288"}, {Dlg::IdPixelHeight, u"216"}, {Dlg::IdPrintHeight, u"3.000000"}}},
        {"2.54 centimetres at 100 dots per inch",
         [](CTQImgSettings& s) {
             // Unit 1 is centimetres. 2.54 of them are one inch, so 100 pixels at 100 dots per
             // inch; the height is then 75 pixels, or 0.75 inch, which is 1.905 centimetres.
             s.Type = Dlg::ModePrint;
             s.PrintUnits = 1;
             s.Res = 100;
         },
         [](Dlg& d) { Type(d, Dlg::IdPrintWidth, u"2.54"_qs); },
         {{Dlg::IdPixelWidth, u"100"}, {Dlg::IdPrintHeight, u"1.905000"}}},
        {"a new resolution gives the print width's pixels again", [](CTQImgSettings& s) { s.Type = Dlg::ModePrint; },
         [](Dlg& d) {
             // The order matters here. The width of 4 inches first gives 288 pixels at 72 dots per
             // inch, and the later resolution has to work them out again as 4 * 150 = 600.
             Type(d, Dlg::IdPrintWidth, u"4"_qs);
             Type(d, Dlg::IdResolution, u"150"_qs);
         },
         {{Dlg::IdPixelWidth, u"600"}}},
        {"a fixed width", [](CTQImgSettings& s) { s.Type = Dlg::ModeFixed; },
         [](Dlg& d) { Choose(d, Dlg::IdFixedWidth, 1); },
         {{Dlg::IdPixelWidth, u"640"}, {Dlg::IdPixelHeight, u"480"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh record and dialog for each row, so no row sees the linked values of the one
        // before.
        CTQImgSettings record = Record();
        if (row.record)
            row.record(record);
        auto dialog = Open(record);
        row.act(*dialog);
        for (const auto& [id, text] : row.shown)
            EXPECT_EQ(Text(*dialog, id), QString::fromUtf16(text)) << id;
    }
}

TEST_F(DlgTqImgResizeTest, PrintSizesAreShownAndReadInTheUsersLocale) {
    // Declared ahead of the dialog, so the German locale is in force when the dialog formats its
    // first texts and still when the dialog is destroyed.
    const UserLocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    CTQImgSettings record = Record();
    record.Type = Dlg::ModePrint;
    record.PrintUnits = 1;
    record.Res = 100;
    auto dialog = Open(record);
    // 1600 dots at 100 per inch: 16 inches, 40.64 centimetres.
    EXPECT_EQ(Text(*dialog, Dlg::IdPrintWidth), u"40,640000"_qs);
    // The comma is the German decimal sign and the dot its group sign, yet 2.54 has to be read as
    // the same number and not as 254.
    for (const QString& typed : {u"2,54"_qs, u"2.54"_qs}) {
        // Moves the pixel width away from 100 first. Otherwise the second round would find the 100
        // left by the first and pass even if the typed print width had been ignored.
        Type(*dialog, Dlg::IdPixelWidth, u"1"_qs);
        Type(*dialog, Dlg::IdPrintWidth, typed);
        EXPECT_EQ(Text(*dialog, Dlg::IdPixelWidth), u"100"_qs) << typed.toStdString();
        EXPECT_EQ(Text(*dialog, Dlg::IdPrintHeight), u"1,905000"_qs);
    }
    Ok(*dialog);
    CTQImgSettings out;
    dialog->GetSettings(out);
    // The width comes back in the chosen unit, so 2.54 centimetres and not 1 inch.
    EXPECT_DOUBLE_EQ(out.PrintWidth, 2.54);
}

TEST_F(DlgTqImgResizeTest, StoredFixedSizesSelectTheFirstEntryThatHoldsThem) {
    // Width and height are looked up separately. 700 skips 640 and takes 800, the first entry
    // large enough, and a height of 1 takes the smallest, 200. 2000 is larger than any entry, so
    // the last one of each list is taken, 1280 and 1024.
    const struct {
        int width, height;
        const char16_t* shownWidth;
        const char16_t* shownHeight;
    } rows[] = {{800, 600, u"800", u"600"}, {2000, 2000, u"1280", u"1024"}, {700, 1, u"800", u"200"}};
    for (const auto& row : rows) {
        CTQImgSettings record = Record();
        record.FixedWidth = row.width;
        record.FixedHeight = row.height;
        auto dialog = Open(record);
        EXPECT_EQ(Item<QComboBox>(*dialog, Dlg::IdFixedWidth).currentText(), QString::fromUtf16(row.shownWidth));
        EXPECT_EQ(Item<QComboBox>(*dialog, Dlg::IdFixedHeight).currentText(), QString::fromUtf16(row.shownHeight));
    }
}

TEST_F(DlgTqImgResizeTest, EachModeEnablesItsControls) {
    // Each row is checked against this whole list, so a control left enabled by mistake fails the
    // test as well as one wrongly disabled.
    const std::vector<uint32_t> controls = {
        Dlg::IdPixelWidth,  Dlg::IdPixelHeight,     Dlg::IdPercentWidth, Dlg::IdPercentHeight, Dlg::IdPrintWidth,
        Dlg::IdPrintUnit,   Dlg::IdPrintHeight,     Dlg::IdResolution,   Dlg::IdResolutionUnit, Dlg::IdFixedMode,
        Dlg::IdByWidth,     Dlg::IdByHeight,        Dlg::IdFixedWidth,   Dlg::IdFixedHeight,   Dlg::IdDpi,
        Dlg::IdDpiUnit};
    const struct {
        uint32_t radio;
        // The state of the aspect box. The fixed size radio button is enabled only while the
        // aspect is kept, which is why it is absent from the one row with false.
        bool kept;
        uint32_t side; // 0: By Width as the dialog starts
        std::vector<uint32_t> enabled;
    } rows[] = {
        {Dlg::IdPixelMode, true, 0, {Dlg::IdPixelWidth, Dlg::IdPixelHeight, Dlg::IdFixedMode}},
        {Dlg::IdPercentMode, true, 0, {Dlg::IdPercentWidth, Dlg::IdPercentHeight, Dlg::IdFixedMode}},
        {Dlg::IdPrintMode, false, 0,
         {Dlg::IdPrintWidth, Dlg::IdPrintUnit, Dlg::IdPrintHeight, Dlg::IdResolution, Dlg::IdResolutionUnit}},
        {Dlg::IdFixedMode, true, 0, {Dlg::IdFixedMode, Dlg::IdByWidth, Dlg::IdByHeight, Dlg::IdFixedWidth}},
        {Dlg::IdFixedMode, true, Dlg::IdByHeight,
         {Dlg::IdFixedMode, Dlg::IdByWidth, Dlg::IdByHeight, Dlg::IdFixedHeight}},
        {Dlg::IdDpiMode, true, 0, {Dlg::IdDpi, Dlg::IdDpiUnit, Dlg::IdFixedMode}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.radio);
        auto dialog = Open();
        // The aspect comes before the mode, since unchecking it while the fixed mode is on would
        // switch the dialog to pixel size.
        Item<QCheckBox>(*dialog, Dlg::IdKeepAspect).setChecked(row.kept);
        Item<QRadioButton>(*dialog, row.radio).setChecked(true);
        if (row.side)
            Item<QRadioButton>(*dialog, row.side).setChecked(true);
        // With no side chosen by the row, By Width has to be the one checked from the start, as
        // the expected list for fixed mode depends on it.
        if (!row.side) {
            EXPECT_TRUE(Item<QRadioButton>(*dialog, Dlg::IdByWidth).isChecked());
        }
        for (const uint32_t id : controls)
            EXPECT_EQ(CTQWnd::GetDlgItem(dialog.get(), id)->isEnabled(),
                      std::find(row.enabled.begin(), row.enabled.end(), id) != row.enabled.end())
                << id;
    }
}

// Fixed sizes are available only with the aspect kept, so taking it away has to move the dialog to
// a mode that is still allowed and not leave a disabled one checked.
TEST_F(DlgTqImgResizeTest, UncheckingTheAspectInFixedModeSwitchesToPixelSize) {
    CTQImgSettings record = Record();
    record.Type = Dlg::ModeFixed;
    auto dialog = Open(record);
    // Makes sure that the dialog really began in fixed mode; without this the checks below could
    // hold from the outset.
    EXPECT_TRUE(Item<QComboBox>(*dialog, Dlg::IdFixedWidth).isEnabled());
    Item<QCheckBox>(*dialog, Dlg::IdKeepAspect).setChecked(false);
    EXPECT_TRUE(Item<QRadioButton>(*dialog, Dlg::IdPixelMode).isChecked());
    for (const uint32_t id : {Dlg::IdFixedMode, Dlg::IdByWidth, Dlg::IdByHeight, Dlg::IdFixedWidth, Dlg::IdFixedHeight})
        EXPECT_FALSE(CTQWnd::GetDlgItem(dialog.get(), id)->isEnabled()) << id;
    EXPECT_TRUE(Item<QSpinBox>(*dialog, Dlg::IdPixelWidth).isEnabled());
}

TEST_F(DlgTqImgResizeTest, ResetGivesTheDefaultsWithTheImagesSize) {
    // Each value changed here differs from the one expected after Reset, so a control that Reset
    // passed over would show.
    CTQImgSettings record = Record();
    record.Type = Dlg::ModeDpi;
    // Reset has to go back to the image's 1600 x 1200, which the record carries in separate
    // fields, and not to this stored pixel width.
    record.Width = 10;
    record.PercWidth = 30;
    record.FixedWidth = 1280;
    record.Res = 300;
    record.PrintUnits = 2;
    record.Method = 2;
    record.KeepAspect = false;
    auto dialog = Open(record);
    Item<QPushButton>(*dialog, Dlg::IdReset).click();
    EXPECT_TRUE(Item<QRadioButton>(*dialog, Dlg::IdPixelMode).isChecked());
    // Both print sides are expected at 4. The linking would give a height of 3 for a width of 4,
    // so Reset must set the two without letting one box work out the other.
    const std::pair<uint32_t, const char16_t*> shown[] = {
        {Dlg::IdPixelWidth, u"1600"}, {Dlg::IdPixelHeight, u"1200"}, {Dlg::IdPercentWidth, u"100"},
        {Dlg::IdPercentHeight, u"100"}, {Dlg::IdResolution, u"72"}, {Dlg::IdPrintWidth, u"4.000000"},
        {Dlg::IdPrintHeight, u"4.000000"}};
    for (const auto& [id, text] : shown)
        EXPECT_EQ(Text(*dialog, id), QString::fromUtf16(text)) << id;
    EXPECT_EQ(Item<QComboBox>(*dialog, Dlg::IdFixedWidth).currentText(), u"800"_qs);
    EXPECT_EQ(Item<QComboBox>(*dialog, Dlg::IdFixedHeight).currentText(), u"600"_qs);
    EXPECT_EQ(Item<QComboBox>(*dialog, Dlg::IdPrintUnit).currentIndex(), 0);
    EXPECT_EQ(Item<QComboBox>(*dialog, Dlg::IdMethod).currentIndex(), 0);
    EXPECT_TRUE(Item<QCheckBox>(*dialog, Dlg::IdKeepAspect).isChecked());
}

TEST_F(DlgTqImgResizeTest, OkGivesTheRecordTheCommandReads) {
    auto dialog = Open();
    Item<QRadioButton>(*dialog, Dlg::IdDpiMode).setChecked(true);
    Type(*dialog, Dlg::IdDpi, u"300"_qs);
    Choose(*dialog, Dlg::IdDpiUnit, 1);
    Choose(*dialog, Dlg::IdMethod, 1);
    // The pixel boxes are disabled in this mode, but text set from code still reaches them and is
    // still linked, so the height becomes 600.
    Type(*dialog, Dlg::IdPixelWidth, u"800"_qs);
    Ok(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    CTQImgSettings out = Record();
    // GetSettings writes into a record that already has content. This value is outside the resize
    // part, so it shows whether the call leaves the rest alone.
    out.Brightness = 17;
    dialog->GetSettings(out);
    EXPECT_EQ(out.Type, Dlg::ModeDpi);
    EXPECT_EQ(out.DPIRes, 300);
    EXPECT_EQ(out.ResUnits, 1);
    // Unit 1 is dots per centimetre, so 300 of them make 300 * 2.54 = 762 dots per inch.
    EXPECT_EQ(out.GetResolutionDpi(), 762);
    EXPECT_EQ(out.Method, 1);
    EXPECT_EQ(std::pair(out.Width, out.Height), std::pair(800, 600));
    // The record came in with a fixed size of 1600 x 1200, which is beyond the lists, so OK gives
    // back the last entries that were selected in its place.
    EXPECT_EQ(std::pair(out.FixedWidth, out.FixedHeight), std::pair(1280, 1024));
    EXPECT_TRUE(out.KeepAspect);
    // Only the resize part is written.
    EXPECT_EQ(out.Brightness, 17);
}

TEST_F(DlgTqImgResizeTest, BoxesOutOfTheirRangesRefuseOk) {
    // The last row types a print size without choosing the print mode first, so the print boxes
    // are checked on OK there too, and with the message for a decimal number, not the one for an
    // integer.
    const struct {
        const char* what;
        std::function<void(Dlg&)> act;
        const char16_t* message;
    } rows[] = {
        {"pixel width 0", [](Dlg& d) { Type(d, Dlg::IdPixelWidth, u"0"_qs); },
         u"Please enter an integer between 1 and 32768."},
        {"pixel height 40000", [](Dlg& d) { Type(d, Dlg::IdPixelHeight, u"40000"_qs); },
         u"Please enter an integer between 1 and 32768."},
        {"a print size of 40000 pixels",
         [](Dlg& d) {
             Item<QRadioButton>(d, Dlg::IdPrintMode).setChecked(true);
             // 40 inches at 1000 dots per inch are 40000 pixels. Both entries are acceptable in
             // their own boxes, and it is the resulting pixel size that exceeds 32768.
             Type(d, Dlg::IdResolution, u"1000"_qs);
             Type(d, Dlg::IdPrintWidth, u"40"_qs);
         },
         u"Please enter an integer between 1 and 32768."},
        {"a print size of 0 pixels, the other side free",
         [](Dlg& d) {
             // With the aspect free the height keeps its valid value, so the width alone can cause
             // the refusal. 0.01 is just within the print range, but 0.01 * 72 = 0.72 of a pixel
             // counts as 0 pixels.
             Item<QCheckBox>(d, Dlg::IdKeepAspect).setChecked(false);
             Item<QRadioButton>(d, Dlg::IdPrintMode).setChecked(true);
             Type(d, Dlg::IdPrintWidth, u"0.01"_qs);
         },
         u"Please enter an integer between 1 and 32768."},
        {"a print size below 0.01", [](Dlg& d) { Type(d, Dlg::IdPrintHeight, u"0.001"_qs); },
         u"Please enter a number between 0.01 and 999999."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto dialog = Open();
        row.act(*dialog);
        Ok(*dialog);
        // A refused OK leaves the dialog open for correction. The click returns while the message
        // is still showing, which lets the test read it.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        ASSERT_NE(dialog->RangeMessage(), nullptr);
        EXPECT_EQ(dialog->RangeMessage()->text(), QString::fromUtf16(row.message));
        // Closes the message before the dialog is destroyed at the end of the round.
        dialog->RangeMessage()->close();
    }
}

TEST_F(DlgTqImgResizeTest, OutOfRangeRecordValuesAreHeldOnShow) {
    // Values outside a range go to its nearest end: type 9 to the last mode, width 0 to 1, percent
    // 40000 to 32768, method 5 to 2 and unit -3 to 0.
    CTQImgSettings record = Record();
    record.Type = 9;
    record.Width = 0;
    record.PercWidth = 40000;
    record.Method = 5;
    record.PrintUnits = -3;
    // With the aspect free no box is worked out from another, so each text checked below is that
    // box's own held value.
    record.KeepAspect = false;
    auto dialog = Open(record);
    EXPECT_TRUE(Item<QRadioButton>(*dialog, Dlg::IdDpiMode).isChecked());
    EXPECT_EQ(Text(*dialog, Dlg::IdPixelWidth), u"1"_qs);
    EXPECT_EQ(Text(*dialog, Dlg::IdPercentWidth), u"32768"_qs);
    EXPECT_EQ(Item<QComboBox>(*dialog, Dlg::IdMethod).currentIndex(), 2);
    EXPECT_EQ(Item<QComboBox>(*dialog, Dlg::IdPrintUnit).currentIndex(), 0);
    EXPECT_TRUE(Item<QSpinBox>(*dialog, Dlg::IdPixelWidth).isAccelerated());
    EXPECT_EQ(Item<QSpinBox>(*dialog, Dlg::IdPixelWidth).maximum(), 32768);
}

} // namespace
