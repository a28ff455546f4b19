// The grade-label tool: adds grade labels to the grade points of pieces (a
// point, a whole curve, a box of points or curves, a piece, or the pieces of a
// scope chosen in the piece dialog), with Shift removes them instead, drags a
// label to a new place, and Delete removes the label under the cursor. A label
// belongs to a border's control point or to an assistant line's node and
// stands at an offset from the point's base-size position. No command reaches
// the tool; it is a class row of the tool catalog.
#pragma once

#include "model/pick/SelItem.h"
#include "tools/TKSTool.h"

#include <vector>

class CGGradeDataLabel;

constexpr int kCursorGradeLabel = 996;
constexpr UINT kPromptGradeLabel = 40129;
constexpr UINT kCaptionCreateGradeLabels = 22051;
constexpr UINT kCaptionDeleteGradeLabels = 22052;

class CTGradeDataLabel : public CTKSTool {
public:
    static constexpr char kClassName[] = "CTGradeDataLabel";

    CTGradeDataLabel();

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnDeleteDown() override;
    int OnDeleteUp() override { return 1; }
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    // A drag goes back with its undo entry; otherwise the tool starts over.
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    int CanUndoStep() override { return m_nStep > 0 || m_bBoxPick; }
    void Draw(CDC* dc) override;

    // The label of the item's point (made when it has none): 10 mm past the
    // last size along the grading, or for an ungraded point on the side where
    // the curve's other points leave room, pushed clear of the other sizes.
    CGGradeDataLabel* CreateLabel(const CSelItem& item);
    // New labels for the grade points among the items that carry none yet;
    // one label a design point over the items and the labels of their pieces.
    void LabelPoints(const std::vector<CSelItem>& items);
    void LabelPiece(CGPattern* piece);
    // The grade points of a border, inner border or assistant curve, in the base size.
    static std::vector<CSelItem> CollectGradePoints(CGPPrimitive* curve);
    // The design points that carry a label in the piece.
    static std::vector<const CGDPPoint*> CollectLabels(const CGPattern* piece);
    static bool DeleteLabel(const CSelItem& item);
    static void DeleteLabels(const std::vector<CSelItem>& items);
    static void DeleteCurveLabels(CGPPrimitive* curve);
    static void DeletePieceLabels(CGPattern* piece);

    int m_nLabelDistance = 0;
    int m_bDeleteMode = 0;
    int m_bAddMode = 1;
    CGGradeDataLabel* m_pLabel = nullptr;
    CGPPrimitive* m_pLabelCurve = nullptr;
    CGPattern* m_pLabelPiece = nullptr;
    CPoint m_ptSavedOffset{0, 0};
    CPoint m_ptGrab{0, 0};
    CPoint m_ptLast{0, 0};
    // Curves a box gathered.
    std::vector<CGPPrimitive*> m_BoxLines;

private:
    // The piece or pieces the press and release picked: the piece under the
    // point, else the dialog's choice.
    void LabelPiecesAt(CPoint pt);
    void ApplyToPiece(CGPattern* piece);
    void PickAt(UINT flags, CPoint pt);
};
