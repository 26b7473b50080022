#pragma once

#include "XMP_Const.h"

#include <exempi/xmp.h>

#include <memory>
#include <string>

// The one set-up of exempi in the process and the checks every call through it makes.
class CXMPCore {
public:
    // The namespaces registered beside the toolkit's own, (URI, prefix).
    static constexpr const char* LightroomURI = "http://ns.adobe.com/lightroom/1.0/";
    static constexpr const char* TavoraURI = "http://ns.kestrane.com/tavora/1.1/";

    // Starts exempi and registers our namespaces, once, whichever thread comes first.
    static void Init();
    // Throws the error exempi reports for the failed call; a call that failed without
    // one (a property that is not there) returns false instead.
    static bool Check(bool ok, const char* what);
    // Throws for any failed call, also one exempi gives no error id for.
    static void Require(bool ok, const char* what);
};

// An exempi string, freed with its owner.
class CXMPString {
public:
    CXMPString() : m_string(xmp_string_new()) {}
    ~CXMPString() { xmp_string_free(m_string); }
    CXMPString(const CXMPString&) = delete;
    CXMPString& operator=(const CXMPString&) = delete;

    XmpStringPtr get() const { return m_string; }
    std::string str() const { return std::string(xmp_string_cstr(m_string), xmp_string_len(m_string)); }

private:
    XmpStringPtr m_string;
};
