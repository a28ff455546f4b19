// The drafting template as a conversion source: its element list, positions
// graded in the template's own sizes and its curves' definitions. A style
// size the template lacks reads the template's base size, so nothing reads
// past a per-size array.
#pragma once

#include "legacy/convert/ConvertSource.h"
#include "legacy/convert/ElementPositions.h"

class CTplElement;
class CTplStyle;

class CTplConvertSource : public CConvertSource {
public:
    explicit CTplConvertSource(CTplStyle* tpl);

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
    int PositionOf(const CTplElement* e) const;

private:
    CTplElement* At(int index) const;

    CTplStyle* m_pTpl;
    // Built once after the reorder: element to list position.
    TElementPositions<CTplElement> m_positions;
};
