// A category's hand-assigned files and the folder references of its formula, where they
// need the catalog.
#include "TQCatalog.h"
#include "TQGroup.h"

#include "TQCoreResultCodes.h"
#include "TQResultCodes.h"

uint32_t CTQGroup::AddImage(CTQCatalog* catalog, uint32_t file) {
    if (IsAllGroup())
        return TQErr::Ok;
    // GroupExclusive takes precedence and passes 0 where GroupExclusiveInParent passes the parent.
    // The removal comes before the duplicate test, so it is also requested for a file already
    // assigned here.
    if (catalog && (m_flags & GroupExclusive))
        catalog->RemoveImageFromGroups(file, 0);
    else if (catalog && (m_flags & GroupExclusiveInParent))
        catalog->RemoveImageFromGroups(file, m_parent);
    m_imageListDirty = true;
    if (m_images.Test(file))
        return TQCoreErr::DuplicateOid;
    m_images.Set(file);
    return TQErr::Ok;
}

uint32_t CTQGroup::AddImage(CTQCatalog* catalog, const std::vector<uint32_t>& files) {
    if (IsAllGroup())
        return TQErr::Ok;
    bool added = false;
    // The call must stand left of ||, or the files after the first new one would be skipped. One
    // new file is enough for Ok; an empty list gives DuplicateOid.
    for (uint32_t file : files)
        added = AddImage(catalog, file) == TQErr::Ok || added;
    m_imageListDirty = true;
    return added ? TQErr::Ok : TQCoreErr::DuplicateOid;
}

bool CTQGroup::UpdateFolderReference(CTQCatalog* catalog, uint32_t oldFolder, uint32_t newFolder) {
    if (IsAllGroup() || !catalog)
        return false;
    const CTQFolder* folder = catalog->GetFolder(newFolder);
    if (!folder)
        return false;
    bool changed = false;
    // Both lists hold the folder's id, one for the text and one for evaluation, so they must
    // change together. The medium is replaced too, because WriteExpression writes it behind the
    // path.
    for (SExprList* list : {&m_formulaTokens, &m_formulaStack})
        for (SExpr& element : *list) {
            if ((element.Type != TokFolder && element.Type != TokFolderRecursive) || element.Oid != oldFolder)
                continue;
            element.Oid = newFolder;
            element.MediaID = folder->MediaID();
            element.MediaSerial = folder->MediaSerial();
            changed = true;
        }
    return changed;
}
