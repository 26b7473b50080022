#include "FakeResultWindow.h"
#include "RecordingView.h"
#include "TavoraDocFixture.h"

#include "TQPersistantSelection.h"
#include "document/TavoraResultWindow.h"
#include "shell/ResultHistory.h"

#include <functional>
#include <tuple>
#include <stdexcept>
#include <utility>

namespace {

class TavoraDocResultWindowsTest : public TavoraDocFixture {
protected:
    TavoraDocResultWindowsTest() {
        FakeResultWindow::throwOnInitialize = false;
        FakeResultWindow::closeOnDestroy = false;
        CTavoraDoc::Services().CreateResultWindow = [](CTavoraDoc& document) {
            return std::make_unique<FakeResultWindow>(&document);
        };
    }
    ~TavoraDocResultWindowsTest() override { FakeResultWindow::closeOnDestroy = false; }

    static CTQResultSet Found(bool empty) {
        CTQResultSet set;
        if (!empty)
            set.Properties().Entries.emplace_back();
        return set;
    }
    static CTQSelector Named(const QString& name) {
        CTQSelector selector;
        selector.Properties().Name = name;
        return selector;
    }
    std::vector<intptr_t> TakeHints(CTavoraDoc* document) {
        std::vector<intptr_t> hints;
        std::swap(hints, ViewOf(document)->hints);
        return hints;
    }
};

TEST_F(TavoraDocResultWindowsTest, ANewWindowIsTitledAfterItsSelectorAndEntry) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->AddResultEntry(u"one"_qs, Found(false), CTQSelector()), nullptr);
    ASSERT_NE(document->AddResultEntry(u"two"_qs, Found(false), CTQSelector()), nullptr);
    TakeHints(document);
    const struct {
        QString name;
        int32_t id;
        QString title;
    } cases[] = {
        {QString(), 3, u"Results for Interactive Selection [3]"_qs},
        {u"X"_qs, 4, u"Results for 'X' [4]"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        auto* window = dynamic_cast<FakeResultWindow*>(document->OpenResultWindow(Found(false), Named(c.name)));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->EntryId(), c.id);
        EXPECT_EQ(window->title, c.title);
        EXPECT_EQ(window->windowTitle(), c.title);
        EXPECT_EQ(window->raised, 1);
        EXPECT_TRUE(window->isVisible());
        const SResultEntry* entry = document->FindResultEntry(c.id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Name, c.title);
        EXPECT_EQ(entry->Window.data(), window);
        EXPECT_EQ(TakeHints(document), (std::vector<intptr_t>{5, 7}));
    }
}

TEST_F(TavoraDocResultWindowsTest, ClosingKeepsOnlyOrdinaryEntriesWithResults) {
    enum class How { UserCloses, Close, Force };
    const struct {
        const char* name;
        bool empty;
        bool persistent;
        How how;
        bool stays;
        std::vector<intptr_t> hints;
    } cases[] = {
        {"user closes a full entry", false, false, How::UserCloses, true, {8}},
        {"user closes an empty entry", true, false, How::UserCloses, false, {8, 6}},
        {"close keeps a full entry", false, false, How::Close, true, {}},
        {"force removes a full entry", false, false, How::Force, false, {6}},
        {"close removes an empty entry", true, false, How::Close, false, {6}},
        {"close removes a persistent entry", false, true, How::Close, false, {6}},
    };
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    uint32_t oid = 500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t id = 0;
        FakeResultWindow* window = nullptr;
        if (c.persistent) {
            CTQPersistantSelection selection(++oid);
            auto made = std::make_unique<FakeResultWindow>(document);
            window = made.get();
            m_frame->GetMdiArea()->addSubWindow(made.release());
            id = document->GetResultHistory()->AddPersistentSelection(selection, window);
            window->Initialize(document->m_Workspace, id);
        } else {
            window = dynamic_cast<FakeResultWindow*>(document->OpenResultWindow(Found(c.empty), CTQSelector()));
            ASSERT_NE(window, nullptr);
            id = window->EntryId();
        }
        TakeHints(document);
        QPointer<QWidget> alive = window;
        if (c.how == How::UserCloses)
            window->Close();
        else
            document->CloseResultWindow(id, c.how == How::Force);
        EXPECT_EQ(TakeHints(document), c.hints);
        const SResultEntry* entry = document->FindResultEntry(id);
        EXPECT_EQ(entry != nullptr, c.stays);
        if (entry) {
            EXPECT_FALSE(entry->HasWindow());
        }
        EXPECT_EQ(alive.isNull(), c.how != How::UserCloses);
        if (alive) {
            std::unique_ptr<QWidget> gone(alive->parentWidget());
        }
    }
}

TEST_F(TavoraDocResultWindowsTest, AWindowThatFailsAfterItsEntryLeavesTheEntryWithoutIt) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    FakeResultWindow::throwOnInitialize = true;
    EXPECT_EQ(document->OpenResultWindow(Found(false), CTQSelector()), nullptr);
    const SResultEntry* entry = document->FindResultEntry(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->HasWindow());
    EXPECT_TRUE(Frames().size() == 1);
    CTavoraDoc::Services().CreateResultWindow = {};
    EXPECT_EQ(document->OpenResultWindow(Found(false), CTQSelector()), nullptr);
    EXPECT_EQ(document->GetResultHistory()->Entries().size(), 1u);
}

TEST_F(TavoraDocResultWindowsTest, AWindowReportingItsClosingAsItGoesRemovesItsEntryOnce) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    auto* window = dynamic_cast<FakeResultWindow*>(document->OpenResultWindow(Found(true), CTQSelector()));
    ASSERT_NE(window, nullptr);
    const int32_t id = window->EntryId();
    FakeResultWindow::closeOnDestroy = true;
    TakeHints(document);
    document->CloseResultWindow(id, true);
    const std::vector<intptr_t> hints = TakeHints(document);
    EXPECT_EQ(std::count(hints.begin(), hints.end(), 6), 1);
    EXPECT_EQ(document->FindResultEntry(id), nullptr);
    EXPECT_TRUE(document->GetResultHistory()->Entries().empty());
}

TEST_F(TavoraDocResultWindowsTest, ClosingTheDocumentClosesEveryResultWindow) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    QPointer<QWidget> first = document->OpenResultWindow(Found(false), CTQSelector());
    QPointer<QWidget> second = document->OpenResultWindow(Found(false), Named(u"X"_qs));
    ASSERT_TRUE(first && second);
    document->CloseResultWindows(false, 1);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(document->GetResultHistory()->Entries().size(), 2u);
    document->CloseResultWindows(true, 3);
    EXPECT_TRUE(document->GetResultHistory()->Entries().empty());
}

TEST_F(TavoraDocResultWindowsTest, AWindowThatAddsEntriesInAnswerToAHintLeavesTheOthersTold) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    auto* first = dynamic_cast<FakeResultWindow*>(document->OpenResultWindow(Found(false), CTQSelector()));
    auto* second = dynamic_cast<FakeResultWindow*>(document->OpenResultWindow(Found(false), CTQSelector()));
    ASSERT_TRUE(first && second);
    first->hints.clear();
    second->hints.clear();
    first->addOnHint = 8;
    document->AddResultEntry(u"run"_qs, Found(false), CTQSelector());
    EXPECT_EQ(document->GetResultHistory()->Entries().size(), 11u);
    EXPECT_EQ(second->hints.size(), 9u);
    EXPECT_EQ(first->hints.size(), 9u);
}

} // namespace

namespace {

TEST_F(TavoraDocResultWindowsTest, ResultHistoryHintsNameTheEntryAndWhetherItIsPersistent) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    RecordingView view;
    view.SetDocument(document);
    const int32_t ordinary = document->AddResultEntry(u"a"_qs, Found(false), Named(u"a"_qs))->Id;
    CTQPersistantSelection selection(41);
    const int32_t persistent = document->GetResultHistory()->AddPersistentSelection(selection, nullptr);
    document->CloseResultWindow(persistent, true);
    document->CloseResultWindow(ordinary, true);
    std::vector<std::tuple<intptr_t, int32_t, uint32_t>> got;
    for (const RecordingView::SReceived& received : view.received) {
        ASSERT_TRUE(received.object.has_value());
        EXPECT_EQ(received.object->Document, document);
        got.emplace_back(received.hint, received.object->Code, received.object->Id);
    }
    EXPECT_EQ(got, (std::vector<std::tuple<intptr_t, int32_t, uint32_t>>{
                       {5, 0, uint32_t(ordinary)}, {6, 1, uint32_t(persistent)}, {6, 0, uint32_t(ordinary)}}));
}

} // namespace
