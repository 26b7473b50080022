#include "TQWinEngine.h"

#include "TQFormat.h"
#include "TQWinErrorTable.h"
#include "TQWinStrings.h"

QString CTQWinEngine::GetErrorMessage(uint32_t code) {
    // The table is the engine library's own, looked up by its module name: no current
    // resource module is switched, so any thread may ask.
    if (code >= TQWinErrorTable::ImagingError && code <= TQWinErrorTable::ImagingLast) {
        return TQFormat(u"%s\n[%lu]\n%s", TQWinString::Text(TQWinErrorTable::ImagingError), code,
                        TQWinString::Text(code));
    }
    if (auto text = TQStringTable::Lookup(TQWinString::Module(), code))
        return *text;
    return TQFormat(TQWinString::Text(TQWinErrorTable::NoMessage), code);
}
