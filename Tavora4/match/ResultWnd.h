#pragma once

#include "TQFileDescriptor.h"
#include "match/ResWndSplitterWnd.h"
#include "shell/TQChildFrame.h"
#include "thumbs/ThumbFrameHost.h"

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CRSOrgView;
class CResultWndClient;
class CTavoraDoc;
class CTQWorkspace;
class IRSContainer;
class ITavoraResultWindow;
class QMenu;
struct CDocHint;

// The window of one result of a database's result history: the originals on the left,
// the matches of the selected original on the right. It holds only the result number and
// asks the document for the set each time; its layout lives in the document's workspace.
class CResultWnd : public TQChildFrame, public CThumbFrameHost {
public:
    enum : uint32_t {
        IdSwitchPanes = 127,
        IdSaveLayout = 33079,
        MainAccelTable = 128,
        ResultAccelTable = 2602,
        DatabaseMenu = 129,
    };
    // What a slide show of matches is given: the document, the window that owns it, the
    // files, the start index and its two flags.
    using SlideShowRunner = std::function<void(CTavoraDoc& document, QWidget* owner,
                                               const std::vector<uint32_t>& files, int start,
                                               int flag1, int flag2)>;
    static SlideShowRunner SetSlideShowRunner(SlideShowRunner runner);
    // A slide show can be shown: its owner gave the runner.
    static bool HasSlideShowRunner();

    explicit CResultWnd(CTavoraDoc* document);
    ~CResultWnd() override;

    // The panes; false when one cannot be made.
    bool OnCreateClient(TQDocument* document) override;
    // A window with its panes made, handed over as the widget the document keeps: the
    // frame goes with it until it has a place of its own. Null when a pane cannot be made.
    static std::unique_ptr<ITavoraResultWindow> Create(CTavoraDoc& document);

    bool ShowResultSet(const CTQWorkspace& workspace, uint32_t resultNumber);
    void SelectOriginal(uint32_t entry, bool cleared);
    void ReselectOriginal() { SelectOriginal(m_nCurrentOriginal, m_bCleared); }
    bool Refresh();
    void OnDocumentUpdate(intptr_t hint, const CDocHint* object);

    uint32_t GetResultNumber() const { return m_nResultNumber; }
    uint32_t GetCurrentOriginal() const { return m_nCurrentOriginal; }
    bool IsCleared() const { return m_bCleared; }
    bool GetCurrentOriginalFile(STQFileDescriptor& file) const;
    // The current original names a file that is there, so it can be replaced.
    bool CanReplaceOriginal() const;
    bool HasOriginals() const { return m_bHasOriginals; }
    uint32_t GetFocusedMatch() const;
    bool GetFocusedMatchFile(STQFileDescriptor& file) const;
    size_t GetSelectedMatches(std::vector<uint32_t>& files) const;
    void ShowMatchInfo(uint32_t oid);
    void NextMatch();
    void PreviousMatch();
    void SaveLayout(CTQWorkspace& workspace);
    void SaveLayoutToDocument();
    void EditSelectionAndRerun(bool edit);
    bool RunSlideShowOfMatches(uint32_t entry);
    // A set with originals that has lost them all.
    bool IsExhausted() const;
    void Close();
    CTavoraDoc* GetDocument() const;
    // The main window's keys alone (true), or the result window's table (false).
    void SelectAcceleratorTable(bool main);
    bool LoadFrameAccelerators(uint32_t id) { return TQChildFrame::SetAccelTable(id); }
    bool ClearFrameAccelerators() { return TQChildFrame::ClearAccelTable(); }
    // The slide show's request: wParam 1 shows the file in its folder; always 0.
    intptr_t OnSlideShowMessage(uintptr_t wParam, intptr_t lParam);
    // "TavoraSlideShowWnd", which a slide show sends to the window that owns it.
    static uint32_t SlideShowMessage();
    // Tab in a pane: the main window is asked to switch the panes.
    void PostSwitchPanes();

    CResWndSplitterWnd& GetSplitter() { return m_wndSplitter; }
    CRSOrgView* GetOriginalsView() const { return m_pOrgView; }
    IRSContainer* GetContainer() const { return m_pContainer; }
    ITavoraResultWindow* GetResultWindow() const;

    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    bool RouteCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    QMenu* GetChildMenu() const override;

    // The keyboard tables of the windows inside.
    void SetAccelTable(uint32_t id) override { LoadFrameAccelerators(id); }
    void ClearAccelTable() override { ClearFrameAccelerators(); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void SwitchPanes();
    void ActivatePane(int column);
    void OnFocusChanged(QWidget* now);
    const struct SResultEntry* FindEntry() const;
    void ClearSlots(bool matchFirst);

    CResWndSplitterWnd m_wndSplitter;
    uint32_t m_nResultNumber = 0;
    bool m_bHasOriginals = false;
    CRSOrgView* m_pOrgView = nullptr;
    IRSContainer* m_pContainer = nullptr;
    // The document may close before the window that the main frame still holds.
    QPointer<CTavoraDoc> m_document;
    bool m_bCleared = true;
    uint32_t m_nCurrentOriginal = 0;
    QPointer<CResultWndClient> m_client;
    QMetaObject::Connection m_focusWatch;
    QMetaObject::Connection m_clientWatch;
};
