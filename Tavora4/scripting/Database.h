#pragma once

#include "document/DatabaseEventSinks.h"
#include "document/TavoraDatabaseEvents.h"

#include <cstdint>
#include <memory>

class CTavoraDoc;
class CTQWinEngine;

// The automation face of one open database: made once by its document and bound to the
// document and its engine, it never opens or closes the database itself. It hears the
// document's database events and raises them to the scripts connected to it, in the order
// they connected.
class CDatabase : public ITavoraDatabaseEvents {
public:
    // The result of a creation that failed for want of memory, as the log shows it.
    static constexpr uint32_t OutOfMemory = 0x8007000Eu;

    // A new, unbound object; null (logged) when none could be made.
    static std::shared_ptr<CDatabase> CreateDatabaseObject();

    CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;
    ~CDatabase() override;

    // By the document that made the object: to itself once it is made, and to nothing when
    // the document goes while scripts still hold the object.
    void Bind(CTQWinEngine* engine, CTavoraDoc* document);
    CTQWinEngine* Engine() const { return m_engine; }
    CTavoraDoc* Document() const { return m_document; }

    // The file whose image variables were filled last (0 for none); reset each time the
    // object is handed to a script, so that its first variables are read afresh.
    uint32_t VariableImage() const { return m_variableImage; }
    void SetVariableImage(uint32_t file) { m_variableImage = file; }
    int32_t ResetVariableImage();

    // The scripts' connection point of the database events.
    void Advise(ITavoraDatabaseEvents* sink);
    void Unadvise(ITavoraDatabaseEvents* sink);
    // An event of the document, raised to every connected script.
    int32_t Invoke(int32_t dispatchId, const SDatabaseEventArgs& args) override;

private:
    CTQWinEngine* m_engine = nullptr;
    CTavoraDoc* m_document = nullptr;
    uint32_t m_variableImage = 0;
    CDatabaseEventSinks m_sinks;
};
