/*
 * Gives dialog tests a fresh engine database in a temporary folder and puts recorders in place of
 * the message box and beep handlers. SetUp installs the recorders before it opens the log and the
 * database, and TearDown closes the engine before it restores the previous handlers, so a box or
 * beep raised during either is still caught. Helpers add files and categories and return their
 * ids; tests then compare the stored categories, m_boxes and m_beeps with what the dialog should
 * have done.
 */
#pragma once

#include "CatalogFile.h"
#include "GuiTestApplication.h"
#include "KSWindowMessageEvent.h"
#include "NewWinDatabase.h"
#include "QDLLogfile.h"
#include "StartupTestSupport.h"
#include "TQCatFile.h"
#include "TQFolder.h"
#include "TQGroup.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "TempFolder.h"
#include "dialogs/DialogBeep.h"

#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>
#include <vector>

// A window that keeps every registered message of one number it receives.
class MessageRecorder : public QWidget {
public:
    explicit MessageRecorder(uint32_t message) : m_message(message) {}
    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(e);
        auto* message = static_cast<KSWindowMessageEvent*>(e);
        // A message with another number is dropped: it is not kept, yet it counts as handled and
        // does not reach QWidget.
        if (message->Message() == m_message)
            received.emplace_back(message->WParam(), message->LParam());
        return true;
    }
    std::vector<std::pair<uintptr_t, intptr_t>> received;

private:
    uint32_t m_message;
};

// One message box as the program showed it.
struct SShownBox {
    QString text;
    uint32_t style = 0;
    uint32_t helpId = 0;
};

// An open database of the document engine with a log, one folder "/photos/", files and
// categories made through engine calls, a profile of its own; message boxes and beeps are
// recorded, boxes answered with OK.
class GroupDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        GuiTestApplication();
        CTQProfile::SetFile(m_dir.Path(u"profile.conf"));
        m_previousBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t help) {
            m_boxes.push_back({text, style, help});
            return IDOK;
        });
        m_previousBeep = CDialogBeep::SetHook([this] { ++m_beeps; });
        ASSERT_TRUE(m_log.Open(m_dir.Path(u"engine.log"), 9));
        m_engine.SetLogFile(&m_log);
        OpenNewWinDatabase(m_dir.Path(u"db.tqd4"), m_engine);
        // A fatal failure inside the helper returns from the helper alone, so it has to be asked
        // for here before the engine is used. A derived SetUp needs the same question after
        // calling this one.
        if (HasFatalFailure())
            return;
        CTQFolder folder(CTQURI(u"/photos/"_qs, true), 0, 0);
        ASSERT_EQ(Core().AddFolder(folder), TQErr::Ok);
        // Read after AddFolder, which puts the new id into the object. AddFile places its files in
        // this folder.
        m_folder = folder.Oid();
    }
    void TearDown() override {
        m_engine.Close();
        CDialogBeep::SetHook(m_previousBeep);
        TQMessageBox::SetHandler(m_previousBox);
        CTQProfile::SetFile(QString());
    }

    CTQEngine& Core() { return m_engine; }
    uint32_t AddFile(const QString& name) {
        CTQCatFile file(0, name, m_folder);
        return AddCatalogFile(Core(), file);
    }
    std::vector<uint32_t> AddFiles(int count) {
        std::vector<uint32_t> files;
        // A count of 3 gives file0.jpg, file1.jpg and file2.jpg, so the number in the name is the
        // index in the result. A second call starts at file0.jpg again.
        for (int i = 0; i < count; ++i)
            files.push_back(AddFile(u"file%1.jpg"_qs.arg(i)));
        return files;
    }
    uint32_t AddCategory(const QString& name, std::initializer_list<uint32_t> files = {}, uint32_t flags = 0,
                         uint32_t parent = 0) {
        CTQGroup group;
        group.Name() = name;
        group.Parent() = parent;
        group.Flags() = flags;
        for (uint32_t file : files)
            group.Images().Set(file);
        // ASSERT_EQ cannot be used in a function that returns a value, so after a failure the test
        // runs on with whatever id the object has.
        EXPECT_EQ(m_engine.AddGroup(group), TQErr::Ok);
        return group.Oid();
    }
    CTQGroup Category(uint32_t id) {
        CTQGroup group;
        EXPECT_EQ(m_engine.GetGroup(id, group), TQErr::Ok);
        return group;
    }
    // How many of the files the category holds by assignment.
    size_t Held(uint32_t category, const std::vector<uint32_t>& files) {
        const CTQGroup group = Category(category);
        size_t held = 0;
        // Files of the category that are not in the list do not count, and a file listed twice
        // counts twice.
        for (uint32_t file : files)
            held += group.Images().Test(file) ? 1 : 0;
        return held;
    }
    static CTQWinEngine::SGroupSplasher MakeSplasher(const QString& name, const QString& code,
                                                     std::initializer_list<uint32_t> categories = {}) {
        CTQWinEngine::SGroupSplasher splasher;
        splasher.Name = name;
        splasher.Code = code;
        for (uint32_t id : categories)
            splasher.Groups.Set(id);
        return splasher;
    }
    // Fires the dialog's timer of that object name as its time running out does; false
    // when it is not running.
    static bool FireTimer(QObject& dialog, const QString& name) {
        auto* timer = dialog.findChild<QTimer*>(name);
        if (!timer || !timer->isActive())
            return false;
        // Stopped before the signal, so a slot that starts the timer again leaves it running. The
        // signal is invoked by name because QTimer does not let outside code emit it.
        timer->stop();
        return QMetaObject::invokeMethod(timer, "timeout");
    }
    QString LogText() {
        m_log.Flush();
        return ReadLogFile(m_dir.Path(u"engine.log"));
    }

    // Declared first and so destroyed last, after the engine and the log whose files lie in this
    // folder.
    TempFolder m_dir;
    CQDLLogfile m_log;
    CTQWinEngine m_engine;
    uint32_t m_folder = 0;
    std::vector<SShownBox> m_boxes;
    int m_beeps = 0;

private:
    TQMessageBox::Handler m_previousBox;
    CDialogBeep::Hook m_previousBeep;
};
