#include "shell/TransferItems.h"

#include "TQFile.h"

namespace {

constexpr uint32_t CountSize = 4;

// A memory stream reads zeros past its data: each part is checked against what remains,
// so that a cut record fails instead of reading as an empty list.
void ReadList(CTQFile& file, std::vector<uint32_t>& list) {
    file.CheckLength(CountSize);
    file >> list;
}

} // namespace

bool STransferItems::Serialize(CTQFile& file, bool loading) {
    try {
        if (!loading)
            return Store(file);
        if (Load(file))
            return true;
    } catch (...) {
        if (!loading)
            return false;
    }
    Kind = KindNone;
    ContainerOids.clear();
    FileOids.clear();
    return false;
}

bool STransferItems::Store(CTQFile& file) const {
    file << Version << Kind;
    file.Write(Source.data(), uint32_t(Source.size()));
    if (!HasItems())
        return false;
    if (HasContainers())
        file << ContainerOids;
    file << FileOids;
    return true;
}

bool STransferItems::Load(CTQFile& file) {
    file.CheckLength(HeaderSize);
    file >> Version >> Kind;
    file.Read(Source.data(), uint32_t(Source.size()));
    if (!HasItems())
        return false;
    ContainerOids.clear();
    if (HasContainers())
        ReadList(file, ContainerOids);
    ReadList(file, FileOids);
    return true;
}
