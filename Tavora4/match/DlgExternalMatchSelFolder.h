#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <cstdint>
#include <functional>

class CTQWinEngine;

// "Select folder": one folder for the external match and whether its sub-folders count.
// OK stays disabled while the edit is empty; what is typed is taken as a full path.
class CDlgExternalMatchSelFolder : public QDialog {
public:
    static constexpr uint32_t TemplateId = 5030;
    enum EControl : uint32_t {
        IdOK = 1,
        IdCancel = 2,
        IdBrowse = 1030,
        IdRecursive = 1207,
        IdPath = 1318,
        IdHelp = 57670,
    };
    // The folder browser: owner, start folder and title in; true with the chosen folder.
    using Browser = std::function<bool(QObject* owner, const QString& start, const QString& title, QString& chosen)>;
    // Answers every dialog's modal run instead of showing it (tests).
    using Runner = std::function<int(CDlgExternalMatchSelFolder& dialog)>;

    CDlgExternalMatchSelFolder(CTQWinEngine* engine, QWidget* parent);
    ~CDlgExternalMatchSelFolder() override;

    static Browser SetBrowser(Browser browser);
    static Runner SetRunner(Runner runner);

    // The start folder before the run, the chosen folder after OK.
    QString m_strPath;
    // The check box's value after OK: 1 with the sub-folders.
    int m_nIncludeSubFolders = 0;
    // The edit's text after OK.
    QString m_strEditText;

    int DoModal();
    void OnInitDialog();
    void OnPathChanged();
    void OnBrowse();
    // OK: the controls' values into the members.
    void accept() override;

    QLineEdit& PathEdit() { return m_edit; }
    QCheckBox& RecursiveBox() { return m_recursive; }
    QPushButton& OKButton() { return m_ok; }

private:
    CTQWinEngine* m_engine;
    QLineEdit m_edit;
    QPushButton m_browse;
    QCheckBox m_recursive;
    QPushButton m_ok;
    QPushButton m_cancel;
    QPushButton m_help;
};
