/*
 * Checks image editor windows inside the main window: their shared tool bar, icon, keys, menus and
 * prompts, and the fit after a restore. The fixture registers two document templates with the same
 * fake document and counting view but different ids and frame classes, so a difference between
 * their windows comes from the frame side. Window tests go from Open through Press or direct
 * window calls to the catcher or the view's counter. Menu and prompt tests open no document; they
 * call Register, then flatten a menu with Rows or Commands or look up texts by command. Posted
 * events are pumped by hand before results are read.
 */
#include "MainFrameFixture.h"

#include "CommandCatcher.h"
#include "FakeDatabaseDocument.h"
#include "RecordingView.h"
#include "TQStringTable.h"
#include "TQToolBar.h"
#include "ToolBarImages.h"
#include "foundation/TQResources.h"
#include "imageeditor/ITQImgDocView.h"
#include "imageeditor/TQImgChildFrame.h"
#include "imageeditor/TQImgEditorResources.h"
#include "shell/TQMultiDocTemplate.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QTest>
#include <set>
#include <string>
#include <vector>

namespace {

// A view of an image window that counts the fits of its frame.
class FittingView : public RecordingView, public ITQImgDocView {
public:
    FittingView() { setFocusPolicy(Qt::StrongFocus); }
    void ShowBitmap(const LBitmap&, double) override {}
    void UpdateStatusInfo(bool) override {}
    // There is no bitmap behind this view, so code that asks for one has to cope with null.
    const LBitmap* GetDisplayBitmap() const override { return nullptr; }
    // Counts calls instead of resizing, so a test can tell one fit from none or from two.
    void FitFrameToImage() override { ++fits; }
    int fits = 0;
};

// Tests borrow the frame and both templates as raw pointers; the fixture itself owns only the
// catcher, which sits as an event filter on the main frame between SetUp and TearDown.
class TQImgChildFrameTest : public MainFrameFixture {
protected:
    // The frame pointer is set first because TearDown runs even when the assertion below ends
    // SetUp early, and it dereferences that pointer.
    void SetUp() override {
        frame = &Frame();
        frame->show();
        QApplication::setActiveWindow(frame);
        // Qt matches shortcuts and gives keyboard focus only in the active window, so the key
        // tests need the activation to have really happened, not just to have been requested.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        images = AddTemplate(2600, [] { return std::make_unique<CTQImgChildFrame>(); });
        databases = AddTemplate(129, [] { return std::make_unique<TQChildFrame>(); });
        frame->installEventFilter(&catcher);
    }
    // The filter comes off before the windows close, so commands sent during closing no longer
    // reach the catcher. The event pump then lets the closing finish before the base fixture is
    // torn down.
    void TearDown() override {
        frame->removeEventFilter(&catcher);
        frame->GetMdiArea()->closeAllSubWindows();
        QCoreApplication::processEvents();
    }
    // Builds a template whose windows all hold a FakeDatabaseDocument and a FittingView; the
    // caller chooses just the id and the frame class.
    TQMultiDocTemplate* AddTemplate(uint32_t id, TQMultiDocTemplate::FrameFactory frames) {
        auto made = std::make_unique<TQMultiDocTemplate>(
            id, u"Doc"_qs, [] { return std::make_unique<FakeDatabaseDocument>(); }, std::move(frames),
            [] { return std::make_unique<FittingView>(); });
        made->SetMdiArea(frame->GetMdiArea());
        // The raw pointer has to be taken before the move, since made is null once the application
        // has taken ownership.
        TQMultiDocTemplate* kept = made.get();
        m_app->AddDocTemplate(std::move(made));
        return kept;
    }
    // Opens a document with an empty path and returns whichever child window is active afterwards,
    // relying on the new window becoming the active one. The result is null if that window is not
    // a TQChildFrame, so callers assert it before use.
    TQChildFrame* Open(TQMultiDocTemplate* docTemplate) {
        EXPECT_NE(docTemplate->OpenDocumentFile(QString(), true), nullptr);
        QCoreApplication::processEvents();
        return dynamic_cast<TQChildFrame*>(frame->GetMdiArea()->activeSubWindow());
    }
    // Sends one key to the child's view and returns the commands caught during that press alone,
    // since the list is cleared first. The caller must already have made the child the active
    // sub-window; focus goes to the view so that the key starts there and shortcuts resolve as
    // they would for a user.
    std::vector<uint32_t> Press(TQChildFrame* child, QKeyCombination key) {
        catcher.commands.clear();
        QWidget* view = child->GetActiveView();
        view->setFocus();
        QTest::keyClick(view, key.key(), key.keyboardModifiers());
        QCoreApplication::processEvents();
        return catcher.commands;
    }

    CMainFrame* frame = nullptr;
    TQMultiDocTemplate* images = nullptr;
    TQMultiDocTemplate* databases = nullptr;
    CommandCatcher catcher;
};

// Every row of a menu: "-" for a separator, "text id" for an item, "[title]" then the
// rows of a pop-up and "[end]".
void Rows(const QMenu& menu, std::vector<std::string>& out) {
    // Walks depth first, so nesting shows as bracketed rows: two "[end]" rows in succession close
    // an inner pop-up and then the one around it.
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            out.push_back("-");
        } else if (const QMenu* popup = action->menu()) {
            out.push_back("[" + popup->title().toStdString() + "]");
            Rows(*popup, out);
            out.push_back("[end]");
        } else {
            // The raw action text is kept, with its ampersands and the tab before the shortcut, so
            // comparing rows also checks mnemonics and shortcut labels. An item reads like
            // "&Delete 33077".
            out.push_back(action->text().toStdString() + " " + std::to_string(CTQResources::CommandOf(action)));
        }
    }
}

// The command of every item of a menu and its pop-ups.
void Commands(const QMenu& menu, std::vector<uint32_t>& out) {
    // Commands found in several pop-ups are listed once for each place; nothing is merged. The
    // pop-up action itself adds no entry, only its contents do.
    for (const QAction* action : menu.actions()) {
        if (const QMenu* popup = action->menu())
            Commands(*popup, out);
        else if (!action->isSeparator())
            out.push_back(CTQResources::CommandOf(action));
    }
}

} // namespace

// Two image frames share one bar, which counts them: 2 after both open, 1 after the second closes,
// 0 after the first. The bar may hide only at 0, so closing one window must not take it from the
// other.
TEST_F(TQImgChildFrameTest, TheImageToolBarStaysWhileAnImageFrameIsOpen) {
    TQChildFrame* first = Open(images);
    TQChildFrame* second = Open(images);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(frame->ImageToolBarCount(), 2);
    second->close();
    // processEvents does not deliver deferred deletions, so they are sent explicitly. Without this
    // the closed frame could still exist, and be counted, when the next line reads the count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->ImageToolBarCount(), 1);
    EXPECT_FALSE(frame->GetImageToolBar().isHidden());
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->ImageToolBarCount(), 0);
    EXPECT_TRUE(frame->GetImageToolBar().isHidden());
    // The template keeps no menu of a closed frame.
    EXPECT_EQ(images->GetSharedMenu(), nullptr);
}

// The main frame's image tool bar: the editor's buttons in their order, each with its tip
// and prompt, a picture of its own on the normal strip and another on the hot one.
TEST_F(TQImgChildFrameTest, TheImageToolBarHasTheEditorsButtonsWithPicturesAndTips) {
    // A 0 stands for a separator. The list has 19 commands in six groups, split by five
    // separators, and the 19 is used again for the count of distinct pictures at the end.
    const std::vector<uint32_t> order{32989, 32990, 32987, 34172, 0,     57603, 57604, 57611,
                                      0,     33077, 0,     33034, 34304, 34265, 0,     33035,
                                      33061, 33062, 33063, 0,     34207, 34205, 34206, 34208};
    CTQToolBar& bar = frame->GetImageToolBar();
    std::vector<uint32_t> shown;
    for (int i = 0; i < bar.GetCount(); ++i)
        shown.push_back(bar.GetItemID(i));
    EXPECT_EQ(shown, order);
    for (QAction* action : bar.actions())
        if (!action->isSeparator()) {
            const uint32_t id = action->property("TQCommandId").toUInt();
            EXPECT_FALSE(action->toolTip().isEmpty()) << id;
            EXPECT_FALSE(action->statusTip().isEmpty()) << id;
        }
    // The strips alone, without the theme's icons that the bar may show instead.
    CTQToolBar plain;
    // Buttons must exist before pictures can be set on them, so the bar is loaded first. The
    // strips are passed hot first, then normal, with cells 16 wide and 15 high.
    ASSERT_TRUE(plain.LoadToolBar(CTQImgEditorResources::ImageToolBar));
    ASSERT_TRUE(SetToolBarImages(&plain, CTQImgEditorResources::ToolBarHotStrip,
                                 CTQImgEditorResources::ToolBarNormalStrip, 16, 15));
    std::set<std::vector<uchar>> pictures;
    for (QAction* action : plain.actions()) {
        if (action->isSeparator())
            continue;
        const uint32_t id = action->property("TQCommandId").toUInt();
        // Both pictures are converted to ARGB32 so that alpha can be read per pixel and the two
        // compare in the same format.
        const QImage normal = action->icon().pixmap(QSize(16, 15), QIcon::Normal).toImage().convertToFormat(
            QImage::Format_ARGB32);
        const QImage hot = action->icon().pixmap(QSize(16, 15), QIcon::Active).toImage().convertToFormat(
            QImage::Format_ARGB32);
        // An icon may return a pixmap smaller than the one requested, so the size is checked
        // before pixels are counted.
        ASSERT_EQ(normal.size(), QSize(16, 15)) << id;
        int drawn = 0;
        // Counts pixels that are not fully transparent, out of 16 x 15 = 240. A blank cell gives 0
        // and fails the threshold below.
        for (int y = 0; y < normal.height(); ++y)
            for (int x = 0; x < normal.width(); ++x)
                drawn += qAlpha(normal.pixel(x, y)) != 0;
        EXPECT_GT(drawn, 8) << id;
        EXPECT_NE(normal, hot) << id;
        // Copies the pixel bytes, since the image dies at the end of this pass. At 4 bytes a pixel
        // a row takes 64 bytes with no padding, so the 960 bytes hold picture data only and equal
        // pictures give equal keys.
        pictures.insert(std::vector<uchar>(normal.constBits(), normal.constBits() + normal.sizeInBytes()));
    }
    // The set merges equal pictures, so two buttons sharing one would leave 18 here.
    EXPECT_EQ(pictures.size(), size_t(19));
}

TEST_F(TQImgChildFrameTest, ImageWindowsShowTheImageIcon) {
    TQChildFrame* image = Open(images);
    TQChildFrame* database = Open(databases);
    ASSERT_TRUE(image && database);
    const QIcon icon = CTQResources::Icon(CTQImgEditorResources::ImageIcon);
    ASSERT_FALSE(icon.isNull());
    const QImage expected = icon.pixmap(16, 16).toImage();
    EXPECT_EQ(image->windowIcon().pixmap(16, 16).toImage(), expected);
    // The database window serves as the counter-check: an icon given to all child windows alike
    // would pass the line above but fail this one.
    EXPECT_NE(database->windowIcon().pixmap(16, 16).toImage(), expected);
}

TEST_F(TQImgChildFrameTest, RestoringAMaximisedFrameFitsItOnce) {
    TQChildFrame* child = Open(images);
    ASSERT_TRUE(child);
    auto* view = dynamic_cast<FittingView*>(child->GetActiveView());
    ASSERT_TRUE(view);
    child->showMaximized();
    QCoreApplication::processEvents();
    // The counter has not been reset since the view was made, so the zero covers opening the
    // window as well as maximising it.
    EXPECT_EQ(view->fits, 0);
    child->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->fits, 1);
}

// Ctrl+Shift+R and Ctrl+M are each pressed in both kinds of window and must give different
// commands: Ctrl+M is 32995 in the image window and 32828 in the database window. Ctrl+C shows
// that keys the editor leaves alone still reach the main frame's command.
TEST_F(TQImgChildFrameTest, TheEditorsKeysWinInsideAnImageFrameOnly) {
    struct SCase {
        const char* name;
        bool image;
        QKeyCombination key;
        uint32_t command;
    };
    // Qt has separate codes for the two enter keys, Key_Return on the main block and Key_Enter on
    // the keypad, so Alt with each has its own row.
    const SCase cases[] = {
        {"rotate", true, Qt::CTRL | Qt::SHIFT | Qt::Key_R, 32997},
        {"mirror over the main frame's key", true, Qt::CTRL | Qt::Key_M, 32995},
        {"copy stays the main frame's", true, Qt::CTRL | Qt::Key_C, 57634},
        {"the keypad's 4", true, Qt::KeypadModifier | Qt::Key_4, 34205},
        {"alt+enter", true, Qt::ALT | Qt::Key_Enter, 32831},
        {"alt+return", true, Qt::ALT | Qt::Key_Return, 32831},
        {"rotate in the database window", false, Qt::CTRL | Qt::SHIFT | Qt::Key_R, 32803},
        {"mirror in the database window", false, Qt::CTRL | Qt::Key_M, 32828},
    };
    TQChildFrame* image = Open(images);
    TQChildFrame* database = Open(databases);
    ASSERT_TRUE(image && database);
    for (const SCase& c : cases) {
        TQChildFrame* target = c.image ? image : database;
        // Both windows stay open throughout, so the target is activated before each press;
        // otherwise the key would be resolved for the window of the previous case.
        frame->GetMdiArea()->setActiveSubWindow(target);
        // Comparing with a one-element list also fails when the key sends nothing, or sends the
        // main frame's command in addition to the editor's.
        EXPECT_EQ(Press(target, c.key), std::vector<uint32_t>{c.command}) << c.name;
    }
}

TEST_F(TQImgChildFrameTest, TheEditorMenuReadsBackAsTheTable) {
    CTQImgEditorResources::Register();
    const std::unique_ptr<QMenu> menu = CTQResources::Menu(CTQImgEditorResources::EditorMenu);
    ASSERT_TRUE(menu);
    std::vector<std::string> rows;
    Rows(*menu, rows);
    // Kept apart because the same four items appear twice under Colors: in the pop-up for
    // correcting colors and exposure, and again in Adjust.
    const std::vector<std::string> correcting = {
        "&Black Point and White Point...\tShift+W 33087", "&Brightness, Contrast, Gamma...\tShift+B 33017",
        "Hue, Saturation, &Lightness...\tShift+H 33018", "&Colorize...\tShift+M 33047"};
    // The expected rows are built in order from pieces: this start, the shared items, the middle,
    // the shared items again, then the rest. Each piece ends just where the next has to continue,
    // so an open pop-up is closed by the "[end]" that starts the following piece.
    std::vector<std::string> expected = {
        "[&File]", "&Open...\tCtrl+O 33073", "&Save...\tCtrl+S 57603", "Save &As...\tF12 57604",
        "Save &Copy As...\tCtrl+F12 57611", "-", "&Delete 33077", "-", "&Print... 57607", "P&rint Setup... 57606",
        "Page La&yout... 57605", "-", "C&lose 57602", "[end]",
        "[&Edit]", "&Undo\tCtrl+Z 57643", "-", "Cu&t\tCtrl+X 57635", "&Copy\tCtrl+C 57634",
        "Copy &Selection\tCtrl+Shift+C 33074", "&Paste\tCtrl+V 57637", "Copy &Name\tCtrl+N 32955", "[end]",
        "[&Image]", "Fl&ip...\tCtrl+I 32996", "&Mirror\tCtrl+M 32995", "[Transform and Rotate]",
        "Rotate 90° Left\tCtrl+Left 34162", "Rotate 90° Right\tCtrl+Right 34163", "&Rotate...\tCtrl+Shift+R 32997",
        "S&hear...\tCtrl+Shift+H 32998", "[end]", "&Arithmetic... 33060", "-", "C&rop\tCtrl+R 33041",
        "Framer... \tCtrl+F 33042", "Add Frame Border Mas&k...\tShift+Ctrl+F 34112",
        "Auto &Trim Edges...\tCtrl+T 33033", "-", "Re&size...\tShift+S 33011", "S&harpen... 33024",
        "So&ften... 33025", "&Unsharp Masking...\tCtrl+U 34262", "[&Blur]", "&Blur... 33026",
        "Gaussian B&lur... 34263", "Mo&tion Blur... 34264", "[end]", "-", "&Red Eye Removal... 34280", "-",
        "[&Edge]", "E&dge Enhance 33031", "Edge Enhance &More 33032", "[end]", "Emboss... 33030",
        "Intensit&y Detect... 33028", "-", "Add &Noise... 33016", "Remo&ve Noise... 33027", "Mosai&c... 33022",
        "Oil Painting Effect... 33023", "A&ging Effect 33083", "-", "External &Open...\tCtrl+Shift+O 32830",
        "File Properties...\tAlt+Return 32831", "[end]",
        "[&Colors]", "[Correcting Colors and Exposure]"};
    expected.insert(expected.end(), correcting.begin(), correcting.end());
    const std::vector<std::string> colours = {
        "[end]", "-", "&Gray Scale 32999", "In&vert Image 33014", "-", "Co&unt Colors Used... 33008",
        "[&Color Depth]", "&True Color (24 Bit)... 33006", "-", "&2 Colors... 33013", "&4 Colors... 33001",
        "&16 Colors... 33002", "2&56 Colors... 33003", "&64K Colors (High Color)... 33005",
        "True Co&lor (32 Bit)... 33007", "-", "Optimized for &Web Browsers 33000", "[end]",
        "&Interactive Color Resolution...\tCtrl+Shift+W 14723", "&Red Eye Removal... 34280", "-",
        "[Channel S&plit]", "Split to &RGB 33049", "Split to &HSL 33051", "Split into H&SV 33050",
        "Split to &CYMK 33052", "[end]", "[Channel Co&mbine]", "Combine from &RGB... 33053",
        "Combine from &HSL... 33054", "Combine from H&SV... 33055", "Combine from &CYMK... 33056", "[end]", "-",
        "[&Histogram Functions]", "&Equalize 33009", "&Stretch 33010", "[end]", "-", "Posteri&ze... 33021",
        "&Solarize... 33020", "[&Adjust]"};
    expected.insert(expected.end(), colours.begin(), colours.end());
    expected.insert(expected.end(), correcting.begin(), correcting.end());
    // The first "[end]" closes Adjust and the second closes Colors. The list stops after the Help
    // title, whose contents are not spelled out here.
    const std::vector<std::string> rest = {
        "[end]", "[end]",
        "[&Selection]", "&Point and Pan 33034", "&Rectangle 33035", "&Circular Selection 33061",
        "P&olygonal Selection 33062", "&Freehand Selection 33063", "-", "&Invert Selection 33071",
        "C&ancel Selection 33072", "[end]",
        "[&Options]", "&Preferences... 32888", "[end]",
        "[&Window]", "&Cascade 57650", "Tile &Horizontal 57651", "Tile &Vertical 57652", "&Arrange Icons 57649", "-",
        "&Duplicate Image 33080", "-", "Close &Image Windows 32986", "[end]",
        "[&Help]"};
    expected.insert(expected.end(), rest.begin(), rest.end());
    // Guards the indexing below. The loop then asserts rather than expects, because one extra or
    // lacking row shifts all later ones and would bury the first mismatch.
    ASSERT_GE(rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(rows[i], expected[i]) << "row " << i;
    // The Help pop-up is the main window's, and closes the menu.
    EXPECT_EQ(rows.back(), "[end]");
    // Beyond the Help title there must be at least six more rows: the closing "[end]" and five or
    // more inside the pop-up, so an empty Help menu fails.
    EXPECT_GT(rows.size(), expected.size() + 5);
}

// The menu holds a single Image pop-up at its top level. Its properties item has the same command
// as the editor menu's, 32831, but a different text, with an ampersand before the P, so the two
// tables cannot share that row.
TEST_F(TQImgChildFrameTest, TheContextMenuHoldsTheImageCommands) {
    CTQImgEditorResources::Register();
    const std::unique_ptr<QMenu> menu = CTQResources::Menu(CTQImgEditorResources::ContextMenu);
    ASSERT_TRUE(menu);
    std::vector<std::string> rows;
    Rows(*menu, rows);
    EXPECT_EQ(rows, (std::vector<std::string>{"[&Image]", "&Copy\tCtrl+C 57634", "Copy &Name\tCtrl+N 32955", "-",
                                              "External &Open...\tCtrl+Shift+O 32830",
                                              "File &Properties...\tAlt+Return 32831", "[end]"}));
}

// Prompt and tip are checked separately because they usually differ; for 34265 they are the same
// text.
TEST_F(TQImgChildFrameTest, TheToolBarCommandsHaveTheirPromptsAndTips) {
    CTQImgEditorResources::Register();
    struct SCase {
        uint32_t command;
        const char16_t* prompt;
        const char16_t* tip;
    };
    const SCase cases[] = {
        {34304, u"Select rectangular zoom area to zoom in", u"Zoom into rectangular area (Use Ctrl to zoom out)"},
        {34265, u"Magnifier Glass", u"Magnifier Glass"},
        {33034, u"Pointer / Pan Tool", u"Drag (Press SPACE to pan image at any time)"},
        {33077, u"Delete the current document", u"Delete Image (Hold down Ctrl to avoid prompt)"},
        {34205, u"Move to previous image in current selection", u"Move Previous (NumPad 4)"},
    };
    for (const SCase& c : cases) {
        QString prompt;
        QString tip;
        // Both strings are filled through reference parameters, and a false result ends the test,
        // since there would be no texts to compare.
        ASSERT_TRUE(CMainFrame::ToolTipText(c.command, prompt, tip)) << c.command;
        EXPECT_EQ(prompt, QString::fromUtf16(c.prompt)) << c.command;
        EXPECT_EQ(tip, QString::fromUtf16(c.tip)) << c.command;
    }
    EXPECT_TRUE(TQStringTable::RepeatedIds().empty());
}

// The status bar shows a command's prompt while its menu item is highlighted, so every
// item of the editor's menus has one, also those without a button (the Help pop-up is
// the main window's).
TEST_F(TQImgChildFrameTest, EveryEditorMenuCommandHasAPrompt) {
    CTQImgEditorResources::Register();
    for (const uint32_t menuId : {CTQImgEditorResources::EditorMenu, CTQImgEditorResources::ContextMenu}) {
        const std::unique_ptr<QMenu> menu = CTQResources::Menu(menuId);
        ASSERT_TRUE(menu);
        std::vector<uint32_t> commands;
        // Looks only at top-level entries that open a pop-up, and recognises Help by its exact
        // title, ampersand included. If that title changes, the Help commands are checked too.
        for (const QAction* action : menu->actions())
            if (action->menu() && action->menu()->title() != u"&Help"_qs)
                Commands(*action->menu(), commands);
        // With no commands collected the loop below would pass without checking anything.
        ASSERT_FALSE(commands.empty());
        for (const uint32_t command : commands) {
            QString prompt;
            QString tip;
            // The call comes first in the condition because it fills the prompt that is then
            // tested; the tip may be empty here. As an expectation, it lets one run report all
            // commands that lack a prompt, each with its menu id.
            EXPECT_TRUE(CMainFrame::ToolTipText(command, prompt, tip) && !prompt.isEmpty())
                << menuId << " " << command;
        }
    }
    EXPECT_TRUE(TQStringTable::RepeatedIds().empty());
}
