/*
 * Carries an error code with its system error and source position, and turns the exception being
 * handled back into a code.
 */
#include "TQException.h"

#include "TQResultCodes.h"
#include "TQStringTable.h"
#include "TQSystemError.h"

// A zero systemCode is replaced by the current TQSystemError::Last().
CTQException::CTQException(uint32_t code, uint32_t systemCode, const QString& sourceFile,
                           int sourceLine, bool flag)
    : m_code(code), m_systemCode(systemCode ? systemCode : TQSystemError::Last()),
      m_sourceFile(sourceFile), m_sourceLine(sourceLine), m_flag(flag) {}

QString CTQException::GetErrorMessage() const {
    const auto text = TQStringTable::Lookup(m_code);
    return text ? text->left(2048) : QStringLiteral("Cannot map error code to message!");
}

const char* CTQException::what() const noexcept {
    return "CTQException";
}

// "base/TQFile.cpp" gives "TQFile"; a name whose only dot comes first, like ".cfg", stays whole.
QString CTQException::ModuleName(const char* sourcePath) {
    QString name = QString::fromUtf8(sourcePath);
    name = name.mid(name.lastIndexOf(u'/') + 1);
    const auto dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

// Call it only while an exception is being handled: a bare throw without one ends in
// std::terminate.
uint32_t TQCurrentExceptionCode() noexcept {
    try {
        throw;
    } catch (const CTQException& e) {
        return e.GetCode();
    } catch (const std::exception&) {
        return TQErr::Framework;
    } catch (...) {
        return TQErr::Unknown;
    }
}
