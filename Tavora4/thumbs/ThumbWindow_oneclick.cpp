// The buttons of the one-click bar beside the window, carried out on its selection: Copy
// and Move hand the files to the file processor, which reports its own errors; Assign and
// Splash change category membership; Script asks the main window to run a script of the
// scripts folder. Refusals and failed scripts beep.
#include "thumbs/ThumbWindow.h"

#include "KSWindowMessage.h"
#include "QDLLogfile.h"
#include "TQFolder.h"
#include "TQGroup.h"
#include "TQMessageBox.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "document/FileProcessor.h"
#include "shell/TavoraApp.h"
#include "thumbs/OCCCommand.h"
#include "thumbs/OCCConfig.h"
#include "thumbs/ThumbLog.h"
#include "thumbs/ThumbWindowServices.h"

namespace {

constexpr char16_t Source[] = u"ThumbWindow";
constexpr uint32_t Success = 10001;
constexpr uint32_t ErrorHelpId = 19;
constexpr int Click = 0;

void LogFailure(uint32_t code, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(code, QStringView(), line, Source);
}

// Tells the user of the first failed write of an action; later ones go unannounced.
void ReportWriteOnce(uint32_t code, bool& reported) {
    if (code == Success || reported)
        return;
    reported = true;
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, ErrorHelpId);
}

} // namespace

uint32_t CThumbWindow::OneClickMessage() {
    static const uint32_t message = KSWindowMessage::Register(u"Tavora_ThumbOCCMsg"_qs);
    return message;
}

void CThumbWindow::RunOneClickAction(uintptr_t type, const SOCCCommand& command) {
    if ((type != OneClickClick && type != OneClickItemCommand) || !command.Item || !m_engine)
        return;
    // A command report without a command names nothing to do.
    if (type == OneClickItemCommand && command.Command == Click)
        return;
    const int chosen = type == OneClickClick ? Click : command.Command;
    std::vector<uint32_t> files;
    if (!GetSelectedFiles(files))
        return;
    try {
        const SOCCItem& item = *command.Item;
        switch (command.Kind) {
        case EOCCKind::Copy: OneClickTransfer(item.Id, false, files); break;
        case EOCCKind::Move: OneClickTransfer(item.Id, true, files); break;
        case EOCCKind::Assign: OneClickAssign(item.Id, chosen, files); break;
        case EOCCKind::Splash: OneClickSplash(item.Target, chosen, files); break;
        case EOCCKind::Script: OneClickScript(item.Target); break;
        }
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
}

void CThumbWindow::OneClickTransfer(uint32_t folder, bool move, const std::vector<uint32_t>& files) {
    CTQFolder record;
    if (m_engine->GetFolder(folder, record) != Success)
        return;
    CFileProcessor processor(move ? CFileProcessor::FP_MOVE : CFileProcessor::FP_COPY, m_engine, this,
                             TavoraDocument());
    if (!processor.AddFiles(files, record.URI().WindowsPath()))
        return;
    if (!processor.AskAddFolder(record.URI()))
        processor.m_nFlags |= CFileProcessor::FP_NOADDFOLDER;
    processor.Run();
}

// System and sealed categories are never changed by hand; a write the database refuses is
// shown, so that nobody takes the files for assigned.
void CThumbWindow::OneClickAssign(uint32_t category, int command, const std::vector<uint32_t>& files) {
    const CWaitCursor wait;
    CTQGroup record;
    if (const uint32_t code = m_engine->GetGroup(category, record); code != Success) {
        LogFailure(code, __LINE__);
        return;
    }
    if (record.Flags() & (CTQGroup::GroupSystem | CTQGroup::GroupSealed)) {
        CThumbControlEx::SoundBeep();
        return;
    }
    if (command == Click)
        record.AddImage(&m_engine->Catalog(), files);
    else if (command == UnassignImagesCommand)
        record.RemoveImage(files);
    else
        return;
    bool reported = false;
    ReportWriteOnce(m_engine->SetGroup(record), reported);
}

// Every splasher of the name is applied, in the engine's order.
void CThumbWindow::OneClickSplash(const QString& splasher, int command, const std::vector<uint32_t>& files) {
    const CWaitCursor wait;
    std::vector<std::vector<uint32_t>> lists;
    for (const CTQWinEngine::SGroupSplasher& entry : m_engine->GroupSplashers()) {
        if (entry.Name != splasher)
            continue;
        std::vector<uint32_t>& categories = lists.emplace_back();
        entry.Groups.ForEachSet([&categories](uint32_t oid) { categories.push_back(oid); });
    }
    bool reported = false;
    for (const std::vector<uint32_t>& categories : lists)
        SplashInto(categories, command == UnsplashImagesCommand, files, reported);
}

void CThumbWindow::SplashInto(const std::vector<uint32_t>& categories, bool remove,
                              const std::vector<uint32_t>& files, bool& reported) {
    for (const uint32_t category : categories) {
        CTQGroup record;
        if (const uint32_t code = m_engine->GetGroup(category, record); code != Success) {
            LogFailure(code, __LINE__);
            return;
        }
        const uint32_t changed = remove ? record.RemoveImage(files) : record.AddImage(&m_engine->Catalog(), files);
        if (changed == Success)
            ReportWriteOnce(m_engine->SetGroup(record), reported);
    }
}

void CThumbWindow::OneClickScript(const QString& script) {
    const CWaitCursor wait;
    const auto& run = SThumbWindowServices::Get().RunScript;
    if (!run || !run(COCCConfig::ScriptFolder() + script))
        CThumbControlEx::SoundBeep();
}
