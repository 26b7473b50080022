/*
 * Opens JPEG files as real documents and views inside a visible main frame, so that tests see true
 * sizes, zooms and status texts. Open goes through m_template, and ViewOf and FrameOf lead from
 * the document to its view and MDI frame. Message boxes never wait for a user: the handler set in
 * SetUp records them and takes its answers from the queue. TearDown closes what a test left open.
 */
#pragma once

#include "ImgFixtures.h"
#include "MainFrameFixture.h"
#include "TQCmdUI.h"
#include "TQMessageBox.h"
#include "TempFolder.h"
#include "imageeditor/TQImageView.h"
#include "imageeditor/TQImgDoc.h"
#include "shell/TQChildFrame.h"
#include "shell/TQImgMultiDocTemplate.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <deque>
#include <memory>

// The main frame at 1300 x 950, shown, with an image-editor template of real documents and
// views whose frames live in its MDI area; every message box is recorded and answered
// from a queue (Yes, OK when it runs dry).
class ImageViewFixture : public MainFrameFixture {
protected:
    void SetUp() override {
        frame = &Frame();
        frame->resize(1300, 950);
        frame->show();
        QApplication::processEvents();
        // Has to come before the first Open, so that the frames are placed in this area.
        m_template.SetMdiArea(frame->GetMdiArea());
        m_previousBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t) {
            boxes << text;
            styles.push_back(style);
            if (!answers.empty()) {
                const int answer = answers.front();
                answers.pop_front();
                return answer;
            }
            // A box with a plain OK button gets IDOK; any other type gets IDYES when no answer is
            // queued.
            return (style & MB_TYPEMASK) == MB_OK ? IDOK : IDYES;
        });
    }
    // The documents are closed while the handler is still in place, so a question asked on closing
    // is answered here. Deferred deletions are then sent explicitly, because the objects must be
    // gone before the old handler returns.
    void TearDown() override {
        for (const QPointer<TQDocument>& document : m_template.GetDocuments())
            if (document)
                document->OnCloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TQMessageBox::SetHandler(m_previousBox);
    }

    // A JPEG of the size: a red top-left quarter on blue.
    QString Picture(const QString& name, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(qRgb(0, 0, 255));
        // Halves round down: a width of 81 gives 40 red columns.
        for (int y = 0; y < size.height() / 2; ++y)
            for (int x = 0; x < size.width() / 2; ++x)
                image.setPixel(x, y, qRgb(255, 0, 0));
        const QString path = m_files.Folder() + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed when it goes out of scope on return, so the caller finds it complete
        // on disk.
        file.write(fixtures::MakeJpeg(image));
        return path;
    }
    // Returns null when no document of this type was opened. The pending events run first, so
    // layout and activation have settled.
    CTQImgDoc* Open(const QString& path) {
        auto* document = dynamic_cast<CTQImgDoc*>(m_template.OpenDocumentFile(path, true));
        QApplication::processEvents();
        return document;
    }
    // The document must not be null and must have a view.
    static CTQImageView* ViewOf(CTQImgDoc* document) {
        return dynamic_cast<CTQImageView*>(document->GetViews().front());
    }
    static QMdiSubWindow* FrameOf(CTQImgDoc* document) { return ViewOf(document)->GetParentFrame(); }
    QSize Available() const { return frame->GetMdiArea()->viewport()->size(); }
    QComboBox& ZoomBox() { return *frame->GetZoomCombo(); }

    static bool Enabled(CTQImageView* view, uint32_t id) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.Enable(false);
        EXPECT_TRUE(view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui)) << id;
        return ui.IsEnabled();
    }
    // Requires the view to handle the command even if its update handler would disable it.
    static void Command(CTQImageView* view, uint32_t id) {
        EXPECT_TRUE(view->OnCmdMsg(id, CN_COMMAND, nullptr)) << id;
        QApplication::processEvents();
    }

    CMainFrame* frame = nullptr;
    TempFolder m_files;
    QStringList boxes;
    // Runs parallel to boxes: styles[0] belongs to boxes[0].
    std::vector<uint32_t> styles;
    std::deque<int> answers;
    // The three factories make the document, its frame and its view, in that order.
    CTQImgMultiDocTemplate m_template{
        CTQImgDoc::TemplateId, u"TQImg"_qs, [] { return std::make_unique<CTQImgDoc>(); },
        [] { return std::make_unique<TQChildFrame>(); }, [] { return std::make_unique<CTQImageView>(); }};

private:
    TQMessageBox::Handler m_previousBox;
};
