#include "KSRPOpRotate.h"

#include "KSPIP.h"

#include <algorithm>
#include <optional>

namespace {

bool IsReflection(int32_t kind) { return kind == 7 || kind == 8; }
bool IsQuarterOrFreeTurn(int32_t kind) {
    return kind == 1 || kind == 3 || kind == 4 || kind == 6 || kind == 9;
}

// What merging a new step into an existing one leaves: nothing, or one step appended.
struct SMerge {
    std::optional<int32_t> appended;
};

std::optional<SMerge> MergeOf(int32_t existing, int32_t added) {
    struct SPair {
        int32_t existing, added;
        std::optional<int32_t> appended;
    };
    static const SPair pairs[] = {
        {1, 4, {}}, {1, 1, 2}, {4, 1, {}}, {4, 4, 5}, {2, 5, {}},
        {5, 2, {}}, {3, 6, {}}, {6, 3, {}}, {7, 7, {}}, {8, 8, {}},
    };
    for (const SPair& p : pairs)
        if (p.existing == existing && p.added == added)
            return SMerge{p.appended};
    return std::nullopt;
}

bool ApplyStep(KSPIP& image, const KSRPOpRotate::SOp& step, bool transparentCorners) {
    static const int degrees[] = {90, 180, 270, -90, -180, -270};
    if (step.kind >= 1 && step.kind <= 6)
        return image.RotateFix(degrees[step.kind - 1]);
    switch (step.kind) {
    case 7:
        return image.Mirror();
    case 8:
        return image.Flip();
    case 9:
        return image.Rotate(step.angle, transparentCorners);
    default:
        return true;
    }
}

} // namespace

bool KSRPOpRotate::Apply(KSPIP* image) {
    if (!KSRenderPipelineOperation::Apply(image))
        return false;
    return std::all_of(m_steps.begin(), m_steps.end(), [&](const SOp& step) {
        return ApplyStep(*image, step, m_transparentCorners);
    });
}

// A step can merge with an existing one only when that one commutes with every step
// after it: only then may it move next to the new step without changing the image. The
// walk is from the end so that each step knows what follows it; the first such step in
// list order wins.
void KSRPOpRotate::InsertOp(const SOp& op) {
    bool reflectionAfter = false;
    bool quarterTurnAfter = false;
    std::optional<size_t> target;
    std::optional<SMerge> merge;
    for (size_t i = m_steps.size(); i-- > 0;) {
        const int32_t kind = m_steps[i].kind;
        // Quarter and free turns do not commute with reflections; half turns commute
        // with every step.
        const bool commutes = !(IsQuarterOrFreeTurn(kind) && reflectionAfter) &&
                              !(IsReflection(kind) && quarterTurnAfter);
        if (auto m = MergeOf(kind, op.kind); m && commutes) {
            target = i;
            merge = m;
        }
        reflectionAfter = reflectionAfter || IsReflection(kind);
        quarterTurnAfter = quarterTurnAfter || IsQuarterOrFreeTurn(kind);
    }
    if (!target) {
        m_steps.push_back(op);
        return;
    }
    m_steps.erase(m_steps.begin() + std::ptrdiff_t(*target));
    if (merge->appended)
        m_steps.push_back({*merge->appended, 0.0});
}

void KSRPOpRotate::Clear() {
    m_steps.clear();
    m_transparentCorners = false;
}

bool KSRPOpRotate::IsMirrored() const {
    return std::count_if(m_steps.begin(), m_steps.end(), [](const SOp& s) { return s.kind == 7; }) %
               2 ==
           1;
}

void KSRPOpRotate::StoreFields(CTQFile& file) const {
    file << m_transparentCorners << uint32_t(m_steps.size());
    for (const SOp& s : m_steps)
        file << s.kind << s.angle;
}

void KSRPOpRotate::LoadFields(KSRPReader& file) {
    uint32_t count = 0;
    file >> m_transparentCorners >> count;
    // Each step takes 12 bytes: a count the stream cannot hold fails before any work.
    file.CheckLength(uint64_t(count) * 12);
    for (uint32_t i = 0; i < count; ++i) {
        SOp step;
        file >> step.kind >> step.angle;
        m_steps.push_back(step);
    }
}
