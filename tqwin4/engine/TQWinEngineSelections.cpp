/*
 * Saves, changes and removes stored selections and selection templates, and runs a selector over a
 * list of files. The store changes all go through one helper, which calls the catalog engine and
 * tells the window only after success. A run instead creates its own engine object, fills the
 * caller's result set and turns exceptions into result codes, logging them when a log is set.
 */
#include "TQWinEngine.h"

#include "QDLLogfile.h"
#include "TQException.h"
#include "TQFileDescriptor.h"
#include "TQPersistantSelection.h"
#include "TQResultCodes.h"
#include "TQResultSet.h"
#include "TQSelector.h"
#include "TQWinSelEngine.h"

namespace {

// Runs a store change and tells the window about it when it succeeded.
template <class F, class G>
uint32_t Reported(const CTQWinEngine& engine, CTQWinEngine::ECBMessage kind, F&& change, G&& id) {
    // The id comes as a callable so that it is read after the change has run, and only if that
    // succeeded; a plain argument would be evaluated before the store call.
    const uint32_t code = change();
    if (code == TQErr::Ok)
        engine.Notify(CTQWinEngine::CBObjectChanged, kind, id());
    return code;
}

} // namespace

uint32_t CTQWinEngine::AddPersSel(CTQPersistantSelection& selection) {
    return Reported(*this, CBPersSelAdded, [&] { return m_engine.AddPersSel(selection); },
                    [&] { return selection.Oid(); });
}

uint32_t CTQWinEngine::UpdatePersSel(const CTQPersistantSelection& selection) {
    return Reported(*this, CBPersSelChanged, [&] { return m_engine.UpdatePersSel(selection); },
                    [&] { return selection.Oid(); });
}

uint32_t CTQWinEngine::RemovePersSel(uint32_t id) {
    return Reported(*this, CBPersSelRemoved, [&] { return m_engine.RemovePersSel(id); },
                    [&] { return id; });
}

uint32_t CTQWinEngine::AddSelectionTemplate(CTQSelector& selector) {
    return Reported(*this, CBTemplateAdded, [&] { return m_engine.AddSelectionTemplate(selector); },
                    [&] { return selector.Oid(); });
}

uint32_t CTQWinEngine::SetSelectionTemplate(const CTQSelector& selector) {
    return Reported(*this, CBTemplateChanged,
                    [&] { return m_engine.SetSelectionTemplate(selector); },
                    [&] { return selector.Oid(); });
}

uint32_t CTQWinEngine::RemoveSelectionTemplate(uint32_t id) {
    return Reported(*this, CBTemplateRemoved, [&] { return m_engine.RemoveSelectionTemplate(id); },
                    [&] { return id; });
}

uint32_t CTQWinEngine::RunSelection(const std::vector<STQFileDescriptor>& files,
                                    const CTQSelector& selector, CTQResultSet& result,
                                    bool& aborted) {
    aborted = false;
    uint32_t code = TQErr::Ok;
    try {
        CTQWinSelEngine runner(this);
        // A failed start is thrown, so the caller gets Unknown and the init code goes to the log;
        // a code from Run is returned as it is.
        if (const uint32_t init = runner.InitSelection(selector, files); init != TQErr::Ok)
            TQ_THROW(init, 0);
        code = runner.Run(result);
        aborted = runner.Aborted();
    } catch (const CTQException& e) {
        code = TQErr::Unknown;
        if (m_log)
            m_log->AddError(e, __LINE__, u"TQWinEngine");
    } catch (const std::exception& e) {
        code = TQErr::Unknown;
        if (m_log)
            m_log->AddError(e, __LINE__, u"TQWinEngine");
    } catch (...) {
        code = TQErr::Framework;
        if (m_log)
            m_log->AddError(code, u"Selection run", __LINE__, u"TQWinEngine");
    }
    // A failed run leaves no partial result. An aborted run that returns Ok keeps its result, so
    // callers must look at the aborted flag as well.
    if (code != TQErr::Ok)
        result.Clear();
    return code;
}
