#pragma once

#include "TQIPTC.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class CTQWinEngine;
class QWidget;
namespace tqeditors {
class CPSIPTC;
}

// The IPTC editor's entry as the main program sees it: it owns the IPTC record with its
// descriptors, user lists, synonyms and templates for its whole life, sifts a selection
// down to the files whose IPTC data can be shown, warns about the rest and runs the
// editor's sheet over what is left. The sheet tells the window that opened it about
// every file that becomes current through the message m_RegMsg ("TQIPTCEditorMsg",
// wParam 0, lParam the file's OID).
class CTQIPTCEditor {
public:
    static const uint32_t m_RegMsg;
    // Bit 0 of ShowEditor's flags: written files get their previous file times back.
    static constexpr int KeepFileTime = 1;
    // The result when the record could not be initialised from its files.
    static constexpr uint32_t NotInitialised = 15605;
    // The result when nothing was edited and a message box told the user why.
    static constexpr uint32_t Declined = 10010;

    // Runs the sheet modally and gives its result; tests put in one that presses the
    // sheet's buttons. An empty runner brings back the sheet's own modal loop.
    using SheetRunner = std::function<int(tqeditors::CPSIPTC& sheet)>;
    static SheetRunner SetSheetRunner(SheetRunner runner);

    CTQIPTCEditor(CTQWinEngine* engine, const QString& configFolder, const QString& userFolder);
    virtual ~CTQIPTCEditor();
    CTQIPTCEditor(const CTQIPTCEditor&) = delete;
    CTQIPTCEditor& operator=(const CTQIPTCEditor&) = delete;

    // Opens the editor on the files (current shown first) and puts the OIDs of the files
    // it wrote into written, ascending: 10001, 10010, 15605, a catalog code of a file
    // whose address cannot be resolved, 10003 for a framework exception, 10002 for any
    // other.
    uint32_t ShowEditor(const std::vector<uint32_t>& files, uint32_t current,
                        std::vector<uint32_t>& written, int flags, QWidget* owner);

    bool IsInitialised() const { return m_bInitialised; }

private:
    struct SSift {
        std::vector<uint32_t> candidates;
        bool unsupported = false;
        bool readOnly = false;
        bool thmMissing = false;
        bool dngShown = false;
    };
    // A catalog code other than 10001 ends the call.
    uint32_t Sift(const std::vector<uint32_t>& files, SSift& sift) const;
    void SiftFile(uint32_t oid, const QString& path, SSift& sift) const;
    // False when the user is told there is nothing to edit or declines to go on.
    bool Warn(const SSift& sift) const;
    uint32_t Run(const std::vector<uint32_t>& files, uint32_t current, std::vector<uint32_t>& written,
                 int flags, QWidget* owner);

    CTQWinEngine* m_pEngine;
    QString m_configFolder;
    QString m_userFolder;
    CIPTC m_record;
    bool m_bInitialised = false;
};
