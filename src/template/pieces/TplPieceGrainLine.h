// CTplPieceGrainLine: a piece's grain line, a straight segment with its own
// ends in every size (stored in the file, or one pair for all sizes in older
// files). It refers to no drafting element.
#pragma once

#include "template/pieces/TplPieceItem.h"

class CTplPieceGrainLine : public CTplPieceItem {
public:
    explicit CTplPieceGrainLine(CTplPiece* piece);
    CTplPieceGrainLine(CTplPiece* piece, int sx, int sy, int ex, int ey);

    void SetEnds(int sx, int sy, int ex, int ey);
    void SetEndsAt(int size, int sx, int sy, int ex, int ey);
    void GetBaseEnds(CPoint& start, CPoint& end) const {
        start = m_ptBaseStart;
        end = m_ptBaseEnd;
    }
    // Nothing changes for a size outside the arrays.
    void GetEnds(int size, CPoint& start, CPoint& end) const;

    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) override;
    BOOL Load(CArchive& ar) override;
    BOOL StoreShape(int size, CArchive& ar) override;
    BOOL Store(CArchive& ar) override;
    void CopyFrom(const CTplPieceItem& other) override;

private:
    CPoint m_ptBaseStart;
    CPoint m_ptBaseEnd;
    std::vector<CPoint> m_aStart;
    std::vector<CPoint> m_aEnd;
};
