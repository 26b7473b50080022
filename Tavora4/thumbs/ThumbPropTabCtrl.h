#pragma once

#include <QTabWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CCmdUI;
class CThumbPropEXIFEdit;
class CThumbPropGroupListBox;
class CThumbPropHTMLBase;
class CThumbPropIPTCEdit;
class CThumbPropImagePage;
class CThumbPropUser;
class CThumbPropWnd;
class CThumbPropXMPEdit;

// The tab control of the thumbnail property window, tabs at the bottom: the properties,
// IPTC, EXIF, categories, XMP and three user pages. It shows one page at a time, enabled,
// with the others hidden and disabled, and offers commands to the page it shows.
class CThumbPropTabCtrl : public QTabWidget {
public:
    static constexpr uint32_t ControlId = 120;
    enum EPage : int {
        PageProperties = 0,
        PageIPTC = 1,
        PageEXIF = 2,
        PageCategories = 3,
        PageXMP = 4,
        PageUser1 = 5,
        PageCount = 8,
    };
    static constexpr uint32_t EditCategoriesCommand = 32794;

    explicit CThumbPropTabCtrl(CThumbPropWnd& window);
    ~CThumbPropTabCtrl() override;

    // Makes the pages' windows and inserts their tabs; false when a page cannot be made.
    bool Create();
    // Shows the page (hiding and disabling the others) and selects its tab.
    void ShowPage(int page);
    int GetCurPage() const { return m_page; }
    // The window of the page, null before Create or for a wrong index.
    QWidget* GetPageWindow(int page) const;
    // The page with the child id, null for none.
    QWidget* GetDlgItem(uint32_t id) const;

    CThumbPropImagePage& Properties() { return *m_properties; }
    CThumbPropGroupListBox& Categories() { return *m_categories; }
    // The HTML pages in the order they take a file list: IPTC, EXIF, XMP, the users.
    const std::vector<CThumbPropHTMLBase*>& Panels() const { return m_panels; }
    // The HTML page at the index, null for the properties and categories pages.
    CThumbPropHTMLBase* Panel(int page) const;

    // Offers the command to the shown page when it is enabled.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui);

private:
    void OnCurrentChanged(int index);
    void OnCategoryDoubleClick();
    void Insert(QWidget& page, int index, uint32_t id);

    CThumbPropWnd& m_window;
    int m_page = 0;
    // True while ShowPage selects a tab: only the user's choice is a page change.
    bool m_showing = false;
    std::unique_ptr<CThumbPropImagePage> m_properties;
    std::unique_ptr<CThumbPropIPTCEdit> m_iptc;
    std::unique_ptr<CThumbPropEXIFEdit> m_exif;
    std::unique_ptr<CThumbPropGroupListBox> m_categories;
    std::unique_ptr<CThumbPropXMPEdit> m_xmp;
    std::array<std::unique_ptr<CThumbPropUser>, 3> m_users;
    std::vector<CThumbPropHTMLBase*> m_panels;
};
