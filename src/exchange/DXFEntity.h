// CDXFEntityReader: the entities of a DXF file as other systems write them.
// An entity is its 0 group and every group-code/value pair up to the next 0
// group, in whatever order the writer chose: handles, subclass markers and
// owners stand among the groups the readers use and are simply not asked
// for; the application blocks of group 102 and the extended data (codes 1000
// and up) are dropped; codes may be padded with blanks; a comment (999)
// before the first entity is skipped. The reader also takes the text
// encoding from the header ($DWGCODEPAGE, $ACADVER) and hands every value
// out in UTF-8, so the imports never see the file's own bytes.
#pragma once

#include "exchange/DXFLineSource.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CDXFGroup {
    int code = 0;
    int line = 0;  // the file line of the value
    std::string value;
};

// The groups of one vertex of a polyline or spline: its x, its y (the code
// ten above x's) and the bulge (42) that follows them, when there is one.
struct CDXFVertexGroups {
    const CDXFGroup* x = nullptr;
    const CDXFGroup* y = nullptr;
    const CDXFGroup* bulge = nullptr;
};

class CDXFEntity {
public:
    std::string type;                // the 0 group's value, trimmed, in capitals
    std::vector<CDXFGroup> groups;   // the rest, in file order
    int line = 0;                    // the file line of its type (the 0 group's value)
    bool lostCharacters = false;     // a text held bytes its encoding cannot read

    bool Is(const char* word) const { return type == word; }
    // The first group of the code; nullptr when there is none.
    const CDXFGroup* Group(int code) const;
    // Its value.
    const std::string* Find(int code) const;
    // Every x of the code with the y after it, in file order (an x without
    // its y is passed over), into *out (cleared first, so that a reader
    // keeps one list for all its entities).
    void Vertices(int xCode, std::vector<CDXFVertexGroups>* out) const;
    std::vector<CDXFVertexGroups> Vertices(int xCode) const;
    // The first group's value trimmed; "" when there is none.
    std::string Text(int code) const;
    bool Has(int code) const { return Find(code) != nullptr; }
    // True when the group right after the first group of code `after` has the code `next`.
    bool Follows(int after, int next) const;
    // The layer (group 8) as a number: "1", " 1", "L1", "Layer 1" and the
    // names of the pattern layers ("BOUNDARY", "GRAIN" ...) give their
    // numbers; -1 for a layer without one.
    int Layer() const;
};

// The number of a layer name as above; -1 when it has none.
int DXFLayerNumber(const std::string& name);

class CDXFEntityReader {
public:
    // Groups one entity may hold: a polyline of every point the readers take
    // fits many times over; past it the entity is refused as too large.
    static constexpr std::size_t kMaxGroups = 4'000'000;
    // Groups kept for a replay (below) at most, about 25 bytes each (16 and
    // the value's bytes): past them the pass goes on without keeping and
    // Rewind reads the file again.
    static constexpr std::size_t kMaxKeptGroups = 4'000'000;

    explicit CDXFEntityReader(CDXFLineSource& src, std::size_t maxKeptGroups = kMaxKeptGroups)
        : m_src(src), m_nMaxKeptGroups(maxKeptGroups) {}

    // The next entity; false at the end of the file or when an entity holds
    // more than kMaxGroups groups (TooLarge then tells).
    bool Next(CDXFEntity* entity);
    bool TooLarge() const { return m_bTooLarge; }
    // Back to the start; the encoding found stays. After a whole pass of
    // NextKept the kept entities are handed out again (each once), exactly
    // as a second reading of the file would give them, without reading it
    // again. The file is read again instead when the entities were too many
    // to keep, a Next came between, or a header named the encoding after a
    // text had been decoded (a second reading decodes that text anew).
    void Rewind();
    // The next entity, kept for the replay after Rewind; nullptr at the end
    // (or when Next would be false). Valid until the next call. It keeps
    // only from the start of the file.
    const CDXFEntity* NextKept();
    // The file line last read (counted as read, so asking costs nothing).
    int LineNumber() const { return m_nLine; }
    // The encoding the file's header named ("" before the header or without one).
    const std::string& CodePage() const { return m_strCodePage; }
    // The file's text in UTF-8 as the header's encoding reads it (for the
    // files that travel with this one and say no encoding of their own).
    std::string ToUtf8(const std::string& bytes) const;

private:
    bool Read(CDXFEntity* entity);
    bool ReadLine(std::string* line);
    bool ReadPair(int* code, std::string* value);
    void SkipBlankBeforeValue(int code, std::string* value);
    bool TakeHeader(const CDXFEntity& header);
    bool Decode(CDXFEntity* entity) const;
    bool NextReplayed(CDXFEntity* entity);
    void StopKeeping();

    // A group kept: its value is length bytes at offset in m_keptText.
    struct CKeptGroup {
        int code;
        int line;
        std::uint32_t offset;
        std::uint32_t length;
    };
    // An entity kept: its groups end at groupsEnd in m_keptGroups (they
    // start where the one before ends); lineAfter is the line number after it.
    struct CKept {
        std::string type;
        int line;
        bool lostCharacters;
        int lineAfter;
        std::size_t groupsEnd;
    };

    CDXFLineSource& m_src;
    bool m_bPending = false;
    std::string m_strPending;
    std::string m_strScratch;  // values read past kMaxGroups
    int m_nPendingLine = 0;
    bool m_bTooLarge = false;
    // The file puts a blank line between a code and its value (seen once
    // where the line after the blank could be no code).
    bool m_bBlankAfterCodes = false;
    int m_nLine = 0;
    std::string m_strCodePage;
    std::string m_strVersion;
    // Keeping: while m_bKeeping every entity read goes to m_kept; m_bKeptWhole
    // once the pass has reached the end with all of them kept. A text decoded
    // before a header named the encoding makes the replay inexact
    // (m_bEncodingLate). m_unkept is the entity NextKept reads into.
    bool m_bKeeping = false;
    bool m_bKeptWhole = false;
    bool m_bDecodedAny = false;
    bool m_bEncodingLate = false;
    std::size_t m_nMaxKeptGroups;
    std::vector<CKept> m_kept;
    std::vector<CKeptGroup> m_keptGroups;
    std::string m_keptText;
    CDXFEntity m_unkept;
    int m_nKeptEndLine = 0;
    // Replaying: the next kept entity to hand out.
    bool m_bReplaying = false;
    std::size_t m_nReplay = 0;
};
