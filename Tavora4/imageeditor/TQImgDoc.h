#pragma once

#include "TQImgEngine.h"
#include "foundation/TQSaveFormatChoice.h"
#include "foundation/TQSaveFormats.h"
#include "imageeditor/TQImageDocument.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CRAWParameters;
class CTQWinEngine;
class IOffLineFileHandler;
class ITQImgDocView;

// The document of one image-editor window: the file it shows, loaded through the image
// engine with the user's page or resolution and raw options, the database files the user
// steps through, and the writing of the edited image back to its file or another.
class CTQImgDoc : public TQImageDocument {
public:
    enum ENavigate : int32_t { NavFirst = 0, NavLast = 1, NavNext = 2, NavPrevious = 3, NavCurrent = 4 };
    enum ECommand : uint32_t {
        IdSave = 57603, IdSaveAs = 57604, IdSaveCopyAs = 57611, IdPageLayout = 57605,
        IdDelete = 33077, IdDuplicate = 33080, IdPrevious = 34205, IdNext = 34206,
        IdFirst = 34207, IdLast = 34208,
    };

    // The engine's decode; tests put a fake in its place.
    using Loader = std::function<uint32_t(const QString& path, CTQImgBitmap& bitmap, STQImgFileInfo& info,
                                          const CTQImgEngine::SLoadFileInfo& load, int bitsPerPixel,
                                          int page, int width, int height)>;
    // The last step of a save: the temporary replaces the target. 0 or an errno.
    using Replacer = std::function<int(const QString& temporary, const QString& target)>;
    // Where the document tells the application that it opened (0), closed (1), wrote (2)
    // or deleted (3) a file.
    using Notifier = std::function<void(TQDocument* document, int32_t action, const QString& path)>;
    // The handler that brings a database's files on line for a step.
    using OffLineHandlerFactory = std::function<std::unique_ptr<IOffLineFileHandler>(CTQWinEngine* engine)>;
    // Picks the target of Save As and Save Copy As; false when the user cancelled.
    using SaveTargetChooser = std::function<bool(const QString& initialName, QString& path,
                                                 SSaveFormatChoice& choice)>;

    CTQImgDoc();
    ~CTQImgDoc() override;

    void SetLoader(Loader loader) { m_loader = std::move(loader); }
    void SetReplacer(Replacer replacer) { m_replacer = std::move(replacer); }
    void SetSaveTargetChooser(SaveTargetChooser chooser) { m_chooser = std::move(chooser); }
    void SetNotifier(Notifier notifier) { m_notifier = std::move(notifier); }
    void SetOffLineHandlerFactory(OffLineHandlerFactory factory) { m_offLine = std::move(factory); }

    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    // Writes the image to path in the file's own format; false (modified kept) on failure.
    bool OnSaveDocument(const QString& path) override;
    void OnCloseDocument() override;
    // A modified document asks whether to save it (Yes, No, Cancel); false keeps it.
    bool SaveModified() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

    bool OpenFromBitmap(const LBitmap& bitmap, const QString& title) override;
    void SetNavigationList(const std::vector<int32_t>& oids, int32_t current,
                           TQDatabaseDocument* database) override;
    void OnDocumentAction(int32_t action) override;
    void OnOptionsChanged(int32_t code, int32_t value, int32_t extra, const QString& text) override;
    void DoIdle() override;

    // Loads the path again in place; a failed load closes the document.
    void ReloadDocument();
    void Navigate(ENavigate kind);
    // Position from 1 and count of the list; false (both -1) without a list or database.
    bool GetNavigationPosition(int32_t& pos, int32_t& count) const;
    // Whether the file's last-write time differs from the one taken at load or save;
    // update takes the current one.
    bool IsFileChangedOnDisk(bool update);
    // The activation of a window of the document: a file changed by another program is
    // offered for reload (once per change).
    void OfferReloadWhenChanged();
    // The loaded image while the view has not taken it, else the display window's.
    const LBitmap* GetBitmap() const;
    // The view's initial update takes the loaded image into its display window.
    CTQImgBitmap TakeLoadBitmap() { return std::exchange(m_loadBitmap, CTQImgBitmap()); }
    // The file cannot be written, or the caller opened it read-only (the open flags are
    // given after the load).
    bool IsReadOnly() const { return m_readOnly || (GetOpenFlags() & OpenReadOnly); }
    const STQImgFileInfo& GetFileInfo() const { return m_fileInfo; }
    int32_t GetCurrentIndex() const { return m_currentIndex; }
    const std::vector<int32_t>& GetNavigationList() const { return m_navigation; }

    // Save, Save As and Save Copy As.
    bool OnFileSave();
    bool OnFileSaveAs(bool copy);
    void OnDeleteImage();
    void OnDuplicateImage();
    // Edits the print layout of the profile in the page layout dialog; stored on OK.
    void OnPageLayout();

    // "The page or resolution is asked at every open": no settings field holds it yet.
    static bool AskForPageOrResolution() { return false; }
    static constexpr int32_t TemplateId = 2600;

private:
    bool OnUpdate(uint32_t id, CCmdUI* ui) const;
    bool RunCommand(uint32_t id);
    bool CanStepBack() const;
    bool CanStepOn() const;

    void ResetLoadParameters();
    // Steps 3 and 4 of a load: the resolutions and the chooser. False when cancelled.
    bool ChoosePageOrResolution(const QString& path, int& previousResolution);
    uint32_t Load(const QString& path, int bitsPerPixel);
    bool AskRawOptions(const QString& path);
    void ShowLoadResult(uint32_t code) const;
    void FindView();
    void ViewTakesBitmap();
    void Notify(int32_t action, const QString& path);
    QDateTime FileTime() const;
    void GoTo(int32_t index, const QString& path, bool readOnly);
    // Asks 2605 about a modified document: true goes on (No, or Yes with a save that
    // succeeded).
    bool AskToSave();

    // Writes the image to path in the chosen format; false after its message.
    bool WriteImage(const QString& path, const SSaveFormatChoice& choice);
    bool ChooseFormatOfFile(const QString& path, SSaveFormatChoice& choice) const;

    STQImgFileInfo m_fileInfo;
    QDateTime m_fileTime;
    CTQImgBitmap m_loadBitmap;
    int m_page = 1;
    int m_requestedWidth = 0;
    int m_requestedHeight = 0;
    ITQImgDocView* m_view = nullptr;
    bool m_readOnly = false;
    // The loaded pixels were turned upright by the file's EXIF orientation.
    bool m_turnedOnLoad = false;
    std::vector<int32_t> m_navigation;
    int32_t m_currentIndex = 0;
    QPointer<TQDatabaseDocument> m_database;
    CTQImgEngine::SLoadFileInfo m_load;
    std::unique_ptr<CRAWParameters> m_raw;
    bool m_loaded = false;
    CTQSaveFormats m_saveFormats;
    SSaveFormatChoice m_lastChoice;
    Loader m_loader;
    Replacer m_replacer;
    SaveTargetChooser m_chooser;
    Notifier m_notifier;
    OffLineHandlerFactory m_offLine;
};
