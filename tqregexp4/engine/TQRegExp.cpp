#define PCRE2_CODE_UNIT_WIDTH 16
#include "TQRegExp.h"

#include <algorithm>
#include <pcre2.h>

namespace {

// Heap used by one match for its backtracking state, in KiB.
constexpr uint32_t HeapLimitKiB = 64 * 1024;
constexpr size_t JitStackStart = 32 * 1024;
constexpr size_t JitStackMax = 1024 * 1024;

// PCRE2's match limit counts per start position, so a text of n units can cost n times
// the limit. A whole call is bounded in two passes. The plain pass shares this budget
// among the start positions; it settles almost every call at full speed. When it stops
// at its share, a counting pass (a callout at every pattern item) runs under the
// whole-call budget below, so a long genuine match still matches. Both are scaled to
// stay near 100 ms together in the worst case on the machines we build for.
constexpr uint64_t PlainPassBudget = 20'000'000;
constexpr uint64_t CountedPassBudget = 10'000'000;

struct SCodeFree {
    void operator()(pcre2_code* p) const { pcre2_code_free(p); }
};
struct SMatchDataFree {
    void operator()(pcre2_match_data* p) const { pcre2_match_data_free(p); }
};
struct SMatchContextFree {
    void operator()(pcre2_match_context* p) const { pcre2_match_context_free(p); }
};
struct SJitStackFree {
    void operator()(pcre2_jit_stack* p) const { pcre2_jit_stack_free(p); }
};
using Code = std::unique_ptr<pcre2_code, SCodeFree>;

QString ErrorText(int code) {
    PCRE2_UCHAR buffer[256];
    const int n = pcre2_get_error_message(code, buffer, std::size(buffer));
    return n < 0 ? QString() : QString(reinterpret_cast<const QChar*>(buffer), n);
}

PCRE2_SPTR Units(const QString& s) {
    return reinterpret_cast<PCRE2_SPTR>(s.utf16());
}

// Takes one step of the counting pass's budget; abandons the match when none is left.
int CountStep(pcre2_callout_block*, void* data) {
    auto& left = *static_cast<uint64_t*>(data);
    if (left == 0) {
        return PCRE2_ERROR_CALLOUT;
    }
    --left;
    return 0;
}

} // namespace

struct CTQRegExp::SImpl {
    Code code;
    // The same pattern with a callout at every item, compiled when first needed.
    Code counted;
    std::unique_ptr<pcre2_match_data, SMatchDataFree> matchData;
    std::unique_ptr<pcre2_match_context, SMatchContextFree> context{
        pcre2_match_context_create(nullptr)};
    std::unique_ptr<pcre2_jit_stack, SJitStackFree> jitStack;
    uint32_t options = 0;
    bool anchored = false;
    uint64_t stepsLeft = 0;

    Code Compile(const QString& pattern, uint32_t extra, int& error, PCRE2_SIZE& offset) {
        Code compiled(pcre2_compile(Units(pattern), static_cast<PCRE2_SIZE>(pattern.size()),
                                    options | extra, &error, &offset, nullptr));
        if (compiled && pcre2_jit_compile(compiled.get(), PCRE2_JIT_COMPLETE) == 0) {
            if (!jitStack) {
                jitStack.reset(pcre2_jit_stack_create(JitStackStart, JitStackMax, nullptr));
            }
            pcre2_jit_stack_assign(context.get(), nullptr, jitStack.get());
        }
        return compiled;
    }

    int Run(const pcre2_code* with, const QString& text, uint32_t limit, uint32_t runOptions) {
        pcre2_set_match_limit(context.get(), limit);
        return pcre2_match(with, Units(text), static_cast<PCRE2_SIZE>(text.size()), 0, runOptions,
                           matchData.get(), context.get());
    }

    // The counting pass under the whole-call budget. The interpreter keeps its
    // backtracking state on the heap, where a long match finds the room the JIT stack
    // lacks; it goes on with what is left of the same budget.
    int RunCounted(const QString& pattern, const QString& text, uint32_t limit, int plainResult) {
        if (!counted) {
            int error = 0;
            PCRE2_SIZE offset = 0;
            counted = Compile(pattern, PCRE2_AUTO_CALLOUT, error, offset);
        }
        if (!counted) {
            return plainResult;
        }
        stepsLeft = CountedPassBudget;
        int rc = Run(counted.get(), text, limit, 0);
        if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
            rc = Run(counted.get(), text, limit, PCRE2_NO_JIT);
        }
        return rc;
    }
};

CTQRegExp::CTQRegExp(bool ignoreCase)
    : m_impl(std::make_unique<SImpl>()), m_ignoreCase(ignoreCase) {
    pcre2_set_heap_limit(m_impl->context.get(), HeapLimitKiB);
    pcre2_set_callout(m_impl->context.get(), CountStep, &m_impl->stepsLeft);
    SetMatchLimit(DefaultMatchLimit);
}

CTQRegExp::~CTQRegExp() = default;

bool CTQRegExp::IsValid() const {
    return m_impl->code != nullptr;
}

void CTQRegExp::SetMatchLimit(uint32_t limit) {
    m_matchLimit = limit;
    pcre2_set_depth_limit(m_impl->context.get(), limit);
}

int CTQRegExp::SetPattern(const QString& pattern, QString* errorText) {
    m_pattern = pattern;
    m_impl->code.reset();
    m_impl->counted.reset();
    m_impl->matchData.reset();
    m_impl->options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | (m_ignoreCase ? PCRE2_CASELESS : 0);
    int error = 0;
    PCRE2_SIZE offset = 0;
    m_impl->code = m_impl->Compile(pattern, 0, error, offset);
    if (!m_impl->code) {
        if (errorText) {
            *errorText = QStringLiteral("%1 at offset %2").arg(ErrorText(error)).arg(offset);
        }
        return Invalid;
    }
    uint32_t all = 0;
    pcre2_pattern_info(m_impl->code.get(), PCRE2_INFO_ALLOPTIONS, &all);
    m_impl->anchored = (all & PCRE2_ANCHORED) != 0;
    m_impl->matchData.reset(pcre2_match_data_create_from_pattern(m_impl->code.get(), nullptr));
    if (errorText) {
        errorText->clear();
    }
    return Accepted;
}

int CTQRegExp::Match(const QString& text, QString* errorText) {
    SImpl& impl = *m_impl;
    if (!impl.code) {
        if (errorText) {
            *errorText = QStringLiteral("No valid pattern");
        }
        return Invalid;
    }
    const uint64_t starts = impl.anchored ? 1 : uint64_t(text.size()) + 1;
    const auto share = static_cast<uint32_t>(
        std::min<uint64_t>(std::max<uint64_t>(PlainPassBudget / starts, 1), m_matchLimit));
    int rc = impl.Run(impl.code.get(), text, share, 0);
    if ((rc == PCRE2_ERROR_MATCHLIMIT && share < m_matchLimit) ||
        rc == PCRE2_ERROR_JIT_STACKLIMIT) {
        rc = impl.RunCounted(m_pattern, text, m_matchLimit, rc);
    }
    if (rc >= 0) {
        return Matched;
    }
    if (rc == PCRE2_ERROR_NOMATCH) {
        return NoMatch;
    }
    if (errorText) {
        *errorText = ErrorText(rc == PCRE2_ERROR_CALLOUT ? PCRE2_ERROR_MATCHLIMIT : rc);
    }
    return LimitExceeded;
}
