// The V-dart tool (command 24021): it only picks. Its hover shows a border
// control point, a point on a border, an assistant curve of a piece or an
// existing V-dart; a left click hands the operation to the piece variant
// CTVDart_P when that variant's own pick finds something, a right click on an
// assistant curve or a V-dart to the dart adjust tool CTModifyDart. Both are
// found in the tool catalog by class ("Not available yet" while unbuilt);
// from then on every event goes through this tool to the one engaged.
#pragma once

#include "tools/TKSTool.h"

constexpr UINT ID_TOOL_VDART = 24021;
constexpr int kVDartCursor = 602;
constexpr UINT kPromptVDart = 40072;
inline constexpr const char* kVDartPieceClass = "CTVDart_P";
inline constexpr const char* kModifyDartClass = "CTModifyDart";

class CTVDart : public CTKSTool {
public:
    CTVDart();

    // Takes back every undo entry pushed for an unfinished operation, lets
    // the engaged tool go.
    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnDeleteDown() override;
    int OnDeleteUp() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;

    // The tool every event goes to, null while this one picks by itself.
    CTKSTool* Delegate() const { return GetHelper(); }
    // Engages a tool (the smoothing tool after a dart is made), or none.
    void SetDelegate(CTKSTool* tool) { SetHelper(tool); }

    // The nodes run the other way (tangent points swapped).
    static void ReverseLineNodes(CGDPLine* line);
    // A copy of the line in its owner (piece or drafting) on new points at
    // the same positions in every size; null for no line.
    static CGDPLine* CopyLine(CGDPLine* line);

    // ---- shared with the piece variant.
    CGPattern* m_pPiece = nullptr;
    int m_nSize = -1;
    // Undo entries pushed for the unfinished operation; Reset takes them back.
    int m_nUndoCount = 0;

protected:
    // The hover's pick passes; 1 when one found something.
    int Hover(UINT flags, CPoint pt);
};
