/*
 * Connects the selection engine to the engine that sends notifications, loads bitmaps, fills files
 * and holds the log. Selection states become callback messages, bitmap loads run one at a time
 * under a lock, and a descriptor without an oid is filled straight from its local path.
 */
#include "TQWinSelEngine.h"

#include "QDLLogfile.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "TQWinExceptionCode.h"

namespace {

constexpr uint32_t Unsupported = 10008;

} // namespace

CTQWinSelEngine::CTQWinSelEngine(CTQWinEngine* engine)
    : CTQSelEngine(static_cast<CTQEngine*>(*engine)), m_winEngine(engine) {}

CTQWinSelEngine::~CTQWinSelEngine() = default;

bool CTQWinSelEngine::Feedback(EState state, uint32_t value) const {
    static constexpr CTQWinEngine::ECBMessage codes[] = {
        CTQWinEngine::CBSelectionStart,    CTQWinEngine::CBSelectionState1,
        CTQWinEngine::CBSelectionState2,   CTQWinEngine::CBSelectionProgress,
        CTQWinEngine::CBSelectionState4,   CTQWinEngine::CBSelectionState5,
        CTQWinEngine::CBSelectionState6,   CTQWinEngine::CBSelectionState7,
        CTQWinEngine::CBSelectionAborted,
    };
    // The state is the index into the nine messages above: 8 sends CBSelectionAborted, while 9 or
    // more sends nothing and answers true.
    if (state >= std::size(codes))
        return true;
    return m_winEngine->Notify(codes[state], value, 0) == 1;
}

int32_t CTQWinSelEngine::GetTQBitmap(const QString& path, CTQBitmap& bitmap, bool sized, int width,
                                     int height, bool grey) {
    try {
        const std::lock_guard lock(m_loading);
        return int32_t(m_winEngine->LoadTQBitmap(CTQURI(path, false).WindowsPath(), bitmap, true, sized,
                                                 width, height, grey));
    } catch (...) {
        // The lock is already released here, so logging does not hold up another load.
        return int32_t(TQWinExceptionCode(m_winEngine->LogFile(), __LINE__, u"TQWinSelEngine",
                                          TQErr::Framework));
    }
}

uint32_t CTQWinSelEngine::CreateTQFile(const STQFileDescriptor& descriptor, CTQCatFile& file,
                                       STQDBRec_3* shape) {
    // Only oid 0 is served from the descriptor's address; any other oid is left to the base class,
    // which also does without the log line below.
    if (descriptor.Oid != 0)
        return CTQSelEngine::CreateTQFile(descriptor, file, shape);
    const uint32_t code = descriptor.URI.Type() == CTQURI::eLocal
                              ? m_winEngine->FillFile(descriptor.URI.WindowsPath(), file, shape)
                              : Unsupported;
    CQDLLogfile* log = m_winEngine->LogFile();
    if (code != TQErr::Ok && log)
        log->AddError(code, descriptor.URI.AsString(), __LINE__, u"TQWinSelEngine");
    return code;
}
