#pragma once

#include "dbwindow/DBView.h"
#include "foundation/TQResources.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The database view with its reach into its windows recorded: each filling of a thumbnail
// window, each collection of a selection, each hint a window hears, the beeps; and a read
// of a category's files that fails when the test says so.
class SpyDBView : public CDBView {
public:
    using CDBView::ShowFolder;
    using CDBView::ShowCategory;
    using CDBView::ShowBookmarks;
    using CDBView::ShowSelectionTemplate;

    struct SFill {
        const CThumbWindow* window;
        size_t files;
        uint32_t owner;
        double scale;
    };

    void ShowFilesIn(CThumbWindow& window, const std::vector<uint32_t>& files, uint32_t owner,
                     double scale) override {
        fills.push_back({&window, files.size(), owner, scale});
        if (const std::function<void()> once = std::exchange(duringFill, nullptr))
            once();
        CDBView::ShowFilesIn(window, files, owner, scale);
    }
    bool CollectSelection(CThumbWindow& window, std::vector<uint32_t>& files) override {
        ++collections;
        return CDBView::CollectSelection(window, files);
    }
    void HintToThumbWindow(CThumbWindow& window, TQView* sender, intptr_t hint, const CDocHint* object) override {
        windowHints.push_back({&window, hint, object ? object->Code : -1});
        CDBView::HintToThumbWindow(window, sender, hint, object);
    }
    uint32_t ReadCategoryFiles(uint32_t category, std::vector<uint32_t>& files) override {
        return categoryReadCode ? categoryReadCode : CDBView::ReadCategoryFiles(category, files);
    }
    void Beep() override { ++beeps; }
    uint32_t TrackMenu(QMenu& menu, const QPoint&) override {
        std::vector<std::pair<QString, uint32_t>> items;
        for (const QAction* action : menu.actions())
            items.emplace_back(action->isSeparator() ? QString() : action->text(), CTQResources::CommandOf(action));
        menus.push_back(items);
        return menuChoice;
    }
    bool HasThumbLens() const override { return lensResult.has_value(); }
    // The program's own popup, which the spy replaces.
    bool RunProgramsThumbLens(SThumbLens& lens, const QPoint& at) { return CDBView::RunThumbLens(lens, at); }
    bool RunThumbLens(SThumbLens& lens, const QPoint&) override {
        lenses.push_back(lens);
        if (lensResult)
            lens = *lensResult;
        return lensResult.has_value();
    }
    QString ShownFolderLocation() const override {
        return shownLocation ? *shownLocation : CDBView::ShownFolderLocation();
    }
    int64_t EngineStamp() const override { return engineStamp ? CDBView::EngineStamp() : stamp; }

    int Fills(const CThumbWindow& window) const {
        return int(std::count_if(fills.begin(), fills.end(), [&](const SFill& f) { return f.window == &window; }));
    }
    void Forget() {
        fills.clear();
        windowHints.clear();
        collections = 0;
    }

    struct SWindowHint {
        const CThumbWindow* window;
        intptr_t hint;
        int32_t code;
    };
    std::vector<SFill> fills;
    std::vector<SWindowHint> windowHints;
    int collections = 0;
    int beeps = 0;
    uint32_t categoryReadCode = 0;
    // The engine's change stamp as the view reads it: a test's change moves it on; the
    // engine's own when engineStamp is set.
    int64_t stamp = 1;
    bool engineStamp = false;
    // Each tracked menu's items: text (empty for a separator) and command.
    std::vector<std::vector<std::pair<QString, uint32_t>>> menus;
    uint32_t menuChoice = 0;
    std::optional<QString> shownLocation;
    // What the size popup saw, and what it gives back (none: no popup in the program).
    std::vector<SThumbLens> lenses;
    std::optional<SThumbLens> lensResult;
    // Runs once, at the next filling.
    std::function<void()> duringFill;
};
