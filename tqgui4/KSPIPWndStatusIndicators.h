#pragma once

// What the image view tells its status bar while it loads and renders: the state icons
// and the progress bar. The view holds none until a status bar exists; then the calls
// do nothing.
class KSPIPWndStatusIndicators {
public:
    virtual ~KSPIPWndStatusIndicators() = default;

    virtual void SetWorking(bool on) = 0;
    virtual void SetCached(bool on) = 0;
    virtual void SetLowRes(bool on) = 0;
    virtual void SetFileOperation(bool on) = 0;
    virtual void ShowProgress(bool show) = 0;
    virtual void SetProgress(int percent) = 0;
};
