#pragma once

// The frame every changing catalog operation shares; included by the sources that
// define such operations.
#include "QDLLogfile.h"
#include "TQCatalog.h"
#include "TQException.h"
#include "TQResultCodes.h"

template <class Op> uint32_t CTQCatalog::Run(const char16_t* name, Op op, bool ownAsFramework) {
    const QString opName = QString::fromUtf16(name);
    Info(QStringLiteral("+ CTQCatalog::") + opName, 3);
    CWriteScope scope(*this);
    uint32_t result = TQErr::Ok;
    try {
        result = op();
    } catch (const CTQException& e) {
        if (CQDLLogfile* log = Log())
            log->AddError(e, __LINE__, u"tqcatalog");
        result = ownAsFramework ? TQErr::Framework : e.GetCode();
    } catch (const std::exception& e) {
        if (CQDLLogfile* log = Log())
            log->AddError(e, __LINE__, u"tqcatalog");
        result = TQErr::Framework;
    } catch (...) {
        result = TQErr::Unknown;
    }
    result = scope.End(result);
    if (result != TQErr::Ok)
        Error(result, u"", __LINE__);
    Info(QStringLiteral("- CTQCatalog::") + opName, 3);
    return result;
}
