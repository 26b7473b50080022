#pragma once

#include "thumbs/OCCConfig.h"
#include "thumbs/OCCListBox.h"

#include <QPoint>
#include <QTabBar>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class CCmdUI;
class CTQWinEngine;
class QDialog;
class QMenu;
class TQDatabaseDocument;
struct CDocHint;

// The tabs of the one-click bar and what drives them: one tab and one button list per
// kind, the bar's copy of the active configuration, kept in step with the store and with
// the engine's changes. Clicks and item commands go to the host, the pane's parent, as
// "Tavora_ThumbOCCMsg".
class COCCTab : public QWidget {
public:
    static constexpr uint32_t ControlId = 109;
    static constexpr uint32_t FirstListId = 200;
    static constexpr uint32_t TabBitmap = 6315;
    static constexpr uint32_t KindNamesString = 255;
    static constexpr int ImageWidth = 16;
    // The item menus of categories, of folders (copy and move) and of splashers.
    enum EMenu : uint32_t { CategoryMenu = 6328, FolderMenu = 6329, SplasherMenu = 6330 };
    enum ECommand : uint32_t {
        UnassignCommand = 34227,
        SwitchToCategoryCommand = 34228,
        SwitchToFolderCommand = 34229,
        UnsplashCommand = 34240,
        ManageCommand = 35440,
        EditCommand = 35418,
    };
    // Engine notices that can take buttons away: a folder or category removed, a category
    // changed, the splashers changed.
    static constexpr int32_t EngineHint = 3;
    static constexpr int32_t OptionsHint = 4;
    static constexpr int32_t EngineClass = 13;

    // The pane is the window whose parent hears of clicks and commands.
    COCCTab(QWidget* pane, TQDatabaseDocument* document);
    // Writes the active kind and, unless another bar stored a newer copy, the
    // configuration.
    ~COCCTab() override;

    // The tabs and lists, then the stored active kind.
    void Create();
    void AttachEngine(CTQWinEngine* engine);
    void LoadConfiguration(uint32_t id);
    void SaveConfiguration(uint32_t id);
    // Loads the configuration again when its stored record is newer than the bar's copy.
    void ReloadIfNewer();
    void SelectKind(int kind);
    void EditItemList();
    void ManageConfigurations();
    void OnDocumentUpdate(QObject* sender, intptr_t hint, const CDocHint* object);
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui);

    int ActiveKind() const { return m_activeKind; }
    COCCListBox& List(int kind) { return *m_lists[size_t(kind)]; }
    QTabBar& Tabs() { return m_tabs; }
    const COCCConfig& Config() const { return m_config; }
    double LoadedStamp() const { return m_loadedStamp; }
    // The message of the bar's reports to its host.
    static uint32_t Message();

    // Shows an item menu at the screen point; the chosen command, 0 for none.
    using MenuTracker = std::function<uint32_t(QMenu& menu, QPoint screen)>;
    // Runs the item list editor or the configuration manager modally; the dialog's result.
    using DialogRunner = std::function<int(QDialog& dialog)>;
    // Replace the program's own (tests); each returns the one it replaces.
    static MenuTracker SetMenuTracker(MenuTracker tracker);
    static DialogRunner SetDialogRunner(DialogRunner runner);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The stored record's time stamp when the database is open and holds it.
    bool StoredStamp(double& stamp);
    bool StoredIsNewer();
    // A reload at the next turn of the event loop: many requests of one turn cost one.
    void RequestReload();
    void LayOutLists();
    void OnListNotify(uint32_t code, const COCCListBox::SNotify& notify);
    void ShowItemMenu(QPoint screen);
    void UpdateMenu(QMenu& menu);
    bool OnUpdateCommand(uint32_t id, CCmdUI& ui);
    void SendItemCommand(uint32_t command);
    void SendToHost(uintptr_t wParam, const SOCCItem* item, int command);
    bool ActiveHasRows();
    bool IsMutable() const;

    QWidget* m_pane;
    QTabBar m_tabs;
    std::array<std::unique_ptr<COCCListBox>, OCCKindCount> m_lists;
    CTQWinEngine* m_engine = nullptr;
    double m_loadedStamp = 0;
    COCCConfig m_config;
    int m_activeKind = 0;
    bool m_selecting = false;
    QTimer m_reload;
};
