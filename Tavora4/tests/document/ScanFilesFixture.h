#pragma once

#include "DlgPrompt.h"
#include "GeneratedJpegs.h"
#include "ImgFixtures.h"
#include "KSWindowMessageEvent.h"
#include "MainFrameFixture.h"
#include "NewWinDatabase.h"
#include "TQEngineNotification.h"
#include "TQImgEngine.h"
#include "TQMessageBox.h"
#include "TQWinEngine.h"
#include "TempFolder.h"
#include "UserLocaleGuard.h"
#include "document/DlgScanFiles.h"
#include "document/DlgSkippedFiles.h"

#include <QDir>
#include <QPointer>
#include <chrono>
#include <deque>
#include <vector>

// The owner of a scan window as the database window is: the main frame, an open database
// with the image engine, the window made over the frame, and the clock, message boxes and
// coach messages in the test's hands.
class ScanFilesFixture : public MainFrameFixture {
protected:
    using Clock = std::chrono::steady_clock;

    ScanFilesFixture() : m_locale(QLocale(QLocale::English, QLocale::UnitedStates)) {
        Frame();
        m_engine.SetImageEngine(&m_images);
        OpenNewWinDatabase(m_env.Home() + u"/scan.tqd4"_qs, m_engine);
        // The counters' interval is process-wide: every test starts well after the last.
        static Clock::duration base{};
        base += std::chrono::hours(1);
        s_now = Clock::now() + base;
        s_step = Clock::duration::zero();
        CDlgScanFiles::SetClock([] { return s_now += s_step; });
        TQMessageBox::SetHandler([this](const QString& text, uint32_t, uint32_t) {
            m_boxes.push_back(text);
            if (m_answers.empty())
                return IDOK;
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
        CDlgPrompt::SetRunner([this](CDlgPrompt& prompt) {
            m_coach.push_back(prompt.GetText());
            return IDOK;
        });
    }
    ~ScanFilesFixture() override {
        CDlgScanFiles::Destroy(m_dialog);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CDlgScanFiles::SetClock({});
        TQMessageBox::SetHandler({});
        CDlgPrompt::SetRunner({});
        CDlgSkippedFiles::SetRunner({});
        m_engine.Close();
    }

    CDlgScanFiles& Dialog() {
        if (!m_dialog)
            m_dialog = CDlgScanFiles::Create(&m_engine, m_frame.get(), nullptr, false);
        return *m_dialog;
    }
    static void Advance(std::chrono::milliseconds ms) { s_now += ms; }

    // One notification as the engine sends it; -1 when it was not answered.
    int Send(uint32_t code, uint32_t value1 = 0, uint32_t value2 = 0, const QString& text = {},
             void* data = nullptr) {
        STQEngineNotification record;
        record.Code = code;
        record.Value1 = record.ProgressValue = value1;
        record.Value2 = value2;
        record.Text = text;
        record.Data = data;
        return int(KSWindowMessageEvent::Send(QPointer<QObject>(&Dialog()),
                                              CTQWinEngine::TQWinEngineNotifyMessage, 0,
                                              intptr_t(&record))
                       .value_or(-1));
    }
    QString Text(int32_t id) { return Dialog().ControlText(id); }

    QString Folder() const { return m_env.Home() + u"/photos"_qs; }
    // count generated JPEGs, of which the first `cut` lose two thirds of their bytes.
    void WriteJpegs(int count, int cut = 0, int width = 40, int height = 30) {
        ASSERT_TRUE(WriteGeneratedJpegs(Folder(), count, cut, width, height));
    }
    uint32_t Scan() {
        return m_engine.ScanFolder(Folder(), {u"*.jpg"_qs}, {}, 0, &Dialog(), 1);
    }

    inline static Clock::time_point s_now;
    inline static Clock::duration s_step;
    UserLocaleGuard m_locale;
    CTQImgEngine m_images;
    CTQWinEngine m_engine;
    CDlgScanFiles* m_dialog = nullptr;
    std::deque<int> m_answers;
    std::vector<QString> m_boxes;
    std::vector<QString> m_coach;
};
