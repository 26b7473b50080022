#pragma once

#include "../dialogs/GroupDialogFixture.h"
#include "FakeVolumeProvider.h"

#include <QDir>
#include <deque>

// The dialog fixture's database over real folders of the test's own: "/" a plain disk and
// "a" and "b" two memory cards mounted in the test's folder. Message boxes are answered
// from m_answers (OK when none is left).
class AdminDialogTest : public GroupDialogTest {
protected:
    void SetUp() override {
        GroupDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t help) {
            m_boxes.push_back({text, style, help});
            if (m_answers.empty())
                return IDOK;
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
    }

    QString Place(const QString& relative) const { return m_dir.Folder() + u'/' + relative; }
    // Makes the folder, and its files, on disk.
    void Make(const QString& relative, const QStringList& files = {}) {
        ASSERT_TRUE(QDir().mkpath(Place(relative)));
        for (const QString& file : files)
            WriteFile(Place(relative) + u'/' + file, "x");
    }
    // A folder of the database at the place, below its nearest recorded ancestor.
    uint32_t Catalogue(const QString& relative, const QStringList& files = {}) {
        CTQFolder folder;
        EXPECT_EQ(m_engine.AddFolder(CTQURI(Place(relative), true), folder), TQErr::Ok);
        for (const QString& name : files) {
            CTQCatFile file(0, name, folder.Oid());
            AddCatalogFile(Core(), file);
        }
        return folder.Oid();
    }
    CTQFolder Record(uint32_t oid) {
        CTQFolder folder;
        EXPECT_EQ(m_engine.GetFolder(oid, folder), TQErr::Ok);
        return folder;
    }
    QString PathOf(uint32_t oid) { return Record(oid).URI().WindowsPath(); }

    std::deque<int> m_answers;

private:
    static std::vector<FakeVolumeProvider::Volume> Volumes(const QString& base) {
        std::vector<FakeVolumeProvider::Volume> volumes = FakeVolumeProvider::DiskAndCard();
        volumes.resize(1);
        // Room for the test's database.
        volumes[0].space.freeBytes = volumes[0].space.totalBytes = uint64_t(1) << 40;
        volumes.push_back({{base + u"/a"_qs, u"/"_qs, u"vfat"_qs, u"/dev/sdb1"_qs, 8, 17},
                           {u"CARDA"_qs, u"1111-2222"_qs, u"vfat"_qs},
                           {true, true, false},
                           {700, 8000, 255, false}});
        volumes.push_back({{base + u"/b"_qs, u"/"_qs, u"vfat"_qs, u"/dev/sdc1"_qs, 8, 33},
                           {u"CARDB"_qs, u"3333-4444"_qs, u"vfat"_qs},
                           {true, true, false},
                           {700, 8000, 255, false}});
        return volumes;
    }

    FakeVolumeProvider::Guard m_volumes = FakeVolumeProvider::Scoped(Volumes(m_dir.Folder()));
};
