/*
 * Tests the application's services around the image editor: opening a bitmap as a new document,
 * splitting into and merging color planes, pasting, and closing all image windows. A real template
 * creates fake documents that keep the bitmap's width and can refuse to open or close. Message
 * boxes go to a recorder, so a test can compare their text, style and help number. Apart from the
 * test of its absence, AddImageTemplate comes first, because it sets the pointer that the other
 * helpers and checks use.
 */
#include "ShellAppFixture.h"
#include "TQCmdUI.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "shell/TQImgMultiDocTemplate.h"

#include <QClipboard>
#include <QImage>

namespace {

// An image document that takes its title from the bitmap's opening, remembers the
// bitmap's width, and answers the save question as told.
class BitmapDocument : public FakeImageDocument {
public:
    bool OpenFromBitmap(const LBitmap& bitmap, const QString& title) override {
        // A refusal comes before title and width are touched, so a failed document keeps its
        // initial state.
        if (failOpen)
            return false;
        // An empty title leaves the one the document already has, such as an untitled name given
        // by the template.
        if (!title.isEmpty())
            SetTitle(title);
        width = bitmap.GetWidth();
        return true;
    }
    bool SaveModified() override {
        // Counted before the answer, so a refusal counts as well and 0 means that the document was
        // never asked.
        ++asked;
        return mayClose;
    }

    // Static because the template creates the documents itself, and a test has no object to set
    // this on before the opening. It outlives a test, which is why SetUp resets it.
    static inline bool failOpen = false;
    int width = 0;
    int asked = 0;
    bool mayClose = true;
};

struct SMessage {
    QString text;
    uint32_t style;
    uint32_t help;
    // The defaulted comparison covers all three fields and lets whole message lists be compared in
    // one EXPECT_EQ.
    bool operator==(const SMessage&) const = default;
};

// The application with the image editor's bitmap template and a recorder of message boxes.
class TavoraAppImagesTest : public ShellAppFixture {
protected:
    void SetUp() override {
        BitmapDocument::failOpen = false;
        // The handler writes into this fixture, so TearDown must put the previous one back before
        // the fixture is destroyed.
        m_previous = TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t help) {
            messages.push_back({text, style, help});
            return IDOK;
        });
    }
    void TearDown() override { TQMessageBox::SetHandler(m_previous); }

    // With frames false the frame factory returns null, which makes the creation of a document
    // fail. Each call adds another template and points images at it, so Titles and the untitled
    // numbers start afresh.
    CTQImgMultiDocTemplate* AddImageTemplate(bool frames = true) {
        auto made = std::make_unique<CTQImgMultiDocTemplate>(
            2600, u"Image"_qs, [] { return std::make_unique<BitmapDocument>(); },
            [frames] { return frames ? std::make_unique<TQChildFrame>() : nullptr; },
            [] { return std::make_unique<RecordingView>(); });
        made->SetMdiArea(m_main->GetMdiArea());
        // The pointer is taken before ownership moves to the application; it stays usable only as
        // long as the application keeps the template.
        images = made.get();
        m_app->AddDocTemplate(std::move(made));
        m_app->SetImgDocTemplate(images);
        return images;
    }
    static LBitmap Bitmap(int width) {
        LBitmap bitmap;
        // EXPECT is needed here, since ASSERT returns without a value and does not compile in a
        // function that returns a bitmap. Tests tell bitmaps apart by width alone.
        EXPECT_EQ(bitmap.Create(width, 3, 24), LBitmap::Success);
        return bitmap;
    }
    std::vector<QString> Titles() const {
        std::vector<QString> titles;
        // The list can hold pointers that went null with their document, and documents that are
        // closed but not yet deleted. Neither counts as open.
        for (const QPointer<TQDocument>& document : images->GetDocuments())
            if (document && !document->IsClosed())
                titles.push_back(document->GetTitle());
        return titles;
    }
    CCmdUI Update(uint32_t id) {
        CCmdUI ui;
        ui.m_nID = id;
        // The command must find a handler even when that handler disables it; a missing one fails
        // here, not in the caller's check of the state.
        EXPECT_TRUE(m_app->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui));
        return ui;
    }

    CTQImgMultiDocTemplate* images = nullptr;
    std::vector<SMessage> messages;
    TQMessageBox::Handler m_previous;
};

TEST_F(TavoraAppImagesTest, WithoutTheTemplateTheServicesDoNothing) {
    // The fixture's own templates are not enough for these services. Both commands must then go
    // unhandled, which is why OnCmdMsg returns false for the state as well as for the command.
    AddTemplates();
    EXPECT_EQ(m_app->OpenImageEditor(Bitmap(4)), nullptr);
    EXPECT_FALSE(m_app->SeparateColors(Bitmap(4), LBitmap::SeparateRGB));
    EXPECT_TRUE(messages.empty());
    for (uint32_t id : {57637u, 32986u}) {
        CCmdUI ui;
        EXPECT_FALSE(m_app->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui)) << id;
        EXPECT_FALSE(m_app->OnCmdMsg(id, CN_COMMAND, &ui)) << id;
    }
}

TEST_F(TavoraAppImagesTest, OpenImageEditorOpensAnUntitledVisibleDocument) {
    AddImageTemplate();
    // The cast holds because the template's factory makes nothing but BitmapDocument objects.
    auto* document = static_cast<BitmapDocument*>(m_app->OpenImageEditor(Bitmap(7)));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->width, 7);
    EXPECT_EQ(document->GetTitle(), "Image1");
    // In Qt isVisible also depends on the parent windows, while isHidden tells only whether the
    // frame itself is hidden.
    EXPECT_FALSE(document->GetViews().front()->GetParentFrame()->isHidden());
    m_app->OpenImageEditor(Bitmap(7));
    EXPECT_EQ(Titles(), (std::vector<QString>{"Image1", "Image2"}));
}

TEST_F(TavoraAppImagesTest, AFailingCreationLeavesNoDocument) {
    // A missing frame brings the template's own warning, while a document that refuses the bitmap
    // fails without a message.
    const struct {
        bool frames, failOpen;
        size_t messages;
    } cases[] = {{false, false, 1}, {true, true, 0}};
    for (const auto& c : cases) {
        messages.clear();
        AddImageTemplate(c.frames);
        BitmapDocument::failOpen = c.failOpen;
        EXPECT_EQ(images->OpenBitmapDocument(Bitmap(4), QString(), true), nullptr);
        EXPECT_EQ(images->GetDocumentCount(), 0u);
        ASSERT_EQ(messages.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(messages[0], (SMessage{"Failed to create empty document.", MB_OK | MB_ICONWARNING, 0}));
        }
        // The number is still 1, so a failed creation must not use one up.
        EXPECT_EQ(images->NextUntitledNumber(), 1);
    }
}

TEST_F(TavoraAppImagesTest, PlanesShareTheNextUntitledNumber) {
    const struct {
        int model;
        std::vector<QString> titles;
    } cases[] = {
        {LBitmap::SeparateCMYK, {"Cyan5", "Magenta5", "Yellow5", "Black5"}},
        {LBitmap::SeparateRGB, {"Blue5", "Green5", "Red5"}},
        {LBitmap::SeparateHSV, {"Hue5", "Saturation5", "Value5"}},
        {LBitmap::SeparateHLS, {"Hue5", "Lightness5", "Saturation5"}},
    };
    for (const auto& c : cases) {
        AddImageTemplate();
        // Four calls use up 1 to 4. All planes of the split then share 5, and the next number is
        // 6, whether there were three planes or four.
        for (int i = 0; i < 4; ++i)
            images->NextUntitledNumber();
        EXPECT_TRUE(m_app->SeparateColors(Bitmap(6), c.model));
        EXPECT_EQ(Titles(), c.titles);
        EXPECT_EQ(images->NextUntitledNumber(), 6);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(TavoraAppImagesTest, AFailingSeparationShowsTheErrorText) {
    AddImageTemplate();
    LBitmap::Planes planes;
    // The model 9 is one the library rejects. Its error code is fetched directly first, so the
    // expected text follows the library and is not written out here.
    const uint32_t code = CTQImgEngine::MapVOVAErrorCode(Bitmap(4).ColorSeparate(planes, 9));
    ASSERT_NE(code, TQErr::Ok);
    EXPECT_FALSE(m_app->SeparateColors(Bitmap(4), 9));
    EXPECT_EQ(messages, (std::vector<SMessage>{{CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, 19}}));
    // An empty bitmap is refused without a word: the count of messages stays at 1.
    EXPECT_FALSE(m_app->SeparateColors(LBitmap(), LBitmap::SeparateRGB));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(images->GetDocumentCount(), 0u);
}

TEST_F(TavoraAppImagesTest, APlaneThatCannotOpenStopsTheSeparation) {
    AddImageTemplate();
    BitmapDocument::failOpen = true;
    EXPECT_FALSE(m_app->SeparateColors(Bitmap(4), LBitmap::SeparateRGB));
    // One message, not three: the separation ends at the first plane that cannot open.
    EXPECT_EQ(messages, (std::vector<SMessage>{{CTQWinEngine::GetErrorMessage(10004), MB_OK | MB_ICONERROR, 19}}));
}

TEST_F(TavoraAppImagesTest, MergeOpensTheMergedImage) {
    AddImageTemplate();
    LBitmap::Planes planes;
    ASSERT_EQ(Bitmap(5).ColorSeparate(planes, LBitmap::SeparateRGB), LBitmap::Success);
    EXPECT_TRUE(m_app->MergeColors(&planes, LBitmap::SeparateRGB));
    EXPECT_EQ(Titles(), (std::vector<QString>{"Image1"}));
    // Null planes give false and no message, so the single one counted below comes from the
    // mismatched sizes.
    EXPECT_FALSE(m_app->MergeColors(nullptr, LBitmap::SeparateRGB));
    // This plane is 2 pixels wide and the other two are 5, so they cannot be merged.
    planes[1] = Bitmap(2);
    EXPECT_FALSE(m_app->MergeColors(&planes, LBitmap::SeparateRGB));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].style, MB_OK | MB_ICONERROR);
    EXPECT_EQ(messages[0].help, 19u);
}

TEST_F(TavoraAppImagesTest, PasteFollowsTheClipboard) {
    AddImageTemplate();
    QGuiApplication::clipboard()->clear();
    CCmdUI empty = Update(57637);
    EXPECT_EQ(empty.Text(), "&Paste...\\Ctrl+V");
    EXPECT_FALSE(empty.IsEnabled());
    // The command counts as handled although there is nothing to paste; it just opens no document.
    EXPECT_TRUE(m_app->OnCmdMsg(57637, CN_COMMAND, nullptr));
    EXPECT_EQ(images->GetDocumentCount(), 0u);

    QImage image(9, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(image);
    CCmdUI ready = Update(57637);
    EXPECT_EQ(ready.Text(), "&Paste as new image\tCtrl+V");
    EXPECT_TRUE(ready.IsEnabled());
    EXPECT_TRUE(m_app->OnCmdMsg(57637, CN_COMMAND, nullptr));
    ASSERT_EQ(images->GetDocumentCount(), 1u);
    // The width 9 shows that the document holds the clipboard's image.
    EXPECT_EQ(static_cast<BitmapDocument*>(images->GetDocuments().front().data())->width, 9);
    // The clipboard belongs to the whole process, so the image would otherwise still be there for
    // later tests.
    QGuiApplication::clipboard()->clear();
}

TEST_F(TavoraAppImagesTest, CloseAllImageWindowsStopsAtTheFirstRefusal) {
    AddImageTemplate();
    EXPECT_FALSE(Update(32986).IsEnabled());
    std::vector<BitmapDocument*> documents;
    for (int i = 0; i < 3; ++i)
        documents.push_back(static_cast<BitmapDocument*>(m_app->OpenImageEditor(Bitmap(4))));
    EXPECT_TRUE(Update(32986).IsEnabled());
    // Image1 closes, Image2 refuses, and Image3 must not even be asked. Image2 and Image3 stay
    // open, so their pointers remain good for the second attempt.
    documents[1]->mayClose = false;
    EXPECT_TRUE(m_app->OnCmdMsg(32986, CN_COMMAND, nullptr));
    EXPECT_EQ(Titles(), (std::vector<QString>{"Image2", "Image3"}));
    EXPECT_EQ(documents[2]->asked, 0);
    documents[1]->mayClose = true;
    // An idle lock disables the command although two documents are open.
    m_app->LockIdle(true);
    EXPECT_FALSE(Update(32986).IsEnabled());
    m_app->LockIdle(false);
    EXPECT_TRUE(m_app->OnCmdMsg(32986, CN_COMMAND, nullptr));
    EXPECT_EQ(images->GetDocumentCount(), 0u);
}

} // namespace
