/*
 * Starts exempi once per process and turns its failed calls into XMP_Error. Check reads exempi's
 * last error id, so no other exempi call may come between the judged call and it.
 */
#include "XMPCore.h"

#include "XMP_Error.h"

#include <mutex>

void CXMPCore::Init() {
    static std::once_flag once;
    // If the lambda throws, the flag stays unset and the next Init tries again.
    std::call_once(once, [] {
        if (!xmp_init())
            throw XMP_Error(kXMPErr_InternalFailure, "The XMP toolkit did not start");
        CXMPString registered;
        xmp_register_namespace(LightroomURI, "lr", registered.get());
        xmp_register_namespace(TavoraURI, "ks", registered.get());
    });
}

bool CXMPCore::Check(bool ok, const char* what) {
    if (ok)
        return true;
    const int error = xmp_get_error();
    if (error == 0)
        return false;
    // exempi hands the toolkit's ids out negated.
    throw XMP_Error(error < 0 ? -error : error, what);
}

void CXMPCore::Require(bool ok, const char* what) {
    if (!Check(ok, what))
        throw XMP_Error(kXMPErr_Unknown, what);
}
