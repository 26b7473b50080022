// Moving and copying the window's files: to a folder the user chooses, to a folder of the
// move or copy history, and again to the last such folder that is not the one shown. The
// file processor does the work and reports its own errors; the window chooses and calls.
#include "thumbs/ThumbWindow.h"

#include "QDLLogfile.h"
#include "TQFolder.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "document/FileProcessor.h"
#include "match/RSOrgControlCommands.h"
#include "shell/IdleLock.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "thumbs/MoveCopyFolderChooser.h"
#include "thumbs/ThumbLog.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

namespace {

constexpr char16_t Source[] = u"ThumbWindow";
constexpr uint32_t Success = 10001;

CSettings* AppSettings() {
    const CTavoraApp* app = TavoraApp();
    return app ? app->GetSettings() : nullptr;
}

// The view is drawn again before a long run starts.
void PaintPending() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void AddHistory(CSettings& settings, bool move, const QString& folder) {
    if (move)
        settings.AddMoveHistory(folder);
    else
        settings.AddCopyHistory(folder);
}

} // namespace

void CThumbWindow::MoveOrCopy(bool move) {
    const CIdleLock idle;
    CSettings* settings = AppSettings();
    std::vector<uint32_t> files;
    if (!m_engine || !settings || !GetSelectedFiles(files))
        return;
    try {
        const int mode = move ? IMoveCopyFolderDialog::ModeMove : IMoveCopyFolderDialog::ModeCopy;
        std::unique_ptr<IMoveCopyFolderDialog> dialog = IMoveCopyFolderDialog::Creator::Create(m_engine, mode, this);
        if (!dialog)
            dialog = std::make_unique<CMoveCopyFolderChooser>(mode, this);
        if (!dialog->DoModal())
            return;
        PaintPending();
        const QString folder = dialog->GetFolder();
        AddHistory(*settings, move, folder);
        const bool addFolder = dialog->GetAddToDatabase() && (move || m_engine->IsMutable());
        const uint32_t flags = (move ? CFileProcessor::FP_MOVE : CFileProcessor::FP_COPY) |
                               (addFolder ? 0u : uint32_t(CFileProcessor::FP_NOADDFOLDER));
        CFileProcessor processor(flags, m_engine, this, TavoraDocument());
        if (processor.AddFiles(files, folder))
            processor.Run();
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
}

void CThumbWindow::ToHistoryFolder(bool move, size_t index) {
    const CIdleLock idle;
    CSettings* settings = AppSettings();
    if (!m_engine || !settings)
        return;
    try {
        if (move)
            PaintPending();
        const QStringList& history = move ? settings->Data.MoveHistory : settings->Data.CopyHistory;
        if (index >= size_t(history.size()))
            return;
        const QString folder = history[qsizetype(index)];
        std::vector<uint32_t> files;
        if (GetSelectedFiles(files)) {
            CFileProcessor processor(move ? CFileProcessor::FP_MOVE : CFileProcessor::FP_COPY, m_engine, this,
                                     TavoraDocument());
            if (processor.AddFiles(files, folder)) {
                if (!processor.AskAddFolder(CTQURI(folder, true)))
                    processor.m_nFlags |= CFileProcessor::FP_NOADDFOLDER;
                processor.Run();
            }
        }
        AddHistory(*settings, move, folder);
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
}

QString CThumbWindow::ShownFolderPath() const {
    if (m_contentKind != ContentFolder || !m_engine)
        return {};
    CTQFolder folder;
    if (const uint32_t code = m_engine->GetFolder(m_contentId, folder); code != Success) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(code, __LINE__, Source);
        return {};
    }
    return CTQURI::StripTrailer(CRSOrgControlCommands::PathText(folder.URI()));
}

void CThumbWindow::RepeatMoveOrCopy(bool move) {
    const CSettings* settings = AppSettings();
    if (!settings)
        return;
    const QString shown = ShownFolderPath();
    const QStringList& history = move ? settings->Data.MoveHistory : settings->Data.CopyHistory;
    const qsizetype depth = std::min<qsizetype>(history.size(), move ? MoveAgainDepth : CopyAgainDepth);
    // Local paths are told apart by their exact spelling: a folder whose name differs only
    // in case is another folder, and copying to it is no copy onto itself.
    for (qsizetype i = 0; i < depth; ++i) {
        if (CTQURI::StripTrailer(history[i]) != shown) {
            ToHistoryFolder(move, size_t(i));
            return;
        }
    }
}
