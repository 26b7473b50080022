/*
 * Shared base code of the format plug-ins: passes progress to a callback and fills the description
 * of the built-in ones.
 */
#include "KSPIFileFormat.h"

bool KSPIFileFormat::Initialize(const QString& folder) {
    return KSPlugInBase::Initialize(folder);
}

void KSPIFileFormat::SetCallBack(PFNCallBack callback, uintptr_t userData) {
    m_callback = callback;
    m_userData = userData;
}

// Without a callback the answer is true, meaning go on; otherwise the callback decides, and false
// asks the plug-in to stop.
bool KSPIFileFormat::ReportProgress(int32_t value) const {
    if (!m_callback)
        return true;
    SCBIData data;
    data.UserData = m_userData;
    data.Kind = 1;
    data.Value = value;
    return m_callback(&data);
}

SPlugInInfo* KSPIFileFormat::DescribeBuiltIn(const QString& name, const QString& id,
                                             const QString& description) {
    SetLastError(eErrNone, QString());
    m_info.Type = 1;
    m_info.Flags = 0;
    m_info.Enabled = 1;
    m_info.Name = name;
    m_info.ID = id;
    m_info.Description = description;
    m_info.Vendor = QStringLiteral("Kestrane");
    m_info.Rights = QStringLiteral("Copyright (c) Kestrane. All rights reserved.");
    // Points to a member, so it is valid only while the plug-in lives, and the next call
    // overwrites the contents.
    return &m_info;
}
