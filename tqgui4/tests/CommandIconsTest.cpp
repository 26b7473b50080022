#include "CommandIcons.h"
#include "TQToolBar.h"
#include "TQGUIWinDefs.h"
#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QScopeGuard>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>

namespace {

// Restores the process's icon theme and search paths when a test changed them.
auto KeepTheme() {
    return qScopeGuard([name = QIcon::themeName(), paths = QIcon::themeSearchPaths()] {
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(name);
    });
}

// A theme of no icons at all, as a desktop whose theme lacks a name looks to the table.
void UseEmptyTheme(const TempFolder& folder) {
    QDir().mkpath(folder.Folder() + u"/Empty"_qs);
    QFile index(folder.Folder() + u"/Empty/index.theme"_qs);
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Empty\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    QIcon::setThemeSearchPaths({folder.Folder()});
    QIcon::setThemeName(u"Empty"_qs);
}

// A glyph is readable: some of its pixels are drawn, far from all, and it is no filled tile.
void ExpectReadableGlyph(const QIcon& icon, uint32_t command) {
    ASSERT_FALSE(icon.isNull()) << command;
    const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    const int area = image.width() * image.height();
    EXPECT_GT(drawn, area / 50) << command;
    EXPECT_LT(drawn, area * 6 / 10) << command;
}

TEST(CommandIconsTest, EveryMappedNameResolvesInTheInstalledTheme) {
    const auto restore = KeepTheme();
    QIcon::setThemeName(QString());
    CCommandIcons::UseInstalledThemeWhenNone();
    int named = 0;
    for (const uint32_t command : CCommandIcons::Commands()) {
        const QString name = CCommandIcons::ThemeName(command);
        if (name.isEmpty())
            continue;
        ++named;
        EXPECT_TRUE(QIcon::hasThemeIcon(name)) << name.toStdString() << " of " << command;
        EXPECT_EQ(CCommandIcons::Icon(command).name(), name);
    }
    EXPECT_GT(named, 0);
}

TEST(CommandIconsTest, TheInstalledThemeIsTakenOnlyWhereTheDesktopNamesNone) {
    const auto restore = KeepTheme();
    const QString installed = QString::fromLatin1(CCommandIcons::InstalledTheme);
    const std::map<QString, QString> cases = {
        {QString(), installed}, {u"hicolor"_qs, installed}, {u"ChosenByTheDesktop"_qs, u"ChosenByTheDesktop"_qs}};
    for (const auto& [desktop, taken] : cases) {
        QIcon::setThemeName(desktop);
        CCommandIcons::UseInstalledThemeWhenNone();
        EXPECT_EQ(QIcon::themeName(), taken) << desktop.toStdString();
    }
}

TEST(CommandIconsTest, AMissingNameFallsBackToThePictureGivenElseToAReadableGlyph) {
    const auto restore = KeepTheme();
    TempFolder folder;
    UseEmptyTheme(folder);
    QPixmap red(16, 16);
    red.fill(Qt::red);
    const QIcon picture(red);
    EXPECT_EQ(CCommandIcons::Icon(57600, picture).cacheKey(), picture.cacheKey());
    for (const uint32_t command : CCommandIcons::Commands())
        ExpectReadableGlyph(CCommandIcons::Icon(command), command);
    EXPECT_TRUE(CCommandIcons::Icon(1).isNull());
    EXPECT_TRUE(CCommandIcons::GlyphPicture(1, 16, Qt::black, false).isNull());
}

// The HTML window's edit bar: theme icons where the theme has them, its own pictures for
// the rest, and never an empty button, also under a theme without any icon.
TEST(CommandIconsTest, TheHTMLEditBarShowsThemeIconsAndNoEmptyButton) {
    const auto restore = KeepTheme();
    for (const bool emptyTheme : {false, true}) {
        TempFolder folder;
        if (emptyTheme)
            UseEmptyTheme(folder);
        else
            CCommandIcons::UseInstalledThemeWhenNone();
        QWidget owner;
        CTQToolBar bar;
        ASSERT_TRUE(bar.CreateEx(&owner, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, CBRS_ALIGN_TOP, CRect{}, 12001));
        ASSERT_TRUE(bar.LoadToolBar(12001));
        for (int i = 0; i < bar.GetCount(); ++i) {
            const uint32_t command = bar.GetItemID(i);
            if (command == 0)
                continue;
            const QIcon icon = bar.actions()[i]->icon();
            EXPECT_FALSE(icon.isNull()) << command;
            const QString name = CCommandIcons::ThemeName(command);
            EXPECT_EQ(icon.name() == name && !name.isEmpty(), !emptyTheme && !name.isEmpty()) << command;
        }
    }
}

} // namespace
