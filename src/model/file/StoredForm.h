// Small readers of the design file's fixed-width values, so that a body reads
// as its field table: one call per stored field.
#pragma once

#include "platform/Archive.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

// Files from this version on store the seam-line partners and sources of
// borders, notches, darts and pleats.
inline constexpr int kVersionSeamPartners = 104;

inline int ReadInt32(CArchive& ar) {
    int v = 0;
    ar >> v;
    return v;
}

inline DWORD ReadDword(CArchive& ar) {
    DWORD v = 0;
    ar >> v;
    return v;
}

inline double ReadDouble(CArchive& ar) {
    double v = 0.0;
    ar >> v;
    return v;
}

// A stored angle or offset in double: a NaN or an infinity (a damaged file)
// gives the fallback, so that no sum, comparison or rounding meets it.
inline double ReadFiniteDouble(CArchive& ar, double fallback) {
    const double v = ReadDouble(ar);
    return std::isfinite(v) ? v : fallback;
}

// A stored view scale: one that is no number or not above zero gives the
// fallback, as the view does for a scale it cannot show.
inline double ReadViewScale(CArchive& ar, double fallback) {
    const double v = ReadDouble(ar);
    return std::isfinite(v) && v > 0.0 ? v : fallback;
}

// The bytes a writer stores, through an archive over memory; expectedBytes
// is room made beforehand (0: none).
template <class Write>
std::vector<BYTE> ArchiveBytes(Write write, std::size_t expectedBytes = 0) {
    CMemFile file;
    file.Reserve(expectedBytes);
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    return file.Detach();
}

// A digest of stored bytes (64 bits): whether a record written now is the one
// read, without keeping the record. Eight lanes of eight-byte words, so that
// the multiplications of one word do not wait on those of the one before and
// a large file's records cost little; bytes may come in pieces of any length
// (the words and their lanes are taken from the start of the whole), and the
// digest counts the length it was begun with and the bytes it was given. It
// is never stored: only digests taken in one run of the program are compared.
class CStoredDigester {
public:
    explicit CStoredDigester(unsigned long long length)
        : m_lanes{kSeed ^ length} {
        for (std::size_t k = 1; k < kLanes; ++k) m_lanes[k] = m_lanes[k - 1] + kPrime;
    }
    void Add(const BYTE* bytes, std::size_t count) {
        m_total += count;
        if (m_pending) {
            const std::size_t take = std::min(count, kStripe - m_pending);
            std::memcpy(m_stripe + m_pending, bytes, take);
            m_pending += take;
            bytes += take;
            count -= take;
            if (m_pending < kStripe) return;
            TakeStripe(m_stripe);
            m_pending = 0;
        }
        // The lanes in locals: kept in the object, each would be stored and
        // loaded again at every stripe, since the bytes may alias it.
        unsigned long long l0 = m_lanes[0], l1 = m_lanes[1], l2 = m_lanes[2], l3 = m_lanes[3];
        unsigned long long l4 = m_lanes[4], l5 = m_lanes[5], l6 = m_lanes[6], l7 = m_lanes[7];
        for (; count >= kStripe; bytes += kStripe, count -= kStripe) {
            l0 = Step(l0, bytes);
            l1 = Step(l1, bytes + 8);
            l2 = Step(l2, bytes + 16);
            l3 = Step(l3, bytes + 24);
            l4 = Step(l4, bytes + 32);
            l5 = Step(l5, bytes + 40);
            l6 = Step(l6, bytes + 48);
            l7 = Step(l7, bytes + 56);
        }
        m_lanes[0] = l0, m_lanes[1] = l1, m_lanes[2] = l2, m_lanes[3] = l3;
        m_lanes[4] = l4, m_lanes[5] = l5, m_lanes[6] = l6, m_lanes[7] = l7;
        if (count) std::memcpy(m_stripe, bytes, count);
        m_pending = count;
    }
    unsigned long long Finish() const {
        unsigned long long h = m_total * kPrime;
        for (const unsigned long long lane : m_lanes) h = Mix(h ^ Mix(lane));
        for (std::size_t i = 0; i < m_pending; ++i) h = std::rotl((h ^ m_stripe[i]) * kPrime, 29);
        return Mix(h);
    }

private:
    static constexpr std::size_t kLanes = 8;
    static constexpr std::size_t kStripe = 8 * kLanes;
    static constexpr unsigned long long kSeed = 14695981039346656037ULL;
    static constexpr unsigned long long kPrime = 0x9E3779B97F4A7C15ULL;
    // Each step is one to one: two inputs that differ in one word never meet.
    static unsigned long long Step(unsigned long long lane, const BYTE* word) {
        unsigned long long w = 0;
        std::memcpy(&w, word, 8);
        return std::rotl((lane ^ w) * kPrime, 29);
    }
    static unsigned long long Mix(unsigned long long h) {
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDULL;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ULL;
        return h ^ (h >> 33);
    }
    void TakeStripe(const BYTE* bytes) {
        for (std::size_t k = 0; k < kLanes; ++k) m_lanes[k] = Step(m_lanes[k], bytes + 8 * k);
    }
    unsigned long long m_lanes[kLanes];
    unsigned long long m_total = 0;
    BYTE m_stripe[kStripe] = {};
    std::size_t m_pending = 0;
};

inline unsigned long long StoredDigest(const BYTE* bytes, std::size_t count) {
    CStoredDigester digest(count);
    digest.Add(bytes, count);
    return digest.Finish();
}

// A point as two int32 values, x first.
inline CPoint ReadPoint(CArchive& ar) {
    const int x = ReadInt32(ar);
    const int y = ReadInt32(ar);
    return CPoint(x, y);
}

inline void WritePoint(CArchive& ar, CPoint p) { ar << static_cast<int>(p.x) << static_cast<int>(p.y); }

// The fewest bytes a stored design element takes, for element counts of the
// piece and drafting-area records: every element has a kind, colour and
// visibility (12 bytes); a design point adds a position per size and its
// attribute value, a reference line its orientation, position and angle, a
// design line seven fields and its node count.
constexpr ULONGLONG kMinElementHeadBytes = 12;
constexpr ULONGLONG kMinRefLineBytes = kMinElementHeadBytes + 4 + 8 + 8;
constexpr ULONGLONG kMinDesignLineBytes = kMinElementHeadBytes + 7 * 4 + 4;
inline ULONGLONG MinElementBytes(int sizes) {
    const ULONGLONG point = kMinElementHeadBytes + 8ULL * static_cast<ULONGLONG>(sizes > 0 ? sizes : 0) + 8;
    return std::min({point, kMinRefLineBytes, kMinDesignLineBytes});
}

// An int32 record count, checked against the bytes left: a count that cannot
// fit in the rest of the file is a damaged file, never a reason to allocate.
inline int ReadInt32Count(CArchive& ar, ULONGLONG minBytesEach) {
    const int count = ReadInt32(ar);
    ar.CheckCount(count, minBytesEach);
    return count;
}

// Positions and lengths of the model lie within this bound (2.6 m at the
// largest units per millimetre the reader takes), so that the geometry can
// add a few of them in int: a stored value beyond it is a damaged file.
constexpr int kModelValueLimit = 1 << 28;

inline int ReadModelValue(CArchive& ar) {
    const int v = ReadInt32(ar);
    if (v > kModelValueLimit || v < -kModelValueLimit) throw CArchiveException(CArchiveException::badLength, "");
    return v;
}

// The writer's side of ReadModelValue: a value the reader would refuse is
// never written, so that a saved file always opens again. The save is
// refused instead (CArchiveException::outOfRange says why), and the file on
// disk stays as it was.
inline void CheckStorableModelValue(long v) {
    if (v > kModelValueLimit || v < -kModelValueLimit) throw CArchiveException(CArchiveException::outOfRange, "");
}

inline void WriteModelValue(CArchive& ar, int v) {
    CheckStorableModelValue(v);
    ar << v;
}

inline void WriteModelValues(CArchive& ar, std::initializer_list<int> values) {
    for (int v : values) WriteModelValue(ar, v);
}

inline void WriteModelPoint(CArchive& ar, CPoint p) {
    CheckStorableModelValue(p.x);
    CheckStorableModelValue(p.y);
    WritePoint(ar, p);
}

// A font whose height and width are model lengths (texts of the drafting area
// and of pieces): beyond the model range the file is damaged. The face name is
// cut to the font's field on a character boundary.
inline LOGFONT ReadModelFont(CArchive& ar) {
    LOGFONT f;
    f.lfHeight = ReadModelValue(ar);
    f.lfWidth = ReadModelValue(ar);
    f.lfEscapement = ReadInt32(ar);
    f.lfOrientation = ReadInt32(ar);
    f.lfWeight = ReadInt32(ar);
    for (BYTE* b : {&f.lfItalic, &f.lfUnderline, &f.lfStrikeOut, &f.lfCharSet, &f.lfOutPrecision,
                    &f.lfClipPrecision, &f.lfQuality, &f.lfPitchAndFamily})
        ar >> *b;
    f.SetFaceName(ar.ReadCString());
    return f;
}

inline void WriteModelFont(CArchive& ar, const LOGFONT& f) {
    CheckStorableModelValue(f.lfHeight);
    CheckStorableModelValue(f.lfWidth);
    ar << f;
}
