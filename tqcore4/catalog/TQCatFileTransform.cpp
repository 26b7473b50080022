/*
 * Keeps the turns, mirrorings, flips and crops of a file as an ordered list of steps and stores
 * that list. A new step is first checked against those already there, so opposite steps cancel out
 * instead of piling up.
 */
#include "TQCatFileTransform.h"

#include "TQFile.h"
#include "TQStoredCount.h"

#include <algorithm>

namespace {

constexpr uint16_t kRecordVersion = 16;
constexpr uint16_t kDataVersion = 2;
// A step is stored as six values of four bytes, 24 in all; this must match what the two stream
// operators transfer.
constexpr uint32_t kStepBytes = 6 * 4;

} // namespace

CTQCatFileTransform& CTQCatFileTransform::operator=(const CTQCatFileTransform& other) {
    if (this != &other) {
        CTQDBObject::operator=(other);
        m_steps = other.m_steps;
    }
    return *this;
}

CTQCatFileTransform::~CTQCatFileTransform() = default;

// Looks back only through the turns at the end of the list, as a turn before another kind of step
// cannot simply be cancelled. After 90 and 180, a turn by -90 removes the 90 and leaves 180; after
// 90 and a mirroring it is appended. Turns are not added up.
void CTQCatFileTransform::Rotate(int32_t angle) {
    for (auto at = m_steps.rbegin(); at != m_steps.rend() && at->Type == eRotate; ++at) {
        // -angle of the most negative int has no value; no stored turn can undo it.
        if (angle != INT32_MIN && at->Angle == -angle) {
            // The base of a reverse iterator lies one element further on, so advancing it first
            // gives the matched step itself.
            m_steps.erase(std::next(at).base());
            return;
        }
    }
    m_steps.push_back({eRotate, angle});
}

// Only the last step can cancel: mirroring twice leaves nothing, but mirror, flip, mirror stays
// three steps.
void CTQCatFileTransform::Toggle(EType type) {
    if (!m_steps.empty() && m_steps.back().Type == type)
        m_steps.pop_back();
    else
        m_steps.push_back({type});
}

void CTQCatFileTransform::Mirror() {
    Toggle(eMirror);
}

void CTQCatFileTransform::Flip() {
    Toggle(eFlip);
}

void CTQCatFileTransform::RemoveAll(EType type) {
    std::erase_if(m_steps, [type](const SXFrm& step) { return step.Type == type; });
}

void CTQCatFileTransform::RotateReset() {
    RemoveAll(eRotate);
}

// There is at most one crop after this call, and it stands last even if the one it replaces came
// earlier.
void CTQCatFileTransform::Crop(int32_t a, int32_t b, int32_t c, int32_t d) {
    RemoveAll(eCrop);
    m_steps.push_back({eCrop, 0, a, b, c, d});
}

void CTQCatFileTransform::CropReset() {
    RemoveAll(eCrop);
}

CTQFile& operator<<(CTQFile& file, const CTQCatFileTransform& transform) {
    file << kRecordVersion << transform.Oid() << kDataVersion
         << uint32_t(transform.m_steps.size());
    for (const auto& s : transform.m_steps)
        file << s.Type << s.Angle << s.Crop1 << s.Crop2 << s.Crop3 << s.Crop4;
    return file;
}

CTQFile& operator>>(CTQFile& file, CTQCatFileTransform& transform) {
    uint16_t recordVersion = 0;
    uint16_t dataVersion = 0;
    file >> recordVersion >> transform.Oid() >> dataVersion;
    transform.m_steps.clear();
    const uint32_t count = ReadStoredCount(file, kStepBytes);
    transform.m_steps.resize(count);
    for (auto& s : transform.m_steps)
        file >> s.Type >> s.Angle >> s.Crop1 >> s.Crop2 >> s.Crop3 >> s.Crop4;
    return file;
}
