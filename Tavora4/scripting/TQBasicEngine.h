#pragma once

#include <QString>
#include <cstdint>

class CApplication;
class CMainFrame;

// What the main frame asks of the Basic scripting engine object it owns. The engine
// calls CMainFrame::SetScriptRunning (false) when a script ends.
class TQBasicEngine {
public:
    virtual ~TQBasicEngine() = default;

    virtual void Attach(CMainFrame* frame) = 0;
    virtual bool IsReady() const = 0;
    virtual bool IsRunning() const = 0;
    virtual void Stop() = 0;
    virtual void SetDesignMode(bool on) = 0;
    // Starts the script file at path (the path as it is, not quoted); a failure to start
    // is thrown.
    virtual void RunFile(const QString& path) = 0;
    // The module of the application script: loaded from a file, released before another.
    virtual bool LoadModule(const QString& path) = 0;
    virtual void ReleaseModule() = 0;
    // Makes the object a global of every script under name.
    virtual bool AddGlobalExtension(const QString& name, CApplication* object) = 0;
    // The handler of the object's events: "<script path>|-Application".
    virtual bool AddEventClass(const QString& handler) = 0;
    virtual void AddFeatureLine(const QString& line) = 0;
    // The picture of the engine's windows.
    virtual void SetWindowIcon(uint32_t pictureId) = 0;
    // The two engine switches the program uses.
    virtual void EnableProgramOptions() = 0;
    // The script folder of the settings, one more option and the log line of a finished
    // start.
    virtual void OnStartupFinished(CMainFrame* frame) = 0;
    // The editor's window position and options from the profile.
    virtual void LoadEditorSettings() = 0;

    // The script editor.
    virtual bool HasEditorWindow() const = 0;
    virtual void CreateEditor() = 0;
    virtual bool EditorOpenFile(const QString& path) = 0;
    virtual void MakeEditorModuleCurrent() = 0;
    virtual void ShowEditor() = 0;
    virtual void SetEditorText(const QString& text) = 0;
    // Puts the editor window on top without moving or sizing it.
    virtual void BringEditorToTop() = 0;
};
