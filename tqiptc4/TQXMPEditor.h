#pragma once

#include "TQIPTC.h"
#include "TQXMP.h"

#include <QString>
#include <Qt>
#include <cstdint>
#include <functional>
#include <vector>

class COleDateTime;
class CTQProperty;
class CTQWinEngine;
class QWidget;
namespace tqeditors {
class CDlgXMPEditor;
}

// The XMP editor's entry as the main program sees it: it sorts a selection into the files
// that can carry XMP and those that can be written, loads the current file's XMP (the
// database's copy, the file or its sidecar, or a data set built from its IPTC and EXIF),
// shows it in the editor dialog and, when the user saves, writes it into the current file
// and copies it into every other writable file, all database changes in one transaction.
// It hands back the OIDs of the files it wrote.
class CTQXMPEditor {
public:
    // Bit 0 of ShowEditor's flags: written files get their previous file times back.
    static constexpr int KeepFileTime = 1;
    static constexpr uint32_t Declined = 10010;
    static constexpr uint32_t Unreadable = 15750;
    static constexpr uint32_t NoXMP = 15755;
    // Store option: no read-only warnings.
    static constexpr uint32_t NoReadOnlyWarning = 0x20;

    // Runs the dialog modally and gives its result; tests put in one that edits and closes
    // it. An empty runner brings back the dialog's own loop.
    using DialogRunner = std::function<int(tqeditors::CDlgXMPEditor& dialog)>;
    static DialogRunner SetDialogRunner(DialogRunner runner);
    // The keyboard modifiers held while the editor opens (Ctrl reads the file, not the
    // database's copy); an empty query asks the application.
    using ModifierQuery = std::function<Qt::KeyboardModifiers()>;
    static ModifierQuery SetModifierQuery(ModifierQuery query);

    // writeMode 0 writes into the files, any other value into the database's copy only,
    // the files following through the XMP layer's pending updates. A schema folder without
    // "Tavora IPTC Schema.xmp" gets the configuration folder's copy.
    CTQXMPEditor(CTQWinEngine* engine, const QString& configFolder, const QString& userFolder,
                 const QString& schemaFolder, int writeMode);
    virtual ~CTQXMPEditor();
    CTQXMPEditor(const CTQXMPEditor&) = delete;
    CTQXMPEditor& operator=(const CTQXMPEditor&) = delete;

    // 10001 once the dialog was shown, 10010 when the user was told why not or declined,
    // 15750 for an unreadable packet not replaced, 15755 when no data set could be built,
    // the catalog code of a failed address look-up, 10003 for a framework exception, 10002
    // for any other. written receives, appended, every file written.
    uint32_t ShowEditor(const std::vector<uint32_t>& files, uint32_t current, std::vector<uint32_t>& written,
                        int flags, uint32_t loadOptions, uint32_t storeOptions, QWidget* parent);

    bool IsIPTCReady() const { return m_bIPTCReady; }

protected:
    // A text "%d:%d:%d %d:%d:%d" of a valid date and time.
    static bool GetDateTime(const CTQProperty& value, COleDateTime& date);
    // Copies the edited data of source into target.
    virtual CTQXMP::EError CopyToFile(uint32_t source, uint32_t target);
    // What the XMP layer tells about a file (CTQXMP::EFileInfo bits); 0 for a file it
    // does not know.
    virtual uint32_t FileInfo(uint32_t oid);

private:
    struct SSift {
        std::vector<uint32_t> valid;
        bool unsupported = false;
        bool readOnly = false;
    };

    uint32_t Run(const std::vector<uint32_t>& files, uint32_t current, std::vector<uint32_t>& written,
                 int flags, QWidget* parent);
    uint32_t Sift(const std::vector<uint32_t>& files, SSift& sift);
    // False when the user is told there is nothing to edit or declines to go on.
    bool Warn(const SSift& sift) const;
    // The current file's data loaded or built; built tells which.
    uint32_t Load(uint32_t current, const QString& path, bool& built);
    CTQXMP::EError Build(const QString& path, uint32_t current, bool& built);
    void Store(const std::vector<uint32_t>& valid, uint32_t current, std::vector<uint32_t>& written, int flags);
    // The current file written; false when that failed and the store ends.
    bool StoreCurrent(uint32_t current, std::vector<uint32_t>& written, int flags);
    // One other file written; false when the user stops after a failure.
    bool StoreOther(uint32_t current, uint32_t oid, const QString& path, const QString& uriText,
                    std::vector<uint32_t>& written, int flags);
    void RefreshRecord(uint32_t oid);
    void CopySchemaFile() const;
    static QString String(uint32_t id);
    void LogError(const QString& text, int line) const;
    void LogError(uint32_t code, int line) const;

    CTQWinEngine* m_pEngine;
    CTQXMP m_xmp;
    QString m_configFolder;
    QString m_userFolder;
    QString m_schemaFolder;
    CIPTC m_iptc;
    bool m_bIPTCReady = false;
};
