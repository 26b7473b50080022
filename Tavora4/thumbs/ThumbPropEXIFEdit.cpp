/*
 * Fills the EXIF panel by expanding its template for the shown file. Refresh takes the template,
 * has ReadShownFile load the file into m_exif, then shows the expanded text; m_hasData carries the
 * result to the panel's enabled state.
 */
#include "thumbs/ThumbPropEXIFEdit.h"

#include "shell/SettingsData.h"
#include "thumbs/ThumbPanelPreset.h"

namespace {

bool SupportsEXIF(const QString& path) {
    return CTQEXIF::IsSupportedFormat(path);
}

} // namespace

void CThumbPropEXIFEdit::SetFiles(const std::vector<uint32_t>& files, uint32_t focused) {
    SetFilesWithFormatCheck(files, focused, &SupportsEXIF, u"EXIF"_qs);
}

QString& CThumbPropEXIFEdit::Template() {
    return SettingsTemplate(&SSettingsData::EXIFPanelTemplate);
}

QString CThumbPropEXIFEdit::EditorStartText() {
    return DefaultTemplate(QString::fromUtf16(CThumbPanelPreset::EXIFDefault), BuiltInTemplate);
}

void CThumbPropEXIFEdit::Refresh() {
    bool shown = false;
    try {
        const QString text = Template();
        if (!text.contains(u'#')) {
            // Nothing to show: the panel only takes its state.
        } else if (!m_engine || m_shown == 0) {
            // Without an engine or a shown file the work is marked as pending and the panel is
            // blanked below.
            m_pending = true;
        } else if (ReadShownFile()) {
            Show(text, Expand(text));
            shown = true;
        }
    } catch (...) {
        LogCurrentException(__LINE__);
    }
    setEnabled(m_hasData);
    // Also reached after an exception, so the previous file's data does not stay on view.
    if (!shown)
        ShowEmpty();
}

bool CThumbPropEXIFEdit::ReadShownFile() {
    QString path;
    if (!FindFilePath(m_shown, path, __LINE__))
        return false;
    // Checked before loading, so an unsupported format costs no read.
    m_hasData = CTQEXIF::IsSupportedFormat(path);
    if (!m_hasData)
        return false;
    const QString source = ReadablePath(path);
    if (source.isEmpty() || m_exif.LoadFile(source) != CTQEXIF::eOK)
        m_hasData = false;
    return m_hasData;
}
