// Small readers of the design file's fixed-width values, so that a body reads
// as its field table: one call per stored field.
#pragma once

#include "platform/Archive.h"

#include <algorithm>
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

// A digest of stored bytes (FNV-1a, 64 bits): whether a record written now is
// the one read, without keeping the record. Eight bytes a step, so that a
// large file's records cost little; bytes may come in pieces of any length
// (the words are taken from the start of the whole), and the digest counts
// the length it was begun with.
class CStoredDigester {
public:
    explicit CStoredDigester(unsigned long long length) : m_hash(14695981039346656037ULL ^ length) {}
    void Add(const BYTE* bytes, std::size_t count) {
        while (count && m_pending) {
            m_word[m_pending++] = *bytes++;
            --count;
            if (m_pending == 8) {
                TakeWord(m_word);
                m_pending = 0;
            }
        }
        for (; count >= 8; bytes += 8, count -= 8) TakeWord(bytes);
        for (; count; --count) m_word[m_pending++] = *bytes++;
    }
    unsigned long long Finish() const {
        unsigned long long h = m_hash;
        for (std::size_t i = 0; i < m_pending; ++i) h = (h ^ m_word[i]) * kPrime;
        return h;
    }

private:
    static constexpr unsigned long long kPrime = 1099511628211ULL;
    void TakeWord(const BYTE* bytes) {
        unsigned long long word = 0;
        std::memcpy(&word, bytes, 8);
        m_hash = (m_hash ^ word) * kPrime;
    }
    unsigned long long m_hash;
    BYTE m_word[8] = {};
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
