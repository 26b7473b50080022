#pragma once

#include "BitVector.h"
#include "PPIPTCBase.h"
#include "TQIPTC.h"
#include "TQIPTCINI.h"
#include "TQPropertySheet.h"
#include "TQFormat.h"
#include "TQToolBar.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CCmdUI;
class COleDateTime;
class CQDLLogfile;
class CTQProperty;
class CTQWinEngine;
class QShortcut;

namespace tqeditors {

class CDlgWaitModal;

// The IPTC editor's modal sheet over one record: three pages, a toolbar that steps
// through the files handed over, undoes, saves and sets the write modes, and a caption
// that names the current file, its place in the list, " - modified" and "[Read Only]".
// In single-image mode a save writes the shown file; in multi-image mode it also merges
// the edited data into every other writable file of the list, by the write mode and the
// keyword combine mode, with creation and release dates from EXIF when asked. Closing
// never saves.
class CPSIPTC : public TQPropertySheet {
public:
    enum ECommand : uint32_t {
        IdAllMode = 32793, IdFirst = 32794, IdPrevious = 32795, IdNext = 32796, IdLast = 32797,
        IdCopyAll = 32805, IdPasteAll = 32806, IdUndo = 57643, IdSave = 32791,
        IdMacToWindows = 32798, IdWindowsToMac = 32799,
        IdReplace = 32808, IdUpdateModified = 32809, IdKeepExisting = 32810,
    };
    enum ENavigate { NavReload = 0, NavFirst = 1, NavLast = 2, NavPrevious = 3, NavNext = 4 };
    enum EWriteMode { WriteReplace = 0, WriteModified = 1, WriteKeepExisting = 2 };
    enum ECombineMode { CombineKeep = 0, CombineReplace = 1, CombineAdd = 2 };
    // The datasets with fixed roles in a save.
    enum EDataset : uint32_t {
        DsCategory = 15, DsSupplementalCategory = 20, DsKeywords = 25, DsReleaseDate = 30,
        DsReleaseTime = 35, DsDateCreated = 55, DsTimeCreated = 60,
    };
    static constexpr uint32_t ToolBarId = 20009;
    static constexpr uint32_t CaptionId = 103;
    // The time-zone bias that means the local zone.
    static constexpr int32_t LocalZone = -9999;
    // The private clipboard record, under the MIME type that X11 selections carry.
    static constexpr const char16_t* ClipboardFormat = u"application/x-kestranetqiptcclp";
    static constexpr uint16_t ClipboardVersion = 1;
    // Keyword tool modes.
    enum EKeywordMode { KeywordsRemove = 0, KeywordsAdd = 1 };
    // Code page of the Mac texts.
    static constexpr int MacCodePage = 10000;

    CPSIPTC(CIPTC* record, CTQWinEngine* engine, const std::vector<uint32_t>& files,
            uint32_t currentOid, uint32_t captionId, QWidget* owner);
    ~CPSIPTC() override;

    // Adds the pages, reads the write modes, runs the sheet, stores the user's lists and
    // templates and the write modes.
    int DoModal();

    // The page services.
    void SetModified(bool modified);
    bool IsModified() const { return m_bModified; }
    bool GetFieldValues(uint32_t dataset, QList<CTQProperty>& values) const;
    bool SetFieldText(uint32_t dataset, const QString& text);
    bool SetFieldValues(uint32_t dataset, const QList<CTQProperty>& values);
    bool GetTagInfo(uint32_t dataset, CTQIPTCINI::STagInfo& tag) const;
    void SetForceKeywords(bool force) { m_bForceKeywords = force; }
    void SetForceCategories(bool force) { m_bForceCategories = force; }
    CTQWinEngine* GetEngine() const { return m_pEngine; }
    bool QuerySaveChanges();
    void Navigate(int mode);
    void UpdateCaption();

    // Loading and saving.
    int LoadFile(uint32_t oid);
    int SaveFiles();
    // The EXIF time stamp of the file (0: the current one); out keeps the current time
    // when there is none.
    bool GetEXIFDateTime(COleDateTime& out, uint32_t oid);
    bool SetDatesFromEXIF(uint32_t oid, CIPTC& target);
    // An EXIF time stamp "year:month:day hour:minute:second" that is a valid date and time.
    static bool ParseEXIFStamp(const QString& text, COleDateTime& out);
    // The local zone's offset in minutes west of UTC at that local time.
    static int32_t LocalBiasAt(const COleDateTime& time);
    // Combines the editor's dataset into the target's by the combine mode.
    static void CombineDataset(const CIPTC::SIPTCItem& item, CIPTC& target, int mode);
    // Merges the editor's datasets into the target (holding a work file's data) by the
    // write mode; loaded is the current file's data before editing.
    struct SMergeOptions {
        int writeMode = WriteModified;
        int combineMode = CombineReplace;
        bool exifApplied = false;
        bool forceKeywords = false;
        bool forceCategories = false;
    };
    static void MergeDatasets(const std::vector<CIPTC::SIPTCItem>& editor,
                              const std::vector<CIPTC::SIPTCItem>& loaded, CIPTC& target,
                              const SMergeOptions& options);

    // The clipboard: every dataset as text lines and as the private record.
    bool CopyToClipboard();
    bool PasteFromClipboard();
    // The private record of the datasets, and its reading: Damaged (datasets unchanged)
    // when the bytes do not hold a whole record; another version is read no further.
    static QByteArray ClipboardRecord(const std::vector<CIPTC::SIPTCItem>& datasets);
    enum class ERecordRead { Read, OtherVersion, Damaged };
    static ERecordRead ReadClipboardRecord(const QByteArray& bytes, std::vector<CIPTC::SIPTCItem>& datasets);
    // The text lines: descriptor name, tab-separated values, CR LF.
    QString ClipboardText() const;

    // Presets: templates of the record with the sheet's EXIF options.
    bool StorePreset(const QString& name);
    bool LoadPreset(const QString& name);
    bool DeletePreset(const QString& name);
    // Reads every text of the record as the other system would have written it.
    void ConvertCharset(bool towardMac);
    // Adds or removes the keywords in every writable file of the list.
    void ApplyKeywordTool(int mode, const std::vector<CTQProperty>& keywords, bool caseInsensitive);
    // Merges the keywords of every file of the list into the Keywords dataset's user list.
    void ImportKeywordsToThesaurus();

    // The members the pages read and write.
    int WriteMode() const { return m_nWriteMode; }
    void SetWriteMode(int mode) { m_nWriteMode = mode; }
    int CombineMode() const { return m_nCombineMode; }
    void SetCombineMode(int mode) { m_nCombineMode = mode; }
    bool CreatedFromEXIF() const { return m_bCreatedFromEXIF; }
    void SetCreatedFromEXIF(bool on) { m_bCreatedFromEXIF = on; }
    bool ReleaseFromEXIF() const { return m_bReleaseFromEXIF; }
    void SetReleaseFromEXIF(bool on) { m_bReleaseFromEXIF = on; }
    int32_t TimeZoneBias() const { return m_nTZBias; }
    void SetTimeZoneBias(int32_t bias) { m_nTZBias = bias; }
    const std::vector<uint32_t>& FileList() const { return m_fileList; }
    uint32_t CurrentOid() const { return m_nCurrentOid; }
    int CurrentIndex() const { return m_nCurrentIndex; }
    bool IsCurrentFileWritable() const { return m_bCurrentWritable; }
    bool IsAllMode() const { return m_bAllMode; }
    void SetKeepFileTime(bool keep) { m_bKeepFileTime = keep; }
    const CBitVector& WrittenFiles() const { return m_written; }
    CIPTC* Record() const { return m_pRecord; }

    // Carries out a command as the toolbar and the accelerators do: only when its update
    // handler enables it.
    void RunCommand(uint32_t id);
    // The command's state as its update handler gives it; false for an unknown id.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui);
    CTQToolBar* ToolBar() { return &m_toolBar; }
    QFrame* Rebar() { return &m_rebar; }
    // Updates the toolbar and the controls as the idle pass does.
    void UpdateCommandStates();

    // Puts other pages in place of the sheet's own; tests put their own pages in.
    void SetPages(CPPIPTCBase* description, CPPIPTCBase* information, CPPIPTCBase* extended);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;
    // Reads a file's database record again; tests replace it by an engine that fails.
    virtual uint32_t RefreshEngineFile(uint32_t oid);

private:
    void OnInitDialog();
    void OnDestroy();
    void MakeToolBar();
    void PlaceRebar();
    void MakeShortcuts();
    void ForcedUpdate();
    void OnCommand(uint32_t id);
    bool UpdateCommand(uint32_t id, CCmdUI& ui) const;
    bool HasPrivateClipboard() const;
    CPPIPTCBase* ActivePage() const;
    void RefreshActivePage();
    void ToggleAllMode();
    void SelectWriteMode(int mode);
    void LoadRegistryModes();
    void StoreRegistryModes() const;
    QString String(uint32_t id) const;
    CQDLLogfile* Log() const;
    void LogInfo(const QString& text) const;
    // Formats the line only when the log writes lines of its level: a loop over many files
    // logs several lines per file.
    template <class... A> void LogInfo(QStringView format, const A&... args) const {
        if (LogsInfo())
            LogInfo(TQFormat(format, args...));
    }
    bool LogsInfo() const;
    void LogError(const QString& text) const;
    bool ResolvePath(uint32_t oid, QString& path, QString* uriText = nullptr) const;
    // A file of the list with its path and its address as text.
    struct SWorkFile {
        uint32_t oid;
        QString path;
        QString uriText;
    };
    // The list's files that resolve (only the writable ones when asked), each logged.
    std::vector<SWorkFile> CollectWorkFiles(bool withCurrent, bool writableOnly) const;
    // Writes the record into the file, keeping its times when asked.
    int WriteRecord(const QString& path, const CIPTC::SIPTCFormatInfo& info);
    // False when the save goes no further than the current file.
    bool SaveCurrentFile(size_t workFiles, int& result);
    void SaveWorkFiles(const std::vector<SWorkFile>& work, const std::vector<CIPTC::SIPTCItem>& editor,
                       int& result);
    // False when the loop over the work files ends.
    bool SaveWorkFile(uint32_t oid, const QString& path, const QString& uriText,
                      const std::vector<CIPTC::SIPTCItem>& editor, size_t workFiles, int& result);
    // After a failed write: whether the save goes on with the next file.
    bool ContinueAfterFailure(const QString& path, size_t workFiles);
    void RefreshFile(uint32_t oid, const QString& uriText);
    // The batch tools' loop over the list's files (only the writable ones when asked),
    // with the progress window; the step's false ends it. The current file is reloaded
    // afterwards, whatever happened; false when an exception ended the loop.
    using FileStep = std::function<bool(const SWorkFile& file, size_t files)>;
    bool RunOverFiles(bool writableOnly, const FileStep& step);
    bool ApplyKeywordsToFile(const SWorkFile& file, size_t files, int mode, const std::vector<CTQProperty>& keywords, bool caseInsensitive);
    bool EditKeywords(int mode, const std::vector<CTQProperty>& keywords, bool caseInsensitive,
                      QList<CTQProperty>& list) const;
    int Caught(int line);

    CIPTC* m_pRecord;
    CTQWinEngine* m_pEngine;
    std::unique_ptr<CPPIPTCBase> m_ownDescription;
    std::unique_ptr<CPPIPTCBase> m_ownInformation;
    std::unique_ptr<CPPIPTCBase> m_ownExtended;
    CPPIPTCBase* m_pDescription;
    CPPIPTCBase* m_pInformation;
    CPPIPTCBase* m_pExtended;
    int m_nWriteMode = WriteReplace;
    int m_nCombineMode = CombineReplace;
    bool m_bCreatedFromEXIF = false;
    bool m_bReleaseFromEXIF = false;
    int32_t m_nTZBias = -99;
    QFrame m_rebar;
    CTQToolBar m_toolBar;
    std::vector<std::unique_ptr<QShortcut>> m_shortcuts;
    QTimer m_idleTimer;
    uint32_t m_nCurrentOid;
    bool m_bCurrentWritable = false;
    std::vector<CIPTC::SIPTCItem> m_loadedFields;
    CIPTC::SIPTCFormatInfo m_formatInfo;
    std::vector<uint32_t> m_fileList;
    int m_nCurrentIndex = 0;
    bool m_bKeepFileTime = true;
    bool m_bModified = false;
    CBitVector m_written;
    bool m_bAllMode = false;
    QPointer<QWidget> m_pOwner;
    bool m_bForceKeywords = false;
    bool m_bForceCategories = false;
    bool m_bInitialised = false;
    std::unique_ptr<CDlgWaitModal> m_progress;
};

} // namespace tqeditors
