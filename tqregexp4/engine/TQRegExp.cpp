#define PCRE2_CODE_UNIT_WIDTH 16
#include "TQRegExp.h"

#include <pcre2.h>

namespace {

// Heap used by one match for its backtracking state, in KiB.
constexpr uint32_t HeapLimitKiB = 64 * 1024;
constexpr size_t JitStackStart = 32 * 1024;
constexpr size_t JitStackMax = 1024 * 1024;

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

QString ErrorText(int code) {
    PCRE2_UCHAR buffer[256];
    const int n = pcre2_get_error_message(code, buffer, std::size(buffer));
    return n < 0 ? QString() : QString(reinterpret_cast<const QChar*>(buffer), n);
}

PCRE2_SPTR Units(const QString& s) {
    return reinterpret_cast<PCRE2_SPTR>(s.utf16());
}

} // namespace

struct CTQRegExp::SImpl {
    std::unique_ptr<pcre2_code, SCodeFree> code;
    std::unique_ptr<pcre2_match_data, SMatchDataFree> matchData;
    std::unique_ptr<pcre2_match_context, SMatchContextFree> context{
        pcre2_match_context_create(nullptr)};
    std::unique_ptr<pcre2_jit_stack, SJitStackFree> jitStack;
};

CTQRegExp::CTQRegExp(bool ignoreCase)
    : m_impl(std::make_unique<SImpl>()), m_ignoreCase(ignoreCase) {
    pcre2_set_heap_limit(m_impl->context.get(), HeapLimitKiB);
    SetMatchLimit(DefaultMatchLimit);
}

CTQRegExp::~CTQRegExp() = default;

bool CTQRegExp::IsValid() const {
    return m_impl->code != nullptr;
}

void CTQRegExp::SetMatchLimit(uint32_t limit) {
    m_matchLimit = limit;
    pcre2_set_match_limit(m_impl->context.get(), limit);
    pcre2_set_depth_limit(m_impl->context.get(), limit);
}

int CTQRegExp::SetPattern(const QString& pattern, QString* errorText) {
    m_pattern = pattern;
    m_impl->code.reset();
    m_impl->matchData.reset();
    uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    if (m_ignoreCase) {
        options |= PCRE2_CASELESS;
    }
    int error = 0;
    PCRE2_SIZE offset = 0;
    m_impl->code.reset(pcre2_compile(Units(pattern), static_cast<PCRE2_SIZE>(pattern.size()),
                                     options, &error, &offset, nullptr));
    if (!m_impl->code) {
        if (errorText) {
            *errorText = QStringLiteral("%1 at offset %2").arg(ErrorText(error)).arg(offset);
        }
        return Invalid;
    }
    m_impl->matchData.reset(pcre2_match_data_create_from_pattern(m_impl->code.get(), nullptr));
    if (pcre2_jit_compile(m_impl->code.get(), PCRE2_JIT_COMPLETE) == 0) {
        if (!m_impl->jitStack) {
            m_impl->jitStack.reset(pcre2_jit_stack_create(JitStackStart, JitStackMax, nullptr));
        }
        pcre2_jit_stack_assign(m_impl->context.get(), nullptr, m_impl->jitStack.get());
    }
    if (errorText) {
        errorText->clear();
    }
    return Accepted;
}

int CTQRegExp::Match(const QString& text, QString* errorText) {
    if (!m_impl->code) {
        if (errorText) {
            *errorText = QStringLiteral("No valid pattern");
        }
        return Invalid;
    }
    const int rc =
        pcre2_match(m_impl->code.get(), Units(text), static_cast<PCRE2_SIZE>(text.size()), 0, 0,
                    m_impl->matchData.get(), m_impl->context.get());
    if (rc >= 0) {
        return Matched;
    }
    if (rc == PCRE2_ERROR_NOMATCH) {
        return NoMatch;
    }
    if (errorText) {
        *errorText = ErrorText(rc);
    }
    return LimitExceeded;
}
