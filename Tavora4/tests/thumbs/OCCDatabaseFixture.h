/*
 * Prepares an engine and a scripts folder in which a button of each kind can find a living target,
 * and gives tests raw access to the stored records. SetUp creates the database first, since the
 * folders, categories and splashers are added to its engine. Tests then remove or add targets
 * between a save and a load, and use StoredBytes and StoreBytes to compare or damage a record
 * without going through COCCConfig.
 */
#pragma once

#include "PictureDatabaseFixture.h"
#include "TQBlobStore.h"
#include "TQGroup.h"
#include "TQMemFile.h"
#include "thumbs/OCCConfig.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// A database with two folders, a plain and a sealed category, two splashers and a scripts
// folder holding "tools/a.bas".
class OCCDatabaseFixture : public PictureDatabaseFixture {
protected:
    void SetUp() override {
        CreateDatabase();
        m_folderA = m_folder;
        ASSERT_TRUE(QDir(m_pictures.Folder()).mkdir(u"b"_qs));
        CTQFolder folder;
        ASSERT_EQ(m_engine.AddFolder(CTQURI(m_pictures.Folder() + u"/b"_qs, true), folder), TQErr::Ok);
        m_folderB = folder.Oid();
        m_plain = AddCategory(u"Plain"_qs, 0);
        m_sealed = AddCategory(u"Sealed"_qs, CTQGroup::GroupSealed);
        SetSplashers({u"One"_qs, u"Two"_qs});
        ASSERT_TRUE(QDir(m_scripts.Folder()).mkpath(u"tools"_qs));
        WriteFile(m_scripts.Path(u"tools/a.bas"), "' a script");
        // Script targets are relative to this folder, so it has to be set before a test loads a
        // configuration.
        Settings().ScriptFolder = m_scripts.Folder();
    }

    uint32_t AddCategory(const QString& name, uint32_t flags) {
        CTQGroup group(m_engine.Catalog().GenerateGroupOID());
        group.Name() = name;
        group.Flags() = flags;
        EXPECT_EQ(m_engine.AddGroup(group), TQErr::Ok);
        return group.Oid();
    }
    // Takes the whole list: a test that wants Three next to One and Two passes all three.
    void SetSplashers(const QStringList& names) {
        std::vector<CTQWinEngine::SGroupSplasher> splashers(size_t(names.size()));
        for (qsizetype n = 0; n < names.size(); ++n)
            splashers[size_t(n)].Name = names[n];
        EXPECT_EQ(m_engine.SetGroupSplashers(splashers), TQErr::Ok);
    }

    // The record's bytes as the store returns them, decompressed.
    QByteArray StoredBytes(uint32_t oid) {
        CTQMemFile file;
        EXPECT_EQ(m_engine.GetOCC()->Get(oid, file), 0);
        return QByteArray(reinterpret_cast<const char*>(file.GetBuffer()), qsizetype(file.GetFileSize()));
    }
    // Adds a record when oid is zero and overwrites that record otherwise. The parameter is a copy
    // which Add fills in, so callers must use the returned id.
    uint32_t StoreBytes(const QByteArray& bytes, uint32_t oid = 0) {
        CTQBlobStore* store = m_engine.GetOCC();
        if (oid == 0)
            EXPECT_EQ(store->Add(bytes.constData(), uint32_t(bytes.size()), oid, false), 0);
        else
            EXPECT_EQ(store->Set(oid, bytes.constData(), uint32_t(bytes.size()), false), 0);
        return oid;
    }
    static QStringList Names(const COCCConfig::ItemList& items) {
        QStringList names;
        for (const SOCCItem& item : items)
            names << item.Name;
        return names;
    }

    TempFolder m_scripts;
    uint32_t m_folderA = 0;
    uint32_t m_folderB = 0;
    uint32_t m_plain = 0;
    uint32_t m_sealed = 0;
};
