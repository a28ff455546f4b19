// CTplPiecePleat: what every pleat of a template piece shares: its sub-kind,
// empty defaults of the item slots, the operations through which the piece
// folds pleats into its outlines and cuts them, and the helpers the sub-kinds
// draw with. CTplPleatShape (a knife pleat) and CTplBoxPleatShape hold a
// pleat's key points in one size and lay the slanted marks across its folded
// part, cached until the points change.
#pragma once

#include "template/pieces/TplPieceItem.h"

#include "platform/Lists.h"
#include "platform/Types.h"

// The parameters the marks were last laid with.
struct CPleatMarkCache {
    int stale = 1;
    int spacing = 0;
    int count = 0;
    int offset = 0;
    int side = 0;
    // 1 when marks for these parameters are at hand.
    bool Holds(int c, int s, int o, int sd) const {
        return !stale && count == c && spacing == s && offset == o && side == sd;
    }
};

class CTplPleatShape {
public:
    CTplPleatShape() = default;
    explicit CTplPleatShape(const int (&xy)[16]) { SetPoints(xy); }
    // Points 0 and 1 set the marks' slant; 2 -> 3 and 4 -> 5 are the pleat
    // lines; 6 and 7 close the region 2, 6, 4, 5, 7, 3 that carries the marks.
    void SetPoints(const int (&xy)[16]);
    CPoint GetPoint(int i) const { return m_points[i]; }
    void Assign(const CTplPleatShape& other) { *this = other; }
    CRect GetBounds() const;
    CRect GetRotatedBounds(int cx, int cy, double sine, double cosine) const;
    // The marks (first and second ends), laid again only when a parameter
    // or the points changed.
    void GetMarks(int count, int spacing, int offset, int side, CPointList& start, CPointList& end);
    // How often the marks were laid (the cache's own count).
    int GetLayings() const { return m_nLayings; }

private:
    CPleatMarkCache m_cache;
    CPoint m_points[8];
    CPointList m_marksStart;
    CPointList m_marksEnd;
    int m_nLayings = 0;
};

class CTplBoxPleatShape {
public:
    CTplBoxPleatShape() = default;
    explicit CTplBoxPleatShape(const int (&xy)[20]) { SetPoints(xy); }
    // 0 -> 1 the middle line, 2 -> 3 and 4 -> 5 the pleat lines; 6, 7 close
    // the first half (2, 6, 0, 1, 7, 3), 8, 9 the second (0, 8, 4, 5, 9, 1).
    void SetPoints(const int (&xy)[20]);
    CPoint GetPoint(int i) const { return m_points[i]; }
    void Assign(const CTplBoxPleatShape& other) { *this = other; }
    CRect GetBounds() const;
    CRect GetRotatedBounds(int cx, int cy, double sine, double cosine) const;
    // The second half's marks are shifted so that one passes through the
    // point where the first half's marks begin to cross the middle line.
    void GetMarks(int count, int spacing, int offset, int side, CPointList& firstStart, CPointList& firstEnd,
                  CPointList& secondStart, CPointList& secondEnd);
    // Where the first half's marks met the middle line; 0 without one.
    int GetAlignmentPoint(CPoint& out) const;

private:
    CPleatMarkCache m_cache;
    CPoint m_points[10];
    CPointList m_firstStart;
    CPointList m_firstEnd;
    CPointList m_secondStart;
    CPointList m_secondEnd;
    CPoint m_ptAlign;
    int m_bAligned = 0;
};

class CTplPiecePleat : public CTplPieceItem {
public:
    CTplPiecePleat(CTplPiece* piece, int subKind);
    int GetSubKind() const { return m_nSubKind; }

    // Every pleat class keeps its own per-size arrays in step and then calls
    // the item base itself; the base adds nothing here.
    void InsertSize(int) override {}
    void RemoveSize(int) override {}
    CRect GetBounds(int) override { return CRect(0, 0, 0, 0); }
    CRect GetRotatedBounds(int, double, double, double, double) override { return CRect(0, 0, 0, 0); }

    virtual void FoldIntoBorder(int, CPointList&) {}
    virtual void FoldIntoOuterBorder(int, CPointList&) {}
    virtual void CutPlot(int, CPlotJob*, const CViewTransform&, const CPlacement&) {}
    virtual void PlotPlacedPleat(int, CPlotJob*, const CViewTransform&, const CPlacement&) {}

    // The marks with the program's mark settings in the style's length unit.
    void GetKnifeMarks(CTplPleatShape& shape, int side, CPointList& start, CPointList& end) const;
    void GetBoxMarks(CTplBoxPleatShape& shape, int side, CPointList& firstStart, CPointList& firstEnd,
                     CPointList& secondStart, CPointList& secondEnd) const;
    // The notch at a pleat line's end: the leg-notch figure of the darts.
    static void DrawNotch(CDC* dc, const CViewTransform& view, CPoint base, CPoint tip, int type, int width);
    static void PlotNotch(CPlotJob* job, const CViewTransform& view, CPoint base, CPoint tip, int type, int width);
    static int GetNotchCorners(CPoint base, CPoint tip, int width, CPoint corners[4]);

private:
    int m_nSubKind;
};
