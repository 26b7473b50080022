#pragma once

#include "GeneratedJpegs.h"
#include "match/ResultWndFixture.h"

#include "TQCmdUI.h"
#include "TQPersistantSelection.h"
#include "TQProfile.h"
#include "match/RSContainer.h"
#include "thumbs/ThumbControlEx.h"

#include <functional>

// A matches pane whose sorter and menus the test can stand in for.
class TestRSContainer : public CRSContainer {
public:
    // When set, the sort's code instead of the sorter's.
    std::function<uint32_t(std::vector<STQRSEntry>&)> sorter;
    std::vector<QStringList> menus;

protected:
    uint32_t RunSorter(const CTQSortDefinition& definition, std::vector<STQRSEntry>& matches,
                       bool reverse) override {
        return sorter ? sorter(matches) : CRSContainer::RunSorter(definition, matches, reverse);
    }
    QAction* RunMenu(QMenu& menu, const QPoint&) override {
        QStringList texts;
        for (const QAction* action : menu.actions())
            texts.push_back(action->isSeparator() ? u"-"_qs : action->text());
        menus.push_back(texts);
        return nullptr;
    }
};

// Thirty generated photos "img000.jpg" to "img029.jpg" in an open database whose sort
// definitions are the test's own, result windows with the real matches pane beside
// recording fakes of the other panes, and two results: three originals with five, one and
// no matches, and a set without originals whose single entry holds four photos.
class RSContainerFixture : public ResultWndFixture {
protected:
    RSContainerFixture() {
        SResultPaneFactory& factory = SResultPaneFactory::Get();
        factory.Container = [this] {
            auto pane = std::make_unique<TestRSContainer>();
            m_pane = pane.get();
            return pane;
        };
        factory.ThumbLens = [this](int32_t& pixels, double& factor, QPoint, int32_t, int32_t, QWidget*) {
            m_lensGot.push_back({pixels, factor});
            if (!m_lensAnswer)
                return false;
            pixels = m_lensAnswer->first;
            factor = m_lensAnswer->second;
            return true;
        };
        factory.CreatePersSel = [this](QString& name, QWidget*) {
            m_proposedNames.push_back(name);
            if (m_persSelName.isEmpty())
                return false;
            name = m_persSelName;
            return true;
        };
    }

    void SetUp() override {
        SelectionRunFixture::SetUp();
        ASSERT_TRUE(WriteGeneratedJpegs(m_photos, 30));
        ASSERT_EQ(Engine().ScanFolder(m_photos, {u"*.jpg"_qs}, {}, 0, nullptr, 9), TQErr::Ok);
        SetSortDefinitions();
    }

    static CTQSortDefinition Definition(const QString& name, std::vector<int32_t> attributes,
                                        STQSortItemDefinition::ESortOrder order = STQSortItemDefinition::Ascending) {
        CTQSortDefinition definition;
        definition.Name() = name;
        for (int32_t attribute : attributes) {
            STQSortItemDefinition item;
            item.Attribute = attribute;
            item.Order = order;
            definition.Items().push_back(item);
        }
        return definition;
    }
    // "By name", "By size" (largest first), an empty one and a light-table one; the
    // default is "By size".
    void SetSortDefinitions() {
        using Item = STQSortItemDefinition;
        ASSERT_EQ(Engine().SetSortDefinitions({Definition(u"By name"_qs, {Item::FileName}),
                                               Definition(u"Empty"_qs, {}),
                                               Definition(u"By size"_qs, {Item::FileSize}, Item::Descending),
                                               Definition(u"Manual"_qs, {Item::LightTable, Item::FileName})}),
                  TQErr::Ok);
        Engine().SetDefaulSortDefinition(u"By size"_qs);
    }

    static QString Name(int i) { return u"img%1.jpg"_qs.arg(i, 3, 10, QChar(u'0')); }
    uint32_t Photo(int i) { return FileId(Name(i)); }
    void AddMatches(CTQResultSet& set, uint32_t number, const STQFileDescriptor& original, std::vector<int> photos) {
        STQResultSetEntry entry;
        entry.Number = number;
        entry.Original = original;
        Engine().GetFile(original.Oid, entry.File);
        for (int i : photos)
            entry.Matches.push_back({Photo(i), 0, 100.0 - i});
        set.Properties().Entries.push_back(entry);
    }
    STQFileDescriptor OriginalOf(int i) { return Original(Name(i)); }
    // The first original's matches out of every order the test sorts by.
    CTQResultSet ThreeOriginals() {
        CTQResultSet set;
        AddMatches(set, 1, OriginalOf(0), {3, 5, 1, 4, 2});
        AddMatches(set, 2, OriginalOf(6), {7});
        AddMatches(set, 3, OriginalOf(8), {});
        return set;
    }
    CTQResultSet NoOriginals() {
        CTQResultSet set;
        AddMatches(set, 1, STQFileDescriptor(), {12, 10, 13, 11});
        return set;
    }

    // The window of the set with the thumbnail window's sort preset as given (empty: the
    // default definition).
    CResultWnd* OpenWith(const CTQResultSet& set, const QString& preset = u"By name"_qs) {
        m_document->Workspace().m_strSortPreset2 = preset;
        CResultWnd* window = Open(set);
        if (window)
            QCoreApplication::processEvents();
        return window;
    }
    CThumbWindow& Thumbs() { return m_pane->GetThumbWindow(); }
    std::vector<uint32_t> Shown() {
        std::vector<uint32_t> files;
        Thumbs().GetShownFiles(files);
        return files;
    }
    std::vector<uint32_t> Photos(std::vector<int> photos) {
        std::vector<uint32_t> oids;
        for (int i : photos)
            oids.push_back(Photo(i));
        return oids;
    }
    std::vector<uint32_t> RecordOrder(CResultWnd& window, uint32_t entry) {
        std::vector<uint32_t> oids;
        CTQResultSet::ConstEntry at;
        const SResultEntry* record = m_document->FindResultEntry(int32_t(window.GetResultNumber()));
        if (record && record->ResultSet.GetEntry(entry, at))
            for (const STQRSEntry& match : at->Matches)
                oids.push_back(match.Oid);
        return oids;
    }
    bool Run(uint32_t id) { return m_pane->OnCmdMsg(id, CN_COMMAND, nullptr); }
    std::pair<bool, int> State(uint32_t id) {
        CCmdUI ui;
        ui.m_nID = id;
        m_pane->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui);
        return {ui.IsEnabled(), ui.Check()};
    }
    // A mark in the stored panel flags that a save of the layout overwrites.
    void MarkLayout() { m_document->Workspace().m_nPanelFlags3 = 77; }
    bool LayoutSaved() const { return m_document->Workspace().m_nPanelFlags3 != 77; }

    TestRSContainer* m_pane = nullptr;
    std::vector<std::pair<int32_t, double>> m_lensGot;
    std::optional<std::pair<int32_t, double>> m_lensAnswer;
    std::vector<QString> m_proposedNames;
    QString m_persSelName;
};
