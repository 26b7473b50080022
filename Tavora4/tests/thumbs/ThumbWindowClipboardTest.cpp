/*
 * The tests run the thumbnail window's copy commands and read back what reaches the clipboard.
 * SetUp gives the window a document whose cached image paths come from a map, and a prompt runner
 * that notes the template id and answers IDOK, so no dialog waits for a user. A test then focuses
 * a file, runs a command and compares the PNG data and the item record on the clipboard. The text
 * "before" marks a clipboard that no command has replaced. The runner holds a pointer to the
 * fixture, so TearDown puts the previous one back.
 */
#include "ThumbWindowShellFixture.h"

#include "DlgPrompt.h"
#include "TQMemFile.h"
#include "shell/TransferItems.h"

#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <algorithm>
#include <cstring>

namespace {

// The document keeps cached copies of the files the test names.
class CachingThumbDocument : public RecordingThumbDocument {
public:
    using RecordingThumbDocument::RecordingThumbDocument;
    // A file without an entry in the map gives a null string, which stands for no cached copy.
    QString GetOfflineCacheImagePath(uint32_t oid, bool) override {
        const auto found = cached.find(oid);
        return found == cached.end() ? QString() : found->second;
    }

    std::map<uint32_t, QString> cached;
};

class ThumbWindowClipboardTest : public ThumbWindowShellTest {
protected:
    void SetUp() override {
        ThumbWindowShellTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the lines below would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        m_window.SetDocument(&m_caching);
        m_previousPrompt = CDlgPrompt::SetRunner([this](CDlgPrompt& prompt) {
            prompts.push_back(prompt.GetTemplateId());
            return IDOK;
        });
        // Something of the test's own, which a copy that copies nothing leaves alone.
        QGuiApplication::clipboard()->setText(u"before"_qs);
    }
    void TearDown() override {
        CDlgPrompt::SetRunner(m_previousPrompt);
        QGuiApplication::clipboard()->clear();
        ThumbWindowShellTest::TearDown();
    }
    void Focus(uint32_t file) {
        ShowCategory();
        m_window.FocusFile(file, true);
    }
    static const QMimeData& Data() { return *QGuiApplication::clipboard()->mimeData(); }
    // Without PNG data this is a null image of size 0 x 0, which Close refuses against a real
    // picture.
    static QImage ClipboardImage() { return QImage::fromData(Data().data(u"image/png"_qs), "PNG"); }
    // The files of the item record on the clipboard; empty when there is none.
    static std::vector<uint32_t> ClipboardItems() {
        const QByteArray bytes = Data().data(QString::fromUtf16(STransferItems::FormatName));
        if (bytes.isEmpty())
            return {};
        CTQMemFile file(false, 0, 0);
        // The size is set before the copy so that the buffer has room for the bytes, and Rewind
        // makes the reading start at the first of them.
        file.SetSize(uint32_t(bytes.size()));
        std::memcpy(file.GetBuffer(), bytes.constData(), size_t(bytes.size()));
        file.Rewind();
        STransferItems items;
        // With true the record is read from the file. EXPECT is used because gtest's ASSERT macros
        // need a function that returns void.
        EXPECT_TRUE(items.Serialize(file, true));
        EXPECT_EQ(items.Kind, STransferItems::KindFiles);
        return items.FileOids;
    }
    // Every pixel within a JPEG's rounding of the other image's.
    static bool Close(const QImage& a, const QImage& b) {
        // Different sizes must end the comparison here, as the loops take their bounds from a
        // alone and would read outside a smaller b.
        if (a.size() != b.size())
            return false;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                // The limit holds per channel: 250 against 244 passes, 250 against 243 does not.
                // Alpha is not compared.
                if (std::abs(qRed(p) - qRed(q)) > 6 || std::abs(qGreen(p) - qGreen(q)) > 6 ||
                    std::abs(qBlue(p) - qBlue(q)) > 6)
                    return false;
            }
        return true;
    }

    CachingThumbDocument m_caching{&m_engine};
    std::vector<uint32_t> prompts;
    CDlgPrompt::Runner m_previousPrompt;
};

} // namespace

TEST_F(ThumbWindowClipboardTest, CopyAllPutsTheImageAndTheAttributesOnTheClipboardInOneChange) {
    Focus(m_here[1]);
    int changes = 0;
    // The connection ends with this object. It is declared after the counter and so destroyed
    // before it, which keeps the lambda's reference valid.
    const QObject scope;
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &scope, [&changes] { ++changes; });
    EXPECT_TRUE(RunCommand(CThumbWindow::CopyAllCommand));
    EXPECT_EQ(prompts, std::vector<uint32_t>{12955});
    // Setting clipboard data replaces what was there, so image and record can only stand side by
    // side when they are set together, which gives one signal.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Close(ClipboardImage(), QImage(FilePath(m_here[1])).convertToFormat(QImage::Format_RGB32)));
    EXPECT_EQ(ClipboardItems(), std::vector<uint32_t>{m_here[1]});
}

TEST_F(ThumbWindowClipboardTest, AnOffLineFileCopiesItsCachedImageOrOnlyItsAttributes) {
    const QString cache = m_desktop.Path(u"cache.png");
    QImage cached(16, 12, QImage::Format_RGB32);
    cached.fill(qRgb(250, 10, 10));
    ASSERT_TRUE(cached.save(cache));
    struct Case {
        const char* name;
        bool hasCache;
    };
    const Case cases[] = {
        {"with a cached image", true},
        {"without one", false},
    };
    Unplug();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        // Both rounds use the same file, so what the window remembers and the map entry of the
        // first round must go before the second.
        m_window.ResetStateCache();
        m_caching.cached.clear();
        if (c.hasCache)
            m_caching.cached[m_away[0]] = cache;
        // This also replaces the image and the record which the first round left on the clipboard.
        QGuiApplication::clipboard()->setText(u"before"_qs);
        Focus(m_away[0]);
        // Without a cached image the command is disabled, yet running it still puts the item
        // record on the clipboard, as the checks below show.
        EXPECT_EQ(Update(CThumbWindow::CopyAllCommand).IsEnabled(), c.hasCache);
        RunCommand(CThumbWindow::CopyAllCommand);
        // A coach message shows once a run: only the off-line one is looked for.
        EXPECT_EQ(std::count(prompts.begin(), prompts.end(), 13014u), c.hasCache ? 1 : 0);
        EXPECT_EQ(ClipboardItems(), std::vector<uint32_t>{m_away[0]});
        EXPECT_EQ(Data().hasFormat(u"image/png"_qs), c.hasCache);
        if (c.hasCache) {
            EXPECT_TRUE(Close(ClipboardImage(), cached));
        }
    }
}

TEST_F(ThumbWindowClipboardTest, CopyAttributesNeverTouchesTheImage) {
    Unplug();
    // The test never writes this file; copying the attributes has to work although the path leads
    // nowhere.
    m_caching.cached[m_away[0]] = m_desktop.Path(u"never-read.png");
    Focus(m_away[0]);
    EXPECT_TRUE(RunCommand(CThumbWindow::CopyAttributesCommand));
    EXPECT_EQ(prompts, std::vector<uint32_t>{12982});
    EXPECT_EQ(ClipboardItems(), std::vector<uint32_t>{m_away[0]});
    EXPECT_FALSE(Data().hasFormat(u"image/png"_qs));
}

TEST_F(ThumbWindowClipboardTest, AnImageThatCannotBeCopiedLeavesTheAttributesUncopied) {
    // The file stays in its place but can no longer be decoded as an image.
    WriteFile(FilePath(m_here[0]), "no JPEG any more");
    Focus(m_here[0]);
    RunCommand(CThumbWindow::CopyAllCommand);
    // The old text still being there shows that neither an image nor a record was set, since
    // either would have replaced it.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before"_qs);
    EXPECT_TRUE(ClipboardItems().empty());
    EXPECT_TRUE(LogText().contains(u"CopyImageToClipboard"_qs));
}

TEST_F(ThumbWindowClipboardTest, AFileOfAWebAddressIsNotCopied) {
    const uint32_t web = CatalogueAddress(u"http://example.com/pics/"_qs, u"web.jpg"_qs);
    m_window.ShowFiles({web, m_here[0]}, 0, 1.0);
    m_window.FocusFile(web, true);
    RunCommand(CThumbWindow::CopyAllCommand);
    // The two commands run one after the other, and the text must outlast both.
    RunCommand(CThumbWindow::CopyAttributesCommand);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before"_qs);
    EXPECT_TRUE(ClipboardItems().empty());
}
