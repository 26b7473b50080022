/*
 * Checks how the save dialog ties together the file type, the extension of the name, the format
 * code and the Options button. Make builds a dialog from an optional format code and a path, and
 * the tests read back its filters, name and choice or pick another type. The filter list and the
 * save formats run in parallel, the first counted from 1 and the second from 0. The last test
 * answers the nested options dialog from a queued callback.
 */
#include "imageeditor/DlgTQImgFileSaveAs.h"

#include "GuiTestApplication.h"
#include "TQWnd.h"
#include "shell/DlgFileSaveOptions.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using Dialog = CDlgTQImgFileSaveAs;

// Without a format the dialog receives a null pointer, meaning that the caller has no choice yet.
// The choice is a local, so its address must not be used after this function has returned.
std::unique_ptr<Dialog> Make(std::optional<int32_t> format, const QString& name = u"/tmp/Pictures/beach.jpg"_qs) {
    GuiTestApplication();
    SSaveFormatChoice choice;
    if (format)
        choice.Format = *format;
    return std::make_unique<Dialog>(format ? &choice : nullptr, name);
}

// The filter index of the type with the code, from 1.
int IndexOf(const Dialog& dialog, int32_t code) {
    // Position 0 in the formats is filter index 1. Zero is left to mean that no format has the
    // code, and callers subtract 1 to index the name filters.
    const auto& formats = dialog.GetSaveFormats().GetFormats();
    for (size_t i = 0; i < formats.size(); ++i)
        if (formats[i].Code == code)
            return int(i) + 1;
    return 0;
}

} // namespace

TEST(DlgTQImgFileSaveAsTest, TheTypesAreTheSaveFormatsInTheirOrder) {
    const auto dialog = Make(std::nullopt);
    const auto& formats = dialog->GetSaveFormats().GetFormats();
    const QStringList filters = dialog->nameFilters();
    ASSERT_EQ(filters.size(), qsizetype(formats.size()));
    EXPECT_EQ(filters.front(), u"JPEG Standard (*.jpg)"_qs);
    EXPECT_EQ(filters.back(), u"BMP 24-Bit Windows Bitmap (*.bmp)"_qs);
    for (size_t i = 0; i < formats.size(); ++i)
        EXPECT_EQ(filters[qsizetype(i)], formats[i].Name + u" (*"_qs + formats[i].Extension + u')');
    // With this option off, Qt asks before an existing file is replaced.
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(CTQWnd::GetDlgItem(dialog.get(), Dialog::IdOptions), dialog->OptionsButton());
    EXPECT_EQ(dialog->OptionsButton()->text(), u"&Options..."_qs);
}

TEST(DlgTQImgFileSaveAsTest, TheCallersFormatChoosesTheTypeTheNameAndTheOptions) {
    struct SCase {
        std::optional<int32_t> format;
        QString filter;
        QString name;
        bool options;
    } cases[] = {
        {std::nullopt, u"TIFF 24-Bit RGB (*.tif)"_qs, u"beach.tif"_qs, false},
        {1, u"JPEG Standard (*.jpg)"_qs, u"beach.jpg"_qs, true},
        {3, u"JPEG Lossless (*.jpg)"_qs, u"beach.jpg"_qs, false},
        {600, u"BMP 24-Bit Windows Bitmap (*.bmp)"_qs, u"beach.bmp"_qs, false},
    };
    for (const SCase& c : cases) {
        const auto dialog = Make(c.format);
        EXPECT_EQ(dialog->selectedNameFilter(), c.filter) << c.filter.toStdString();
        EXPECT_EQ(dialog->FileNameText(), c.name) << c.filter.toStdString();
        EXPECT_EQ(dialog->OptionsButton()->isEnabled(), c.options) << c.filter.toStdString();
    }
}

TEST(DlgTQImgFileSaveAsTest, AnUnknownFormatPreselectsNothingAndKeepsTheName) {
    const auto dialog = Make(12345);
    // One past the last valid index says that no type matches. With ten formats it would be 11.
    EXPECT_EQ(dialog->GetFilterIndex(), int(dialog->GetSaveFormats().GetFormats().size()) + 1);
    EXPECT_EQ(dialog->FileNameText(), u"beach.jpg"_qs);
    EXPECT_TRUE(dialog->OptionsButton()->isEnabled());
    // The unknown code is kept as given and not replaced by a default.
    EXPECT_EQ(dialog->GetChoice().Format, 12345);
}

TEST(DlgTQImgFileSaveAsTest, PickingATypeSetsTheExtensionCodeAndFlags) {
    struct SCase {
        int32_t picked;
        QString typed;
        QString name;
        uint32_t flags;
        bool options;
    } cases[] = {
        {301, u"beach.jpg"_qs, u"beach.png"_qs, 0, false},
        {2, u"beach.jpg"_qs, u"beach.jpg"_qs, 3, true},
        {200, u"beach.jpg"_qs, u"beach.gif"_qs, 4, false},
        {107, u"beach.jpg"_qs, u"beach.tif"_qs, 8, false},
        {201, QString(), u".gif"_qs, 0, false},
    };
    for (const SCase& c : cases) {
        const auto dialog = Make(1);
        dialog->findChild<QLineEdit*>(u"fileNameEdit"_qs)->setText(c.typed);
        const int n = IndexOf(*dialog, c.picked);
        dialog->selectNameFilter(dialog->nameFilters()[n - 1]);
        // selectNameFilter does not emit filterSelected, which Qt sends when the user picks a
        // type. The signal is raised by hand so that the dialog's handler runs.
        emit dialog->filterSelected(dialog->nameFilters()[n - 1]);
        EXPECT_EQ(dialog->FileNameText(), c.name) << c.picked;
        EXPECT_EQ(dialog->GetChoice().Format, c.picked);
        EXPECT_EQ(dialog->GetChoice().ExtraFlags, c.flags) << c.picked;
        EXPECT_EQ(dialog->OptionsButton()->isEnabled(), c.options) << c.picked;
    }
}

TEST(DlgTQImgFileSaveAsTest, OptionsChangesOnlyTheQualityAndOnlyOnOk) {
    struct SCase {
        int answer;
        bool changed;
    } cases[] = {{QDialog::Rejected, false}, {QDialog::Accepted, true}};
    for (const SCase& c : cases) {
        const auto dialog = Make(1);
        const SSaveFormatChoice before = dialog->GetChoice();
        // Queued before the click, because the click opens a modal dialog and does not return
        // until that is closed. The callback runs inside its event loop.
        QTimer::singleShot(0, [&c] {
            auto* options = dynamic_cast<CDlgFileSaveOptions*>(QApplication::activeModalWidget());
            ASSERT_NE(options, nullptr);
            if (auto* slider = options->findChild<QSlider*>())
                slider->setValue(slider->maximum());
            c.answer == QDialog::Accepted ? options->accept() : options->reject();
        });
        dialog->OptionsButton()->click();
        SSaveFormatChoice after = dialog->GetChoice();
        EXPECT_EQ(after.Quality != before.Quality, c.changed) << c.answer;
        // With the quality put back, comparing the whole structure shows that no other member was
        // changed.
        after.Quality = before.Quality;
        EXPECT_EQ(after, before);
    }
}
