// The move and copy tool: a selection of drafting elements (points, lines,
// texts) or of one piece's contents in one size (assistant curves, point
// marks, texts, drill holes, buttonholes, parts of borders) is carried from a
// start point to an end point in the drafting area or any shown piece,
// flipped on the way when asked. Drafting lines become assistant lines in a
// piece and piece contents become drafting elements outside. Copy is the mode
// at first; Shift switches to move and back, and the mode lasts. The preview
// shows holes by their symbols and texts in their fonts where they will land.
#pragma once

#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "settings/CommandIds.h"
#include "tools/SelectionTaker.h"
#include "tools/TKSTool.h"

#include <map>
#include <string>
#include <vector>

class CGPattern;

class CTMovePaste : public CTKSTool, public CSelectionTaker {
public:
    CTMovePaste();

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnEnterDown() override;
    int OnEnterUp() override { return 1; }
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override {
        Cancel();
        return 1;
    }
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return HasSelection() ? 1 : 0; }
    // The offset dialog's values (view axes) place the end point live.
    void MoveToPoint(int dx, int dy) override;

    // Another tool hands its selection over (the pen's Shift + right click):
    // the lists are taken and the click is replayed as the end of selecting.
    void TakeSelection(const std::vector<CGDPPrimitive*>& elements, const std::vector<CGPPrimitive*>& primitives,
                       const std::vector<int>& sizes, UINT flags, CPoint pt) override;

    bool HasSelection() const {
        return !m_selElements.empty() || !m_selPrimitives.empty() || !m_selBorderParts.empty();
    }
    // The frame of the selection: null for the drafting area.
    CGPattern* SourcePiece() const;
    // Where a source-frame point lands for the current end point (target
    // frame), flips applied; the rule every transfer uses.
    CPoint MapPoint(CPoint p, CGPattern* source, CGPattern* target, CPoint end) const;

    std::vector<CGDPPrimitive*> m_selElements;
    std::vector<CGPPrimitive*> m_selPrimitives;
    std::vector<int> m_selPrimitiveSizes;
    std::vector<CLineRef> m_selBorderParts;
    int m_borderPartSize = -1;
    int m_placing = 0;
    CPoint m_startPoint{0, 0};
    CPoint m_currentPoint{0, 0};
    int m_copyMode = 1;
    int m_shiftHeld = 0;
    int m_flipH = 0;
    int m_flipV = 0;
    int m_hasHoles = 0;

    // The four transfers that end a gesture (the undo entry already pushed).
    void TransferDraftToDraft(CPoint end);
    void TransferDraftToPiece(CGPattern* target, CPoint end);
    void TransferPieceToPiece(CGPattern* source, CGPattern* target, CPoint end);
    void TransferPieceToDraft(CGPattern* source, CPoint end);

    // A text of the preview with the font it is drawn in.
    struct CTextFont {
        std::string m_strText;
        LOGFONT m_Font{};
    };
    // One item of the preview, in the source frame with the flips applied.
    struct CPreviewItem {
        enum EKind { kOutline, kDot, kText, kDrill, kButtonHole };
        EKind m_eKind = kOutline;
        CPointList m_Points;  // the outline, or the one position of the others
        int m_nLineType = 0;
        CTextFont m_Text;               // kText
        CGDrillAttr m_Drill;            // kDrill
        CGButtonHoleAttr m_ButtonHole;  // kButtonHole: its angle flipped
    };

private:
    void SetPickFilter();
    void Toggle(CGDPPrimitive* element);
    void Toggle(CGPPrimitive* primitive, int size);
    void ToggleBorderPart(const CLineRef& part, int size);
    void EndSelection(UINT flags, CPoint pt);
    void BuildPreview();
    // The two flip axes through the start point: their directions in the frame.
    void FlipAxes(CGPattern* frame, CPoint* up, CPoint* right) const;
    void Flip(CPoint* p, CGPattern* frame) const;
    // A buttonhole's angle (degrees) turned as the flips mirror its shape.
    double FlipAngle(double degrees, CGPattern* frame) const;
    // A one-point item at p, flipped.
    CPreviewItem& AddPreviewAt(CPreviewItem::EKind kind, CPoint p, CGPattern* source);
    void AddHolePreview(CGPPrimitive* hole, int size, CGPattern* source);
    void DrawPreviewItem(CDC* dc, const CPreviewItem& item, CGPattern* source, CSize move) const;
    void FlipList(CPointList* points, CGPattern* frame) const;
    // The pick's point in the source frame.
    CPoint PickInSourceFrame(const CPickInfo& pick) const;
    int RunOffsetDialog();

    // Copies made in one transfer: a shared point or line is copied once.
    CGDPPoint* CopyPoint(CGDPPoint* point, CGPattern* target, bool baseOnly, std::vector<CGDPPoint*>* newPoints);
    // A line's tangent point: every size, shown in white like the handles the
    // line tools draw.
    CGDPPoint* CopyHandle(CGDPPoint* point, CGPattern* target, std::vector<CGDPPoint*>* newPoints);
    CGDPLine* CopyLine(CGDPLine* line, CGPattern* target, bool baseOnly, std::vector<CGDPPoint*>* newPoints);
    CGDPLine* BorderPartLine(const CLineRef& part, CGPattern* target, bool baseOnly,
                             std::vector<CGDPPoint*>* newPoints);
    void MapNewPoints(const std::vector<CGDPPoint*>& points, CGPattern* source, CGPattern* target, CPoint end);
    void ClearCopyMaps();
    std::map<CGDPPoint*, CGDPPoint*> m_pointMap;
    std::map<CGDPLine*, CGDPLine*> m_lineMap;

    std::vector<CPreviewItem> m_preview;
};
