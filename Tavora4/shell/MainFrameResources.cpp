// The main frame's own resources: its strings, the main tool bar with its pictures and
// the menu shown while no database is open.
#include "shell/MainFrameResources.h"

#include "CommandIcons.h"
#include "KSBlob.h"
#include "TQStringTable.h"
#include "TQToolBarResource.h"
#include "foundation/TQResources.h"
#include "shell/CommandAction.h"

#include <QBuffer>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <algorithm>
#include <deque>
#include <iterator>
#include <vector>

namespace {

const TQStringTable::Registrar Texts(u"Tavora4"_qs, {
    {22, u"Program Preferences"},
    {100, u"The application is busy and cannot be closed right now!\nPlease stop all running "
          u"operations before closing the application."},
    {185, u"Move History\nMove to %s"},
    {186, u"Copy History\nCopy to %s"},
    {192, u"A device has reported a media change. Checking..."},
    {304, u"Fit"},
    {509, u"More..."},
    {807, u"&Scripts"},
    {11060, u"True Color"},
    {45033, u"&User Tools"},
    {59142, u"Progress"},
    {59143, u" "},
    {59144, u" "},
    {59145, u" "},
    {59146, u" "},
    // The prompts and tips of the frame's menus and tool bar.
    {32888, u"Change the program's preferences\nPreferences"},
    {32977, u"Show or hide the information tips of thumbnails\nToggle Info Tips (Ctrl+Alt+8)"},
    {33073, u"Open an image from a file\nOpen Image from File"},
    {33081, u"Allows you to create and edit user variables\nUser Variables"},
    {33093, u"Check for updates on the Tavora home page\nCheck for Update"},
    {33095, u"Open the scripting manager\nScripting Manager"},
    {33101, u"Open the scripting environment\nScripting Environment"},
    {33104, u"Stop the running script\nStop Script Execution"},
    {33105, u"Show or hide the script output window\nOutput Window"},
    {34108, u"Clear the script output window\nClear Output Window"},
    {34261, u"Allows you to create a backup of your database and personal settings\nBackup Database"},
    {57600, u"Create a new database\nNew Database"},
    {57601, u"Open an existing database\nOpen Database"},
    {57606, u"Change the printer and printing options\nPrint Setup"},
    {57664, u"Display program information, version number and copyright\nAbout Tavora and Web Links"},
    {57665, u"Quit the application\nExit"},
    {57667, u"List Help topics\nHelp Topics"},
});

// New, open, open image | preferences, info tips | scripts (with its arrow), stop, output
// window | about.
const CTQToolBarResource::Registrar MainToolBar(u"Tavora4"_qs, CMainFrameResources::MainToolBar, CSize{16, 15},
                                                {57600, 57601, 33073, 0, 32888, 32977, 0, 33095, 33104,
                                                 33105, 0, 57664});

// The main tool bar's strips hold each button's glyph, the picture a desktop without the
// command's theme icon shows: dark on the normal strip, blue on the hot one.
QByteArray DrawStrip(bool hot) {
    constexpr int W = 16;
    constexpr int H = 15;
    const CTQToolBarResource resource = *CTQToolBarResource::Lookup(CMainFrameResources::MainToolBar);
    std::vector<uint32_t> buttons;
    std::copy_if(resource.commands.begin(), resource.commands.end(), std::back_inserter(buttons),
                 [](uint32_t command) { return command != 0; });
    QImage strip(W * int(buttons.size()), H, QImage::Format_RGB32);
    strip.fill(qRgb(0, 128, 128));
    QPainter painter(&strip);
    const QColor colour = hot ? QColor(0x15, 0x65, 0xc0) : QColor(0x30, 0x30, 0x30);
    for (size_t i = 0; i < buttons.size(); ++i)
        painter.drawPixmap(int(i) * W, 0, CCommandIcons::GlyphPicture(buttons[i], H, colour, false));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    strip.save(&buffer, "PNG");
    return bytes;
}

// The registered bytes must outlive every reader, so they stay for the process.
void RegisterStrip(uint32_t id, bool hot) {
    static std::deque<QByteArray> kept;
    kept.push_back(DrawStrip(hot));
    KSBlob::RegisterResource(u"Tavora4"_qs, u"2"_qs, id, reinterpret_cast<const unsigned char*>(kept.back().constData()),
                             uint32_t(kept.back().size()));
}

struct SEntry {
    uint32_t id; // 0 a separator
    const char16_t* text;
};

void AddEntries(QMenu* menu, std::initializer_list<SEntry> entries) {
    for (const SEntry& entry : entries) {
        if (entry.id == 0)
            menu->addSeparator();
        else // the menu owns its entries
            menu->addAction(std::make_unique<CCommandAction>(entry.id, QString::fromUtf16(entry.text), menu).release());
    }
}

std::unique_ptr<QMenu> MakeDefaultMenu() {
    auto menu = std::make_unique<QMenu>();
    QMenu* file = menu->addMenu(u"&File"_qs);
    AddEntries(file, {{57600, u"&New..."}, {57601, u"Op&en..."}, {33073, u"Open I&mage...\tCtrl+O"}, {0, nullptr},
                      {57606, u"Print Setup..."}, {0, nullptr}, {57616, u"Recent Databases"}, {0, nullptr},
                      {57665, u"E&xit"}});
    QMenu* tools = menu->addMenu(u"&Tools"_qs);
    AddEntries(tools, {{32888, u"&Preferences"}, {0, nullptr}, {33081, u"User &Variables..."}, {0, nullptr},
                       {32977, u"Toggle Info Tips\tCtrl+Alt+8"}, {0, nullptr}, {34261, u"&Backup Database..."},
                       {35449, u"&Database Converter..."}, {0, nullptr}, {34241, u"&Reset Coach Messages"},
                       {35411, u"&Disable Coach Messages"}, {0, nullptr}, {34247, u"Custo&mize User Tools..."}});
    QMenu* scripting = menu->addMenu(u"&Scripting"_qs);
    AddEntries(scripting, {{33095, u"Open Scripting &Manager..."}, {33101, u"Open Scripting &Environment..."},
                           {35433, u"Edit &Application Event Script..."}, {35434, u"Edit &Database Event Script..."},
                           {35436, u"Toggle &Design Mode"}, {33105, u"Show Output &Window"},
                           {34108, u"Clear &Output Window"}, {33104, u"Stop Script Execution"}});
    QMenu* help = menu->addMenu(u"&Help"_qs);
    AddEntries(help, {{57667, u"&Help Topics"}, {34226, u"The Tavora Tutorial..."}, {27, u"&Tip of the Day..."},
                      {0, nullptr}, {34201, u"The Tavora Home Page..."}, {34202, u"The Tavora User Forum..."},
                      {34203, u"Download Tavora Updates and other Files..."}, {0, nullptr},
                      {33093, u"Check for &Update"}, {34224, u"&View Application Log file..."},
                      {34223, u"Toggle &Debug Mode"}, {35376, u"DBW"}, {0, nullptr},
                      {57664, u"&About Tavora..."}});
    return menu;
}

} // namespace

void CMainFrameResources::Register() {
    static const bool registered = [] {
        RegisterStrip(HotStrip, true);
        RegisterStrip(NormalStrip, false);
        CTQResources::RegisterMenu(DefaultMenu, &MakeDefaultMenu);
        return true;
    }();
    (void)registered;
}
