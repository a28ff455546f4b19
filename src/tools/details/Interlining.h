// The interlining tool: border segments of pieces (one click, a box, or a
// whole piece) become new interlining pieces. A closed run (a whole border)
// gives a piece whose outline follows the run moved inward or outward by the
// fold distance in every size; an open run gives a strip of that width along
// it on the inner side. The source piece gets the inner edge as a fold line
// with a label, and a strip optionally hatching across it. One undo entry
// covers every piece one confirmation makes.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/details/InterliningDlgs.h"
#include "tools/TKSTool.h"

#include <string>
#include <vector>

class CGBorder;
class CGDPPoint;
class CGPattern;
class CGPCtrlPoint;
class CGPCurve;
class CGAssistantCurve;
class CGPatternText;

class CTInterlining : public CTKSTool {
public:
    static constexpr const char* kClassName = "CTInterlining";

    CTInterlining();
    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    // Builds the pieces of the picked segments (after a confirmed dialog).
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return !m_Picked.empty() || m_bBoxPick ? 1 : 0; }

    // ---- the chain offset (also used by the strip).
    // One offset polyline per segment (side 0 left of travel, the inside of a
    // counter-clockwise outline), the neighbours joined; a closed run whose
    // offset does not close again comes back with every polyline empty.
    static void OffsetChain(int u, const std::vector<CPointList>& segments, int side, int distance,
                            std::vector<CPointList>* out);
    static void OffsetPolyline(int u, const CPointList& polyline, int side, int distance, CPointList* out);
    // Hatch lines on the source piece across the strip between the run and
    // the offset line: up to count lines spacing apart at the angle (degrees)
    // to the offset line, the middle one through the offset line's midpoint.
    void HatchStrip(CGPattern* source, const CPointList& run, const CPointList& offset, int count, int spacing,
                    double angle);

    // ---- state.
    int m_nWorkSize = -1;
    int m_nFoldDistance = 0;
    int m_nSeamReduction = 0;
    int m_nGrainDirection = 0;
    std::string m_strNameSuffix;
    std::vector<CLineRef> m_Picked;
    int m_bKeepSeam = 0;
    CInterliningDlg m_Dlg;
    CPoint m_ptCursor{0, 0};

private:
    void AddWholePiece(CGPattern* piece);
    // The dialog, then Finish or a reset.
    void Confirm();
    // One connected run of one curve out of the picks (empty when the
    // curve's picks do not connect; they are dropped then).
    std::vector<CLineRef> TakeChain();
    void MakeInterlining(const std::vector<CLineRef>& chain);
    void MakeOffsetPiece(const std::vector<CLineRef>& chain);
    void MakeStrip(const std::vector<CLineRef>& chain);
    // A new piece with the source piece's data, in the style and the piece list.
    CGPattern* NewPieceLike(CGPattern* source);
    // The name suffix or "衬" as a text at the point on the source piece, in
    // the sizes given (-1 every size).
    CGPatternText* LabelOnSource(CGPattern* source, CPoint at, int onlySize);
    // A design line on the source piece through the points (node types by
    // the segment type), as an assistant curve in one size or every size.
    CGAssistantCurve* MarkFoldLine(CGPattern* source, const std::vector<CPointList>& parts,
                                   const std::vector<int>& types, int onlySize);
    // The strip's inner edge on the source piece: a design line through the
    // strip's control points (base-size places, in every size) from the one
    // nearest q forward to the one nearest p, bending where they bend.
    CGAssistantCurve* FoldLineOnSource(CGPattern* source, CGPCurve* strip, int base, CPoint q, CPoint p);
    int UnitsPerMM() const;
};
