#pragma once

#include "XMP_Const.h"

#include <string>

// A failure of the XMP toolkit, thrown by value: the toolkit's positive error id and a
// short English text.
class XMP_Error {
public:
    XMP_Error(XMP_Int32 id, std::string message) : m_id(id), m_message(std::move(message)) {}

    XMP_Int32 GetID() const { return m_id; }
    const char* GetErrMsg() const { return m_message.c_str(); }

private:
    XMP_Int32 m_id;
    std::string m_message;
};
