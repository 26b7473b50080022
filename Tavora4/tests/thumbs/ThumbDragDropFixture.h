#pragma once

// The folder window of the thumbnail window's tests in light-table order, with drags over
// its control made of synthetic events, the drag itself played by the test, the pause
// after a drag without action and the coach messages recorded, and a second database
// whose payloads the control must refuse.

#include "CommandCatcher.h"
#include "DlgPrompt.h"
#include "OwnFormatPayload.h"
#include "TQGUIWinDefs.h"
#include "TQSortDefinition.h"
#include "ThumbWindowFixture.h"
#include "document/TQOleDataSource.h"
#include "thumbs/ThumbControlEx.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class ThumbDragDropTest : public ThumbWindowTest, protected OwnFormatPayload {
protected:
    void SetUp() override {
        ThumbWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        CTQEngine::STQCreateInfo info;
        info.Path = m_dbDir.Path(u"other.tqd4");
        ASSERT_EQ(m_other.Create(info, {}, QString()), TQErr::Ok);
        m_previousRunner = CThumbControlEx::SetDragRunner([this](CTQOleDataSource& source, QObject*) {
            ++drags;
            dragged = source.GetFiles();
            offered = source.GetData() ? source.GetData()->formats() : QStringList();
            return drag ? drag(source) : Qt::IgnoreAction;
        });
        m_previousPause = CThumbControlEx::SetDragPause([this](std::chrono::milliseconds pause) { pauses.push_back(pause); });
        m_previousPrompt = CDlgPrompt::SetRunner([this](CDlgPrompt& prompt) {
            coaches.push_back(prompt.GetTemplateId());
            return IDOK;
        });
        m_mainFrame.installEventFilter(&m_commands);
        ShowHere();
        m_window.SetSortPreset(LightTablePreset());
        ASSERT_TRUE(m_window.IsLightTableSort());
    }
    void TearDown() override {
        // The cursor moves of a test queue mouse events for its window: they are delivered
        // while the window is still there, not to the next test.
        QCoreApplication::processEvents();
        CDlgPrompt::SetRunner(m_previousPrompt);
        CThumbControlEx::SetDragPause(m_previousPause);
        CThumbControlEx::SetDragRunner(m_previousRunner);
        m_other.Close();
        ThumbWindowTest::TearDown();
    }

    QString LightTablePreset() {
        for (const CTQSortDefinition& definition : m_engine.SortDefinitions())
            if (definition.IsLightTableSort())
                return definition.Name();
        return QString();
    }
    std::unique_ptr<QMimeData> Files(const std::vector<uint32_t>& files) {
        return Data(Block(m_engine, STransferItems::KindFiles, files));
    }

    QWidget* Viewport() { return Control().viewport(); }
    QImage Grab() { return Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QRect Cell(int index) { return Control().GetItemRect(index).ToQRect(); }
    QPoint LeftHalf(int index) { return {Cell(index).left() + Cell(index).width() / 4, Cell(index).center().y()}; }
    QPoint RightHalf(int index) {
        return {Cell(index).right() - Cell(index).width() / 4, Cell(index).center().y()};
    }

    // The action each event answered; none when it was refused.
    Qt::DropAction Enter(const QMimeData& data, QPoint at, Qt::KeyboardModifiers keys = {}) {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(Viewport(), &enter);
        return enter.isAccepted() ? enter.dropAction() : Qt::IgnoreAction;
    }
    Qt::DropAction Move(const QMimeData& data, QPoint at, Qt::KeyboardModifiers keys = {}) {
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(Viewport(), &move);
        return move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
    }
    Qt::DropAction Drop(const QMimeData& data, QPoint at, Qt::KeyboardModifiers keys = {}) {
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
        drop.setDropAction((keys & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
        QCoreApplication::sendEvent(Viewport(), &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }
    void Leave() {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(Viewport(), &leave);
    }
    // Enters, moves to the point and drops there; the drop's action.
    Qt::DropAction DragTo(const std::vector<uint32_t>& files, QPoint at) {
        const std::unique_ptr<QMimeData> data = Files(files);
        Enter(*data, at);
        Move(*data, at);
        return Drop(*data, at);
    }
    std::vector<uint32_t> Shown() {
        std::vector<uint32_t> files;
        Control().GetAllFiles(files);
        return files;
    }
    // The files of the folder at the positions.
    std::vector<uint32_t> Here(std::initializer_list<int> positions) const {
        std::vector<uint32_t> files;
        for (const int i : positions)
            files.push_back(m_here[size_t(i)]);
        return files;
    }
    std::vector<uint32_t> Stored(CTQEngine::EBlobStoreID store, uint32_t key) {
        std::vector<uint32_t> files;
        m_engine.GetSortArray(store, key, files);
        return files;
    }
    bool Catalogued(uint32_t file) {
        CTQCatFile record;
        return m_engine.GetFile(file, record) == TQErr::Ok;
    }
    QString FilePath(uint32_t file) {
        CTQCatFile record;
        EXPECT_EQ(m_engine.GetFile(file, record), TQErr::Ok);
        return m_pictures.Folder() + u'/' + record.Properties().Name;
    }

    CTQWinEngine m_other;
    CommandCatcher m_commands;
    // Plays the drag when set; none otherwise.
    std::function<Qt::DropAction(CTQOleDataSource&)> drag;
    int drags = 0;
    std::vector<uint32_t> dragged;
    QStringList offered;
    std::vector<std::chrono::milliseconds> pauses;
    std::vector<uint32_t> coaches;
    CThumbControlEx::DragRunner m_previousRunner;
    CThumbControlEx::DragPause m_previousPause;
    CDlgPrompt::Runner m_previousPrompt;
};
