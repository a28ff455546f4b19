// The piece variant of the spread-dart tool: the user picks a run of one
// border curve (the cap: segments one by one or in a window, or its two end
// control points), then optionally assistant lines that run from the cap into
// the piece; a right click places the darts or pleats (along the lines, else
// evenly along the cap) and opens the insert-dart dialog with a live preview
// of the base size. On OK the cap is rewritten in every size with its
// openings, and one V-dart or knife pleat is added per opening with its line
// (or, smoothed, the cap is only widened). One undo entry per run; every
// failure and Cancel roll it back.
#pragma once

#include "tools/darts/SpreadDartVariant.h"

#include <functional>
#include <vector>

class CGPCurve;
class CGPCtrlPoint;
class CGVDart;
class CGKnifePleat;

class CTPTNSpreadDart : public CTSpreadDartVariant {
public:
    static constexpr const char* kClassName = kSpreadPieceClass;

    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 0; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override {}
    void Finish() override;
    int UndoStep() override { return 1; }
    int CanUndoStep() override { return 1; }
    void Draw(CDC* dc) override;

    // ---- choosing the cap.
    // The entry of the list with the segment's two end control points.
    static int FindCapSegment(const CLineRef& segment, const std::vector<CLineRef>& list);
    // The segments chained end to end from the first usable one; the others dropped.
    static void ChainCapSegments(std::vector<CLineRef>& list);
    // The curve's segments (or parts of them) from a to b along the curve.
    static void CollectCapSegments(int size, CGPCtrlPoint* a, CGPCtrlPoint* b, std::vector<CLineRef>& out);
    // Every spread line made to begin on the cap in every size (the undo
    // entry pushed before the first change), then ordered along the cap.
    int FitSpreadLinesToCap(CGPCtrlPoint* start, CGPCtrlPoint* end, std::vector<CGDPLine*>& lines, int* undoPushed);
    // Every primitive of the line's piece that stands on the line, deleted.
    static void DeleteLineUsers(CGDPLine* line);

    // ---- the spread after OK (1 when the piece changed).
    int SpreadInSegment(const CInsertDartSegmentDlg& dlg);
    int SpreadAtLines(const CInsertDartLineDlg& dlg);

    bool OnPiece() const override { return true; }
    int WriteSegmentSpread(CInsertDartSegmentDlg& dlg) override { return SpreadInSegment(dlg); }
    int WriteLineSpread(const CInsertDartLineDlg& dlg) override { return SpreadAtLines(dlg); }

    std::vector<CLineRef> m_CapSegments;
    CGPCtrlPoint* m_CapStart = nullptr;
    CGPCtrlPoint* m_CapEnd = nullptr;

private:
    CGPCurve* CapCurve() const;
    // A control point of the cap's curve by its own mark, in the base size.
    void CtrlPointMark(CDC* dc, const CGPCtrlPoint* point) const;
    // The other sizes' elements built and opened like the base size's, then
    // the whole spread written; 0 (the caller rolls back) when a size fails.
    // endsFromParts: the spread covers only the elements' parts (an even
    // division keeps a head and a tail off), not the whole cap.
    using SizeBuilder = std::function<int(int size, const CPointList& cap, CSpreadElementList& out)>;
    int SpreadEverySize(int kind, int direction, int moveLines, bool endsFromParts, const SizeBuilder& build,
                        const std::function<void(CSpreadElementList&)>& amounts);
    void JoinCapPolyline();
    void PickPass(UINT flags, CPoint pt, int detail, int pieceKinds, CGPattern* piece);
    void PickHiddenCtrlPoint(UINT flags, CPoint pt, CGPattern* piece);
    // The cap of every size, along the curve from m_CapStart to m_CapEnd.
    std::vector<CPointList> CapsInSizes() const;
    // Writes the spread of every size onto the piece.
    void WriteSpread(CGPCurve* curve, std::vector<CSpreadElementList>& unspread,
                     std::vector<CSpreadElementList>& spreads, std::vector<CPointList>& smooth, int kind,
                     int direction, bool endsFromParts);
    CGVDart* CreateDart(CGPCurve* curve, const std::vector<const CSpreadElement*>& element, int direction);
    CGKnifePleat* CreatePleat(CGPCurve* curve, const std::vector<const CSpreadElement*>& element, int direction);
    CGDPLine* MakeElementLine(CGPattern* piece, const CSpreadElement& element);
    // The opening's line (fitted in every size) and its two ends on the curve.
    bool BeginOpening(CGPCurve* curve, const std::vector<const CSpreadElement*>& element, CGDPLine** line,
                      CGPCtrlPoint** a, CGPCtrlPoint** b);
};
