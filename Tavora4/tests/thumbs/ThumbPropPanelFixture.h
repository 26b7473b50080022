/*
 * Sets up what the HTML panel tests share: an application with settings, a database in a temporary
 * folder, two catalogued images and a frame to hold panels. The constructor follows its
 * dependencies: the IPTC descriptors exist before they are loaded, the folder id before a file is
 * added, and the photo before the categories that contain it. A test then gets a panel from Make,
 * wired to the shared engine and document, gives it file ids and reads the outcome through Shown
 * or EngineLogText. Templates sit in the shared settings, so changing one there affects the next
 * refresh of a panel that uses it.
 */
#pragma once

#include "CatalogFile.h"
#include "HTMLEdit.h"
#include "ImgFixtures.h"
#include "ImgVarDocument.h"
#include "QStringPrinter.h"
#include "QhtmWnd.h"
#include "ShellAppFixture.h"
#include "StreamTestUtil.h"
#include "TQEXIF.h"
#include "TQGUIHTMLWnd.h"
#include "TQGUIWinDefs.h"
#include "TQIPTC.h"
#include "TQStringTable.h"
#include "TQWinEngine.h"
#include "TQXMP.h"
#include "TempFolder.h"
#include "UserLocaleGuard.h"
#include "res/Tavora4Strings.h"
#include "shell/GlobalVarSources.h"
#include "shell/Settings.h"
#include "thumbs/ThumbFrameHost.h"
#include "thumbs/ThumbPropHTMLBase.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A frame that records the accelerator tables its panes ask for (0: cleared).
class RecordingFrameHost : public QWidget, public CThumbFrameHost {
public:
    // Sets and clears go into one list in call order, so a test can check that a table was loaded
    // and then released, as in 733 followed by 0.
    void SetAccelTable(uint32_t id) override { tables.push_back(id); }
    void ClearAccelTable() override { tables.push_back(0); }

    std::vector<uint32_t> tables;
};

// The application with its variables and settings in a user of its own, and a fresh
// database with two files on disk: "photo.jpg" with IPTC (by-line, headline "Tom & Jerry",
// caption), EXIF (date, exposure, F number, ISO, focal length, make) and XMP (title,
// description), in the categories "Beach" and "Travel"; and "plain.png", whose format
// carries no IPTC data. Panels are made in a recording frame.
class ThumbPropPanelTest : public ShellAppFixture {
protected:
    ThumbPropPanelTest() : m_locale(QLocale(QLocale::English, QLocale::UnitedStates)) {
        m_app->SetSettings(std::make_unique<CSettings>());
        EXPECT_TRUE(m_app->LoadGlobalVariables(SGlobalVarSources{}));
        QDir().mkpath(m_dir.Path(u"photos"));
        QDir().mkpath(m_dir.Path(u"program"));
        // The descriptors must be on disk before Initialize is given this folder, and PhotoJpeg
        // below needs the initialized object.
        WriteFile(m_dir.Path(u"program/tqiptctags.ipt"), Descriptors());
        EXPECT_EQ(m_iptc.Initialize(m_dir.Path(u"program"), m_env.AppData()), CIPTC::eOK);
        CTQEngine::STQCreateInfo info;
        info.Path = m_dir.Path(u"db.tqd4");
        // The log is attached before the first engine call, so EngineLogText also covers the
        // creation of the database.
        EXPECT_TRUE(m_log.Open(m_dir.Path(u"engine.log"), 9));
        m_engine.SetLogFile(&m_log);
        // Creating, closing and opening again makes the tests run on a database opened from disk.
        // The engine calls of this fixture are expected to return 10001.
        EXPECT_EQ(m_engine.Create(info, {}, QString()), 10001u);
        EXPECT_EQ(m_engine.Close(), 10001u);
        EXPECT_EQ(m_engine.Open(info), 10001u);
        CTQFolder folder;
        EXPECT_EQ(m_engine.AddFolder(CTQURI(m_dir.Path(u"photos/"), true), folder), 10001u);
        m_folder = folder.Oid();
        m_document = std::make_unique<ImgVarDocument>(&m_engine, &m_iptc);
        m_photo = AddFile(u"photo.jpg"_qs, PhotoJpeg(QString::fromUtf16(Caption)));
        m_png = AddFile(u"plain.png"_qs, Png());
        AddCategory(u"Beach"_qs);
        AddCategory(u"Travel"_qs);
        // The strings must be registered before the lookups below; String turns a missing entry
        // into an empty text, which would leave the panels with empty templates.
        RegisterTavora4Strings();
        Data().IPTCPanelTemplate = String(1500);
        Data().EXIFPanelTemplate = String(1501);
        Data().XMPPanelTemplate = String(1505);
        m_frame.resize(400, 300);
    }
    ~ThumbPropPanelTest() override {
        // The picker is static and would otherwise carry over from one test into the next.
        CThumbPropHTMLBase::SetVarPicker({});
        m_engine.Close();
        DropDefaultInputDevices();
    }

    static constexpr char16_t Caption[] = u"A day at the sea";

    static QByteArray Descriptors() {
        return "[By-line]\nID=80\nNAME=By-line\nDESC=By-line\nTYPE=STRING\n"
               "[Headline]\nID=105\nNAME=Headline\nDESC=Headline\nTYPE=STRING\n"
               "[Copyright Notice]\nID=116\nNAME=Copyright Notice\nDESC=Copyright\nTYPE=STRING\n"
               "[Caption/Abstract]\nID=120\nNAME=Caption/Abstract\nDESC=Caption\nTYPE=STRING\n";
    }
    // An unknown id gives an empty string and no failure, so a wrong id shows up later as an empty
    // template.
    static QString String(uint32_t id) { return TQStringTable::Lookup(id).value_or(QString()); }
    SSettingsData& Data() { return m_app->GetSettings()->Data; }

    static QByteArray Png() {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImage image(16, 12, QImage::Format_RGB32);
        image.fill(Qt::blue);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // The JPEG of "photo.jpg" with the caption given.
    QByteArray PhotoJpeg(const QString& caption) {
        // The metadata writers change a file in place, so they work on a scratch file whose bytes
        // are returned. The catalogued photo changes when a caller writes those bytes over it.
        const QString path = m_dir.Path(u"make.jpg");
        WriteFile(path, fixtures::MakeJpeg(fixtures::Pattern(32, 24)));
        SetIPTC(80, u"Ann Author"_qs);
        // The ampersand reveals whether a value is escaped exactly once on its way into the page.
        SetIPTC(105, u"Tom & Jerry"_qs);
        SetIPTC(120, caption);
        EXPECT_EQ(m_iptc.WriteIPTCBlob(path, CIPTC::GetFormatFromFileExt(path)), CIPTC::eOK);
        CTQEXIF exif;
        exif.LoadFile(path);
        const std::pair<uint32_t, QString> fields[] = {{36867, u"2007:06:15 14:03:09"_qs},
                                                       {33434, u"1/125"_qs},
                                                       {33437, u"8"_qs},
                                                       {34855, u"200"_qs},
                                                       {37386, u"50"_qs},
                                                       {271, u"Kestrel"_qs}};
        for (const auto& [tag, text] : fields) {
            CTQEXIF::SField field;
            // A tag that cannot be fetched is left out without failing the test; otherwise the
            // fetched field gets a new value and is put back.
            if (!exif.GetField(tag, field))
                continue;
            CTQProperty value;
            value.SetString(text);
            field.SetValue(value);
            exif.SetField(tag, field);
        }
        EXPECT_EQ(exif.StoreFile(path), CTQEXIF::eOK);
        CTQXMP xmp;
        xmp.XMPMeta().SetLocalizedText("http://purl.org/dc/elements/1.1/", "title", "", "x-default",
                                       "Sea title");
        xmp.XMPMeta().SetLocalizedText("http://purl.org/dc/elements/1.1/", "description", "",
                                       "x-default", "Sea description");
        EXPECT_EQ(xmp.CopyToFile(path), CTQXMP::eOK);
        return ReadFile(path);
    }
    // Replaces the dataset's values with a single one in the shared m_iptc, the same object the
    // document was built with.
    void SetIPTC(uint32_t dataset, const QString& text) {
        CTQProperty value;
        value.SetString(text);
        m_iptc.SetField(dataset, QList<CTQProperty>{value});
    }

    uint32_t AddFile(const QString& name, const QByteArray& bytes) {
        WriteFile(m_dir.Path(u"photos/") + name, bytes);
        // The entry refers to m_folder, so the folder must have been added first. Both images are
        // catalogued as 32 by 24.
        CTQCatFile file(0, name, m_folder);
        file.Properties().Width = 32;
        file.Properties().Height = 24;
        CTQEngine& core = m_engine;
        return AddCatalogFile(core, file);
    }
    void AddCategory(const QString& name) {
        CTQGroup group(m_engine.Catalog().GenerateGroupOID());
        group.Name() = name;
        // The group holds the photo alone, which is why m_photo must be set before this is called.
        group.Images().Set(m_photo);
        EXPECT_EQ(m_engine.AddGroup(group), 10001u);
    }

    // The panel made, attached and shown in the frame.
    template <class Panel, class... Args> std::unique_ptr<Panel> Make(Args... args) {
        // The caller owns the panel although the frame is its parent; it goes at the end of the
        // test body, before the frmember frame does. Showing the frame matters, because a child
        // widget is not visible until its parents are.
        auto panel = std::make_unique<Panel>(args...);
        EXPECT_TRUE(panel->Create(WS_CHILD | WS_VISIBLE, CRect{0, 0, 400, 300}, &m_frame, 5000));
        panel->AttachEngine(&m_engine, m_document.get());
        m_frame.show();
        return panel;
    }
    QString EngineLogText() {
        // Without the flush, entries still in memory would be missing from the file. The text is
        // UTF-16 behind a two-byte mark, so a file of 12 bytes yields (12 - 2) / 2 = 5 characters.
        m_log.Flush();
        const QByteArray bytes = ReadFile(m_dir.Path(u"engine.log"));
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    }
    // What the panel shows, as plain text.
    static QString Shown(CTQGUIHTMLWnd& panel) {
        // Reading the document drops the tags and resolves entities, so "&amp;" in the page reads
        // as "&" here.
        return panel.HtmlControl().document()->toPlainText();
    }

    // Members are destroyed in reverse order: the frame and the document go before the engine, the
    // engine before the log it writes to, and the folder after the files in it are closed.
    UserLocaleGuard m_locale;
    TempFolder m_dir;
    CQDLLogfile m_log;
    CIPTC m_iptc;
    CTQWinEngine m_engine;
    uint32_t m_folder = 0;
    std::unique_ptr<ImgVarDocument> m_document;
    uint32_t m_photo = 0;
    uint32_t m_png = 0;
    RecordingFrameHost m_frame;
};
