#include "shell/TransferItems.h"

#include "TQFile.h"

bool STransferItems::Serialize(CTQFile& file, bool loading) {
    try {
        if (loading) {
            file >> Version >> Kind;
            for (uint32_t& value : Source)
                file >> value;
            if (!HasItems())
                return false;
            if (HasContainers())
                file >> ContainerOids;
            file >> FileOids;
            return true;
        }
        file << Version << Kind;
        for (uint32_t value : Source)
            file << value;
        if (!HasItems())
            return false;
        if (HasContainers())
            file << ContainerOids;
        file << FileOids;
        return true;
    } catch (...) {
        // Whatever failed, the caller gets no record; it may be partly filled.
        return false;
    }
}
