/*
 * Checks how the dual image view uses the picture catalog: the texts for off-line files, new
 * addresses after a rename or move, and stored transforms. Catalogued writes a JPEG, adds it to
 * the catalog and returns a descriptor with its OID and folder. SetLeftFile then starts the pane's
 * timer, and the load waits until Fire runs it. The view reads the same engine the tests write to,
 * and OnDocumentUpdate tells it about later changes.
 */
#include "PictureDatabaseFixture.h"
#include "TQCatFileTransform.h"
#include "match/DualImageViewFixture.h"
#include "shell/DocHint.h"
#include "shell/TavoraApp.h"

#include <QPainter>

namespace {

// The view over a catalog of the test's own, its volumes decided by the test.
class CatalogDualImageView : public CountingDualImageView {
public:
    CTQWinEngine* engine = nullptr;

protected:
    CTQWinEngine* Engine() const override { return engine; }
};

class DualImageViewCatalogTest : public PictureDatabaseFixture {
protected:
    void SetUp() override {
        CreateDatabase();
        m_parent.resize(600, 500);
        m_view.setParent(&m_parent);
        m_view.setGeometry(0, 0, 600, 500);
        m_view.engine = &m_engine;
        m_parent.show();
    }
    STQFileDescriptor Catalogued(const QString& name) {
        const CTQThumb thumb = WriteJpeg(name, QSize(64, 48), qRgb(200, 30, 30));
        CTQCatFile file(0, name, m_folder);
        const uint32_t oid = AddPicture(file, thumb);
        return STQFileDescriptor(oid, m_folder, CTQURI(m_pictures.Folder() + u'/' + name, false));
    }
    bool Fire(int32_t pane) { return FireTimer(m_view.GetTimer(pane)); }
    // Loads a catalogued file whose medium is away; the file, the pane's text read.
    STQFileDescriptor ShowOffline(const QString& name) {
        const STQFileDescriptor file = Catalogued(name);
        // The key must be the WindowsPath, which FileOnlineState looks up; a path that is not in
        // the map counts as on-line.
        m_view.states[file.URI.WindowsPath()] = CDualImageView::Offline;
        m_view.SetLeftFile(file);
        EXPECT_TRUE(Fire(0));
        const QString text = m_view.GetPane(0).Message();
        EXPECT_TRUE(text.contains(u'\n' + m_pictures.Folder())) << text.toStdString();
        return file;
    }

    // Declared before the view so that it is destroyed after it: a parent destroyed first would
    // delete its child, which is a member here and not on the heap.
    DualViewParent m_parent;
    CatalogDualImageView m_view;
};

TEST_F(DualImageViewCatalogTest, OfflineFileOfAReadableFolderShowsTheFoldersDetails) {
    STQFileDescriptor file = ShowOffline(u"away.jpg"_qs);
    const QString text = m_view.GetPane(0).Message();
    EXPECT_TRUE(text.startsWith(u"The image media is offline.\nMedia '"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Off-line Caching (<Shift>+<Ctrl>+<F12>)."_qs));
    // Without a folder OID there are no folder details to show, so the general request for the
    // medium must appear.
    file.FolderOid = 0;
    m_view.SetLeftFile(file);
    // Hint 4 makes the pane load again, so the text is built anew from the changed descriptor.
    m_view.OnDocumentUpdate(4, nullptr);
    ASSERT_TRUE(Fire(0));
    EXPECT_TRUE(m_view.GetPane(0).Message().startsWith(u"The image media is offline.\nPlease insert"_qs));
}

// The text of an off-line pane as the pane draws it: in the message colour, wrapped at
// the pane's width, over the pane's empty background.
QImage DrawnText(const QWidget& viewport, QRgb background, const QString& text) {
    QImage drawn(viewport.size(), QImage::Format_RGB32);
    drawn.fill(background);
    QPainter painter(&drawn);
    painter.setPen(Qt::white);
    painter.setFont(TavoraApp()->GetResourceCache().GUIFont);
    painter.drawText(QRect(QPoint(0, 0), viewport.size()), Qt::TextWordWrap, text);
    return drawn;
}

TEST_F(DualImageViewCatalogTest, OfflinePaneShowsTheFoldersDetailsOnScreen) {
    ShowOffline(u"shown.jpg"_qs);
    const QString text = m_view.GetPane(0).Message();
    QWidget& viewport = *m_view.GetPane(0).viewport();
    const QImage shown = viewport.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The bottom right pixel stands for the empty background, which holds as long as the text does
    // not reach that corner.
    const QRgb background = shown.pixel(shown.width() - 1, shown.height() - 1);
    EXPECT_EQ(shown, DrawnText(viewport, background, text));
    // An empty text and the general text must give other pictures, which proves that the
    // comparison can tell texts apart.
    for (const QString& other : {QString(), u"The image media is offline.\nPlease insert the correct media"_qs})
        EXPECT_NE(shown, DrawnText(viewport, background, other)) << other.toStdString();
}

TEST_F(DualImageViewCatalogTest, RenamedOrMovedOriginalTakesItsNewAddressWithoutAReload) {
    const STQFileDescriptor file = Catalogued(u"renamed.jpg"_qs);
    struct Case {
        int32_t klass;
        int32_t code;
        bool refreshed;
    } const cases[] = {{13, 24, true}, {13, 25, true}, {13, 23, false}, {12, 24, false}};
    for (const Case& c : cases) {
        // The true OID with a stale path and folder 0, so a refresh shows in both fields.
        m_view.SetLeftFile(STQFileDescriptor(file.Oid, 0, CTQURI(u"/stale/old.jpg"_qs, false)));
        // SetLeftFile started the timer; stopped here, it can only be active below if the hint
        // started it.
        m_view.GetTimer(0).stop();
        CDocHint hint;
        hint.Class = c.klass;
        hint.Code = c.code;
        hint.Id = file.Oid;
        m_view.OnDocumentUpdate(3, &hint);
        const STQFileDescriptor& left = m_view.GetRequested(0);
        EXPECT_EQ(left.URI.AsString() == file.URI.AsString(), c.refreshed) << c.klass << ' ' << c.code;
        EXPECT_EQ(left.FolderOid == m_folder, c.refreshed) << c.klass << ' ' << c.code;
        EXPECT_FALSE(m_view.GetTimer(0).isActive());
    }
    EXPECT_EQ(m_view.loads, 0);
}

TEST_F(DualImageViewCatalogTest, CataloguedFileShowsWithItsStoredTransform) {
    const STQFileDescriptor file = Catalogued(u"turned.jpg"_qs);
    m_view.SetLeftFile(file);
    ASSERT_TRUE(FireTimer(m_view.GetTimer(0)));
    EXPECT_EQ(m_view.GetPane(0).Bitmap().GetWidth(), 64);
    CTQCatFileTransform transform;
    transform.Rotate(90);
    // Stored after the first load, so the 64 x 48 picture is on screen until the hint reloads it,
    // turned to 48 x 64.
    ASSERT_EQ(m_engine.SetFileTransform(file.Oid, transform), TQErr::Ok);
    m_view.OnDocumentUpdate(4, nullptr);
    ASSERT_TRUE(FireTimer(m_view.GetTimer(0)));
    EXPECT_EQ(m_view.GetPane(0).Bitmap().GetWidth(), 48);
    EXPECT_EQ(m_view.GetPane(0).Bitmap().GetHeight(), 64);
}

} // namespace
