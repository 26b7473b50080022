// The band bar below the caption: the tool bar of the thumbnail views and the box of sort
// presets, and the choice of a preset.
#include "dbwindow/DBView.h"

#include "DlgPrompt.h"
#include "TQGUIWinDefs.h"
#include "TQToolBar.h"
#include "TQToolBarResource.h"
#include "TQWinEngine.h"
#include "dbwindow/PaneToolBar.h"
#include "res/Tavora4Pictures.h"
#include "res/Tavora4Strings.h"

#include <QAbstractItemView>
#include <QApplication>

namespace {

// Views and order | navigation, categories, filters | selections | copy, move, One-Click
// | delete | slide show, side by side | the metadata editors.
const CTQToolBarResource::Registrar Buttons(
    u"Tavora4"_qs, CDBView::ToolBarId, CSize{16, 15},
    {CDBView::MaximizeCommand, CDBView::MinimalModeCommand, CDBView::CompactModeCommand, CDBView::DetailedModeCommand,
     CDBView::ThumbSizeCommand, CDBView::SortDirectionCommand, CDBView::PropertiesCommand, 0, 32884, 32794,
     CDBView::SplashersCommand, CDBView::EditFiltersCommand, 0, 32901, 32828, 0, CDBView::RedoCopyCommand,
     CDBView::RedoMoveCommand, CDBView::PanelCommand, 0, 32826, 0, 32969, 35575, 0, 34165, 34173, 34333});

} // namespace

bool CDBView::CreateToolBar() {
    CTQToolBar& bar = *m_toolBar;
    if (!CreatePaneToolBar(bar, &m_rebar, ToolBarId, IdDBViewToolBarHot, IdDBViewToolBarNormal, this))
        return false;
    SetButtonStyles();
    CTQWnd::SetDlgCtrlID(&m_sortBox, SortBoxId);
    m_sortBox.setFont(QApplication::font("QDialog"));
    m_sortBox.setMaxVisibleItems(SortBoxHeight / std::max(m_sortBox.fontMetrics().height(), 1));
    m_sortBox.view()->setMinimumWidth(SortBoxDropWidth);
    m_sortBox.setMinimumWidth(SortBoxWidth);
    m_sortBox.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    const QString sortText = LoadTavora4String(SortBandText);
    m_rebar.AddBand(&bar, QString(), true);
    m_rebar.AddBand(&m_sortBox, sortText, true,
                    CDBReBar::GripperWidth + m_rebar.fontMetrics().horizontalAdvance(sortText) + CDBReBar::TextGap +
                        SortBoxWidth);
    QObject::connect(&m_sortBox, &QComboBox::activated, &m_sortBox, [this](int) { ApplySortPreset(); });
    return true;
}

void CDBView::SetButtonStyles() {
    CTQToolBar& bar = *m_toolBar;
    const auto add = [&bar](uint32_t id, uint32_t style) {
        const int index = bar.CommandToIndex(id);
        if (index >= 0)
            bar.SetButtonStyle(index, bar.GetButtonStyle(index) | style);
    };
    add(MinimalModeCommand, TBBS_CHECKGROUP);
    for (const uint32_t id : {CompactModeCommand, DetailedModeCommand, SortDirectionCommand, PropertiesCommand,
                              EditFiltersCommand, PanelCommand})
        add(id, TBBS_CHECKBOX);
    for (const uint32_t id : {RedoCopyCommand, RedoMoveCommand, SplashersCommand, EditFiltersCommand})
        add(id, TBBS_DROPDOWN);
}

void CDBView::FillSortPresets() {
    const CTQWinEngine* engine = GetWinEngine();
    const QSignalBlocker quiet(&m_sortBox);
    m_sortBox.clear();
    if (!engine)
        return;
    QStringList names;
    names.reserve(qsizetype(engine->SortDefinitions().size()));
    for (const CTQSortDefinition& definition : engine->SortDefinitions())
        names.push_back(definition.Name());
    m_sortBox.addItems(names);
    CThumbWindow* window = GetActiveThumbWindow();
    const QString wanted = window ? window->GetSortPreset() : engine->DefaulSortDefinition();
    const int index = m_sortBox.findText(wanted, Qt::MatchFixedString);
    if (index >= 0) {
        m_sortBox.setCurrentIndex(index);
        return;
    }
    m_sortBox.setCurrentIndex(m_sortBox.count() > 0 ? 0 : -1);
    if (window && m_sortBox.count() > 0)
        window->SetSortPreset(m_sortBox.itemText(0));
}

void CDBView::ApplySortPreset() {
    if (isVisible())
        ShowCoachMessage(SortPresetCoachMessage);
    CTQWinEngine* engine = GetWinEngine();
    const int index = m_sortBox.currentIndex();
    CTQSortDefinition definition;
    if (!engine || index < 0 || !engine->GetSortDefinition(m_sortBox.itemText(index), definition))
        return;
    engine->SetDefaulSortDefinition(definition.Name());
    if (CThumbWindow* window = GetActiveThumbWindow()) {
        window->SetSortPreset(definition.Name());
        ShowContentAgain();
    }
}

void CDBView::ShowContentAgain() {
    switch (m_content) {
    case FolderContent: ShowFolder(m_folder, true, false); break;
    case CategoryContent: ShowCategory(m_category, true); break;
    case BookmarkContent: ShowBookmarks(true); break;
    default: break;
    }
}
