/*
 * Builds and tears down everything the thumbnail control tests share, and gives them helpers to
 * catalogue pictures, show them and read pixels back. SetUp works in a fixed order: database,
 * colours, main window, beep hook, pictures, control and last the relay, so the control hears only
 * of changes made after that. From then on a change in the engine reaches the relay as a window
 * message, the relay turns it into a direct call, and the tests read the outcome from the control
 * or from a grabbed image. TearDown cuts the relay off first and then undoes the global hooks.
 */
#pragma once

// A database of 30 generated JPEGs of various sizes, with names for type-ahead, shown by a
// database thumbnail control of 640 x 480 in a frame that records its accelerator tables and
// renames files on disk and in the database; the program's main frame shows the status text
// and the progress. The engine's notifications reach the control as the window passes them.

#include "FakeDatabaseDocument.h"
#include "KSWindowMessageEvent.h"
#include "PictureDatabaseFixture.h"
#include "TQEngineNotification.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "shell/MainFrame.h"
#include "shell/RessourceCache.h"
#include "thumbs/TIIcon.h"
#include "thumbs/ThumbCache.h"
#include "thumbs/ThumbControlEx.h"
#include "thumbs/ThumbFrameHost.h"
#include "thumbs/ThumbRenameHost.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <chrono>
#include <memory>
#include <vector>

// The document the status text reads the engine through.
class CEngineDocument : public FakeDatabaseDocument {
public:
    explicit CEngineDocument(CTQWinEngine* engine) : m_engine(engine) {}
    CTQWinEngine* GetWinEngine() override { return m_engine; }

private:
    CTQWinEngine* m_engine;
};

// The frame and the thumbnail window in one: records the tables, renames as the window does.
class CRecordingThumbFrame : public QWidget, public CThumbFrameHost, public CThumbRenameHost {
public:
    explicit CRecordingThumbFrame(CTQWinEngine& engine, QString folder)
        : m_engine(engine), m_folder(std::move(folder)) {}

    void SetAccelTable(uint32_t id) override { tables.push_back(int64_t(id)); }
    void ClearAccelTable() override { tables.push_back(-1); }
    bool RenameFile(uint32_t file, const QString& newName) override {
        // The name is recorded before anything can fail, so the list also holds attempts that end
        // in false; an empty list shows that the control refused the name itself.
        renames.push_back(newName);
        CTQCatFile record;
        if (m_engine.GetFile(file, record) != TQErr::Ok)
            return false;
        const QString from = m_folder + u'/' + record.Properties().Name;
        const QString to = m_folder + u'/' + newName;
        // A taken name fails before the disk or the database is touched: with juniper.jpg in the
        // folder, renaming iris.jpg to it returns false and the record stays iris.jpg.
        if (QFileInfo::exists(to) || !QFile::rename(from, to))
            return false;
        return m_engine.RenameFile(file, newName) == TQErr::Ok;
    }

    // SetAccelTable ids, -1 for ClearAccelTable.
    std::vector<int64_t> tables;
    QStringList renames;

private:
    CTQWinEngine& m_engine;
    QString m_folder;
};

// Passes each notification of the engine to the control as hint 3, as the window does.
class CNotificationRelay : public QObject {
public:
    explicit CNotificationRelay(CThumbControlEx& control) : m_control(control) {}

    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QObject::event(e);
        auto* message = static_cast<KSWindowMessageEvent*>(e);
        // The message carries the address of the engine's notification and event is a local built
        // from it, so the pointer given to the control is valid only during this call.
        const auto* record = reinterpret_cast<const STQEngineNotification*>(message->LParam());
        const SThumbEngineEvent event = SThumbEngineEvent::From(*record);
        m_control.OnEngineEvent(CThumbControlEx::HintEngineEvent, &event);
        message->SetReply(1);
        return true;
    }

private:
    CThumbControlEx& m_control;
};

// The control with a clock the test moves and counts of what it does.
class CTestThumbControl : public CThumbControlEx {
public:
    // Time stands still unless a test adds to now, so pauses between typed keys are exact and do
    // not depend on the speed of the machine.
    std::chrono::steady_clock::time_point Now() const override { return now; }
    void OnPaint(QPainter& painter) override {
        ++paints;
        CThumbControlEx::OnPaint(painter);
    }
    void EnsureVisible(int index) override {
        ++ensures;
        CThumbControlEx::EnsureVisible(index);
    }

    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    int paints = 0;
    int ensures = 0;
};

class ThumbControlExTest : public PictureDatabaseFixture {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr QRgb kBackground = 0xFF102030;
    static constexpr QRgb kPanelSelected = 0xFF6464DC;
    // kPanel (200, 200, 200) and kPanelFocus (180, 220, 180) differ by 20 in each channel, which
    // Near accepts at its default of 24; telling these two apart needs a smaller tolerance.
    static constexpr QRgb kPanel = 0xFFC8C8C8;
    static constexpr QRgb kPanelFocus = 0xFFB4DCB4;
    static constexpr QRgb kPanelSelectedFocus = 0xFFDC6464;

    // The position in this list is also the index in m_files and the argument of SizeOf and
    // ColourOf. Tests use positions as plain numbers, such as 8 for Guava, and count on 30 files,
    // so inserting or moving a name shifts what they expect.
    static const QStringList& Names() {
        static const QStringList names = {
            u"apple"_qs,  u"Banana"_qs, u"bath"_qs,   u"cherry"_qs, u"Date"_qs,   u"elder"_qs,
            u"fig"_qs,    u"grape"_qs,  u"Guava"_qs,  u"hazel"_qs,  u"iris"_qs,   u"juniper"_qs,
            u"kiwi"_qs,   u"lemon"_qs,  u"lime"_qs,   u"mango"_qs,  u"nectar"_qs, u"olive"_qs,
            u"peach"_qs,  u"pear"_qs,   u"quince"_qs, u"rowan"_qs,  u"sloe"_qs,   u"tansy"_qs,
            u"umbel"_qs,  u"vine"_qs,   u"walnut"_qs, u"xigua"_qs,  u"yam"_qs,    u"zest"_qs,
        };
        return names;
    }
    // Sides from 48 to 136 pixels, none above the grid's 200-pixel floor.
    static QSize SizeOf(int i) { return {48 + (i * 7) % 89, 40 + (i * 11) % 97}; }
    // The channels stay within a byte for all 30 files: the last one, i = 29, gets 243, 55 and
    // 177.
    static QRgb ColourOf(int i) { return qRgb(40 + i * 7, 200 - i * 5, 90 + i * 3); }

    void SetUp() override {
        CreateDatabase();
        CRessourceCache& colours = m_app->GetResourceCache();
        colours.Load();
        colours.ThCtrlBkColor = Ref(kBackground);
        colours.ThCtrlPanelBkColor = Ref(kPanel);
        colours.ThCtrlPanelBkColorFocus = Ref(kPanelFocus);
        colours.ThCtrlPanelBkColorSelected = Ref(kPanelSelected);
        colours.ThCtrlPanelBkColorSelectedFocus = Ref(kPanelSelectedFocus);
        Settings().GradientPanels = false;
        Settings().GradientUI = false;
        ASSERT_TRUE(m_mainFrame.LoadFrame());
        m_mainFrame.CreateProgressBar();
        CTQGUIMessages::SetTQMainWindow(&m_mainFrame);
        m_beeps = 0;
        // The hook captures this fixture, so the previous one is kept and put back in TearDown
        // before the fixture goes away.
        m_previousBeep = CThumbControlEx::SetBeepHook([this] { ++m_beeps; });
        for (int i = 0; i < Names().size(); ++i)
            m_files.push_back(Catalogue(Names()[i] + u".jpg"_qs, SizeOf(i), ColourOf(i)));
        m_frame.resize(kWidth, kHeight);
        m_control.SetDocument(&m_document);
        m_control.AttachEngine(&m_engine);
        ASSERT_TRUE(m_control.Create(WS_CHILD | WS_VISIBLE, {0, 0, kWidth, kHeight}, &m_frame, 1200));
        m_engine.SetNotifyCallbackWindow(&m_relay, 1);
    }
    void TearDown() override {
        m_engine.SetNotifyCallbackWindow(nullptr, 0);
        CThumbControlEx::SetBeepHook(m_previousBeep);
        m_control.ResetContent();
        CTQGUIMessages::SetTQMainWindow(&m_main);
        // Runs the deletions queued with deleteLater now, before the base fixture takes its own
        // parts down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PictureDatabaseFixture::TearDown();
    }

    // Turns 0xAARRGGBB into a COLORREF, which has red in the low byte: 0xFF102030 becomes
    // 0x00302010.
    static COLORREF Ref(QRgb colour) { return RGB(qRed(colour), qGreen(colour), qBlue(colour)); }
    // Compares channel by channel, limit included and alpha ignored; colours that went through
    // JPEG compression do not come back exactly.
    static bool Near(QRgb a, QRgb b, int by = 24) {
        return std::abs(qRed(a) - qRed(b)) <= by && std::abs(qGreen(a) - qGreen(b)) <= by &&
               std::abs(qBlue(a) - qBlue(b)) <= by;
    }

    uint32_t Catalogue(const QString& name, QSize size, QRgb colour) {
        const CTQThumb thumb = WriteJpeg(name, size, colour);
        CTQCatFile file(0, name, m_folder);
        file.Properties().Width = size.width();
        file.Properties().Height = size.height();
        file.Properties().BitsPerPixel = 24;
        file.Properties().FileSize =
            uint32_t(QFileInfo(m_pictures.Folder() + u'/' + name).size());
        // m_files has not grown yet when this runs, so the 30 pictures of SetUp get 0x1000 to
        // 0x101D, and a picture that a test catalogues without pushing it gets 0x101E.
        file.Properties().CRC = 0x1000 + uint32_t(m_files.size());
        return AddPicture(file, thumb);
    }
    static std::vector<SThumbFileEntry> Entries(const std::vector<uint32_t>& files) {
        std::vector<SThumbFileEntry> entries;
        for (const uint32_t file : files)
            entries.push_back({file, 0, 0.0});
        return entries;
    }
    uint32_t Show(double zoom = 1.0, uint32_t flags = TIF_THUMB | TIF_NAME) {
        const uint32_t code = m_control.SetFiles(Entries(m_files), flags, zoom);
        m_frame.show();
        return code;
    }
    QString Path(const QString& name) const { return m_pictures.Folder() + u'/' + name; }
    // grab() paints the viewport at once and that paint is counted like any other, so tests grab
    // before they install a counter or note a count.
    QImage Grab() {
        return m_control.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QPoint CellCentre(int index) { return m_control.GetItemRect(index).ToQRect().center(); }
    QString NameOf(int index) {
        CTIIcon* icon = m_control.GetIcon(index);
        return icon ? icon->GetName() : QString();
    }

    // Members are destroyed in reverse order, so the control goes before the frame it was created
    // in and the frame never deletes a child that is a member here.
    CRecordingThumbFrame m_frame{m_engine, m_pictures.Folder()};
    CTestThumbControl m_control;
    CNotificationRelay m_relay{m_control};
    CEngineDocument m_document{&m_engine};
    CMainFrame m_mainFrame;
    std::vector<uint32_t> m_files;
    int m_beeps = 0;
    CThumbControlEx::BeepHook m_previousBeep;
};
