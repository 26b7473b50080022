/*
 * Keeps a plug-in's folder and its last error, which stays until the next SetLastError.
 */
#include "KSPlugInBase.h"

#include "TQPathFunctions.h"

void KSPlugInBase::GetLastError(EErrorClass& cls, QString& text) const {
    cls = m_errorClass;
    text = m_errorText;
}

bool KSPlugInBase::Initialize(const QString& folder) {
    m_folder = folder;
    // Lets file names be appended to m_folder directly.
    AddTrailingSlash(m_folder);
    return true;
}

void KSPlugInBase::SetLastError(EErrorClass cls, const QString& text) {
    m_errorClass = cls;
    m_errorText = text;
}
