#pragma once

#include "DialogBase.h"
#include "TQURI.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <cstdint>

class CTQFolder;
class CTQWinEngine;

// "Relocate Folders": where a folder of the database now lives. OK is offered while the
// typed place is an existing folder; on OK the place must hold the folder's sub-folders
// and files, or the user confirms that what is missing there may be lost at the next
// rescan. The dialog changes nothing: its caller points the folder at the new place.
class CDlgRelocate : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 6301;
    enum EControl : uint32_t {
        IdOK = 1,
        IdCancel = 2,
        IdBrowse = 1061,
        IdOldLocation = 1144,
        IdNewLocation = 1145,
        IdHelp = 57670,
    };
    static constexpr int CheckTimerId = 3289;
    static constexpr int CheckDelayMs = 500;
    static constexpr uint32_t TargetMissingText = 28;
    static constexpr uint32_t ContentMissingText = 430;

    CDlgRelocate(CTQWinEngine& engine, uint32_t folder, const QString& suggested, QWidget* parent = nullptr);
    ~CDlgRelocate() override;

    void OnInitDialog() override;
    void accept() override;

    // After OK: the folder's new address and the medium it lies on.
    const CTQURI& GetNewURI() const { return m_newURI; }
    const QString& GetMediaLabel() const { return m_strMediaLabel; }
    const QString& GetMediaSerial() const { return m_strMediaSerial; }

    QLineEdit& OldLocationEdit() { return m_old; }
    QLineEdit& NewLocationEdit() { return m_new; }
    QPushButton& OKButton() { return m_ok; }
    QTimer& CheckTimer() { return m_timer; }

private:
    void OnBrowse();
    void UpdateOK();
    // Whether the new place, ending in a separator, holds every sub-folder and file of
    // the folder; the status bar's progress follows the files.
    bool HoldsEverything(const CTQFolder& folder, const QString& place);
    void Log(uint32_t code, int line) const;

    CTQWinEngine& m_engine;
    uint32_t m_nFolder;
    QString m_strSuggested;
    CTQURI m_newURI;
    QString m_strMediaLabel;
    QString m_strMediaSerial;
    QLabel m_intro;
    QLabel m_oldLabel;
    QLineEdit m_old;
    QLabel m_newLabel;
    QLineEdit m_new;
    QPushButton m_browse;
    QLabel m_note;
    QPushButton m_ok;
    QPushButton m_cancel;
    QPushButton m_help;
    QTimer m_timer;
};
