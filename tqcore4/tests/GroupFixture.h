#pragma once

#include "CatalogFixture.h"
#include "QStringPrinter.h"
#include "TQCoreResultCodes.h"
#include "TQGroup.h"

#include <initializer_list>

// A database with one folder of eight files and helpers that build categories.
class GroupFixture : public CatalogFixture {
protected:
    void SetUp() override {
        CatalogFixture::SetUp();
        m_folder = AddFolder("/pics", "");
        for (int i = 0; i < 8; ++i)
            m_file.push_back(AddFile(m_folder, QString("f%1.jpg").arg(i)));
    }
    uint32_t Group(const QString& name, uint32_t parent = 0, std::initializer_list<int> files = {},
                   uint32_t flags = 0) {
        CTQGroup g(Catalog().GenerateGroupOID());
        g.Name() = name;
        g.Parent() = parent;
        g.Flags() = flags;
        for (int i : files)
            g.Images().Set(m_file[size_t(i)]);
        EXPECT_EQ(Catalog().AddGroup(g), TQErr::Ok);
        return g.Oid();
    }
    CTQGroup Record(uint32_t oid) {
        CTQGroup g;
        EXPECT_EQ(Catalog().LookupGroup(oid, g), TQErr::Ok);
        return g;
    }
    uint32_t Formula(uint32_t oid, const QString& text) {
        CTQGroup g = Record(oid);
        const uint32_t code = g.SetExpression(&Catalog(), text).Code;
        if (code == TQErr::Ok) {
            EXPECT_EQ(Catalog().UpdateGroup(g), TQErr::Ok);
        }
        return code;
    }
    // The files by their index in the folder.
    std::vector<uint32_t> Files(std::initializer_list<int> indexes) {
        std::vector<uint32_t> oids;
        for (int i : indexes)
            oids.push_back(m_file[size_t(i)]);
        std::sort(oids.begin(), oids.end());
        return oids;
    }
    // On a failure the list holds what was calculated before it.
    std::vector<uint32_t> Calculated(uint32_t oid, uint32_t expected = TQErr::Ok) {
        std::vector<uint32_t> files;
        EXPECT_EQ(Catalog().GetGroupImages(oid, files), expected) << oid;
        return files;
    }
    // Links child under parent in memory and store, whatever the tree says.
    void Link(uint32_t parent, uint32_t child) {
        CTQGroup p = Record(parent);
        p.Children().push_back(child);
        ASSERT_EQ(Catalog().UpdateGroup(p), TQErr::Ok);
        CTQGroup c = Record(child);
        c.Parent() = parent;
        ASSERT_EQ(Catalog().UpdateGroup(c), TQErr::Ok);
    }

    uint32_t m_folder = 0;
    std::vector<uint32_t> m_file;
};
