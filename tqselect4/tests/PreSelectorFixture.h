#pragma once

#include "SelBuilderFixture.h"
#include "TQFolder.h"
#include "TQGroup.h"
#include "TQURI.h"

#include <QAbstractButton>
#include <QTest>
#include <initializer_list>

// A master over a database with a category tree of three levels (A, B and C at the top,
// each with three children, one of them with a child of its own: twelve in all), the real
// pre-selector pages registered, and the result set options test page as the start page,
// so that the pre-selectors stay unshown until a test shows them.
class PreSelectorTest : public MasterTest {
protected:
    void SetUp() override {
        MasterTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char16_t* top : {u"A", u"B", u"C"}) {
            const uint32_t parent = AddCategory(QString::fromUtf16(top), 0);
            m_categories[QString::fromUtf16(top)] = parent;
            for (int i = 1; i <= 3; ++i) {
                const QString name = QString::fromUtf16(top) + QString::number(i);
                m_categories[name] = AddCategory(name, parent);
            }
        }
        for (const char16_t* deep : {u"A1x", u"B2x", u"C3x"}) {
            const QString name = QString::fromUtf16(deep);
            m_categories[name] = AddCategory(name, m_categories[name.left(2)]);
        }
    }
    // Two root folders with six sub-folders: /r1/{a/{x/},b/} and /r2/{c/,d/{y/}}.
    void AddFolders() {
        for (const char16_t* path : {u"/r1/", u"/r2/", u"/r1/a/", u"/r1/b/", u"/r1/a/x/", u"/r2/c/",
                                     u"/r2/d/", u"/r2/d/y/"}) {
            const QString name = QString::fromUtf16(path);
            const int cut = name.lastIndexOf(u'/', -2);
            const uint32_t parent = cut > 0 ? m_folders.at(name.left(cut + 1)) : 0;
            CTQFolder folder(CTQURI(name, true), 0, parent);
            EXPECT_EQ(m_engine.AddFolder(folder), TQErr::Ok);
            m_folders[name] = folder.Oid();
        }
    }
    void MakeWith(const QString& key, const CSelPageTable::SFixedMaker& maker) {
        CSelPageTable::SetMaker(key, maker);
        Register(Limits);
        // The master shows its start page, so the pre-selectors stay unshown.
        Make(Limits);
    }
    void SelectLimits() { Show(Limits); }
    uint32_t AddCategory(const QString& name, uint32_t parent) {
        CTQGroup group;
        group.Name() = name;
        group.Parent() = parent;
        EXPECT_EQ(m_engine.AddGroup(group), TQErr::Ok);
        return group.Oid();
    }

    std::map<QString, uint32_t> m_categories;
    std::map<QString, uint32_t> m_folders;
};
