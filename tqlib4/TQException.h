#pragma once

#include <QString>
#include <cstdint>
#include <exception>

// The exception every library of the system throws inside itself and turns back into
// its result code at its public boundary. Thrown by value, caught by reference.
class CTQException : public std::exception {
public:
    // A system code of 0 is replaced at once by the thread's last system error.
    CTQException(uint32_t code, uint32_t systemCode, const QString& sourceFile, int sourceLine,
                 bool flag = true);

    uint32_t GetCode() const { return m_code; }
    uint32_t GetSystemCode() const { return m_systemCode; }
    const QString& GetSourceFile() const { return m_sourceFile; }
    int GetSourceLine() const { return m_sourceLine; }
    bool GetFlag() const { return m_flag; }

    // The text registered for the code in the current string table, or
    // "Cannot map error code to message!".
    QString GetErrorMessage() const;

    const char* what() const noexcept override;

    // "TQFile" for ".../tqlib4/base/TQFile.cpp": the source module name of a throw site.
    static QString ModuleName(const char* sourcePath);

private:
    uint32_t m_code;
    uint32_t m_systemCode;
    QString m_sourceFile;
    int m_sourceLine;
    bool m_flag;
};

// Throws a CTQException naming the current source module and line.
#define TQ_THROW(code, systemCode)                                                                 \
    throw CTQException((code), (systemCode), CTQException::ModuleName(__FILE__), __LINE__, true)

// The result code of the exception being handled, for public boundaries:
// CTQException gives its code, std::exception (memory and the like) 10003, anything
// else 10002. Call only inside a catch block.
uint32_t TQCurrentExceptionCode() noexcept;
