/*
 * Hands one file per call to the image editor and answers Success for skipped files too, without
 * looking at what the opening returned.
 */
#include "thumbs/EditFunctor.h"

#include "shell/TQMultiDocTemplate.h"

namespace {

constexpr uint32_t Success = 10001;

} // namespace

uint32_t CEditFunctor_::operator()(IOffLineFileHandler& handler, const IOffLineFileHandler::SFileState& item) {
    if ((item.Flags & IOffLineFileHandler::SFileState::FlagUsable) == 0 || !m_editor)
        return Success;
    const QString copy = handler.GetTemporaryCopy(item.OID);
    m_editor->OpenDocumentFile(copy.isEmpty() ? item.Path : copy);
    return Success;
}
