/*
 * Writes grade values as text in which every field ends in a comma, reads such text back, and
 * refits a clip to a style's sizes. The reader shortens one string view from the front, so fields
 * must be asked for in the order they were written. It fills a local clip and hands that over only
 * after the last angle has parsed.
 */
#include "sizes/GradeClipText.h"

#include "platform/NumberText.h"
#include "platform/Rounding.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace {

// The next field up to its comma; false without one.
bool NextClipField(std::string_view* text, std::string_view* field) {
    // The field is a view into the caller's text, not a copy. An unterminated tail is no field:
    // "12,7" gives "12", then false.
    const std::size_t comma = text->find(',');
    if (comma == std::string_view::npos) return false;
    *field = text->substr(0, comma);
    text->remove_prefix(comma + 1);
    return true;
}

bool ClipInt(std::string_view* text, int* value) {
    std::string_view field;
    if (!NextClipField(text, &field)) return false;
    const auto r = std::from_chars(field.data(), field.data() + field.size(), *value);
    // The whole field has to be used up, so "12x" fails although 12 was read. An empty field, a
    // leading space or plus sign, and a number outside int fail in from_chars.
    return r.ec == std::errc() && r.ptr == field.data() + field.size();
}

bool ClipDouble(std::string_view* text, double* value) {
    std::string_view field;
    if (!NextClipField(text, &field)) return false;
    const auto r = std::from_chars(field.data(), field.data() + field.size(), *value);
    // from_chars also accepts "inf" and "nan", so the value itself is tested too.
    return r.ec == std::errc() && r.ptr == field.data() + field.size() && std::isfinite(*value);
}

int ScaledClipValue(int v, int to, int from) {
    // 64 bits: a large value times a large scale does not fit an int.
    const long long product = static_cast<long long>(v) * to;
    return RoundClamp(static_cast<double>(product) / from);
}

}  // namespace

std::string GradeClipText(const CGradeClip& clip) {
    if (clip.m_points.empty() || clip.m_points.size() != clip.m_angles.size()) return {};
    // The first point sets the size count for all: a longer list is cut to it, a shorter one
    // filled up with 0,0.
    const int sizes = static_cast<int>(clip.m_points.front().size());
    std::string text = std::to_string(clip.m_nStyleToken) + "," + std::to_string(clip.m_nUnitsPerMM) + "," +
                       std::to_string(clip.m_nBaseSize) + "," + std::to_string(sizes) + "," +
                       std::to_string(clip.m_points.size());
    for (std::size_t i = 0; i < clip.m_points.size(); ++i) {
        for (int s = 0; s < sizes; ++s) {
            const CPoint p = s < static_cast<int>(clip.m_points[i].size()) ? clip.m_points[i][static_cast<std::size_t>(s)]
                                                                           : CPoint(0, 0);
            text += "," + std::to_string(p.x) + "," + std::to_string(p.y);
        }
        // "%lf" with six decimals, always with a decimal point.
        text += "," + FixedText(clip.m_angles[i], 6);
    }
    return text + ",";
}

bool ParseGradeClipText(const std::string& whole, CGradeClip* clip) {
    if (whole.size() > kGradeClipMaxBytes) return false;
    std::string_view text(whole);
    CGradeClip fresh;
    int sizes = 0, points = 0;
    if (!ClipInt(&text, &fresh.m_nStyleToken) || !ClipInt(&text, &fresh.m_nUnitsPerMM) ||
        !ClipInt(&text, &fresh.m_nBaseSize) || !ClipInt(&text, &sizes) || !ClipInt(&text, &points))
        return false;
    if (fresh.m_nUnitsPerMM <= 0 || sizes < 1 || points < 1 || fresh.m_nBaseSize < 0 || fresh.m_nBaseSize >= sizes)
        return false;
    // Every value takes two bytes at least ("0,"): the counts must fit the text.
    const unsigned long long needed = (static_cast<unsigned long long>(sizes) * 4 + 2) * static_cast<unsigned>(points);
    // Checked before the resizes, so a few header digits cannot demand a huge allocation. Three
    // sizes and two points need (3*4+2)*2 = 28 bytes after the header; even the largest int counts
    // do not overflow 64 bits.
    if (needed > text.size()) return false;
    fresh.m_points.resize(static_cast<std::size_t>(points));
    fresh.m_angles.resize(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) {
        std::vector<CPoint>& list = fresh.m_points[static_cast<std::size_t>(i)];
        list.reserve(static_cast<std::size_t>(sizes));
        for (int s = 0; s < sizes; ++s) {
            CPoint p;
            if (!ClipInt(&text, &p.x) || !ClipInt(&text, &p.y)) return false;
            list.push_back(p);
        }
        if (!ClipDouble(&text, &fresh.m_angles[static_cast<std::size_t>(i)])) return false;
    }
    *clip = std::move(fresh);
    return true;
}

void AdaptGradeClip(CGradeClip* clip, int sizes, int base, int unitsPerMM) {
    if (sizes < 1) return;
    for (std::vector<CPoint>& list : clip->m_points) {
        if (list.empty()) list.push_back(CPoint(0, 0));
        if (static_cast<int>(list.size()) < sizes) list.resize(static_cast<std::size_t>(sizes), list.back());
        // Align the base sizes: put copies of the first value in front, or drop
        // values from the front, but never the last one.
        int from = clip->m_nBaseSize;
        // Moving {1,2,3} from base 0 to base 1 in four sizes: padded to {1,2,3,3}, a copy in front
        // makes {1,1,2,3,3}, and the last resize leaves {1,1,2,3}.
        for (; from < base; ++from) list.insert(list.begin(), list.front());
        for (; from > base && list.size() > 1; --from) list.erase(list.begin());
        list.resize(static_cast<std::size_t>(sizes), list.back());
        if (unitsPerMM > 0 && clip->m_nUnitsPerMM > 0 && unitsPerMM != clip->m_nUnitsPerMM)
            for (CPoint& p : list)
                p = CPoint(ScaledClipValue(p.x, unitsPerMM, clip->m_nUnitsPerMM),
                           ScaledClipValue(p.y, unitsPerMM, clip->m_nUnitsPerMM));
    }
    // Written after the loop because each list is shifted and scaled from the old base and units.
    clip->m_nBaseSize = base;
    if (unitsPerMM > 0) clip->m_nUnitsPerMM = unitsPerMM;
}
