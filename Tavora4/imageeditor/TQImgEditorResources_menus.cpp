/*
 * Builds the image editor's menu bar and context menu from constant row tables, and lists its
 * accelerator keys. Fill walks a table, turning rows into actions, separators or nested pop-ups,
 * which it finds by index and fills by calling itself. An action carries its command number in the
 * property "TQCtrlId", so text can change freely while the number must stay. The Help pop-up is
 * copied from the main window's menu at each call. Row tables are static and shared, whereas each
 * menu is built anew and belongs to the caller.
 */
#include "imageeditor/TQImgEditorResources.h"

#include "shell/MainFrameResources.h"

#include <QAction>
#include <vector>

namespace {

// One row of a menu table: an item (text and command), a separator (neither), or a
// pop-up (text and the index of its table).
struct SItem {
    // An ampersand marks the mnemonic; what follows the tab is shown as the key at the right of
    // the row. That part is display text and binds nothing: a key works through its row in
    // EditorAccelerators, so both places need the same change.
    const char16_t* text;
    uint32_t command;
    // Zero is a valid index (TransformAndRotate), so "no pop-up" has to be negative.
    int popup = -1;
};

constexpr SItem Sep{nullptr, 0};

// Leaves the command at 0, as a separator does; the index alone tells the two apart.
SItem Popup(const char16_t* text, int table) { return {text, 0, table}; }

// The pop-ups that stand inside others, by index.
enum EInner : int {
    TransformAndRotate,
    Blur,
    Edge,
    Correcting,
    ColorDepth,
    ChannelSplit,
    ChannelCombine,
    Histogram,
    Adjust,
    // Must stay last, as it sizes the array in Inner. The order above is the order of the tables
    // there: a name added without its table at the same position shifts the later pop-ups or
    // leaves an empty one.
    InnerCount,
};

const std::vector<SItem>& Inner(int index) {
    // Stands under two indices, Correcting and Adjust, so both pop-ups offer the same commands. It
    // has to be declared before the array, which copies it during its own initialisation.
    static const std::vector<SItem> correcting = {
        {u"&Black Point and White Point...\tShift+W", 33087},
        {u"&Brightness, Contrast, Gamma...\tShift+B", 33017},
        {u"Hue, Saturation, &Lightness...\tShift+H", 33018},
        {u"&Colorize...\tShift+M", 33047},
    };
    static const std::vector<SItem> tables[InnerCount] = {
        {{u"Rotate 90° Left\tCtrl+Left", 34162},
         {u"Rotate 90° Right\tCtrl+Right", 34163},
         {u"&Rotate...\tCtrl+Shift+R", 32997},
         {u"S&hear...\tCtrl+Shift+H", 32998}},
        {{u"&Blur...", 33026}, {u"Gaussian B&lur...", 34263}, {u"Mo&tion Blur...", 34264}},
        {{u"E&dge Enhance", 33031}, {u"Edge Enhance &More", 33032}},
        correcting,
        {{u"&True Color (24 Bit)...", 33006},
         Sep,
         {u"&2 Colors...", 33013},
         {u"&4 Colors...", 33001},
         {u"&16 Colors...", 33002},
         {u"2&56 Colors...", 33003},
         {u"&64K Colors (High Color)...", 33005},
         {u"True Co&lor (32 Bit)...", 33007},
         Sep,
         {u"Optimized for &Web Browsers", 33000}},
        {{u"Split to &RGB", 33049}, {u"Split to &HSL", 33051}, {u"Split into H&SV", 33050}, {u"Split to &CYMK", 33052}},
        {{u"Combine from &RGB...", 33053},
         {u"Combine from &HSL...", 33054},
         {u"Combine from H&SV...", 33055},
         {u"Combine from &CYMK...", 33056}},
        {{u"&Equalize", 33009}, {u"&Stretch", 33010}},
        correcting,
    };
    return tables[index];
}

// The menu bar's pop-ups; the Help pop-up is the main window's.
struct SBarPopup {
    const char16_t* title;
    std::vector<SItem> items;
};

// The order here is the order on the bar. A command may stand in more than one pop-up, as 34280
// does under Image and Colors; each place gets its own action with the same number.
const std::vector<SBarPopup>& Bar() {
    static const std::vector<SBarPopup> bar = {
        {u"&File",
         {{u"&Open...\tCtrl+O", 33073}, {u"&Save...\tCtrl+S", 57603}, {u"Save &As...\tF12", 57604},
          {u"Save &Copy As...\tCtrl+F12", 57611}, Sep, {u"&Delete", 33077}, Sep, {u"&Print...", 57607},
          {u"P&rint Setup...", 57606}, {u"Page La&yout...", 57605}, Sep, {u"C&lose", 57602}}},
        {u"&Edit",
         {{u"&Undo\tCtrl+Z", 57643}, Sep, {u"Cu&t\tCtrl+X", 57635}, {u"&Copy\tCtrl+C", 57634},
          {u"Copy &Selection\tCtrl+Shift+C", 33074}, {u"&Paste\tCtrl+V", 57637}, {u"Copy &Name\tCtrl+N", 32955}}},
        {u"&Image",
         {{u"Fl&ip...\tCtrl+I", 32996},
          {u"&Mirror\tCtrl+M", 32995},
          Popup(u"Transform and Rotate", TransformAndRotate),
          {u"&Arithmetic...", 33060},
          Sep,
          {u"C&rop\tCtrl+R", 33041},
          {u"Framer... \tCtrl+F", 33042},
          {u"Add Frame Border Mas&k...\tShift+Ctrl+F", 34112},
          {u"Auto &Trim Edges...\tCtrl+T", 33033},
          Sep,
          {u"Re&size...\tShift+S", 33011},
          {u"S&harpen...", 33024},
          {u"So&ften...", 33025},
          {u"&Unsharp Masking...\tCtrl+U", 34262},
          Popup(u"&Blur", Blur),
          Sep,
          {u"&Red Eye Removal...", 34280},
          Sep,
          Popup(u"&Edge", Edge),
          {u"Emboss...", 33030},
          {u"Intensit&y Detect...", 33028},
          Sep,
          {u"Add &Noise...", 33016},
          {u"Remo&ve Noise...", 33027},
          {u"Mosai&c...", 33022},
          {u"Oil Painting Effect...", 33023},
          {u"A&ging Effect", 33083},
          Sep,
          {u"External &Open...\tCtrl+Shift+O", 32830},
          {u"File Properties...\tAlt+Return", 32831}}},
        {u"&Colors",
         {Popup(u"Correcting Colors and Exposure", Correcting),
          Sep,
          {u"&Gray Scale", 32999},
          {u"In&vert Image", 33014},
          Sep,
          {u"Co&unt Colors Used...", 33008},
          Popup(u"&Color Depth", ColorDepth),
          {u"&Interactive Color Resolution...\tCtrl+Shift+W", 14723},
          {u"&Red Eye Removal...", 34280},
          Sep,
          Popup(u"Channel S&plit", ChannelSplit),
          Popup(u"Channel Co&mbine", ChannelCombine),
          Sep,
          Popup(u"&Histogram Functions", Histogram),
          Sep,
          {u"Posteri&ze...", 33021},
          {u"&Solarize...", 33020},
          Popup(u"&Adjust", Adjust)}},
        {u"&Selection",
         {{u"&Point and Pan", 33034}, {u"&Rectangle", 33035}, {u"&Circular Selection", 33061},
          {u"P&olygonal Selection", 33062}, {u"&Freehand Selection", 33063}, Sep, {u"&Invert Selection", 33071},
          {u"C&ancel Selection", 33072}}},
        {u"&Options", {{u"&Preferences...", 32888}}},
        {u"&Window",
         {{u"&Cascade", 57650}, {u"Tile &Horizontal", 57651}, {u"Tile &Vertical", 57652}, {u"&Arrange Icons", 57649},
          Sep, {u"&Duplicate Image", 33080}, Sep, {u"Close &Image Windows", 32986}}},
    };
    return bar;
}

void Fill(QMenu& menu, const std::vector<SItem>& items) {
    for (const SItem& item : items) {
        // Pop-ups are tested first because their command is 0 too; with the tests swapped they
        // would turn into separators. The recursion ends because no inner table holds a pop-up
        // row.
        if (item.popup >= 0) {
            auto popup = std::make_unique<QMenu>(QString::fromUtf16(item.text));
            Fill(*popup, Inner(item.popup));
            // addMenu does not take ownership, so the parent must be set for the pop-up to be
            // deleted with its menu. Passing the window flags keeps it a pop-up window, since
            // setParent without them resets the window type. The unique_ptr lets go only once the
            // parent owns it.
            popup->setParent(&menu, popup->windowFlags());
            menu.addMenu(popup.release());
        } else if (item.command == 0) {
            menu.addSeparator();
        } else {
            menu.addAction(QString::fromUtf16(item.text))->setProperty("TQCtrlId", item.command);
        }
    }
}

void AddPopup(QMenu& bar, std::unique_ptr<QMenu> popup) {
    popup->setParent(&bar, popup->windowFlags());
    bar.addMenu(popup.release());
}

// A copy of the main window's Help pop-up, null when that menu has none.
std::unique_ptr<QMenu> HelpPopup() {
    // The main window's menu has to be registered before it can be asked for by number.
    CMainFrameResources::Register();
    // This menu is a temporary that takes its actions with it on return, which is why the entries
    // are rebuilt from text and command instead of being handed over.
    const std::unique_ptr<QMenu> main = CTQResources::Menu(CMainFrameResources::DefaultMenu);
    if (!main)
        return nullptr;
    for (const QAction* action : main->actions()) {
        // The match is on the exact text with its ampersand, so renaming the main window's pop-up
        // makes this one vanish from the editor's bar.
        if (!action->menu() || action->text() != QStringLiteral("&Help"))
            continue;
        auto help = std::make_unique<QMenu>(action->text());
        for (const QAction* entry : action->menu()->actions()) {
            if (entry->isSeparator())
                help->addSeparator();
            else
                help->addAction(entry->text())->setProperty("TQCtrlId", CTQResources::CommandOf(entry));
        }
        return help;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<QMenu> CTQImgEditorResources::MakeEditorMenu() {
    auto menu = std::make_unique<QMenu>();
    for (const SBarPopup& popup : Bar()) {
        auto made = std::make_unique<QMenu>(QString::fromUtf16(popup.title));
        Fill(*made, popup.items);
        AddPopup(*menu, std::move(made));
    }
    // Added after the table's pop-ups so that Help stands last; without it the bar is still
    // complete and usable.
    if (std::unique_ptr<QMenu> help = HelpPopup())
        AddPopup(*menu, std::move(help));
    return menu;
}

// The commands sit one level down: the returned menu holds a single Image pop-up, and that is the
// one with the entries. Its four commands also occur in the editor's menu bar, so handlers keyed
// by number serve both.
std::unique_ptr<QMenu> CTQImgEditorResources::MakeContextMenu() {
    auto menu = std::make_unique<QMenu>();
    auto popup = std::make_unique<QMenu>(QStringLiteral("&Image"));
    Fill(*popup, {{u"&Copy\tCtrl+C", 57634},
                  {u"Copy &Name\tCtrl+N", 32955},
                  Sep,
                  {u"External &Open...\tCtrl+Shift+O", 32830},
                  {u"File &Properties...\tAlt+Return", 32831}});
    AddPopup(*menu, std::move(popup));
    return menu;
}

// Keypad 8, 4, 6 and 2 give 34207, 34205, 34206 and 34208, the first, previous, next and last
// buttons of the tool bar, which have no menu row. Alt with Enter and Alt with Return both give
// 32831, because Qt reports the keypad's Enter and the main Return as different keys.
CTQResources::AccelTable CTQImgEditorResources::EditorAccelerators() {
    return {
        {Qt::SHIFT | Qt::Key_B, 33017},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_C, 33074},
        {Qt::CTRL | Qt::Key_F, 33042},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_F, 34112},
        {Qt::SHIFT | Qt::Key_H, 33018},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_H, 32998},
        {Qt::CTRL | Qt::Key_I, 32996},
        {Qt::CTRL | Qt::Key_M, 32995},
        {Qt::CTRL | Qt::Key_N, 32955},
        {Qt::CTRL | Qt::Key_O, 33073},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_O, 32830},
        {Qt::CTRL | Qt::Key_R, 33041},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_R, 32997},
        {Qt::CTRL | Qt::Key_S, 57603},
        {Qt::SHIFT | Qt::Key_S, 33011},
        {Qt::CTRL | Qt::Key_T, 33033},
        {Qt::CTRL | Qt::Key_U, 34262},
        {Qt::CTRL | Qt::Key_Delete, 33077},
        {QKeyCombination(Qt::Key_F12), 57604},
        {Qt::CTRL | Qt::Key_F12, 57611},
        {Qt::CTRL | Qt::Key_Left, 34162},
        {Qt::CTRL | Qt::Key_Right, 34163},
        {Qt::KeypadModifier | Qt::Key_2, 34208},
        {Qt::KeypadModifier | Qt::Key_4, 34205},
        {Qt::KeypadModifier | Qt::Key_6, 34206},
        {Qt::KeypadModifier | Qt::Key_8, 34207},
        {Qt::ALT | Qt::Key_Enter, 32831},
        {Qt::ALT | Qt::Key_Return, 32831},
        {Qt::SHIFT | Qt::Key_W, 33087},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_W, 14723},
        {Qt::CTRL | Qt::Key_Z, 57643},
    };
}
