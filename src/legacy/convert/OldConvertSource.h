// The oldest format's container as a conversion source: its drafting
// elements, positions graded in the old model's sizes and its curves' points.
// A style size the old model lacks reads its base size, so nothing reads past
// a per-size array. The old splines carry no end conditions.
#pragma once

#include "legacy/convert/ConvertSource.h"
#include "legacy/convert/ElementPositions.h"

#include <vector>

class COldElement;
class COldStyle;

class COldConvertSource : public CConvertSource {
public:
    explicit COldConvertSource(COldStyle* old);

    int GetScale() const override;
    int SourceSize(int size) const override;
    void BuildCurvePolylines(int n) override;
    void PutPointsFirst() override;
    int GetElementCount() const override;
    CHead GetHead(int index) const override;
    CPoint GetPointPosition(int index, int size) override;
    CLineDef GetLineDef(int index) override;
    void GetPolyline(int index, int size, CPointList& out) override;
    void GetCircle(int index, int& centre, int& point) override;
    void GetText(int index, CPoint& position, std::string& text, LOGFONT& font) override;

    // The list position of an element after the reorder; -1 for none.
    int PositionOf(const COldElement* e) const;

private:
    COldStyle* m_pOld;
    // Built once after the reorder: the list in order and element to position.
    std::vector<COldElement*> m_list;
    TElementPositions<COldElement> m_positions;
};
