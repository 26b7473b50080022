#include "document/ImageTransformRun.h"

#include "shell/TavoraApp.h"

CImageTransformRun::CImageTransformRun(size_t files) : m_progress(int32_t(files)) {
    m_iptc.SetLogfile(CTavoraApp::GetLogFile());
    m_iptc.Initialize(CTavoraApp::GetAppFolder(), CTavoraApp::GetAppDataFolder());
}

CImageTransformRun::~CImageTransformRun() {
    m_iptc.ShutDown();
}

void CImageTransformRun::Done(size_t index) const {
    m_progress.Set(int32_t(index + 1));
}
