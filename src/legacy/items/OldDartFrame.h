// COldDartFrame: the drafting points and formulas an old-format dart is
// placed by, with what every dart does with them alike: records (indices
// resolved by kind, each formula reset to the item's style before it reads),
// references, measurement rows and dimensions, copies into another style by
// index, and the hidden points the piece hands back once the dart is gone.
#pragma once

#include "legacy/entities/OldFormula.h"

#include "platform/Types.h"

#include <vector>

class CArchive;
class COldElement;
class COldMeasure;
class COldDimension;
class COldPiece;
class COldPoint;
class COldStyle;

class COldDartFrame {
public:
    COldDartFrame(int pointCount, int formulaCount, COldStyle* style);

    // Point indices in record order; an index naming no point reads none.
    void LoadPoints(CArchive& ar, const COldStyle* style);
    // Each formula bound to the style anew, then its stored form.
    void LoadFormulas(CArchive& ar, COldStyle* style);
    void StorePoints(CArchive& ar, const COldStyle* style) const;
    void StoreFormulas(CArchive& ar) const;

    void GetElements(std::vector<COldElement*>& out) const;
    int Uses(const COldElement* e) const;
    // 1 when a reference changed (one of another kind reads none).
    int Replace(COldElement* oldElement, COldElement* newElement);
    // The row or dimension by its index in the style; freezing turns every
    // formula using it into its base-size value. 1 when one used it.
    int FreezeMeasure(const COldStyle* style, int row);
    int UsesMeasure(const COldStyle* style, int row) const;
    int FreezeDimension(const COldStyle* style, int index);
    int UsesDimension(const COldStyle* style, int index) const;
    // Points and formulas of a frame of another style, taken by index; the
    // formulas reset to this style first.
    void CopyFrom(const COldDartFrame& other, const COldStyle* from, COldStyle* to);
    void MarkUsed() const;
    void Register(COldPiece* piece) const;
    // The set references that are not visible, for the piece to hand back.
    void GetHiddenPoints(std::vector<COldPoint*>& out) const;

    // The positions at a size: -1 (nothing written) when a reference is
    // missing, 0 when some position could not be computed, else 1.
    int Positions(int size, std::vector<CPoint>& out) const;

    std::vector<COldPoint*> points;
    std::vector<COldFormula> formulas;
};
