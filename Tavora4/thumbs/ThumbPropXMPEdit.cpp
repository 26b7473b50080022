/*
 * Fills the XMP page by expanding the user's template with the variables of the shown file.
 * SetFiles finds out whether there is XMP data and then leaves the drawing to RefreshOrWait;
 * Refresh does the expansion. The variable table depends on the document, so AttachEngine drops it
 * and the next Refresh with data builds a new one.
 */
#include "thumbs/ThumbPropXMPEdit.h"

#include "document/TQDatabaseDocument.h"
#include "shell/SettingsData.h"
#include "variables/TQImgVarTable.h"

CThumbPropXMPEdit::CThumbPropXMPEdit() = default;

CThumbPropXMPEdit::~CThumbPropXMPEdit() = default;

void CThumbPropXMPEdit::AttachEngine(CTQWinEngine* engine, TQDatabaseDocument* document) {
    CThumbPropHTMLBase::AttachEngine(engine, document);
    m_xmp.SetEngine(engine);
    // A table is bound to its document: another document needs a table of its own.
    m_table.reset();
    m_tableDefined = false;
}

void CThumbPropXMPEdit::SetFiles(const std::vector<uint32_t>& files, uint32_t focused) {
    CThumbPropHTMLBase::SetFiles(files, focused);
    setEnabled(true);
    if (files.size() == 1 && !GetFilePath(m_shown).isEmpty()) {
        uint32_t info = 0;
        // Both conditions count: a successful call that reports 0 still means that the file has no
        // data.
        m_hasData = m_xmp.GetFileInfo(m_shown, info, isVisible()) && info != 0;
    }
    RefreshOrWait();
}

QString& CThumbPropXMPEdit::Template() {
    return SettingsTemplate(&SSettingsData::XMPPanelTemplate);
}

void CThumbPropXMPEdit::Refresh() {
    // Cleared before the work starts, so an exception below does not leave the refresh marked as
    // pending.
    m_pending = false;
    try {
        m_xmp.IPTC = m_document ? m_document->GetIPTC() : nullptr;
        const QString text = Template();
        if (m_hasData) {
            if (!m_table && m_document) {
                m_table = std::make_unique<CTQImgVarTable>(m_document);
                // The outcome is kept beside the table because the table is defined once but
                // expanded on each later refresh.
                m_tableDefined = m_table->DefineVariables() == Success;
            }
            // Without a document there is no table, and the template is shown unexpanded.
            Show(text, m_table ? Expand(text, *m_table, m_tableDefined) : text);
            m_hasData = true;
        }
    } catch (...) {
        LogCurrentException(__LINE__);
        ShowEmpty();
    }
}
