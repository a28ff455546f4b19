// The box pleat (sub-kind 2): folded twice towards the middle. Between its two
// pleat lines lie two quarter lines and a middle line; a visible box pleat
// also shows two outer lines a quarter width beyond the pleat lines. Slashes
// run from the middle line to both pleat lines (hidden) or between each
// quarter line and its outer line (visible). CGBoxPleat (kind 128) may know
// its copy on the seam line, CGSeamLineBoxPleat (0x20000) its source.
#pragma once

#include "model/kinds/GDartPleat.h"
#include "model/kinds/GItemShape.h"

#include <vector>

// Invariant: one shape and one cut shape per size.
class CGBoxPleatBase : public CShapedItem<CGPleat, CGBoxPleatShape, true> {
public:

    void Rebuild(int size) override;
    // Inside or on the pleat's outline in the cached shape (the outer lines
    // included for a visible pleat); the tolerance plays no part.
    int HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) override;
    void FoldIntoBorder(int size, CPointList& border) override;
    int PassesSizeTest(int size) override;

protected:
    CGBoxPleatBase(int kind, CGPattern* piece, int endsInside);
    void WriteFlags(CArchive& ar) const override;
    void ReadFlags(CArchive& ar) override;
    void GetLayout(int size, int cut, CPleatLayout* layout) const override;

private:
    void BuildSlashes(CGBoxPleatShape* shape) const;
    void BuildHiddenSlashes(CGBoxPleatShape* shape) const;

};

class CGSeamLineBoxPleat;

class CGBoxPleat : public CGBoxPleatBase {
public:
    CGBoxPleat(CGPattern* piece, int endsInside) : CGBoxPleatBase(PK_PLEAT, piece, endsInside) {}
    void SetSeamLinePartner(CGSeamLineBoxPleat* partner);
    CGSeamLineBoxPleat* GetSeamLinePartner() const;
};

class CGSeamLineBoxPleat : public CGBoxPleatBase {
public:
    CGSeamLineBoxPleat(CGPattern* piece, int endsInside) : CGBoxPleatBase(PK_SEAM_LINE_PLEAT, piece, endsInside) {}
    // Marks every size changed.
    void SetSources(CGBoxPleat* source, int flag);
    CGBoxPleat* GetSource() const;
    int GetExchangeFlag() const { return m_link.flag; }
};
