// The scale tool: a line or the distance between two points is measured on
// the work, the scale dialog takes the length it should have (or the ratio),
// and the pieces (about the centre of each one's box) or the whole drafting
// area (about the model origin) are scaled by the ratio: the base size
// scales, every other size keeps its grade difference to it.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

class CGStyle;
class CGPattern;

constexpr int kCursorScale = 972;

// A model value scaled, truncated toward zero.
int ScaleModelValue(int value, double factor);
// Whether a factor can be applied at all: a finite number above 0.
bool IsUsableScaleFactor(double factor);
// Whether scaling the drafting area, or the pieces, by the factor keeps
// every point within what a design file holds.
bool DraftingScaleFits(const CGStyle* style, double factor);
bool PiecesScaleFit(const std::vector<CGPattern*>& pieces, double factor);
// The pieces a scope names: the piece itself, the shown pieces or every
// piece of the style; never a shadow piece.
std::vector<CGPattern*> ScaleScopePieces(CGStyle* style, CGPattern* piece, int scope);
// The scaling itself; no undo entry, no checks.
void ScaleDraftingBy(CGStyle* style, double factor);
void ScalePieceBy(CGPattern* piece, double factor);

class CTScale : public CTKSTool {
public:
    CTScale() { Reset(); }
    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    void Draw(CDC* dc) override;

    // One undo entry and the scaling, unless the factor is unusable or would
    // carry a point out of range: then nothing changes and nothing is pushed.
    bool ScaleDrafting(CGStyle* style, double factor);
    bool ScalePieces(int scope, double factor);

    CPickInfo m_FirstPick;

private:
    // The measure is complete: the dialog, the scaling on OK, a reset.
    void Measured(CGPattern* piece, int length);
    CGPattern* m_pMeasuredPiece = nullptr;
};
