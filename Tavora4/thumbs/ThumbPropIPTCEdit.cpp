/*
 * Fills a template panel from the shown file's IPTC data. Refresh reads the file first and expands
 * the template only after a successful read; a missing engine, a failed read or an exception ends
 * in ShowEmpty.
 */
#include "thumbs/ThumbPropIPTCEdit.h"

#include "TQIPTC.h"
#include "document/TQDatabaseDocument.h"
#include "WaitCursor.h"
#include "shell/SettingsData.h"
#include "thumbs/ThumbPanelPreset.h"

namespace {

bool SupportsIPTC(const QString& path) {
    return CIPTC::IsSupportedFormat(path);
}

} // namespace

void CThumbPropIPTCEdit::SetFiles(const std::vector<uint32_t>& files, uint32_t focused) {
    SetFilesWithFormatCheck(files, focused, &SupportsIPTC, u"IPTC"_qs);
}

QString& CThumbPropIPTCEdit::Template() {
    return SettingsTemplate(&SSettingsData::IPTCPanelTemplate);
}

QString CThumbPropIPTCEdit::EditorStartText() {
    return DefaultTemplate(QString::fromUtf16(CThumbPanelPreset::IPTCDefault), BuiltInTemplate);
}

void CThumbPropIPTCEdit::Refresh() {
    bool shown = false;
    try {
        if (!m_engine || m_shown == 0) {
            ShowEmpty();
            // There is no file to read yet, so the refresh stays marked as due.
            m_pending = true;
        } else if (ReadShownFile()) {
            const QString text = Template();
            Show(text, Expand(text));
            shown = true;
        }
    } catch (...) {
        LogCurrentException(__LINE__);
    }
    // m_hasData follows the file's format, not the outcome of the read: a supported file that
    // fails to read leaves the panel enabled but empty.
    setEnabled(m_hasData);
    if (!shown)
        ShowEmpty();
}

bool CThumbPropIPTCEdit::ReadShownFile() {
    QString path;
    if (!FindFilePath(m_shown, path, __LINE__))
        return false;
    CIPTC* iptc = m_document ? m_document->GetIPTC() : nullptr;
    m_hasData = iptc && CIPTC::IsSupportedFormat(path);
    if (!m_hasData)
        return false;
    const CWaitCursor wait;
    const QString source = ReadablePath(path);
    CIPTC::SIPTCFormatInfo info;
    return !source.isEmpty() && iptc->ReadIPTCBlob(source, info) == CIPTC::eOK;
}
