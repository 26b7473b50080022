// Setting a category's formula from its text.
#include "TQCatalog.h"
#include "TQGroup.h"

namespace {
constexpr uint32_t Unsupported = 10008;
}

CTQGroupParser::SError CTQGroup::SetExpression(CTQCatalog* catalog, const QString& text) {
    m_inError = false;
    if (catalog)
        catalog->SetGroupError(Oid(), false);
    m_imageListDirty = true;
    m_childListDirty = true;
    if (IsAllGroup())
        return {};
    if (!text.isEmpty())
        return {Unsupported, -1};
    m_formulaTokens.clear();
    m_formulaStack.clear();
    return {};
}
