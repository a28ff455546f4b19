// The photo window's cut and join tool: a line is chosen by a click; a
// second click on the same line cuts it there in two, a click on another
// line of the same drawing (or piece) joins the two at their nearest ends,
// within 50 picture pixels, dropping the second line's end within 5.
#pragma once

#include "digitize/photo/OPRTools.h"

class COPRCutJoinTool : public COPRTool {
public:
    using COPRTool::COPRTool;
    void Reset() override;
    int OnMouseMove(UINT flags, int x, int y) override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    void Draw(CDC& dc, int sx, int sy) override;

    COPRVertexList m_FirstVertices, m_SecondVertices;
    COPRPick m_FirstPick, m_SecondPick;
};

// The cut of V at the pick (a vertex inside it, or a point between two);
// false when a part would keep one vertex or fewer.
bool SplitVertexList(const COPRVertexList& v, const COPRPick& pick, COPRVertexList& first, COPRVertexList& second);
// A and B joined at their nearest ends; false beyond 50 pixels or when the
// result has two vertices or fewer.
bool JoinVertexLists(const COPRVertexList& a, const COPRVertexList& b, COPRVertexList& joined);
