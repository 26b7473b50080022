#pragma once

#include "DlgPrompt.h"
#include "ImgFixtures.h"
#include "LBitmap.h"
#include "PictureDatabaseFixture.h"
#include "TQMessageBox.h"
#include "imageeditor/ITQImgDocView.h"
#include "imageeditor/TQImgDoc.h"
#include "shell/TQChildFrame.h"
#include "shell/TQImgMultiDocTemplate.h"
#include "shell/TQView.h"
#include "shell/TavoraApp.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

// A view that keeps the image it was given and records what the document asked of it.
class RecordingImageView : public TQView, public ITQImgDocView {
public:
    void ShowBitmap(const LBitmap& shown, double zoom) override {
        bitmap = shown;
        calls << QStringLiteral("ShowBitmap %1").arg(zoom);
    }
    void UpdateStatusInfo(bool clear) override { calls << QStringLiteral("Status %1").arg(int(clear)); }
    const LBitmap* GetDisplayBitmap() const override { return bitmap.IsAllocated() ? &bitmap : nullptr; }
    void FitFrameToImage() override { calls << u"Fit"_qs; }

    LBitmap bitmap;
    QStringList calls;
};

// The application with a database, an image-editor template whose documents tell the test
// what they notify, every message box recorded and answered from a queue (Yes, OK when it
// runs dry), and every coach message recorded by its text.
class ImageDocumentFixture : public PictureDatabaseFixture {
protected:
    ImageDocumentFixture() {
        m_previousBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t) {
            boxes << text;
            if (!answers.empty()) {
                const int answer = answers.front();
                answers.pop_front();
                return answer;
            }
            return (style & MB_TYPEMASK) == MB_OK ? IDOK : IDYES;
        });
        m_previousPrompt = CDlgPrompt::SetRunner([this](CDlgPrompt& prompt) {
            prompt.OnInitDialog();
            coaches << prompt.GetText();
            return IDOK;
        });
    }
    ~ImageDocumentFixture() override {
        // The frames are top-level windows of no parent: they go with their documents.
        for (const QPointer<TQDocument>& document : m_template.GetDocuments())
            if (document)
                document->OnCloseDocument();
        Drain();
        TQMessageBox::SetHandler(m_previousBox);
        CDlgPrompt::SetRunner(m_previousPrompt);
    }

    // Opens the file invisibly through the template; null when the document refused it.
    CTQImgDoc* Open(const QString& path) {
        return dynamic_cast<CTQImgDoc*>(m_template.OpenDocumentFile(path, false));
    }
    static RecordingImageView* ViewOf(CTQImgDoc* document) {
        return dynamic_cast<RecordingImageView*>(document->GetViews().front());
    }
    // What the view's initial update does: the display window takes the loaded image.
    static void TakeOver(CTQImgDoc* document) {
        ViewOf(document)->bitmap = document->TakeLoadBitmap();
    }
    QString Picture(const QString& name, const QByteArray& bytes) {
        const QString path = m_pictures.Folder() + u'/' + name;
        WriteFile(path, bytes);
        return path;
    }
    // The size of the file's image as the engine decodes it; empty when it cannot.
    static QSize Decoded(const QString& path) {
        CTQImgBitmap bitmap;
        STQImgFileInfo info;
        const CTQImgEngine::SLoadFileInfo load;
        if (TavoraApp()->GetImgEngine().LoadImageW(path, bitmap, info, load, 32, 1, 0, 0) != 10001)
            return {};
        return {bitmap.GetWidth(), bitmap.GetHeight()};
    }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Answers the next modal dialog with result once it is the active modal widget.
    static void AnswerNextDialog(int result) {
        QTimer::singleShot(0, [result] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->done(result);
        });
    }
    void Drain() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QStringList boxes;
    QStringList coaches;
    QStringList notes;
    std::deque<int> answers;
    CTQImgDoc::Loader loader;
    CTQImgDoc::Replacer replacer;
    CTQImgDoc::SaveTargetChooser chooser;
    CTQImgMultiDocTemplate m_template{
        CTQImgDoc::TemplateId, u"TQImg"_qs,
        [this] {
            auto document = std::make_unique<CTQImgDoc>();
            document->SetNotifier([this](TQDocument*, int32_t action, const QString& path) {
                notes << QStringLiteral("%1 %2").arg(action).arg(path);
            });
            if (loader)
                document->SetLoader(loader);
            if (replacer)
                document->SetReplacer(replacer);
            if (chooser)
                document->SetSaveTargetChooser(chooser);
            return document;
        },
        [] { return std::make_unique<TQChildFrame>(); },
        [] { return std::make_unique<RecordingImageView>(); }};

private:
    TQMessageBox::Handler m_previousBox;
    CDlgPrompt::Runner m_previousPrompt;
};
