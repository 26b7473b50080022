/*
 * Expands one of the user templates from the settings for the shown file. SetFiles passes the list
 * to the base class, enables the panel whatever the file is, then refreshes or waits; an exception
 * in Refresh blanks the panel.
 */
#include "thumbs/ThumbPropUser.h"

#include "shell/SettingsData.h"

#include <algorithm>

CThumbPropUser::CThumbPropUser(int index) : m_index(std::clamp(index, 0, Count - 1)) {}

void CThumbPropUser::SetFiles(const std::vector<uint32_t>& files, uint32_t focused) {
    CThumbPropHTMLBase::SetFiles(files, focused);
    setEnabled(true);
    RefreshOrWait();
}

QString& CThumbPropUser::Template() {
    SSettingsData* data = SettingsData();
    return data ? data->PanelTemplates[size_t(m_index)] : DetachedTemplate();
}

void CThumbPropUser::Refresh() {
    m_pending = false;
    try {
        const QString text = Template();
        Show(text, Expand(text));
    } catch (...) {
        LogCurrentException(__LINE__);
        ShowEmpty();
    }
}
