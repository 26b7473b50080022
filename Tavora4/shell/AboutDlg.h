#pragma once

#include "DialogBase.h"
#include "foundation/HyperLink.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The About box: the product picture, links to the maker's pages and mail addresses, the
// version of the program file, the credits and a button that asks for the update check
// (the dialog then ends with ResultCheckForUpdates).
class CAboutDlg : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 100;
    enum : uint32_t {
        IdOK = 1,
        IdLinkHome = 1215,
        IdLinkSupport = 1216,
        IdLinkSales = 1218,
        IdCheckForUpdates = 1316,
        IdVersion = 3020,
        IdCredits = 1144,
        IdLinkForum = 8188,
    };
    static constexpr int ResultCheckForUpdates = 6;

    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    void OnInitDialog() override;
    void OnCheckForUpdates();

    // The control of an id, null for an unknown one.
    QWidget* GetDlgItem(uint32_t id);

private:
    void InitLinks();
    void InitVersion();
    void InitCredits();

    QVBoxLayout m_layout;
    QLabel m_picture;
    CHyperLink m_linkHome;
    CHyperLink m_linkForum;
    CHyperLink m_linkSupport;
    CHyperLink m_linkSales;
    QLabel m_version;
    QPushButton m_checkForUpdates;
    QPlainTextEdit m_credits;
    QHBoxLayout m_buttonRow;
    QPushButton m_ok;
};
