/*
 * Compares the engine's current file with the current original and condenses the active criteria
 * into one score. Check calls the individual checks in a fixed order; each returns pass or fail
 * and a score, normally from 0 to 100, and the first failure ends the comparison. The passing
 * scores are averaged and the average is held against the threshold. The checks use what Init,
 * InitPlugIns and PreSelect left in the members, so those have to run first.
 */
#include "TQSelBase.h"

#include "TQCatFile.h"
#include "TQGPS.h"
#include "TQMatchPlugIn.h"
#include "TQSelEngine.h"

#include <algorithm>
#include <cmath>

namespace {

inline double Clamp100(double v) {
    return std::clamp(v, 0.0, 100.0);
}

} // namespace

// On failure score holds the value of the check that failed, or the running average if that fell
// too low. For scores of 100, 100 and 85 the result is 95, which passes a threshold of 90.
// DuplicatesSumNeeded repeats this arithmetic and depends on which checks run before the match, so
// a change in order or averaging must be made there too.
bool CTQSelBase::Check(double& score, double threshold) {
    m_threshold = threshold;
    score = 0.0;
    double sum = 0.0;
    int count = 0;
    const bool averaging = m_limits.Active && m_limits.LimitMode == 1;
    // Runs one check: false ends Check. A score that is not finite fails with 0.
    const auto run = [&](bool (CTQSelBase::*check)(double&), bool averaged) {
        double s = 0.0;
        bool ok = (this->*check)(s);
        if (!std::isfinite(s)) {
            s = 0.0;
            ok = false;
        }
        if (!ok) {
            score = s;
            return false;
        }
        sum += s;
        ++count;
        // The running average is tested after each averaged check, not just at the end. With
        // MinScore 75, scores of 100 and 40 give 70 and stop here, even if later checks could have
        // raised it. Checks run with averaged false still add to sum and count.
        if (averaged && averaging && sum / count < m_limits.MinScore) {
            score = sum / count;
            return false;
        }
        return true;
    };
    if (m_limits.Active && !run(&CTQSelBase::CheckLimits, false))
        return false;
    if (m_fileFormat.Active && !run(&CTQSelBase::CheckFileFormat, false))
        return false;
    if (m_folders.Active && !run(&CTQSelBase::CheckFolders, false))
        return false;
    if (m_categories.Active && !run(&CTQSelBase::CheckCategories, false))
        return false;
    if (m_fileDateTime.Active && !run(&CTQSelBase::CheckFileDateTime, true))
        return false;
    if (m_dimensions.Active && !run(&CTQSelBase::CheckDimensions, true))
        return false;
    if (m_fileSize.Active && !run(&CTQSelBase::CheckFileSize, true))
        return false;
    if (m_fileName.Active && !run(&CTQSelBase::CheckNegatedFileName, true))
        return false;
    // Option moves the plug-ins ahead of distance, color and match. The two calls exclude each
    // other, so plug-ins are never counted twice.
    const bool plugInsFirst = m_limits.Option != 0;
    if (plugInsFirst && PlugInsTakePart() && !run(&CTQSelBase::CheckPlugIns, true))
        return false;
    if (m_distance.Active && !run(&CTQSelBase::CheckDistance, false))
        return false;
    if (m_color.Active && !run(&CTQSelBase::CheckColor, true))
        return false;
    if (m_match.Active && !run(&CTQSelBase::CheckMatch, true))
        return false;
    if (!plugInsFirst && PlugInsTakePart() && !run(&CTQSelBase::CheckPlugIns, true))
        return false;
    if (m_conditions.empty()) {
        // With no active check there is nothing to average, and the file counts as a full match.
        if (count == 0) {
            score = 100.0;
            return threshold <= 100.0;
        }
    } else {
        const Cells* cells = &m_defaultCells;
        // Declared outside the inner blocks because cells may point to it until CheckPropRec has
        // run.
        Cells found;
        if (m_bulk) {
            const size_t row = m_bulk->FindRow(m_engine->GetCurrentFile().Oid());
            // A row index at or past the size means the file has no property record; it is then
            // judged by the column defaults.
            if (row < m_bulk->size()) {
                found = m_bulk->Cells(row);
                cells = &found;
            }
        }
        double s = 0.0;
        if (!CheckPropRec(s, cells)) {
            score = s;
            return false;
        }
        sum += s;
        ++count;
        if (averaging && sum / count < m_limits.MinScore) {
            score = sum / count;
            return false;
        }
    }
    score = sum / std::max(count, 1);
    return threshold <= score;
}

// Negated, a passing name fails the file and a failing one counts as 100.
bool CTQSelBase::CheckNegatedFileName(double& score) {
    const bool ok = CheckFileName(score);
    if (!m_fileName.Negate)
        return ok;
    if (!ok)
        score = 100.0;
    return !ok;
}

bool CTQSelBase::PlugInsTakePart() const {
    return !m_plugIns.empty() && !m_engine->IsExternalMatch();
}

// Identical means equal checksum and equal size. The score remains 100 when the test fails, so the
// return value is what counts.
bool CTQSelBase::CheckLimits(double& score) {
    score = 100.0;
    if (!m_limits.IdenticalOnly)
        return true;
    const auto& file = m_engine->GetCurrentFile().Properties();
    const auto& original = m_engine->GetCurrentOriginal()->Properties();
    return file.CRC == original.CRC && file.FileSize == original.FileSize;
}

bool CTQSelBase::CheckFileFormat(double& score) {
    score = 100.0;
    const auto& file = m_engine->GetCurrentFile().Properties();
    const auto& original = m_engine->GetCurrentOriginal()->Properties();
    // Under rule 0 both files must agree in the lowest flag bit, whatever the format mode says.
    if (m_fileFormat.ColorFormatRule == 0 && (file.Flags & 1) != (original.Flags & 1))
        return false;
    if (m_fileFormat.Mode != 0)
        return m_fileFormat.Formats.Count() == 0 || m_fileFormat.Formats.Test(file.FormatId);
    return file.FormatId == original.FormatId;
}

// The folder restriction was already applied by PreSelectFolders. What remains is a score of 100
// that enters the average: together with a dimension score of 60 it gives 80.
bool CTQSelBase::CheckFolders(double& score) {
    score = 100.0;
    return true;
}

bool CTQSelBase::CheckCategories(double& score) {
    score = 100.0;
    return true;
}

bool CTQSelBase::CheckXMP(double& score) {
    score = 100.0;
    return true;
}

bool CTQSelBase::CheckFileDateTime(double& score) {
    CTQCatFile file = m_engine->GetCurrentFile();
    const double date = file.Properties().EffectiveDate();
    score = 100.0;
    const auto& f = m_fileDateTime;
    // Mode 1 is a fixed range with both ends included; mode 0 measures against the date of the
    // original.
    if (f.Mode == 1)
        return f.Start <= date && date <= f.End;
    if (f.Mode != 0) {
        score = 0.0;
        return false;
    }
    CTQCatFile original = *m_engine->GetCurrentOriginal();
    const double reference = original.Properties().EffectiveDate();
    if (f.Relation == 1)
        return date <= reference;
    if (f.Relation == 2)
        return date >= reference;
    static constexpr int kDaysPerUnit[] = {1, 7, 30, 365};
    // The range test on Unit also protects the table access below.
    if (f.Relation != 0 || f.Unit < 0 || f.Unit > 3 || f.Direction < 0 || f.Direction > 2) {
        score = 0.0;
        return false;
    }
    // Months and years are fixed lengths: an Amount of 2 with Unit 2 allows 60 days.
    const int64_t limit = int64_t(f.Amount) * kDaysPerUnit[f.Unit];
    // Whole days of the span, half a second rounded away from zero.
    const double span = reference - date;
    const double halfSecond = 0.5 / 86400.0;
    // Dates are counted in days. The half second absorbs rounding noise: a span 0.3 seconds short
    // of 7 days still truncates to 7. Part days are dropped, so 7.9 days also count as 7.
    const double days = std::trunc(span + (span < 0 ? -halfSecond : halfSecond));
    // Converting a double outside the int64_t range is undefined, so huge or non-finite spans are
    // rejected before the cast.
    if (!std::isfinite(days) || std::fabs(days) > 9.0e15)
        return false;
    const int64_t whole = std::llabs(int64_t(days));
    const bool within = whole <= limit;
    // Direction 1 admits files up to the date of the original, 2 files from it onwards, and 0
    // either side.
    if (f.Direction == 1)
        return within && date <= reference;
    if (f.Direction == 2)
        return within && date >= reference;
    return within;
}

bool CTQSelBase::CheckDimensions(double& score) {
    score = 100.0;
    const auto& file = m_engine->GetCurrentFile().Properties();
    const auto& original = m_engine->GetCurrentOriginal()->Properties();
    const auto& d = m_dimensions;
    // A square image falls on the same side as a tall one, as it does in PreSelectOrientation.
    if (d.Orientation == 1 && (file.Height >= file.Width) != (original.Height >= original.Width))
        return false;
    if (d.Mode == 1)
        return d.MinWidth <= file.Width && file.Width <= d.MaxWidth && d.MinHeight <= file.Height &&
               file.Height <= d.MaxHeight;
    if (d.Mode != 0)
        return false;
    // A tolerance of 1000 or more switches the size comparison off.
    if (d.Tolerance >= 1000)
        return true;
    // Deviation in percent of the original: 900 against 1000 pixels gives 10, and with Sides 1 a
    // score of 90. A zero side in the original yields infinity or NaN, which fails the tolerance
    // test and is turned into a score of 0 below.
    const double dw = std::fabs(100.0 * file.Width / original.Width - 100.0);
    const double dh = std::fabs(100.0 * file.Height / original.Height - 100.0);
    bool ok = false;
    if (d.Sides == 0) {
        ok = dw <= d.Tolerance && dh <= d.Tolerance;
        score = std::fabs(200.0 - (dw + dh));
    } else if (d.Sides == 1) {
        ok = dw <= d.Tolerance;
        score = std::fabs(100.0 - dw);
    } else if (d.Sides == 2) {
        ok = dh <= d.Tolerance;
        score = std::fabs(100.0 - dh);
    }
    score = std::isfinite(score) ? Clamp100(score) : 0.0;
    return ok;
}

bool CTQSelBase::CheckFileSize(double& score) {
    score = 0.0;
    const uint32_t size = m_engine->GetCurrentFile().Properties().FileSize;
    if (m_fileSize.Mode == 1) {
        score = 100.0;
        // Dividing by 1024.0 keeps the fraction, so 1536 bytes are compared as 1.5.
        const double kb = size / 1024.0;
        return m_fileSize.MinSizeKB <= kb && kb <= m_fileSize.MaxSizeKB;
    }
    if (m_fileSize.Mode != 0)
        return false;
    const uint32_t reference = m_engine->GetCurrentOriginal()->Properties().FileSize;
    // A zero reference: a zero candidate deviates by nothing, any other without bound.
    const double d = reference == 0 ? (size == 0 ? 0.0 : INFINITY)
                                    : std::fabs(100.0 * size / double(reference) - 100.0);
    if (!(d <= m_fileSize.Tolerance))
        return false;
    // For a reference of 200000 bytes and a file of 180000 the deviation is 10 and the score 90.
    score = Clamp100(std::fabs(100.0 - d));
    return true;
}

bool CTQSelBase::CheckPlugIns(double& score) {
    score = 0.0;
    int n = 0;
    const uint32_t candidate = m_engine->GetCurrentFile().Oid();
    const uint32_t reference = m_engine->GetCurrentOriginal()->Oid();
    for (CTQMatchPlugIn* plugIn : m_plugIns) {
        float value = 0.0f;
        // Plug-ins with the lowest info flag set are given 0 in place of the original's oid.
        const int32_t result = plugIn->Match((plugIn->InfoFlags() & 1) ? 0 : reference, candidate, value);
        // 201 is an abstention: it affects neither the sum nor the divisor. Results of 80, 201 and
        // 60 average to 70. Anything but 200 or 201 fails the file.
        if (result == 201)
            continue;
        if (result != 200 || !std::isfinite(value)) {
            score = 0.0;
            return false;
        }
        score += value;
        ++n;
    }
    if (n > 0)
        score /= n;
    return true;
}

bool CTQSelBase::CheckDistance(double& score) {
    score = 0.0;
    const auto at = m_gps.find(m_engine->GetCurrentFile().Oid());
    // A file without a GPS record cannot satisfy a distance criterion, and neither can a pair
    // whose original lacks one when measuring from the originals.
    if (at == m_gps.end())
        return false;
    const SGPSRecord& position = at->second;
    const auto unit = CTQGPS::EUnits(m_distance.Unit);
    double d = 0.0;
    double altitude = m_distance.Altitude;
    if (m_distance.Flags & SSelDistance::FromOriginals) {
        const auto from = m_gps.find(m_engine->GetCurrentOriginal()->Oid());
        if (from == m_gps.end())
            return false;
        d = CTQGPS::GetDistance(from->second.Latitude, from->second.Longitude, position.Latitude,
                                position.Longitude, unit);
        // The altitude must come from the same reference point as the distance, so it replaces the
        // configured one.
        altitude = from->second.Altitude;
    } else {
        d = CTQGPS::GetDistance(m_distance.Latitude, m_distance.Longitude, position.Latitude,
                                position.Longitude, unit);
    }
    // Written as a negated comparison so that a NaN distance fails as well.
    if (!(d <= m_distance.Radius))
        return false;
    if ((m_distance.Flags & SSelDistance::CompareAltitude) &&
        !(std::fabs(position.Altitude - altitude) <= m_distance.AltitudeTolerance))
        return false;
    // Falls linearly from 100 at the reference point to 0 at the radius: 20 units away with a
    // radius of 50 scores 60. The lower bound of 1.0 avoids a division by zero for a zero radius.
    score = 100.0 - d * 100.0 / std::max(m_distance.Radius, 1.0);
    return true;
}
