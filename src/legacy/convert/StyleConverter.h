// CStyleConverter: turns a source model that a reader of an older format has
// filled (a drafting template, an oldest design file's container) into
// content of a style: measurement rows, the drafting area's points, lines,
// curves and texts, and pieces.
//
// The converter fills the style it is given: on the open path a new one that
// replaces the open style only when the conversion is done, on a placement the
// current style, whose caller pushed an undo entry first. It keeps the two
// offsets (template: added after scaling, in style units; oldest format:
// added before scaling, in the old model's units) and reaches the frame
// through CConvertHost. The conversion running decides which placement rule
// every position of the algorithms shared by both sources follows.
//
// Every converted coordinate and length goes through Scaled/Place, which note
// a value beyond the design file's range: such a conversion answers 0 and the
// caller throws its result away (a style holding it could never be saved).
#pragma once

#include "platform/Lists.h"
#include "platform/ReadResult.h"
#include "platform/Types.h"

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class CConvertHost;
class CConvertSource;
class CGButtonHole;
class CGDCtrlPoint;
class CGDPPoint;
class CGPCtrlPoint;
class CGMeasure;
class CGPCurve;
class CGNotch;
class CGNotchBase;
class CGPattern;
class CGPPrimitive;
class CGStyle;
class COldEarlyCurve;
class COldEarlyPiece;
class COldElement;
class COldPiece;
class COldPieceDart;
class COldPieceItem;
class COldPoint;
class COldStyle;
class CTplPiece;
class CTplElement;
class CTplPieceAssistCurve;
class CTplPieceBorder;
class CTplPieceButtonHole;
class CTplPieceDart;
class CTplPieceNotch;
class COldPieceNotch;
class COldPiecePleat;
class CTplPiecePleat;
class CTplPieceItem;
class CTplPoint;
class CTplStyle;
struct CSegmentInput;
struct CKindPoint;

// One early point's positions, index = style size; a curve's points in order.
using CKindPointArray = std::vector<CKindPoint>;
using CKindPointTable = std::vector<CKindPointArray>;

// The design points of the piece being converted, in the order they were
// made, with an index by base-size position: the lookups compare every size
// only for the points that share the base-size position. A point's base-size
// position is final when it is added. The index is one flat table of
// positions, each naming its first and last point, and the points sharing a
// position are chained by their list places: a border of 40,000 points made
// no node and no array per position.
class CGDPPointVector {
public:
    explicit CGDPPointVector(int baseSize = 0) : m_nBase(baseSize) {}
    void push_back(CGDPPoint* point);
    // The list place of the first point at that base-size position, then of
    // the next one after place i; -1 for none.
    int FirstAtBase(CPoint p) const;
    int NextAtBase(int i) const { return m_next[static_cast<std::size_t>(i)]; }
    CGDPPoint* operator[](int i) const { return m_list[static_cast<std::size_t>(i)]; }
    std::size_t size() const { return m_list.size(); }
    auto begin() const { return m_list.begin(); }
    auto end() const { return m_list.end(); }
    auto rbegin() const { return m_list.rbegin(); }
    auto rend() const { return m_list.rend(); }

private:
    struct CBaseSlot {
        long long key = 0;
        int first = -1;  // -1: an empty slot
        int last = -1;
    };
    static long long Key(CPoint p) { return (static_cast<long long>(p.x) << 32) ^ static_cast<unsigned int>(p.y); }
    static std::size_t Hash(long long key);
    std::size_t SlotOf(long long key) const;
    void Grow();

    int m_nBase;
    std::vector<CGDPPoint*> m_list;
    std::vector<int> m_next;
    std::vector<CBaseSlot> m_slots;
    std::size_t m_nUsed = 0;
};

class CStyleConverter {
public:
    CStyleConverter(CGStyle* style, CConvertHost* host);
    CStyleConverter(const CStyleConverter&) = delete;
    CStyleConverter& operator=(const CStyleConverter&) = delete;

    // Adds the template's measurement rows, pieces and drafting to the style,
    // its positions offset by (x, y) style units after scaling; a non-zero
    // list flag adds the new pieces to the piece list. 1 when done, 0 when a
    // converted value lies beyond the design file's range (the style then
    // holds a partial conversion the caller discards or undoes).
    int ConvertTemplate(CTplStyle* tpl, int x, int y, int listFlag);
    // The open path into a new empty style: the template's five head texts,
    // its sizes in one group named after its base size, the base size, then
    // ConvertTemplate at (0, 0) without the list, then the tidying a design
    // file's read does (hidden drafting nothing shown stands on goes). Its answer.
    int ConvertTemplateIntoNewStyle(CTplStyle* tpl);
    void ConvertTemplateElements(CTplStyle* tpl);
    // A template piece as a new pattern of the style (already added to it).
    CGPattern* ConvertTemplatePiece(CTplStyle* tpl, CTplPiece* piece);
    // An item of a template piece that stands on its points as a primitive
    // of the pattern (grain line, drill hole, text, point mark, assistant
    // line, buttonhole); other kinds make nothing here.
    void ConvertTemplateItem(CGPattern* piece, CGPCurve* border, CTplPieceItem* item, double scale,
                             CGDPPointVector& points);
    // A notch on the converted border, added to the piece in every size; null
    // for none. The border's darts and pleats are in place first.
    CGNotch* ConvertTemplateNotch(CGPattern* piece, CGPCurve* border, CTplPieceNotch* item, double scale,
                                  CGDPPointVector& points);
    // A notch's values as both sources give them (lengths in source units).
    struct CNotchValues {
        int type, depth, width;
        double angle;
        int display, number, matchX, matchY;
    };
    // One placement for every size: mode 0 at a, 1 and 2 at the ratio from a
    // to b, 3 the distance from a, 4 the distance back from b.
    void PlaceUniformNotch(CGNotch* notch, CGPCurve* border, int mode, CGDPPoint* a, CGDPPoint* b, double ratio,
                           double distance);
    // The attributes (lengths scaled), placed on the polyline, added to the
    // piece (and, unless told otherwise, to every size).
    void FinishNotch(CGPattern* piece, CGNotchBase* notch, const CNotchValues& values, double scale,
                     bool inSizes = true);
    // A dart of any of the ten sub-kinds with its points, lines and, on the
    // outline, the opening's two control points in the border. The caller
    // adds the dart to the piece (null for none).
    CGPPrimitive* ConvertTemplateDart(CGPattern* piece, CGPCurve* border, CTplPieceDart* item, double scale,
                                      CGDPPointVector& points);
    // What a dart of either source gives: its sub-kind, its stored values
    // V1-V15 (at 1-15), the shape points of every style size (none for
    // sub-kinds 16 and 32, which read no shape) in source positions, and its
    // references E1-E3: whether each is there, its base-size source position
    // and its design point (found or made).
    struct CDartInput {
        int subKind = 0;
        int values[16] = {};
        std::vector<std::array<CPoint, 8>> shapes;
        std::function<bool(int)> has;
        std::function<CPoint(int)> basePosition;
        std::function<CGDPPoint*(int)> take;
    };
    static bool DartReadsShapes(int subKind) { return subKind != 16 && subKind != 32; }
    // The dart of the input with its points, lines and opening, placed by the
    // source's rule; null, with nothing made, where a reference is missing or
    // a leg off the border.
    CGPPrimitive* BuildDart(CGPattern* piece, CGPCurve* border, const CDartInput& in, double scale,
                            CGDPPointVector& points);
    // A knife or box pleat with its four points, its line and the border
    // control points where it opens; the caller adds it to the piece.
    CGPPrimitive* ConvertTemplatePleat(CGPattern* piece, CGPCurve* border, CTplPiecePleat* item, double scale,
                                       CGDPPointVector& points);
    // What a pleat of either source gives besides its shapes: the sub-kind
    // (knife 1, 2, 4, 8, box 16, 32), the fold direction and the leg marks
    // (lengths in source units).
    struct CPleatValues {
        int subKind = 0;
        int foldSide = 0, notchCode = 0, notchType = 0, notchDepth = 0, notchWidth = 0;
    };
    // The pleat from shape points 2-5 of every style size (source
    // positions, placed by the source's rule); null, with nothing made,
    // where an opening's point is off the border.
    CGPPrimitive* BuildPleat(CGPattern* piece, CGPCurve* border, const CPleatValues& values,
                             const std::vector<std::array<CPoint, 4>>& shapes, double scale, CGDPPointVector& points);
    CGButtonHole* ConvertTemplateButtonHole(CGPattern* piece, CTplPieceButtonHole* item, double scale,
                                            CGDPPointVector& points);
    // A piece's assistant curve along a drafting curve from one of its points
    // to another: a new design line of the piece and its primitive.
    CGPPrimitive* ConvertTemplateAssistCurve(CGPattern* piece, CTplPieceAssistCurve* item, double scale,
                                             CGDPPointVector& points);
    // The segment description of a template line or curve between a and b
    // (without its per-size polylines, which the caller adds); false for
    // another element.
    bool TemplateSegmentInput(CGPattern* piece, CTplStyle* tpl, CTplElement* element, CTplPoint* a, CTplPoint* b,
                              double scale, CGDPPointVector& points, CSegmentInput& in);
    CGPCurve* ConvertTemplateBorder(CGPattern* piece, CTplPieceBorder* border, double scale, CGDPPointVector& points);
    // A new border in every size of the piece, its control points joined from
    // the segments `next` describes in order: it answers 0 after the last,
    // -1 for a segment that adds nothing and 1 for one it filled in.
    CGPCurve* JoinBorder(CGPattern* piece, double scale, CGDPPointVector& points,
                         const std::function<int(CSegmentInput&)>& next);
    // The seam record of the border's control point on `at` (none there: no
    // record), widths and extension scaled, the corner type mapped.
    void AddSeamValue(CGPCurve* border, CGDPPoint* at, int startWidth, int endWidth, int corner, int extension,
                      double scale);
    class CBorderJoin;
    // The control points of one border segment, in its own order; a design
    // point the outline joined so far already holds keeps its control point
    // (`joined` may be null: nothing joined).
    void ConvertSegment(CGPCurve* border, double scale, const CSegmentInput& in, CGDPPointVector& points,
                        const CBorderJoin* joined, std::vector<CGPCtrlPoint*>& segment);
    // The outline's control points from its segments' lists, joined where
    // they meet (or at the nearest ends), each control point once. The
    // control points joined are found by their design point through an
    // index, and segments go on at either end in their own length: a border
    // of many points joins in a time that grows with their number.
    class CBorderJoin {
    public:
        explicit CBorderJoin(int baseSize) : m_nBase(baseSize) {}
        void Add(std::vector<CGPCtrlPoint*> segment);
        std::vector<CGPCtrlPoint*> Finish();
        // The control point joined so far on the design point (the first
        // one joined); null for none.
        CGPCtrlPoint* Find(const CGDPPoint* point) const {
            const auto found = m_byPoint.find(point);
            return found == m_byPoint.end() ? nullptr : found->second;
        }

    private:
        int m_nBase;
        int m_nState = 0;  // 0 empty, 1 one segment, 2 more
        bool m_bGrowHead = false;
        std::deque<CGPCtrlPoint*> m_list;
        std::unordered_map<const CGDPPoint*, CGPCtrlPoint*> m_byPoint;
    };

    // Shared point and node helpers.
    CGDPPoint* MakePiecePoint(CGPattern* piece, int x, int y, double scale, CGDPPointVector& points, int offsetX,
                              int offsetY);
    CGDPPoint* FindOrAddTemplatePoint(CGPattern* piece, CTplPoint* point, double scale, CGDPPointVector& points,
                                      int offsetX, int offsetY);
    static CGPCtrlPoint* FindOrAddCtrlPoint(const CBorderJoin* joined, CGPCurve* owner, int type, CGDPPoint* point,
                                            CGDPPoint* tangent1, CGDPPoint* tangent2, int grading, int further);
    static CGDCtrlPoint* MakeLineNode(int type, CGDPPoint* point, CGDPPoint* startTangent, CGDPPoint* endTangent,
                                      int shown, int further);

    // 1 when the border passes within the tolerance of `at` in the size.
    static bool LiesOnBorder(CGPCurve* border, CPoint at, int size, double tolerance);
    // The border control point on `point` becomes a grading point of the
    // type (32 an opening's first point, 64 its second); without one, a new
    // control point goes on the segment the point lies on, after its start
    // (32) or before its end (64). Nothing for a point on no segment.
    static void MakeOpeningPoint(CGPCurve* border, CGDPPoint* point, int type, int size, double tolerance);

    // ---- The oldest format.
    // Head texts, sizes (one group named after the old base size, old palette
    // colours) and base size, then measurement rows, pieces (mode 1: the old
    // pieces, each taken out and deleted, then the unused drafting purged;
    // other modes: the early pieces of g_EarlyBlock), the list, the drafting
    // (unless mode 0), the bars and the fit. Positions are offset by (x, y)
    // old units before scaling. 1 when done, 0 when a converted value lies
    // beyond the design file's range.
    int ConvertOldStyle(COldStyle* old, int mode, int x, int y, int listFlag);
    void ConvertOldElements(COldStyle* old);
    CGPattern* ConvertOldPiece(COldStyle* old, COldPiece* piece);
    // An early piece of g_EarlyBlock as a new pattern of the style (already
    // added to it).
    CGPattern* ConvertEarlyPiece(COldEarlyPiece* piece);
    // The outline (a border) or a seam line (kinds 12, 21) of an early curve,
    // already in the piece in every size.
    CGPCurve* ConvertEarlyBorder(CGPattern* piece, const COldEarlyCurve* curve, double scale,
                                 CGDPPointVector& points);
    // One entry per point of an early curve, each one position per early
    // size (the group's order mapped to size indices), carrying the node's
    // whole kind word; a text curve gives none. The walk ends after the
    // ring's node count.
    int BuildEarlyKindPoints(const COldEarlyCurve* curve, CKindPointTable& table) const;
    // The listed design point at the entry's positions (a kind-104 point:
    // in the base size only), else a new one appended to the list.
    CGDPPoint* FindOrAddEarlyPoint(CGPattern* piece, const CKindPointArray& entry, double scale,
                                   CGDPPointVector& points);
    // A new design point at the entry's positions, at the head of the
    // piece's design elements and never shared.
    CGDPPoint* MakeEarlyPoint(CGPattern* piece, const CKindPointArray& entry, double scale);
    // The early details on an outline or seam line, on the border curve `on`
    // made from the early curve `onCurve` and measured along that: notches
    // (kinds 13, 18, 23: four entries each), a V-dart (6, 19, 24) and pleats
    // (7, 20, 25: groups of two edge pairs).
    void ConvertEarlyNotches(CGPattern* piece, CGPCurve* on, const COldEarlyCurve* curve, const COldEarlyCurve* onCurve,
                             double scale, CGDPPointVector& points);
    void ConvertEarlyVDart(CGPattern* piece, CGPCurve* on, const COldEarlyCurve* curve, double scale,
                           CGDPPointVector& points);
    void ConvertEarlyPleats(CGPattern* piece, CGPCurve* on, const COldEarlyPiece* early, const COldEarlyCurve* curve,
                            const COldEarlyCurve* onCurve, double scale, CGDPPointVector& points);
    // The design point of the border curve's control point that lies within
    // the tolerance (model units) of the entry in every size, the nearest in
    // its farthest size winning (the first on a tie); else the listed or new
    // point at the entry.
    CGDPPoint* FindEarlyBorderPoint(CGPattern* piece, CGPCurve* on, const CKindPointArray& entry, double tolerance,
                                    double scale, CGDPPointVector& points);
    // A control point for the point on the border curve: in the first size
    // whose segment passes within 10 mm, a new one after the segment's start;
    // where every size's pick lies on a control point, that of the last size;
    // null where no size picks a segment.
    CGPCtrlPoint* InsertEarlyBorderCtrlPoint(CGPCurve* on, CGDPPoint* point);
    // The border of an old piece from its outline item (null: a border
    // without control points).
    CGPCurve* ConvertOldBorder(CGPattern* piece, COldPieceItem* item, double scale, CGDPPointVector& points);
    // A notch of an old piece on the converted border, always one placement
    // for every size (a negative position measured with A and B swapped);
    // null for none.
    CGNotch* ConvertOldNotch(CGPattern* piece, CGPCurve* border, COldPieceNotch* item, double scale,
                             CGDPPointVector& points);
    // A pleat of an old piece of any of the six sub-kinds, as the template's;
    // the caller adds it to the piece (null for none).
    CGPPrimitive* ConvertOldPleat(CGPattern* piece, CGPCurve* border, COldPiecePleat* item, double scale,
                                  CGDPPointVector& points);
    // A dart of an old piece of any of the ten sub-kinds, as the template's;
    // the caller adds it to the piece (null for none).
    CGPPrimitive* ConvertOldDart(CGPattern* piece, CGPCurve* border, COldPieceDart* item, double scale,
                                 CGDPPointVector& points);
    // An item of an old piece by its kind's row, when the row is of the pass
    // (`late`: the rows converted on the finished outline); kinds without a
    // row make nothing.
    // A fold (a pleat) is returned for the caller to add once all are made.
    CGPPrimitive* ConvertOldItem(CGPattern* piece, CGPCurve* border, COldPieceItem* item, double scale,
                                 CGDPPointVector& points, bool late = false);
    CGDPPoint* FindOrAddOldPoint(CGPattern* piece, COldPoint* point, double scale, CGDPPointVector& points);
    // The segment description of an old line or curve between a and b
    // (without the per-size polylines, which the caller adds); false for
    // another element.
    bool OldSegmentInput(CGPattern* piece, COldElement* element, COldPoint* a, COldPoint* b, double scale,
                         CGDPPointVector& points, CSegmentInput& in);
    // An old position in style units: offset, then scaled.
    CPoint PlaceOld(CPoint p, double scale);
    CPoint GetOldOffset() const { return m_ptOldOffset; }

    // Units per millimetre of the style over the source's.
    double ConversionScale(int sourceScale) const;
    // RoundClamp(v), noting a value beyond the design file's range.
    int Scaled(double v);
    // A template position in style units: scaled, then offset.
    CPoint PlaceTemplate(CPoint p, double scale, int offsetX, int offsetY);
    CPoint GetTemplateOffset() const { return m_ptTemplateOffset; }
    int IsOutOfRange() const { return m_bOutOfRange; }
    CGStyle* GetStyle() const { return m_pStyle; }

    // What a conversion could not place and left out, counted piece by piece
    // for the warning after an open: a dart with a leg farther than the
    // tolerance off the border, a dart whose reference point is missing, a
    // notch that could not be placed, a whole piece holding a value past the
    // design file's range.
    enum ELeftOut { kLeftDartOffBorder, kLeftDartWithoutReference, kLeftNotchUnplaced, kLeftPastRange, kLeftKinds };
    struct CLeftOutPiece {
        const CGPattern* piece = nullptr;
        std::string name;  // as it was when the first item was left out
        int number = 0;    // its place in the style, from 1
        int counts[kLeftKinds] = {};
    };
    void NoteLeftOut(const CGPattern* piece, ELeftOut what);
    const std::vector<CLeftOutPiece>& GetLeftOut() const { return m_leftOut; }
    // The warning an open shows for what was left out: false (and *result
    // untouched) when nothing was.
    bool LeftOutWarning(CReadResult* result) const;
    // A converted piece with a value past the design file's range would make
    // every save of the style fail: those `far` ones (a value beyond the
    // range on the way) and those the save's own check refuses are deleted
    // from the style and from `converted`, each noted by name. False when
    // the conversion made pieces and none is left: the file is refused.
    bool LeaveOutFarPieces(std::vector<CGPattern*>& converted, const std::vector<CGPattern*>& far);

    // The old model's size that serves the style's size `size`.
    int OldSize(const COldStyle* old, int size) const;
    void ConvertOldSizes(COldStyle* old);
    void ConvertOldMeasures(COldStyle* old, double scale);
    // The fabric records of '@'-separated names and counts (trimmed; counts
    // read with atoi and raised to 1, the last serving the names left); a
    // named fabric joins the style's materials.
    void AddFabricsFromTexts(CGPattern* piece, std::string names, std::string counts);

    // The primitives both sources' items make, on points already converted.
    // The early entry's placed positions, one per style size (element 0
    // serving every size when the counts differ).
    std::vector<CPoint> PlaceEarly(const CKindPointArray& entry, double scale);
    // The same into `placed` (its room kept from call to call).
    void PlaceEarly(const CKindPointArray& entry, double scale, std::vector<CPoint>& placed);
    CGDPPoint* NewGradedPiecePoint(CGPattern* piece, const std::vector<CPoint>& placed, CGDPPointVector& points);
    static void AddToPiece(CGPattern* piece, CGPPrimitive* primitive);
    static void AddAssistLine(CGPattern* piece, CGDPPoint* d1, CGDPPoint* d2);
    void AddPieceText(CGPattern* piece, CGDPPoint* anchor, LOGFONT font, const std::string& text, double scale);
    // The buttonhole of a sub-kind from its stored values; null for a
    // sub-kind of none of the nine shapes or values too few for it.
    CGButtonHole* MakeButtonHole(CGPattern* piece, int subKind, const std::vector<int>& values, double angle,
                                 CGDPPoint* anchor, double scale);
    static bool ButtonHoleFits(int subKind, std::size_t values);
    // An assistant curve from its segment description: whole or part of a
    // curve of the sub-kind, marked by kind through markerOf (0 circle, 1 square).
    CGPPrimitive* AddAssistCurve(CGPattern* piece, CSegmentInput& in, const void* start, const void* end,
                                 double scale, CGDPPointVector& points, const std::function<int(const void*)>& markerOf);

private:
    // The template's size that serves the style's size `size`.
    int TemplateSize(const CTplStyle* tpl, int size) const;
    int ConvertMeasures(CTplStyle* tpl, double scale);
    // The drafting of any source, placed by the source's rule.
    void ConvertElements(CConvertSource& source, double scale);
    // A source position by the rule of the conversion running.
    CPoint Place(CPoint p, double scale);
    // A new white, hidden design point of the piece at a placed position in
    // every size.
    CGDPPoint* NewPiecePoint(CGPattern* piece, CPoint placed, CGDPPointVector& points);
    // The listed point at those placed positions in every size, else a new one.
    CGDPPoint* FindOrAddPlaced(CGPattern* piece, const std::vector<CPoint>& placed, WORD colour, int visible,
                               CGDPPointVector& points);
    // Adds a row of each name the style lacks, its value of size i
    // value(k, i) scaled.
    template <class Row, class Value>
    void ConvertMeasureRows(int count, Row&& row, Value&& value, double scale) {
        const int n = GetStyleSizeCount();
        for (int k = 0; k < count; ++k) {
            const auto* m = row(k);
            if (!m) continue;
            // A row of that name keeps its values.
            if (HasMeasure(m->GetName())) continue;
            CGMeasure* added = AddMeasure(m->GetName());
            if (!added) continue;
            for (int i = 0; i < n; ++i) SetMeasureValue(added, i, Scaled(value(m, i) * scale));
        }
    }
    int GetStyleSizeCount() const;
    bool HasMeasure(const std::string& name) const;
    CGMeasure* AddMeasure(const std::string& name);
    static void SetMeasureValue(CGMeasure* row, int size, int value);
    CGStyle* m_pStyle;
    CConvertHost* m_pHost;
    CPoint m_ptTemplateOffset;
    CPoint m_ptOldOffset;
    // Which rule Place follows: the template's (0) or the oldest format's (1).
    int m_bOldRule = 0;
    int m_bOutOfRange = 0;
    std::vector<CLeftOutPiece> m_leftOut;
    // The early border points' placed positions, reused point after point.
    std::vector<CPoint> m_earlyPlaced;
};
