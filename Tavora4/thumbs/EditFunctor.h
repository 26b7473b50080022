#pragma once

#include "document/OLFHFunctor.h"

class TQMultiDocTemplate;

// Opens each usable file of a batch in the program's image editor: the handler's temporary
// copy of an off-line file when it made one, else the file itself.
class CEditFunctor_ : public COLFHFunctor {
public:
    // The image editor's template; not owned, null opens nothing.
    explicit CEditFunctor_(TQMultiDocTemplate* editor) : m_editor(editor) {}

    uint32_t operator()(IOffLineFileHandler& handler, const IOffLineFileHandler::SFileState& item) override;

private:
    TQMultiDocTemplate* m_editor;
};
