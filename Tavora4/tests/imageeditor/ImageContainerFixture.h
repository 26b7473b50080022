/*
 * Puts a live image container on screen with a known picture and lets a test drive it by commands,
 * mouse drags and direct window reports. The container answers through RecordingZoomHost, which
 * turns its requests into short strings, so a test can compare one ordered list. SetUp has to run
 * before the helpers are used, because it creates the container, loads the picture and sets frame.
 */
#pragma once

#include "KSWindowMessageEvent.h"
#include "LBitmap.h"
#include "MainFrameFixture.h"
#include "TQCmdUI.h"
#include "TQGUIWinDefs.h"
#include "imageeditor/ITQImgZoomHost.h"
#include "imageeditor/TQImgContainer.h"
#include "imageeditor/TQImgLWndData.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

// A view that records what the container asks of it.
class RecordingZoomHost : public ITQImgZoomHost {
public:
    void StepZoom(bool in) override { calls.push_back(in ? "in" : "out"); }
    // The text is recorded before nested runs, so whatever nested causes follows it in the list.
    // If nested leads back here it is entered again, so it has to end that by itself.
    void ShowZoomPercent(int percent) override {
        calls.push_back("show " + std::to_string(percent));
        if (nested)
            nested();
    }
    void UpdateStatusInfo(bool clear) override { calls.push_back(clear ? "status clear" : "status"); }
    bool IsDocModified() const override { return modified; }
    void SetDocModified(bool on) override { modified = on; }
    void FitFrameToImage(bool centre) override { calls.push_back(centre ? "fit centred" : "fit"); }

    bool modified = false;

    std::vector<std::string> calls;
    // Runs while a zoom percent is shown (a second report arriving meanwhile).
    std::function<void()> nested;
};

// A container in a 600 x 400 top-level window with the main frame loaded, showing an
// 800 x 600 gradient with a red square at (100, 100, 50, 50) and a green one at
// (600, 400, 50, 50).
class ImageContainerFixture : public MainFrameFixture {
protected:
    void SetUp() override {
        frame = &Frame();
        top.resize(600, 400);
        ASSERT_TRUE(container.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &top, 1));
        // The host is attached before Load, because the load's status report is expected below.
        container.SetZoomHost(&host);
        top.show();
        Vova().Load(Picture());
        QApplication::processEvents();
        // The load's own report of a new bitmap.
        ASSERT_EQ(host.calls, std::vector<std::string>{"status"});
        host.calls.clear();
    }

    static LBitmap Picture() {
        QImage image(800, 600, QImage::Format_RGB32);
        // Red and green climb to 254 at the far edges (799 * 255 / 800) and blue stays at 90, so
        // no gradient pixel equals the pure colour of a square.
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                image.setPixel(x, y, qRgb(x * 255 / 800, y * 255 / 600, 90));
        const auto square = [&](int left, int top, QRgb colour) {
            for (int y = top; y < top + 50; ++y)
                for (int x = left; x < left + 50; ++x)
                    image.setPixel(x, y, colour);
        };
        square(100, 100, qRgb(255, 0, 0));
        square(600, 400, qRgb(0, 255, 0));
        LBitmap bitmap;
        EXPECT_EQ(bitmap.SetImage(image), LBase::Success);
        return bitmap;
    }

    CTQImgVovaWnd& Vova() { return container.GetVovaWnd(); }
    QWidget* Port() { return Vova().viewport(); }

    void Command(uint32_t id) { EXPECT_TRUE(container.OnCmdMsg(id, CN_COMMAND, nullptr)) << id; }
    CCmdUI Update(uint32_t id) {
        CCmdUI ui;
        ui.m_nID = id;
        // Starting disabled means that an enabled result was set by the handler.
        ui.Enable(false);
        EXPECT_TRUE(container.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui)) << id;
        return ui;
    }
    // The scroll position is set last, so it replaces whatever position the zoom left behind.
    void ShowAt(int zoom) {
        Vova().SetZoom(zoom);
        Vova().SetScrollPosition({0, 0});
        QApplication::processEvents();
    }
    // Passes the midpoint on the way: (10, 10) to (50, 30) goes through (30, 20). The keys go with
    // press and release, as QTest::mouseMove takes none.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
        QTest::mousePress(Port(), Qt::LeftButton, keys, from);
        QTest::mouseMove(Port(), (from + to) / 2);
        QTest::mouseMove(Port(), to);
        QTest::mouseRelease(Port(), Qt::LeftButton, keys, to);
    }
    // Hands over a pointer to this call's own copy of data, which ends with the call. The result
    // is -1 when no answer came back.
    intptr_t Report(uintptr_t code, STQImgLWndData data) {
        return KSWindowMessageEvent::Send(&container, CTQImgVovaWnd::m_LWndMsg, code,
                                          reinterpret_cast<intptr_t>(&data))
            .value_or(-1);
    }
    // Reads the idle text by putting it into the status bar, then restores what was shown.
    QString IdleText() {
        const QString shown = frame->GetStatusText();
        frame->SetStatusTextId(CTQImgVovaWnd::IdleTextId);
        const QString idle = frame->GetStatusText();
        frame->SetStatusText(shown);
        return idle;
    }

    CMainFrame* frame = nullptr;
    // Declared before container, its child, so that container is destroyed first; in the other
    // order the window would delete a member.
    QWidget top;
    CTQImgContainer container;
    RecordingZoomHost host;
};
