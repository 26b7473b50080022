/*
 * The static registrar is built on the first call only, so later calls add nothing.
 */
#include "Tavora4Strings.h"

#include "TQStringTable.h"

void RegisterTavora4Strings() {
    static const TQStringTable::Registrar strings(u"Tavora4"_qs, {
        {57345, u"For Help, press F1"},
    });
}
