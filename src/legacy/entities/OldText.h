// COldText: a text of the oldest format placed at a model point in a font
// record. It keeps the three other corners of the box its string covers,
// measured on the screen (one pixel a model unit, added to the position
// unconverted) and turned about the position by the font's escapement, so that
// it reports its bounds and is hit inside its box. The string is UTF-8 in
// memory (the file holds GB18030); a face name longer than the record's 31
// bytes is cut on a character boundary. A text refers to no element; the
// reader's purge deletes texts whose string is empty.
#pragma once

#include "legacy/entities/OldElement.h"

#include <string>

class COldText : public COldElement {
public:
    COldText(COldStyle* style, WORD color);
    // Visible, laid out.
    COldText(COldStyle* style, WORD color, CPoint position, std::string text, const LOGFONT& font);

    void GetPosition(CPoint& out) const { out = m_ptPos; }
    void SetPosition(int x, int y);
    void Set(int x, int y, std::string text, const LOGFONT& font);
    void Get(CPoint& position, std::string& text, LOGFONT& font) const;
    std::string GetText() const { return m_strText; }
    const LOGFONT& GetFont() const { return m_lf; }
    // The corners from the position, the string and the font.
    void UpdateExtent();
    // The position, the run corner, the far corner and the rise corner.
    void GetOutline(CPointList& out) const;
    // 1 inside the box or on its edge.
    int HitInside(int x, int y) const;

    // The corners' rectangle, no unit added (the size is not looked at).
    CRect GetBounds(int size) const override;
    int GetReferences(COldElementList& out) const override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    void DrawMarker(int size, CDC* dc, const CViewTransform& view) override;
    COldElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const COldElement* other) override;
    void MarkReferencedUsed() override {}
    void RegisterAsDependant() override {}

private:
    CPoint m_ptPos;
    std::string m_strText;
    LOGFONT m_lf{};
    CPoint m_ptRun;
    CPoint m_ptRise;
    CPoint m_ptFar;
};
