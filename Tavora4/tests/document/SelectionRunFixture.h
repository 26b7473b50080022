#pragma once

#include "FakeResultWindow.h"
#include "FakeRunSelFeedback.h"
#include "ImgFixtures.h"
#include "TavoraDocFixture.h"
#include "TempFolder.h"

#include "TQCmdUI.h"
#include "TQFolder.h"
#include "TQGUIMessages.h"
#include "shell/ResultHistory.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <deque>
#include <random>

// An open database of twelve generated photos: "same-1.jpg" with two byte copies,
// "wide.jpg" (640 x 480) with copies at 50 % and 75 %, and six pictures of their own. The
// result windows, the "Running Selection" dialog, the "Run Selection" dialog and the
// selection builder are fakes that note what they were given and answer as told.
class SelectionRunFixture : public TavoraDocFixture {
protected:
    SelectionRunFixture() {
        SFakeRunSelFeedback::cancelled = false;
        STavoraDocServices& services = CTavoraDoc::Services();
        services.CreateResultWindow = [this](CTavoraDoc& document) {
            auto window = std::make_unique<FakeResultWindow>(&document);
            m_windows.push_back(window.get());
            return window;
        };
        services.CreateRunSelFeedback = [this] { return std::make_unique<SFakeRunSelFeedback>(m_dialog); };
        services.RunMatchStart = [this](CTQWinEngine&, SMatchStartChoice& choice) {
            m_matchStartAsked.push_back(choice);
            if (!m_matchStart)
                return false;
            const SMatchStartChoice& answer = *m_matchStart;
            choice.Edit = answer.Edit;
            choice.Template = answer.Template;
            choice.NewInteractive = answer.NewInteractive;
            return true;
        };
        services.RunSelectionBuilder = [this](CTQWinEngine&, CTQSelector& selector, QString&,
                                              const QStringList& names, bool) {
            m_builderNames.push_back(names);
            m_builderGot.push_back(selector);
            if (m_builderEdit)
                m_builderEdit(selector);
            return m_builderAnswer;
        };
    }

    void SetUp() override {
        MakeDatabase(Database());
        m_document = Open(Database());
        ASSERT_NE(m_document, nullptr);
        m_view = ViewOf(m_document);
        m_photos = m_env.Home() + u"/photos"_qs;
        ASSERT_TRUE(QDir().mkpath(m_photos));
    }

    // Writes the twelve photos and scans their folder into the database.
    void MakePhotos() {
        const QByteArray same = fixtures::MakeJpeg(Picture(1));
        for (const char16_t* name : {u"same-1.jpg", u"same-2.jpg", u"same-3.jpg"})
            WriteFile(Path(QString::fromUtf16(name)), same);
        const QImage wide = Picture(2);
        WriteFile(Path(u"wide.jpg"_qs), fixtures::MakeJpeg(wide));
        WriteFile(Path(u"wide-half.jpg"_qs),
                  fixtures::MakeJpeg(wide.scaled(320, 240, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        WriteFile(Path(u"wide-three-quarters.jpg"_qs),
                  fixtures::MakeJpeg(wide.scaled(480, 360, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        for (uint32_t seed = 3; seed <= 8; ++seed)
            WriteFile(Path(u"own-%1.jpg"_qs.arg(seed)), fixtures::MakeJpeg(Picture(seed * 104729)));
        ASSERT_EQ(Engine().ScanFolder(m_photos, {u"*.jpg"_qs}, {}, 0, nullptr, 9), TQErr::Ok);
    }

    // A picture of its own per seed: bands of colour crossed by a few discs.
    static QImage Picture(uint32_t seed) {
        std::mt19937 random(seed);
        QImage image(640, 480, QImage::Format_RGB888);
        QPainter painter(&image);
        for (int band = 0; band < 8; ++band)
            painter.fillRect(0, band * 60, 640, 60, QColor::fromHsv(int(random() % 360), 180, int(60 + random() % 190)));
        painter.setPen(Qt::NoPen);
        for (int disc = 0; disc < 4; ++disc) {
            painter.setBrush(QColor::fromHsv(int(random() % 360), 255, int(100 + random() % 150)));
            painter.drawEllipse(QPoint(int(random() % 640), int(random() % 480)), int(30 + random() % 120),
                                int(30 + random() % 90));
        }
        return image;
    }

    QString Path(const QString& name) const { return m_photos + u'/' + name; }
    CTQWinEngine& Engine() { return m_document->m_WinEngine; }
    uint32_t FileId(const QString& name) {
        CTQFolder folder;
        Engine().GetFolderProperties(m_photos, folder);
        return Engine().LookupFile(name, Engine().LookupFolder(folder.URI(), folder.MediaID(), folder.MediaSerial()));
    }
    int32_t IdleLocks() const { return m_app->IdleLockCount(); }
    // Runs the command as the menu does.
    void Command(uint32_t id) {
        ASSERT_TRUE(CTQGUIMessages::PostCommand(id));
        QCoreApplication::processEvents();
    }
    // The files of the result set's first entry other than its original.
    static std::vector<uint32_t> Matches(const CTQResultSet& set) {
        std::vector<uint32_t> found;
        if (set.IsEmpty())
            return found;
        const STQResultSetEntry& entry = set.Properties().Entries.front();
        for (const STQResultSetEntry::SMatch& match : entry.Matches)
            if (match.Oid != entry.Original.Oid)
                found.push_back(match.Oid);
        std::sort(found.begin(), found.end());
        return found;
    }
    // Gives the database window the focus again after a result window took it (once the
    // result window's own focus request has come).
    void ActivateDatabaseWindow() {
        QCoreApplication::processEvents();
        if (auto* frame = qobject_cast<QMdiSubWindow*>(m_view->GetParentFrame()))
            m_frame->GetMdiArea()->setActiveSubWindow(frame);
    }
    std::vector<intptr_t> TakeHints() { return std::exchange(m_view->hints, {}); }

    CTavoraDoc* m_document = nullptr;
    StandInDatabaseView* m_view = nullptr;
    QString m_photos;
    QStringList m_dialog;
    std::vector<QPointer<FakeResultWindow>> m_windows;
    std::optional<SMatchStartChoice> m_matchStart;
    std::vector<SMatchStartChoice> m_matchStartAsked;
    uint32_t m_builderAnswer = 10001;
    std::function<void(CTQSelector&)> m_builderEdit;
    std::vector<QStringList> m_builderNames;
    std::vector<CTQSelector> m_builderGot;
};
