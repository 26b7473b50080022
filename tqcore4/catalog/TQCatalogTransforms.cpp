// The turns and mirrors of each file, kept in "b4ttqc11" under the file's OID.
#include "TQCatalog.h"

#include "TQCatFileTransform.h"
#include "TQMemFile.h"
#include "TQException.h"
#include "TQResultCodes.h"

uint32_t CTQCatalog::GetFileTransform(uint32_t fileOid, CTQCatFileTransform& transform) {
    CTQBlobStore& store = m_stores[StoreTransforms];
    if (!store.HasOid(fileOid))
        return TQErr::NotFound;
    uint32_t code = TQErr::Ok;
    try {
        CTQMemFile mem(false, 8192, 4096);
        code = CTQSQLite::MapTQERR(store.Get(fileOid, mem));
        if (code == TQErr::Ok) {
            CTQCatFileTransform read;
            mem >> read;
            transform = read;
        }
    } catch (...) {
        code = TQCurrentExceptionCode();
    }
    if (code != TQErr::Ok)
        Error(code, u"", __LINE__);
    return code;
}

uint32_t CTQCatalog::SetFileTransform(uint32_t fileOid, const CTQCatFileTransform& transform) {
    uint32_t code = TQErr::Ok;
    try {
        CTQMemFile mem(false, 131072, 4096);
        mem << transform;
        BeforeWrite(StoreTransforms, fileOid);
        code = CTQSQLite::MapTQERR(m_stores[StoreTransforms].Set(fileOid, mem, true));
    } catch (...) {
        code = TQCurrentExceptionCode();
    }
    if (code != TQErr::Ok)
        Error(code, u"", __LINE__);
    return code;
}

uint32_t CTQCatalog::RemoveFileTransform(uint32_t fileOid) {
    return DeleteRecord(StoreTransforms, fileOid);
}
