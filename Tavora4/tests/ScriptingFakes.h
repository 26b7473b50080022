#pragma once

#include "scripting/ScriptDumpWnd.h"
#include "scripting/TQBasicEngine.h"
#include "scripting/TQScriptManager.h"
#include "shell/DlgWaitModal.h"
#include "shell/ScriptApplication.h"

#include <QMenu>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <vector>

// An engine that records what the frame asks of it and answers as told.
class FakeEngine : public TQBasicEngine {
public:
    bool ready = true;
    bool running = false;
    // A stop request ends a running script.
    bool stoppable = true;
    bool moduleLoads = true;
    bool extensionAdded = true;
    bool editorWindow = false;
    bool designMode = false;
    QStringList calls;

    void Attach(CMainFrame*) override { calls << u"Attach"_qs; }
    bool IsReady() const override { return ready; }
    bool IsRunning() const override { return running; }
    void Stop() override {
        if (stoppable)
            running = false;
    }
    void SetDesignMode(bool on) override { designMode = on; }
    void RunFile(const QString& path) override {
        calls << u"Run "_qs + path;
        running = true;
    }
    bool LoadModule(const QString& path) override {
        calls << u"Load "_qs + path;
        return moduleLoads;
    }
    void ReleaseModule() override {}
    bool AddGlobalExtension(const QString& name, CApplication*) override {
        calls << u"Global "_qs + name;
        return extensionAdded;
    }
    bool AddEventClass(const QString& handler) override {
        calls << u"Events "_qs + handler;
        return true;
    }
    void AddFeatureLine(const QString& line) override { calls << line; }
    void SetWindowIcon(uint32_t id) override { calls << u"Icon %1"_qs.arg(id); }
    void EnableProgramOptions() override {}
    void OnStartupFinished(CMainFrame*) override {}
    void LoadEditorSettings() override {}
    bool HasEditorWindow() const override { return editorWindow; }
    void CreateEditor() override { editorWindow = true; }
    bool EditorOpenFile(const QString& path) override {
        calls << u"Edit "_qs + path;
        return true;
    }
    void MakeEditorModuleCurrent() override {}
    void ShowEditor() override {}
    void SetEditorText(const QString&) override { calls << u"Fresh editor"_qs; }
    void BringEditorToTop() override {}
};

// Records the events it fires; the ids of Scheduler events follow in schedulerIds.
class FakeApplication : public CApplication {
public:
    std::vector<int32_t> events;
    std::vector<int32_t> schedulerIds;
    bool throws = false;

    int32_t Fire_Start() override { return Fire(StartEvent); }
    int32_t Fire_Quit() override { return Fire(QuitEvent); }
    int32_t Fire_Scheduler(int32_t id) override {
        schedulerIds.push_back(id);
        return Fire(SchedulerEvent);
    }

private:
    int32_t Fire(int32_t id) {
        events.push_back(id);
        if (throws)
            throw std::runtime_error("handler failed");
        return 0;
    }
};

class FakeWaitDialog : public CDlgWaitModal {
public:
    static inline int made = 0;
    static inline int alive = 0;
    FakeWaitDialog() {
        ++made;
        ++alive;
    }
    ~FakeWaitDialog() override { --alive; }
    static inline bool throws = false;
    bool SetRange(int32_t, int32_t) override {
        if (throws)
            throw std::runtime_error("range refused");
        return true;
    }
    void SetProgress(int32_t) override {}
    void SetStatusText(const QString&) override {}
    bool IsCancelled() const override { return true; }
};

class FakeDumpWnd : public CScriptDumpWnd {
public:
    QStringList text;
    bool visible = false;
    void AddText(const QString& t) override { text << t; }
    void Clear() override { text.clear(); }
    void Show(bool show) override { visible = show; }
    bool IsVisible() const override { return visible; }
};

// Binds 33107 to path; a fresh menu holds one entry per build, so tests see which build
// they got.
class FakeScriptManager : public CTQScriptManager {
public:
    QString path;
    bool changed = false;
    int builds = 0;

    int loads = 0;

    int32_t LoadScripts(bool) override {
        ++loads;
        return Loaded;
    }
    // Only fresh menus: the shared one would open modally.
    QMenu* GetScriptMenu(uint32_t, bool fresh) override {
        if (!fresh)
            return nullptr;
        auto menu = std::make_unique<QMenu>();
        menu->addAction(QString::number(++builds));
        // A fresh menu is the caller's.
        return menu.release();
    }
    QString GetScriptPath(uint32_t id) const override { return id == 33107 ? path : QString(); }
    bool IsFolderChanged() const override { return changed; }
    void ShowManagerDialog() override {}
};
