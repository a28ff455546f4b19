// CGGrainLine: the grain line of a piece (primitive kind 4), a straight line
// between two design points of the piece with arrowheads by the piece's grain
// direction and the piece's information texts above and below it, laid out
// and shrunk to fit per size.
#pragma once

#include "model/piece/GPPrimitive.h"

#include <functional>
#include <string>
#include <vector>

class CGDPPoint;

// Expands a label template (codes such as &P, &M) for a size of a piece with
// the piece's label expansion (PatternLabels.h); a test may install another.
using CGrainLabelExpander = std::function<std::string(CGPattern* piece, const std::string& text, int size)>;
void SetGrainLabelExpander(CGrainLabelExpander expander);
std::string ExpandGrainLabel(CGPattern* piece, const std::string& text, int size);

// The arrowhead vector of a line from p1 to p2 (pointing from p1 towards p2)
// under the arrow-size settings, in model units at unitsPerMM.
CDPoint GrainArrowVector(CPoint p1, CPoint p2, int unitsPerMM);

// Ownership: the four design points belong to the piece; the grain line only
// refers to them. Invariant: the per-size arrays hold one entry per size, and
// the two direction points are both present or both absent.
class CGGrainLine : public CGPPrimitive {
public:
    explicit CGGrainLine(CGPattern* piece);
    CGGrainLine(CGPattern* piece, CGDPPoint* start, CGDPPoint* end);

    void SetEnds(CGDPPoint* start, CGDPPoint* end);
    void GetEnds(CGDPPoint** start, CGDPPoint** end) const;
    void SetEndRefs(CGDPPoint* first, CGDPPoint* second);
    void GetEndRefs(CGDPPoint** first, CGDPPoint** second) const;
    void SetTextAcross(int across);
    int GetTextAcross() const { return m_bTextAcross; }

    // The text boxes of a size: top-left, top-right, bottom-left, bottom-right.
    struct CTextBox {
        CPoint corner[4];
        double scale = 1.0;
    };
    const CTextBox& GetUpperBox(int size) const { return m_texts[static_cast<std::size_t>(size)].upper; }
    const CTextBox& GetLowerBox(int size) const { return m_texts[static_cast<std::size_t>(size)].lower; }

    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    void Rebuild(int size) override;
    int HitTestEx(int, int, int, double, CGDPPrimitive**, CGDPPrimitive**, CPoint*, double*) override { return 0; }
    int HitTestPoint(int, int, int, double, CGDPPrimitive**, double*) override { return 0; }
    int HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) override;
    void ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) override;
    void GetElements(CGDPPrimitiveList* list) override;
    int UsesElement(const CGDPPrimitive* element) override;
    void DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                       const CViewTransform& view) override;
    void PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                       const CViewTransform& view) override;
    int Load(CArchive& ar) override;
    int StoreSize(int size, CArchive& ar, int mirrored) override;
    int Store(CArchive& ar) override;
    void CopyFrom(const CGPPrimitive* other) override;
    CGPPrimitive* Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) override;
    void Scale(double factor) override;
    void ResolveRefs() override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;

private:
    int UnitsPerMM() const;
    double TextAngle(int size) const;
    LOGFONT ModelFont() const;
    void LayOutText(int size, const std::string& text, bool upper, CPoint mid, double angle, double room,
                    CTextBox* box) const;
    // The chevrons (three points each) the piece's grain direction asks for.
    std::vector<std::vector<CPoint>> Chevrons(int size) const;

    CGDPPoint* m_pStart = nullptr;
    CGDPPoint* m_pEnd = nullptr;
    int m_bTextAcross = 0;
    CGDPPoint* m_pDirStart = nullptr;
    CGDPPoint* m_pDirEnd = nullptr;
    // Both boxes of a size side by side: one heap block per grain line, not
    // two (a piece of many primitives is opened, freed and walked faster the
    // fewer blocks each one takes).
    struct CSizeTexts {
        CTextBox upper;
        CTextBox lower;
    };
    std::vector<CSizeTexts> m_texts;
    int m_stored[4] = {-1, -1, -1, -1};
};

// Adds the grain line's row to the primitive factory (kind 4).
void RegisterGrainLineKind();

class CGStyle;
// Every grain line of the style is rebuilt in every size at its next use (after
// its settings changed: its arrowheads and texts are laid out when it is built).
void MarkGrainLinesChanged(CGStyle* style);

class CGPattern;
// The one size in which a piece draws its grain line while all its shown
// sizes are drawn: when the grain line is one object in every size that has
// one and its two ends do not move between sizes, the base size when shown,
// else the first shown size above it, else the nearest shown one below; -1
// (every size) otherwise. The work area and the pieces print share it.
int GrainLineDrawSize(CGStyle* style, CGPattern* piece);
