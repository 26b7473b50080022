// Replacing the current original of a result set by the focused match: the match's file
// takes the original's place, name and, when the user wants, its properties. The original
// then leaves the result set, and a set left without originals closes its window.
#include "thumbs/ThumbWindow.h"

#include "TQFileDescriptor.h"
#include "TQMessageBox.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "document/FileProcessor.h"
#include "match/RSContainerPane.h"
#include "match/RSOrgControlCommands.h"
#include "match/ResultWnd.h"
#include "res/Tavora4Strings.h"
#include "shell/IdleLock.h"
#include "thumbs/ThumbLog.h"

#include <QMetaObject>
#include <exception>

namespace {

constexpr char16_t Source[] = u"ThumbWindow";
constexpr uint32_t Success = 10001;
constexpr uint32_t KeepPropertiesId = 6052;
constexpr uint32_t OriginalLeavesId = 6053;
using FP = CFileProcessor;
// The pair is moved, not copied: the match leaves its old place when it takes the original's.
constexpr uint32_t ReplaceFlags = FP::FP_NOPROMPT | FP::FP_MOVE;

} // namespace

// Null when the window does not belong to a result window; both callers test for that.
CResultWnd* CThumbWindow::OwningResultWindow() const {
    return dynamic_cast<CResultWnd*>(m_resultWindow);
}

// The condition for offering the command: a result window that allows it and has a current
// original, a mutable engine, and a focused match that is online.
bool CThumbWindow::CanReplaceOriginal() {
    const CResultWnd* window = OwningResultWindow();
    return window && window->GetContainer() && window->CanReplaceOriginal() && window->GetCurrentOriginal() != 0 &&
           m_engine && m_engine->IsMutable() && Focus() && Online();
}

// Builds one file pair, with the focused match as source and the container's reference file as
// target, and lets the file processor carry it out. Everything that can end the method early comes
// before the run.
void CThumbWindow::ReplaceOriginal() {
    CResultWnd* window = OwningResultWindow();
    IRSContainer* container = window ? window->GetContainer() : nullptr;
    const uint32_t focused = GetFocusedFile();
    if (!container || !m_engine || focused == 0)
        return;
    try {
        STQFileDescriptor reference;
        CTQURI source;
        if (!container->GetReferenceFile(reference) || m_engine->GetFileURI(focused, source) != Success)
            return;
        // A catalogued original may come by its OID alone.
        if (reference.URI.AsString().isEmpty() &&
            (reference.Oid == 0 || m_engine->GetFileURI(reference.Oid, reference.URI) != Success))
            return;
        SFPFilePair pair;
        pair.Source = SFPFile(focused, source, QString(), false, 0);
        // The question about the properties is asked just for an original with an OID; otherwise
        // KeepData keeps the default of the pair.
        if (reference.Oid != 0) {
            const int answer = TQMessageBox::Show(LoadTavora4String(KeepPropertiesId),
                                                  MB_YESNOCANCEL | MB_ICONQUESTION, KeepPropertiesId);
            // Cancel leaves before the processor exists, so no file has been touched.
            if (answer == IDCANCEL)
                return;
            pair.KeepData = answer == IDYES ? 1 : 0;
        }
        // The target carries the original's OID, while its path is worked out from both URIs, the
        // original's and the match's.
        pair.Target = SFPFile(reference.Oid, CRSOrgControlCommands::ReplaceTarget(reference.URI, source), QString(),
                              false, 0);
        {
            // The inner block ends the idle lock and the processor before the message box below
            // opens.
            const CIdleLock idle;
            FP processor(ReplaceFlags, m_engine, this, TavoraDocument());
            processor.GetPairs().push_back(pair);
            processor.Run();
        }
        TQMessageBox::Show(LoadTavora4String(OriginalLeavesId), MB_OK | MB_ICONINFORMATION, OriginalLeavesId);
        // Asked after the run, when the original may have left the set. The close is queued, so it
        // runs from the event loop after this method has returned; closing at once could take this
        // window down while its code is still running. Qt drops the queued call if the result
        // window is destroyed first.
        if (container->IsResultSetEmpty())
            QMetaObject::invokeMethod(window, &CResultWnd::Close, Qt::QueuedConnection);
    } catch (const std::exception& e) {
        LogThumbException(__LINE__, Source);
        TQMessageBox::ShowException(e);
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
}
