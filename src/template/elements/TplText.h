// CTplText: a free text of a drafting template (element kind 8): lines of
// text at an anchor, in a font whose height and width are model units and
// whose escapement turns the text. It refers to nothing and is the same in
// every size; the four corners of its turned box serve bounds and picking.
#pragma once

#include "template/elements/TplElement.h"

#include <string>

class CTplText : public CTplElement {
public:
    CTplText(CTplStyle* style, WORD color);
    CTplText(CTplStyle* style, WORD color, CPoint pos, const std::string& text, const LOGFONT& font);

    void SetAll(CPoint pos, const std::string& text, const LOGFONT& font);
    void GetAll(CPoint& pos, std::string& text, LOGFONT& font) const;
    std::string GetText() const { return m_strText; }
    // The corners of the turned box: anchor, top-right, bottom-right, bottom-left.
    void GetCorners(CPoint& topRight, CPoint& bottomRight, CPoint& bottomLeft) const;
    void Layout();
    int ContainsPoint(int x, int y) const;

    CRect GetBounds(int size) override;
    int GetReferences(std::vector<CTplElement*>& out) const override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void DrawHighlight(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;

private:
    void DrawText(CDC* dc, const CViewTransform& view, int colour);

    CPoint m_ptPos;
    std::string m_strText;
    LOGFONT m_lf;
    CPoint m_ptTopRight;
    CPoint m_ptBottomLeft;
    CPoint m_ptBottomRight;
};
