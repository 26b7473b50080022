#pragma once

#include "TQBase.h"

#include <QString>
#include <cstdint>

// The description a plug-in gives of itself. The host shows it and reads none of the
// numbers.
struct SPlugInInfo {
    int32_t Type = 0;
    int32_t SubType = 0;
    int32_t Flags = 0;
    QString Name;
    QString ID;
    QString Vendor;
    QString Rights;
    QString Description;
    int32_t Enabled = 0;
};

// The root of every plug-in: its folder and its last error. Plug-in libraries derive
// from it (through KSPIFileFormat), so its virtual operations keep their order.
class KSPlugInBase : public CTQBase {
public:
    // 0 no error; the built-in plug-ins use 2 for a caught exception. Plug-ins may use
    // further values: the host only logs the number.
    enum EErrorClass : int32_t { eErrNone = 0, eErrException = 2 };

    KSPlugInBase() = default;
    KSPlugInBase(const KSPlugInBase&) = delete;
    KSPlugInBase& operator=(const KSPlugInBase&) = delete;

    virtual void GetLastError(EErrorClass& cls, QString& text) const;
    // Keeps the folder with a closing separator; true.
    virtual bool Initialize(const QString& folder);
    // Releases what the plug-in holds; called right before the object is destroyed.
    virtual void Uninitialize() = 0;
    // Resets the last error, fills the information record and returns it (still owned
    // by the plug-in).
    virtual SPlugInInfo* GetInfo() = 0;
    virtual void Configure(uint32_t value) = 0;

    const QString& Folder() const { return m_folder; }

protected:
    virtual void SetLastError(EErrorClass cls, const QString& text);

private:
    QString m_folder;
    EErrorClass m_errorClass = eErrNone;
    QString m_errorText;
};
