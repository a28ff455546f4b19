// The craft picture library file (".tlb"): one group of drafting elements
// (points, lines of segments, texts) with a 60 x 60 preview, written once and
// placed again on any piece or drafting area. Three layouts are read: the
// current one (version 400, with the units per millimetre it was written in),
// 300-399 (1/10000 mm) and the older ones below 300 (1/100 mm, other records);
// only version 400 is written.
//
// A file is read whole into records before anything is made of it: a short,
// damaged or unknown record refuses the file and leaves the caller's document
// as it was. Every count is bounded by the bytes left.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <string>
#include <vector>

constexpr int kCraftLibraryMagic = 0x504C4942;  // "BILP" on disk
constexpr int kCraftLibraryVersion = 400;

// One segment of a line: its node type and the positions of its nodes.
struct CCraftLibSegment {
    int type = 0;
    std::vector<CPoint> points;
    bool operator==(const CCraftLibSegment&) const = default;
};

struct CCraftLibElement {
    enum EKind { kPoint = 1, kLine = 2, kText = 4 };
    int kind = kPoint;
    CPoint position{0, 0};  // points and texts
    // Lines.
    int lineType = 0;
    int lineWidth = 1;
    int decoration[4] = {1, 0, 0, 0};  // style (1 plain), variant, height, step
    int closed = 0;
    std::vector<CCraftLibSegment> segments;
    // Texts.
    COLORREF colour = 0;
    int visible = 1;
    std::string text;
    LOGFONT font;
    bool operator==(const CCraftLibElement&) const = default;
};

struct CCraftLibrary {
    int version = kCraftLibraryVersion;
    int unitsPerMM = 100;  // of the stored coordinates
    CRect bounds;
    std::vector<std::vector<CPoint>> previews;
    // As stored: texts first, then points and lines.
    std::vector<CCraftLibElement> elements;
};

enum class ECraftLibraryRead { kRead, kEmpty, kNotLibrary, kDamaged };

// The whole file parsed, or the reason it is refused (out is then left alone).
ECraftLibraryRead ReadCraftLibrary(const BYTE* data, std::size_t size, CCraftLibrary* out);

// The preview outlines at the head of a library, for a thumbnail, without
// reading the elements after them: 1 when every outline has a point; 0 for
// no library, a file ending inside the head (the outlines before the end are
// kept), or an outline of no point (its place stays empty, the next outlines
// are read).
int ReadCraftPreviewHead(const BYTE* data, std::size_t size, std::vector<std::vector<CPoint>>* outlines);

// The preview of the elements' polylines: centred on (30, 30), fitted to
// 60 x 60 in the longer direction, repeats dropped. A group of no extent
// previews on (30, 30).
std::vector<std::vector<CPoint>> MakeCraftPreviews(const std::vector<CPointList>& polylines, const CRect& bounds);

// The current layout's bytes (version 400; the library's own units per
// millimetre). Throws CArchiveException (outOfRange) for a value a reader
// would refuse.
std::vector<BYTE> WriteCraftLibrary(const CCraftLibrary& library);

// The library written beside the path and renamed over it when complete; the
// file there stays as it was on any failure (the message of the failure).
bool SaveCraftLibrary(const std::string& path, const CCraftLibrary& library, std::string* error);

// Where a stored coordinate lands for a style of unitsPerMM when the stored
// bounds' top-left corner goes to `drop`: current files scale and truncate
// towards zero before the corner is taken off; older ones scale the offset
// from the corner and round.
CPoint PlaceCraftPoint(const CCraftLibrary& library, int unitsPerMM, CPoint drop, CPoint stored);
// A text's font height (and, in older files, width) at the style's scale.
LOGFONT PlaceCraftFont(const CCraftLibrary& library, int unitsPerMM, const LOGFONT& stored);
