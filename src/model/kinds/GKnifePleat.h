// The knife pleat (sub-kind 1): two pleat lines from a border into the piece,
// the cloth between them laid over to one side, a middle line at the half-way
// fold and slashes showing the direction. CGKnifePleat (kind 128) may know its
// copy on the seam line, CGSeamLineKnifePleat (0x20000) its source.
#pragma once

#include "model/kinds/GDartPleat.h"
#include "model/kinds/GItemShape.h"

#include <vector>

// Invariant: one shape and one cut shape per size.
class CGKnifePleatBase : public CShapedItem<CGPleat, CGKnifePleatShape, true> {
public:

    void Rebuild(int size) override;
    // Inside or on the pleat's outline in the cached shape; the tolerance
    // plays no part.
    int HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) override;
    void FoldIntoBorder(int size, CPointList& border) override;
    int PassesSizeTest(int size) override;

protected:
    CGKnifePleatBase(int kind, CGPattern* piece, int endsInside);
    void WriteFlags(CArchive& ar) const override;
    void ReadFlags(CArchive& ar) override;
    void GetLayout(int size, int cut, CPleatLayout* layout) const override;

private:
    void BuildSlashes(CGKnifePleatShape* shape) const;

};

class CGSeamLineKnifePleat;

class CGKnifePleat : public CGKnifePleatBase {
public:
    CGKnifePleat(CGPattern* piece, int endsInside) : CGKnifePleatBase(PK_PLEAT, piece, endsInside) {}
    void SetSeamLinePartner(CGSeamLineKnifePleat* partner);
    CGSeamLineKnifePleat* GetSeamLinePartner() const;
};

class CGSeamLineKnifePleat : public CGKnifePleatBase {
public:
    CGSeamLineKnifePleat(CGPattern* piece, int endsInside) : CGKnifePleatBase(PK_SEAM_LINE_PLEAT, piece, endsInside) {}
    // Marks every size changed.
    void SetSources(CGKnifePleat* source, int flag);
    CGKnifePleat* GetSource() const;
    int GetExchangeFlag() const { return m_link.flag; }
};
