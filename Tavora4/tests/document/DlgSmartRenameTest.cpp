// The smart rename dialog: its list, the preview of new names, the checks at OK, the
// order of the files and what it remembers.
#include "FileProcessorFixture.h"

#include "TQProfile.h"
#include "TQSortDefinition.h"
#include "document/DlgSmartRename.h"
#include "document/SRMaskCombo.h"
#include "document/SRSpinBox.h"
#include "foundation/TQVarButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;

class DlgSmartRenameTest : public FileProcessorFixture {
protected:
    DlgSmartRenameTest() { Settings().Data.BuddyFlags = 0; }

    // Three files a.jpg, b.jpg and c.JPG in a scanned folder, in that order.
    std::vector<uint32_t> Letters() {
        const QString folder = Folder(u"letters"_qs);
        EXPECT_TRUE(QDir().mkpath(folder));
        WriteFile(folder + u"/a.jpg"_qs, Jpeg(1));
        WriteFile(folder + u"/b.jpg"_qs, Jpeg(2));
        WriteFile(folder + u"/c.JPG"_qs, Jpeg(3));
        CNotificationTarget progress;
        EXPECT_EQ(Engine().ScanFolder(folder, {u"*.jpg"_qs, u"*.JPG"_qs}, {}, 0, &progress, 1), 10001u);
        return {FileOid(folder, u"a.jpg"_qs), FileOid(folder, u"b.jpg"_qs), FileOid(folder, u"c.JPG"_qs)};
    }
    std::unique_ptr<CDlgSmartRename> Dialog(const std::vector<uint32_t>& files, uint32_t sourceOid = 0) {
        auto dialog = std::make_unique<CDlgSmartRename>(m_document, CQDLBlobDB::SSelector{1, sourceOid}, nullptr);
        EXPECT_TRUE(dialog->SetFiles(files));
        dialog->OnInitDialog();
        return dialog;
    }
    static void Preview(CDlgSmartRename& dialog, const QString& mask, int start = 1, int step = 1) {
        dialog.MaskBox()->setEditText(mask);
        dialog.StartSpin()->setValue(start);
        dialog.StepSpin()->setValue(step);
        dialog.UpdatePreview();
    }
    static QStringList Column(CDlgSmartRename& dialog, int column) {
        QStringList texts;
        const QAbstractItemModel* model = dialog.List()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts.push_back(model->index(row, column).data().toString());
        return texts;
    }
    static QStringList Masks(const QComboBox& box) {
        QStringList masks;
        for (int i = 0; i < box.count(); ++i)
            masks.push_back(box.itemText(i));
        return masks;
    }
    static void Select(CDlgSmartRename& dialog, int row) {
        dialog.List()->selectionModel()->select(dialog.List()->model()->index(row, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
};

// Read-only files are left out of the list with a warning; the others keep their order.
TEST_F(DlgSmartRenameTest, ReadOnlyFilesAreLeftOutWithAWarning) {
    MakeShots();
    const std::vector<uint32_t> shots = Masters();
    ASSERT_EQ(::chmod(QFile::encodeName(Src(u"img1.jpg"_qs)).constData(), 0444), 0);
    m_boxes.clear();
    const auto dialog = Dialog(shots);
    EXPECT_EQ(Column(*dialog, 0), (QStringList{u"img0.jpg"_qs, u"img2.jpg"_qs}));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(m_boxes[0].text.startsWith(u"Some files are read-only"_qs));
    EXPECT_EQ(m_boxes[0].style, MB_OK | MB_ICONWARNING);
    CDlgSmartRename unknown(m_document, {}, nullptr);
    EXPECT_FALSE(unknown.SetFiles({0xFFFFFFu}));
}

// Without remembered masks the two defaults are offered, the first chosen; the list has
// its two columns and the dialog its title, and the preview waits a second at first.
TEST_F(DlgSmartRenameTest, ANewDialogOffersTheDefaultMasks) {
    const auto dialog = Dialog(Letters());
    EXPECT_EQ(dialog->windowTitle(), u"Smart Rename"_qs);
    EXPECT_EQ(Masks(*dialog->MaskBox()), (QStringList{u"*###"_qs, u"img_{Image.EXIFDateYYYYMMDD}_######"_qs}));
    EXPECT_EQ(dialog->MaskBox()->currentText(), u"*###"_qs);
    EXPECT_EQ(dialog->SortPresetBox()->itemText(0), u"{ Manual }"_qs);
    EXPECT_EQ(dialog->List()->model()->headerData(0, Qt::Horizontal).toString(), u"Old file name"_qs);
    EXPECT_EQ(dialog->List()->model()->headerData(1, Qt::Horizontal).toString(), u"New file name"_qs);
    EXPECT_TRUE(dialog->PreviewTimer().isActive());
    EXPECT_EQ(dialog->PreviewTimer().interval(), 1000);
    EXPECT_FALSE(dialog->KeepHighestBox()->isChecked());
    EXPECT_EQ(dialog->StartSpin()->value(), 0);
    EXPECT_EQ(dialog->StepSpin()->value(), 1);
    dialog->MaskBox()->setEditText(u"x*"_qs);
    EXPECT_EQ(dialog->PreviewTimer().interval(), 500);
}

// The mask *_### from 7 by 5 numbers the files in list order, keeping each extension, and
// the next series starts at 22; what the dialog shows.
TEST_F(DlgSmartRenameTest, ThePreviewShowsNumberedNames) {
    const auto dialog = Dialog(Letters());
    Preview(*dialog, u"*_###"_qs, 7, 5);
    EXPECT_EQ(Column(*dialog, 0), (QStringList{u"a.jpg"_qs, u"b.jpg"_qs, u"c.JPG"_qs}));
    EXPECT_EQ(Column(*dialog, 1), (QStringList{u"a_007.jpg"_qs, u"b_012.jpg"_qs, u"c_017.JPG"_qs}));
    EXPECT_EQ(dialog->GetNextSeries(), 22);
    EXPECT_TRUE(dialog->Warning()->isHidden());
    dialog->resize(dialog->sizeHint().expandedTo(QSize(500, 400)));
    const QImage shown = dialog->grab().toImage();
    EXPECT_FALSE(shown.isNull());
    EXPECT_TRUE(shown.save(m_env.Home() + u"/smart-rename.png"_qs));
    std::vector<SRenameEntry> entries;
    dialog->GetRenameList(entries);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].NewName, u"c_017.JPG"_qs);
}

// A mask that gives two files of a folder one name marks them all and shows the warning,
// and OK keeps the dialog open; so does a name with nothing before its extension.
TEST_F(DlgSmartRenameTest, OkRefusesDuplicatesAndEmptyNames) {
    const struct {
        const char* name;
        QString mask;
        bool warning;
        QString box;
    } cases[] = {
        {"duplicates", u"x"_qs, true, u"This mask creates duplicate file names"_qs},
        {"nothing before the extension", u"/a//"_qs, true, u"The resulting file name for 'a.jpg' is empty!"_qs},
    };
    const std::vector<uint32_t> files = Letters();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dialog = Dialog(files);
        Preview(*dialog, c.mask);
        EXPECT_EQ(dialog->Warning()->isVisible() || !dialog->Warning()->isHidden(), c.warning);
        // The warning shows white on red.
        const QImage shown = dialog->grab().toImage();
        const QPoint corner = dialog->Warning()->geometry().topLeft() + QPoint(1, 1);
        EXPECT_EQ(shown.pixelColor(corner) == QColor(Qt::red), c.warning);
        if (c.mask == u"x"_qs) {
            EXPECT_EQ(Column(*dialog, 1), (QStringList{u"--> x.jpg"_qs, u"--> x.jpg"_qs, u"--> x.JPG"_qs}));
        }
        m_boxes.clear();
        dialog->OnOK();
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_TRUE(m_boxes[0].text.startsWith(c.box)) << m_boxes[0].text.toStdString();
        EXPECT_EQ(m_boxes[0].style, MB_OK | MB_ICONWARNING);
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_TRUE(Settings().Data.RenameMaskHistory.isEmpty());
    }
}

// Duplicates are names of one folder that are equal ignoring case; the same name in two
// folders is none.
TEST_F(DlgSmartRenameTest, DuplicatesAreEqualNamesOfOneFolder) {
    const struct {
        const char* name;
        std::vector<std::pair<uint32_t, QString>> entries; // folder, new name
        std::vector<uint16_t> states;
    } cases[] = {
        {"different names", {{1, u"a.jpg"_qs}, {1, u"b.jpg"_qs}}, {0, 0}},
        {"one name in two folders", {{1, u"x.jpg"_qs}, {2, u"x.jpg"_qs}}, {0, 0}},
        {"case only", {{1, u"x.jpg"_qs}, {1, u"X.JPG"_qs}, {1, u"y.jpg"_qs}}, {1, 1, 0}},
        {"three of one", {{3, u"z.jpg"_qs}, {1, u"z.jpg"_qs}, {3, u"z.jpg"_qs}, {3, u"z.jpg"_qs}}, {1, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SRenameEntry> entries;
        for (const auto& [folder, name] : c.entries)
            entries.push_back({u"old.jpg"_qs, 1, folder, name, 1, false});
        const bool any = CDlgSmartRename::MarkDuplicates(entries);
        std::vector<uint16_t> states;
        for (const SRenameEntry& entry : entries)
            states.push_back(entry.State);
        EXPECT_EQ(states, c.states);
        EXPECT_EQ(any, std::count(c.states.begin(), c.states.end(), 1) > 0);
    }
}

// A sort preset orders the list; moving a row up or down swaps it with its neighbour,
// renumbers, keeps it selected and sets the preset back to manual.
TEST_F(DlgSmartRenameTest, PresetsAndMoveButtonsOrderTheFiles) {
    std::vector<CTQSortDefinition> definitions = Engine().SortDefinitions();
    CTQSortDefinition descending;
    descending.Name() = u"Names backwards"_qs;
    STQSortItemDefinition item;
    item.Attribute = STQSortItemDefinition::FileName;
    item.Order = STQSortItemDefinition::Descending;
    descending.Items().push_back(item);
    definitions.push_back(descending);
    ASSERT_EQ(Engine().SetSortDefinitions(definitions), 10001u);
    const auto dialog = Dialog(Letters());
    const int preset = dialog->SortPresetBox()->findText(u"Names backwards"_qs);
    ASSERT_GT(preset, 0);
    Preview(*dialog, u"*_#"_qs);
    dialog->SortPresetBox()->setCurrentIndex(preset);
    dialog->OnSortPreset(preset);
    EXPECT_EQ(Column(*dialog, 0), (QStringList{u"c.JPG"_qs, u"b.jpg"_qs, u"a.jpg"_qs}));
    EXPECT_EQ(Column(*dialog, 1), (QStringList{u"c_1.JPG"_qs, u"b_2.jpg"_qs, u"a_3.jpg"_qs}));

    Select(*dialog, 0);
    EXPECT_FALSE(dialog->UpButton()->isEnabled());
    EXPECT_TRUE(dialog->DownButton()->isEnabled());
    dialog->OnDown();
    EXPECT_EQ(Column(*dialog, 1), (QStringList{u"b_1.jpg"_qs, u"c_2.JPG"_qs, u"a_3.jpg"_qs}));
    EXPECT_EQ(dialog->SortPresetBox()->currentIndex(), 0);
    EXPECT_EQ(dialog->List()->selectionModel()->selectedRows().front().row(), 1);
    dialog->OnDown();
    EXPECT_EQ(Column(*dialog, 0), (QStringList{u"b.jpg"_qs, u"a.jpg"_qs, u"c.JPG"_qs}));
    EXPECT_TRUE(dialog->UpButton()->isEnabled());
    EXPECT_FALSE(dialog->DownButton()->isEnabled());
    dialog->OnUp();
    EXPECT_EQ(Column(*dialog, 0), (QStringList{u"b.jpg"_qs, u"c.JPG"_qs, u"a.jpg"_qs}));
    // Light-table presets are offered only for a window of its own.
    const QString light = Engine().SortDefinitions()[1].IsLightTableSort() ? Engine().SortDefinitions()[1].Name()
                                                                            : QString();
    if (!light.isEmpty()) {
        EXPECT_LT(dialog->SortPresetBox()->findText(light), 0);
        EXPECT_GT(Dialog(Letters(), 5)->SortPresetBox()->findText(light), 0);
    }
}

// OK keeps the settings and puts the mask first among at most ten remembered masks, an
// equal one moved to the front; the next dialog opens with them, and with the box
// checked it starts at the next series number.
TEST_F(DlgSmartRenameTest, SettingsAndMasksSurviveAReopen) {
    const std::vector<uint32_t> files = Letters();
    QStringList history;
    for (int i = 0; i < 10; ++i)
        history.push_back(u"mask%1_#"_qs.arg(i));
    Settings().Data.RenameMaskHistory = history;
    {
        const auto dialog = Dialog(files);
        EXPECT_EQ(Masks(*dialog->MaskBox()), history);
        Preview(*dialog, u"mask4_#"_qs, 7, 5);
        dialog->NumberingBox()->setCurrentIndex(2);
        dialog->CaseSensitiveBox()->setChecked(true);
        dialog->KeepHighestBox()->setChecked(true);
        dialog->OnOK();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
    QStringList expected = history;
    expected.removeAll(u"mask4_#"_qs);
    expected.prepend(u"mask4_#"_qs);
    EXPECT_EQ(Settings().Data.RenameMaskHistory, expected);
    EXPECT_EQ(CTQProfile::GetInt(u"SmartRenamer"_qs, u"NextSeries"_qs, -1), 22);
    {
        const auto dialog = Dialog(files);
        EXPECT_EQ(dialog->MaskBox()->currentText(), u"mask4_#"_qs);
        EXPECT_EQ(dialog->StartSpin()->value(), 22);
        EXPECT_EQ(dialog->StepSpin()->value(), 5);
        EXPECT_EQ(dialog->NumberingBox()->currentIndex(), 2);
        EXPECT_TRUE(dialog->CaseSensitiveBox()->isChecked());
        EXPECT_TRUE(dialog->KeepHighestBox()->isChecked());
        Preview(*dialog, u"new_#"_qs, 22, 5);
        dialog->KeepHighestBox()->setChecked(false);
        dialog->OnOK();
    }
    EXPECT_EQ(Settings().Data.RenameMaskHistory.size(), 10);
    EXPECT_EQ(Settings().Data.RenameMaskHistory.front(), u"new_#"_qs);
    EXPECT_FALSE(Settings().Data.RenameMaskHistory.contains(u"mask9_#"_qs));
    EXPECT_EQ(CTQProfile::GetInt(u"SmartRenamer"_qs, u"NextSeries"_qs, 0), -1);
    EXPECT_EQ(CTQProfile::GetInt(u"SmartRenamer"_qs, u"Series"_qs, 0), 22);
    const auto dialog = Dialog(files);
    EXPECT_EQ(dialog->StartSpin()->value(), 22);
    EXPECT_FALSE(dialog->KeepHighestBox()->isChecked());
}

// The variables button writes into the mask's edit and the preview follows at once.
TEST_F(DlgSmartRenameTest, TheVariablesButtonUpdatesThePreviewAtOnce) {
    int picks = 0;
    const CTQVarButton::PickHook previous = CTQVarButton::SetPickHook([&picks](bool, const std::vector<QString>&) {
        ++picks;
        return std::optional<QString>(u"Image.Name"_qs);
    });
    const auto dialog = Dialog(Letters());
    dialog->MaskBox()->setEditText(u"x_"_qs);
    dialog->MaskBox()->Edit()->setCursorPosition(2);
    auto* button = dialog->findChild<CTQVarButton*>();
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(dialog->MaskBox()->currentText(), u"x_{Image.Name}"_qs);
    EXPECT_FALSE(dialog->PreviewTimer().isActive());
    // Without the variable tables of a running program the reference stays as it is.
    EXPECT_TRUE(Column(*dialog, 1).front().contains(u"x_"_qs));
    CTQVarButton::SetPickHook(previous);
}

// The rows show the state icons, the duplicate's apart, and with the box checked the
// files' thumbnails sized to the list's icons, a duplicate's framed in red.
TEST_F(DlgSmartRenameTest, RowsShowStateIconsOrThumbnails) {
    const auto dialog = Dialog(Letters());
    const auto picture = [&](int row) {
        return dialog->List()->model()->index(row, 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
    };
    Preview(*dialog, u"*"_qs);
    const QImage normal = picture(0);
    EXPECT_EQ(normal.size(), QSize(16, 16));
    Preview(*dialog, u"x"_qs);
    EXPECT_NE(picture(0), normal);
    dialog->ThumbnailsBox()->setChecked(true);
    const QImage marked = picture(0);
    ASSERT_FALSE(marked.isNull());
    EXPECT_EQ(marked.height(), dialog->List()->iconSize().height());
    EXPECT_GT(marked.height(), 16);
    EXPECT_EQ(marked.pixelColor(1, 1), QColor(Qt::red));
    Preview(*dialog, u"*"_qs);
    EXPECT_NE(picture(0).pixelColor(1, 1), QColor(Qt::red));
}

// The arrows step by 1 at once, by 5 after a second held and by 10 after three seconds.
TEST(SRSpinBox, HeldArrowsStepFaster) {
    const struct {
        std::chrono::steady_clock::duration held;
        int step;
    } cases[] = {{0s, 1}, {999ms, 1}, {1s, 5}, {2999ms, 5}, {3s, 10}, {60s, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(CSRSpinBox::Increment(c.held), c.step) << c.held.count();
}

} // namespace
