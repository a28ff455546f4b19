// The horizontal and vertical line: from a start point to an end point, one
// line along the view's horizontal and one along its vertical, meeting at a
// corner; on a turned piece along the axes as shown. The end comes from a
// click, typed lengths (across, then up or down, toward the cursor's side) or
// the dialog (816) after a free click. A right press turns the corner over.
// The offset point places a point at typed or dialog offsets from a point,
// with or without the two guide lines this tool would draw to it.
#pragma once

#include "settings/CommandIds.h"
#include "tools/editing/Rectangle.h"

class CTHVLine : public CTRectangle {
public:
    CTHVLine();

    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    void Finish() override;
    void Draw(CDC* dc) override;

    // The corner of the current start and end, in the start's frame.
    CPoint Corner() const;

    // 1: the corner lies level with the start; kept across uses.
    int m_bHorizontalFirst = 1;

protected:
    int RunSizeDialog() override;
};

// The two straight lines a to corner and corner to b (two corner nodes each,
// grading): shown design lines of the style, or on a piece hidden lines
// wrapped in assistant curves in every size.
void MakeCornerLines(CGPattern* piece, CGDPPoint* a, CGDPPoint* corner, CGDPPoint* b);

// The offset point has no command of its own: the catalog holds it under its
// class name, and the pen finds it there.
inline constexpr const char* kOffsetPointClass = "CTOffsetPoint";

class CTOffsetPoint : public CTKSTool {
public:
    CTOffsetPoint();

    void Reset() override;
    int OnEnterDown() override;
    int OnEnterUp() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Finish() override;
    void Draw(CDC* dc) override;

    CPickInfo m_RefPick;
    int m_bGuideLines = 0;

protected:
    // The offset dialog (883) from the reference to the current point; IDOK or IDCANCEL.
    virtual int RunOffsetDialog(CPoint reference, CPoint current, CSize* offset);

private:
    // The reference and current points along the view's axes.
    void ShownPoints(CPoint* reference, CPoint* current) const;
};
