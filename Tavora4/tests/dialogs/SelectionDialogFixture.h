#pragma once

#include "MainFrameFixture.h"
#include "QDLLogfile.h"
#include "SelMatch.h"
#include "StartupTestSupport.h"
#include "TQMemFile.h"
#include "TQMessageBox.h"
#include "TQPersistantSelection.h"
#include "TQResultCodes.h"
#include "TQSelector.h"
#include "TQWinEngine.h"
#include "TempFolder.h"
#include "dialogs/SelTemplateAccess.h"

#include <QTest>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

// One box the dialogs showed: its text, style flags and help id.
struct SShownBox {
    QString text;
    uint32_t style = 0;
    uint32_t help = 0;
};

// The engine calls of the dialogs over the test's database, with failures put in: the
// template list, reads of chosen templates or persistent selections, writes of chosen
// templates. A count of 0 fails every call, n fails the first n.
class CFailingTemplateAccess : public CSelTemplateAccess {
public:
    using CSelTemplateAccess::CSelTemplateAccess;
    static constexpr uint32_t Failure = 10204;

    uint32_t GetSelectionTemplates(std::vector<uint32_t>& ids) const override {
        if (Fails(m_listFailures))
            return Failure;
        return CSelTemplateAccess::GetSelectionTemplates(ids);
    }
    uint32_t GetSelectionTemplate(uint32_t id, CTQSelector& selector) const override {
        if (m_unreadable.count(id) && Fails(m_readFailures))
            return Failure;
        return CSelTemplateAccess::GetSelectionTemplate(id, selector);
    }
    uint32_t SetSelectionTemplate(const CTQSelector& selector) override {
        ++m_writes;
        if (m_unwritable.count(selector.Oid()))
            return Failure;
        return CSelTemplateAccess::SetSelectionTemplate(selector);
    }
    uint32_t AddSelectionTemplate(CTQSelector& selector) override {
        ++m_writes;
        return CSelTemplateAccess::AddSelectionTemplate(selector);
    }
    uint32_t GetPersistantSelections(std::vector<uint32_t>& ids) const override {
        if (Fails(m_listFailures))
            return Failure;
        return CSelTemplateAccess::GetPersistantSelections(ids);
    }
    uint32_t GetPersSel(CTQPersistantSelection& selection) override {
        if (m_unreadable.count(selection.Oid()))
            return Failure;
        return CSelTemplateAccess::GetPersSel(selection);
    }

    // -1: never; 0: always; n: the first n calls.
    mutable int m_listFailures = -1;
    mutable int m_readFailures = 0;
    std::set<uint32_t> m_unreadable;
    std::set<uint32_t> m_unwritable;
    int m_writes = 0;

private:
    static bool Fails(int& count) {
        if (count < 0)
            return false;
        if (count == 0)
            return true;
        if (--count == 0)
            count = -1;
        return true;
    }
};

// The application with its settings and main frame, a database with the test's templates
// and persistent selections, and message boxes recorded and answered from a queue (OK
// when it is empty).
class SelectionDialogFixture : public MainFrameFixture {
protected:
    SelectionDialogFixture() {
        EXPECT_TRUE(m_log.Open(m_dir.Path(u"engine.log"), 9));
        m_engine.SetLogFile(&m_log);
        CTQEngine::STQCreateInfo info;
        info.Path = m_dir.Path(u"db.tqd4");
        EXPECT_EQ(m_engine.Create(info, {}, QString()), TQErr::Ok);
        m_previousBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t help) {
            m_boxes.push_back({text, style, help});
            if (m_answers.empty())
                return IDOK;
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
    }
    ~SelectionDialogFixture() override {
        TQMessageBox::SetHandler(m_previousBox);
        m_engine.Close();
    }

    // A template with one match feature; its algorithm tells templates apart.
    uint32_t AddTemplate(const QString& name, bool needsOriginals = false, int32_t algorithm = 0) {
        CTQSelector selector = Selector(name, algorithm);
        selector.Properties().NeedsOriginals = needsOriginals;
        EXPECT_EQ(m_engine.AddSelectionTemplate(selector), TQErr::Ok);
        return selector.Oid();
    }
    static CTQSelector Selector(const QString& name, int32_t algorithm) {
        CTQSelector selector;
        selector.Properties().Name = name;
        SSelMatch match;
        match.Reset();
        match.Active = true;
        match.Algorithm = algorithm;
        CTQMemFile stream(false, 256, 256);
        match.Store(&stream, true);
        selector.SetFeature(QString::fromUtf16(SSelMatch::Key), stream);
        return selector;
    }
    CTQSelector Stored(uint32_t id) const {
        CTQSelector selector;
        EXPECT_EQ(m_engine.GetSelectionTemplate(id, selector), TQErr::Ok);
        return selector;
    }
    uint32_t AddPersistentSelection(const QString& name) {
        CTQPersistantSelection selection;
        selection.Properties().Name = name;
        EXPECT_EQ(m_engine.AddPersSel(selection), TQErr::Ok);
        return selection.Oid();
    }
    std::unique_ptr<CFailingTemplateAccess> Access() { return std::make_unique<CFailingTemplateAccess>(m_engine); }
    QString EngineLog() {
        m_log.Flush();
        return ReadLogFile(m_dir.Path(u"engine.log"));
    }

    TempFolder m_dir;
    CQDLLogfile m_log;
    CTQWinEngine m_engine;
    std::vector<SShownBox> m_boxes;
    std::deque<int> m_answers;
    TQMessageBox::Handler m_previousBox;
};
