#pragma once

#include "GuiTestApplication.h"
#include "NewWinDatabase.h"
#include "PropSetSupport.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQPropDB.h"
#include "TQSQLite.h"
#include "TQWinEngine.h"
#include "TempFolder.h"

#include <deque>
#include <gtest/gtest.h>
#include <vector>

// A new database in a folder of its own, with the image property set and a profile file
// of its own. Message boxes are recorded and answered from m_answers (Yes when it is
// empty). The pages' fixtures add their sets in their own SetUp after this one.
class PropDatabaseFixture : public testing::Test {
protected:
    struct SBox {
        QString text;
        uint32_t style;
        uint32_t help;
    };

    static void SetUpTestSuite() { GuiTestApplication(); }

    void SetUp() override {
        CTQProfile::SetFile(m_dir.Path(u"profile.conf"));
        m_previousBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t help) {
            m_boxes.push_back({text, style, help});
            if (m_answers.empty())
                return IDYES;
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
        OpenNewWinDatabase(m_dir.Path(u"db.tqd4"), m_engine);
        m_db = m_engine.GetPropertyDatabase();
        ASSERT_NE(m_db, nullptr);
        std::vector<uint32_t> sets;
        ASSERT_EQ(m_db->GetTables(sets), 10001u);
        if (sets.empty()) {
            ASSERT_EQ(AddPropertySet(*m_db, u"ImageProperties"_qs,
                                     {MakeColumn(u"Caption"_qs, CTQProperty::eString, 1)}),
                      CTQPropDB::ImageSet);
        }
    }

    void TearDown() override {
        TQMessageBox::SetHandler(m_previousBox);
        CTQProfile::SetFile(QString());
    }

    void Sql(const QString& sql) { ASSERT_EQ(m_db->DBInstance()->Execute(sql), 0) << sql.toStdString(); }

    TempFolder m_dir;
    CTQWinEngine m_engine;
    CTQPropDB* m_db = nullptr;
    std::vector<SBox> m_boxes;
    std::deque<int> m_answers;
    TQMessageBox::Handler m_previousBox;
};
