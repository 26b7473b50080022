#pragma once

#include "DialogBase.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <cstdint>

class CTQURI;
class CTQWinEngine;

// "Relocate Drive Node Folders": the top-level folders of one drive, each checked, move to
// another drive keeping the rest of their paths; OK points each checked folder of the
// database at its new place. A drive is a drive letter or share for an address written on
// Windows, and the mount point for a local folder.
class CDlgRelocateDriveNode : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 6403;
    enum EControl : uint32_t {
        IdOK = 1,
        IdCancel = 2,
        IdBrowse = 1061,
        IdTarget = 1144,
        IdFolders = 8174,
        IdHelp = 57670,
    };

    CDlgRelocateDriveNode(CTQWinEngine& engine, const QString& drive, QWidget* parent = nullptr);
    ~CDlgRelocateDriveNode() override;

    void OnInitDialog() override;
    void accept() override;

    QListWidget& Folders() { return m_list; }
    QLineEdit& TargetEdit() { return m_target; }
    QPushButton& OKButton() { return m_ok; }

    // The drive of an address as the folder tree's drive nodes name it.
    static QString DriveOf(const CTQURI& address);

private:
    bool IsOnDrive(const CTQURI& address) const;
    void UpdateOK();
    void OnBrowse();
    // Points the folder at its place on the target drive; false when the user stops.
    bool Relocate(uint32_t folder);
    void Log(uint32_t code, int line) const;

    CTQWinEngine& m_engine;
    QString m_strDrive;
    QLabel m_intro;
    QLabel m_listLabel;
    QListWidget m_list;
    QLabel m_targetLabel;
    QLineEdit m_target;
    QPushButton m_browse;
    QLabel m_tip;
    QPushButton m_ok;
    QPushButton m_cancel;
    QPushButton m_help;
};
