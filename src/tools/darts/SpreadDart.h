// The insert-darts-and-pleats tool: a click on an edge (a drafting line or a
// piece curve) or a window dragged over edges hands every further event to
// its drafting or piece variant, found in the tool catalog by class; the
// variants and the insert-dart dialogs spread through this tool's services
// (the stateless functions of SpreadElement.h, in this style's units). The
// tool itself pushes no undo entry and makes no primitive.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"
#include "tools/darts/SpreadElement.h"

#include <vector>

constexpr int kSpreadDartCursor = 737;
// The variants, by class.
inline constexpr const char* kSpreadDesignClass = "CTDesignSpreadDart";
inline constexpr const char* kSpreadPieceClass = "CTPTNSpreadDart";

class CTSpreadDart : public CTKSTool {
public:
    CTSpreadDart();

    void Reset() override;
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

    // The engaged variant, null while the tool works by itself.
    CTSpreadDart* Variant() const { return dynamic_cast<CTSpreadDart*>(GetHelper()); }

    // ---- the spreading services, in the current style's units.
    int SpreadElements(CSpreadElementList& elements, int kind, int fold, int reform, CPointList& samples,
                       CPointList& curve) const;
    int WidthFromAngle(const CSpreadElement& element, double angle) const;
    void FormDartLegs(CSpreadElementList& elements, int reform) const;
    void BuildFoldCaps(CSpreadElementList& elements, int fold, int reform) const;
    void BuildPleatLines(CSpreadElementList& elements, int fold, int count, int start, int spacing) const;
    void ReapplyFinish(const CSpreadElementList& templ, CSpreadElementList& working, int kind, int fold,
                       int reform) const;
    double OpeningAngle(const CSpreadElement& element) const;
    int BuildEvenElements(const CPointList& outline, int count, int headDistance, int tailDistance, int length,
                          CSpreadElementList& out) const;
    // The undo entry is this tool's, pushed before the first line changes.
    int BuildLineElements(int size, const CPointList& outline, std::vector<CGDPLine*>& lines, int* undoPushed,
                          CSpreadElementList& out);
    void FitDesignLine(int size, CGDPLine* line, CPoint head, CPoint tail) const;
    void FitPickedCurves(CSpreadElementList& elements) const;
    void DrawElement(CGPattern* piece, CDC* dc, const CSpreadElement& element, COLORREF colour) const;

    // ---- state the variants and the dialogs share.
    int m_nMode = 0;
    CPointList m_Outline;
    std::vector<CObject*> m_Variants;
    CSpreadElementList m_Template;
    CSpreadElementList m_Working;
    CPointList m_Samples;
    CPointList m_Curve;

private:
    // The variant of the class engaged (deactivated, activated, owned by this
    // tool); null, with "not available yet" shown, when it is not built.
    CTSpreadDart* Engage(const char* className);
    int PickPass(UINT flags, CPoint pt, int kinds, int detail, int elementKinds, int pieceKinds);
};
