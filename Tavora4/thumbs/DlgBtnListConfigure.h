#pragma once

#include "DialogBase.h"
#include "thumbs/OCCItem.h"

#include <QColor>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CColorButton;
class CTQWinEngine;
class IOCCTargetPickers;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// "One-Click Configuration": edits the buttons of one kind of a one-click configuration.
// The user adds buttons through the kind's picker, renames them in place, re-points,
// colours, orders and removes them. It works on its own copy: after OK, Items holds the
// rows' buttons in row order; after Cancel, the buttons as they came.
class CDlgBtnListConfigure : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 5074;
    enum : int32_t {
        IdList = 3504, IdAdd = 1061, IdRemove = 1062, IdUp = 1063, IdDn = 1064, IdEdit = 1065,
        IdBackground = 1316, IdTextColor = 1317, IdHelp = 57670,
    };
    static constexpr uint32_t SealedCategoryMessage = 13019;
    static constexpr uint32_t NoSplashersMessage = 13020;
    // Chooses a colour starting from colour; false when the user cancelled.
    using ColorChooser = std::function<bool(QColor& colour, QWidget* parent)>;

    // Without pickers the dialog uses the program's own.
    CDlgBtnListConfigure(CTQWinEngine* engine, const std::vector<SOCCItem>& items, EOCCKind kind,
                         QWidget* parent = nullptr, IOCCTargetPickers* pickers = nullptr);
    ~CDlgBtnListConfigure() override;

    void OnInitDialog() override;
    void accept() override;

    const std::vector<SOCCItem>& Items() const { return m_items; }
    QListWidget* List() const { return m_list; }

    void OnAdd();
    void OnEdit();
    void OnRemove();
    void OnUp();
    void OnDn();
    void OnBackgroundColor();
    void OnTextColor();

    // Replaces the colour dialog (tests); returns the chooser it replaces.
    static ColorChooser SetColorChooser(ColorChooser chooser);

private:
    void CreateControls();
    void FillList();
    void AppendRow(const SOCCItem& item);
    static SOCCItem ItemOf(const QListWidgetItem* row);
    static void SetItemOf(QListWidgetItem* row, const SOCCItem& item);
    void SelectRow(int row);
    void OnSelectionChanged();
    void OnCaptionEdited(QListWidgetItem* row);
    void Swap(int row, int other);
    void ChooseColor(CColorButton* button, bool background);
    QRect PickerRect(QSize size) const;
    bool MakeItem(SOCCItem& item);
    bool Repoint(SOCCItem& item);
    void UpdateButtons();

    CTQWinEngine* m_engine;
    std::vector<SOCCItem> m_items;
    EOCCKind m_kind;
    uint32_t m_lastFolder = 0;
    uint32_t m_lastCategory = 0;
    std::unique_ptr<IOCCTargetPickers> m_ownPickers;
    IOCCTargetPickers* m_pickers;
    bool m_filling = false;
    QListWidget* m_list;
    QPushButton* m_add;
    QPushButton* m_edit;
    QPushButton* m_up;
    QPushButton* m_dn;
    QPushButton* m_remove;
    CColorButton* m_background;
    CColorButton* m_textColor;
};
