#pragma once

#include "ImgFixtures.h"
#include "KSWindowMessageEvent.h"
#include "LBitmap.h"
#include "PaneTestApp.h"
#include "TempFolder.h"
#include "foundation/TQResources.h"
#include "match/DualImageView.h"
#include "match/RSTab.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <gtest/gtest.h>
#include <map>
#include <vector>

// Fires a running single-shot timer as its expiry would; whether it ran.
inline bool FireTimer(QTimer& timer) {
    if (!timer.isActive())
        return false;
    timer.stop();
    QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection);
    return true;
}

// The tab a view lives in: it records the view's requests and answers the questions.
class DualViewParent : public QWidget {
public:
    std::vector<uintptr_t> requests;
    bool maximized = false;
    bool hasPrevious = false;
    bool hasNext = true;

protected:
    bool event(QEvent* event) override {
        if (event->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(event);
        auto* message = static_cast<KSWindowMessageEvent*>(event);
        if (message->Message() != CRSTab::DualViewMessage())
            return true;
        const uintptr_t request = message->WParam();
        requests.push_back(request);
        if (request == CDualImageView::AskMaximized)
            message->SetReply(maximized ? 1 : 0);
        if (request == CDualImageView::Maximize || request == CDualImageView::Restore)
            maximized = request == CDualImageView::Maximize;
        if (request == CDualImageView::AskPreviousOriginal)
            message->SetReply(hasPrevious ? 1 : 0);
        if (request == CDualImageView::AskNextOriginal)
            message->SetReply(hasNext ? 1 : 0);
        return true;
    }
};

// A view that counts its file loads and whose volumes the test decides: a file's on-line
// state by its path, cache images by OID.
class CountingDualImageView : public CDualImageView {
public:
    mutable int loads = 0;
    // The commands of the pane menus' entries, in order, and the one the user picks.
    std::vector<uint32_t> menuCommands;
    uint32_t picked = 0;
    std::map<QString, uint32_t> states;
    std::map<uint32_t, QImage> caches;

protected:
    uint32_t TrackPaneMenu(QMenu& menu, const QPoint&) override {
        menuCommands.clear();
        for (const QAction* action : menu.actions())
            menuCommands.push_back(CTQResources::CommandOf(action));
        return picked;
    }
    uint32_t FileOnlineState(const STQFileDescriptor& file) const override {
        const auto found = states.find(file.URI.WindowsPath());
        return found == states.end() ? Online : found->second;
    }
    bool HasCacheImage(uint32_t oid) const override { return caches.count(oid) != 0; }
    bool LoadCacheImage(uint32_t oid, LBitmap& bitmap) const override {
        const auto found = caches.find(oid);
        return found != caches.end() && bitmap.SetImage(found->second) == 1;
    }
    bool LoadFileImage(const CTQImgEngine::SLoadFileInfo& info, LBitmap& bitmap) const override {
        ++loads;
        return CDualImageView::LoadFileImage(info, bitmap);
    }
};

class DualImageViewFixture : public PaneAppFixture {
protected:
    DualImageViewFixture() {
        m_app->GetResourceCache().Load();
        m_parent.resize(600, 500);
        m_view.setParent(&m_parent);
        m_view.setGeometry(0, 0, 600, 500);
        m_parent.show();
    }

    // A JPEG of one colour in the test's folder; its descriptor.
    STQFileDescriptor Picture(const QString& name, QRgb colour, int width = 160, int height = 120) {
        const QString path = m_folder.Folder() + u'/' + name;
        WriteFile(path, fixtures::MakeJpeg(Solid(width, height, colour)));
        return File(path);
    }
    STQFileDescriptor File(const QString& path) { return STQFileDescriptor(0, 0, CTQURI(path, false)); }
    // Fires the pane's timer when it runs; whether it ran.
    bool Fire(int32_t pane) { return FireTimer(m_view.GetTimer(pane)); }
    // The colour at the centre of the widget's rectangle inside the view.
    QRgb CentreOf(const QImage& shown, const QWidget& part) const {
        return shown.pixel(part.geometry().center());
    }

    TempFolder m_folder;
    DualViewParent m_parent;
    CountingDualImageView m_view;
};
