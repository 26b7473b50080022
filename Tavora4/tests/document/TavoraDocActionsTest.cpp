#include "FakeImageDocument.h"
#include "RecordingView.h"
#include "TavoraDocFixture.h"

namespace {

class TavoraDocActionsTest : public TavoraDocFixture {
protected:
    // An image-editor document beside the databases: it hears every application action.
    FakeImageDocument* OpenImage() {
        auto made = std::make_unique<TQMultiDocTemplate>(
            2600, u"Image"_qs, [] { return std::make_unique<FakeImageDocument>(); },
            [] { return std::make_unique<TQChildFrame>(); }, [] { return std::make_unique<RecordingView>(); });
        made->SetMdiArea(m_frame->GetMdiArea());
        TQMultiDocTemplate* images = made.get();
        m_app->AddDocTemplate(std::move(made));
        return static_cast<FakeImageDocument*>(images->OpenDocumentFile(QString(), false));
    }
};

TEST_F(TavoraDocActionsTest, CreateAndOpenRepaintOnceAndCloseTellsTheApplication) {
    FakeImageDocument* image = OpenImage();
    ASSERT_NE(image, nullptr);
    CTavoraDoc* made = New();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(image->calls, QStringList{u"Action 3"_qs});
    image->calls.clear();
    made->OnCloseDocument();
    DeleteLater();
    EXPECT_EQ(image->calls, QStringList{u"Action 2"_qs});
    image->calls.clear();
    ASSERT_NE(Open(m_choice.Info.Path), nullptr);
    EXPECT_EQ(image->calls, QStringList{u"Action 3"_qs});
    image->calls.clear();
    // A failed open repaints nothing.
    m_finish = false;
    EXPECT_EQ(New(), nullptr);
    EXPECT_EQ(image->calls, QStringList{u"Action 2"_qs});
}

} // namespace
