#include "LBase.h"

#include <cstddef>
#include <vector>

namespace {

// Bounded so a long run of failures on one thread cannot grow it without end.
constexpr size_t kMaxErrors = 64;

std::vector<int>& ThreadErrors() {
    thread_local std::vector<int> errors;
    return errors;
}

} // namespace

int LBase::GetErrorFromList(int index) {
    const std::vector<int>& errors = ThreadErrors();
    return index >= 0 && size_t(index) < errors.size() ? errors[size_t(index)] : Success;
}

int LBase::GetErrorCount() { return int(ThreadErrors().size()); }

void LBase::ClearErrorList() { ThreadErrors().clear(); }

int LBase::Report(int code) {
    std::vector<int>& errors = ThreadErrors();
    if (code != Success && errors.size() < kMaxErrors)
        errors.push_back(code);
    return code;
}
