#pragma once

#include "CatalogFile.h"
#include "FakeVolumeProvider.h"
#include "TQFileSystemAccessor.h"
#include "TQVolumeFunctions.h"
#include "WinEngineFixture.h"

#include <QDir>
#include <cerrno>
#include <chrono>
#include <sys/stat.h>
#include <utime.h>

// Volumes of a test: the disk at "/" and, below the test's folder, a FAT memory card, a
// second fixed disk, a network share and a DVD. A volume named unreadable fails to tell
// its facts, as one does whose medium was pulled.
class TestVolumes : public FakeVolumeProvider {
public:
    using FakeVolumeProvider::FakeVolumeProvider;

    bool Space(const STQMount& mount, STQVolumeSpace& space) override {
        if (mount.mountPoint == unreadable) {
            errno = EIO;
            return false;
        }
        return FakeVolumeProvider::Space(mount, space);
    }

    QString unreadable;
};

// The names of the listed files, in their order.
inline QStringList FileNames(const std::vector<CTQFileSystemAccessor::FSAFileInfo>& files) {
    QStringList names;
    for (const auto& file : files)
        names << file.FileName().toString();
    return names;
}

// An open database, the volumes above installed and a clock the test moves.
class AccessorTest : public WinEngineTest {
protected:
    using Volume = FakeVolumeProvider::Volume;
    static constexpr uint32_t Offline = CTQFileSystemAccessor::Offline;
    static constexpr uint32_t NotFound = CTQFileSystemAccessor::NotFound;
    static constexpr uint32_t WrongMedia = CTQFileSystemAccessor::WrongMedia;
    static constexpr uint32_t ReadOnly = CTQFileSystemAccessor::ReadOnly;
    static constexpr uint32_t NotAFile = CTQFileSystemAccessor::NotAFileAddress;
    // The serial Windows shows for the card "1A2B-3C4D".
    static constexpr const char16_t* CardSerial = u"439041101";

    void SetUp() override {
        WinEngineTest::SetUp();
        Attach(m_engine);
        ASSERT_EQ(m_engine.Open(Info()), TQErr::Ok);
        for (const char16_t* folder : {u"card", u"fixed", u"nas", u"dvd"})
            ASSERT_TRUE(QDir().mkpath(Path(folder)));
        Install({});
        Fsa().SetClock([this] { return m_now; });
    }
    void TearDown() override { CTQVolumeProvider::Install(nullptr); }

    // Installs the volumes, leaving out the card when it was pulled; a card reader may
    // also tell its medium as fixed.
    void Install(const QString& unreadable, bool withCard = true, bool cardRemovable = true) {
        const uint64_t big = uint64_t(1) << 40;
        std::vector<Volume> volumes = {
            Make({u"/"_qs, u"/"_qs, u"ext4"_qs, u"/dev/sda1"_qs, 8, 1},
                 {u"system"_qs, u"3f2c0d4e-81a7-4f55-9b1e-0c6a1d2e3f40"_qs, u"ext4"_qs},
                 {true, false, false}, {big, big, 255, false}),
            Make({Path(u"fixed"), u"/"_qs, u"ext4"_qs, u"/dev/sdc1"_qs, 8, 33},
                 {u"Data"_qs, u"0b7c3a9e-0d0e-4a57-8d3c-7d2f3e4f5a6b"_qs, u"ext4"_qs},
                 {true, false, false}, {big, big, 255, false}),
            Make({Path(u"nas"), u"/"_qs, u"nfs4"_qs, u"nas:/photos"_qs, 0, 51}, {}, {},
                 {big, big, 255, false}),
            Make({Path(u"dvd"), u"/"_qs, u"iso9660"_qs, u"/dev/sr0"_qs, 11, 0},
                 {u""_qs, u"2011-03-04-05-06-07-00"_qs, u"iso9660"_qs}, {true, true, true},
                 {big, big, 255, true}),
        };
        if (withCard)
            volumes.push_back(Make({Path(u"card"), u"/"_qs, u"vfat"_qs, u"/dev/sdb1"_qs, 8, 17},
                                   {u"Card"_qs, u"1A2B-3C4D"_qs, u"vfat"_qs},
                                   {true, cardRemovable, false}, {big, big, 255, false}));
        auto provider = std::make_shared<TestVolumes>(std::move(volumes));
        provider->unreadable = unreadable.isEmpty() ? QString() : m_dir.Folder() + u'/' + unreadable;
        CTQVolumeProvider::Install(provider);
    }
    static Volume Make(STQMount mount, STQVolumeIds ids, STQDeviceTraits traits,
                       STQVolumeSpace space) {
        return FakeVolumeProvider::Make(std::move(mount), std::move(ids), traits, space);
    }

    QString Path(const char16_t* relative) const { return m_dir.Path(relative); }
    CTQFileSystemAccessor& Fsa() { return m_engine.FileSys(); }
    CTQEngine& Core() { return m_engine; }

    // A catalog folder for the path (made on disk unless told) with the recorded volume.
    uint32_t AddFolder(const QString& path, const QString& label, const QString& serial,
                       bool create = true) {
        if (create) {
            EXPECT_TRUE(QDir().mkpath(path));
        }
        CTQFolder folder(CTQURI(path, true), 0, 0);
        folder.MediaID() = label;
        folder.MediaSerial() = serial;
        EXPECT_EQ(Core().AddFolder(folder), TQErr::Ok);
        return folder.Oid();
    }
    // A catalog file in the folder, written on disk unless told.
    uint32_t AddFile(uint32_t folderOid, const QString& name, bool create = true) {
        CTQFolder folder;
        EXPECT_EQ(Core().GetFolder(folderOid, folder), TQErr::Ok);
        if (create)
            WriteFile(folder.URI().WindowsPath() + name, "x");
        CTQCatFile file(0, name, folderOid);
        return AddCatalogFile(Core(), file);
    }

    // The log's text so far.
    QString LogText() {
        m_log.Flush();
        const QByteArray bytes = ReadFile(m_log.GetFilename());
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                  bytes.size() / 2);
    }

    static void SetTime(const QString& path, time_t seconds) {
        const utimbuf times{seconds, seconds};
        ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
    }

    CTQWinEngine m_engine;
    std::chrono::steady_clock::time_point m_now{std::chrono::hours(1)};
};
