// A tool harness without a window: a small style installed as the current
// document's, a view scale and origin, a host that records prompts, a document
// that counts undo calls, and helpers that drive a tool with events in view
// pixels. Settings are reset for every test.
#pragma once

#include "model/ModelDocument.h"
#include "model/ModelSettings.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPRefLine.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GNotchBase.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "platform/RecordingDC.h"
#include "geometry/ViewDraw.h"
#include "settings/ViewSettings.h"
#include "tools/TKSTool.h"
#include "SeamLineDropWatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

// The document as tools and the model see it: the style, and undo calls counted.
class CTestToolDocument : public CModelDocument, public CToolDocument {
public:
    void PushUndo() override { ++m_nPushes; }
    CGStyle* GetStyle() const override { return m_pStyle; }
    int SaveUndo() override {
        ++m_nPushes;
        return m_pStyle ? 1 : 0;
    }
    void DropUndo() override { ++m_nUndoDrops; }
    void DropRedo() override { ++m_nRedoDrops; }
    int RollBack() override {
        ++m_nRollBacks;
        return 1;
    }
    CGStyle* m_pStyle = nullptr;
    int m_nPushes = 0, m_nUndoDrops = 0, m_nRedoDrops = 0, m_nRollBacks = 0;
};

class CTestToolHost : public CToolHost {
public:
    void DisengageZoom() override { ++m_nDisengaged; }
    void ShowPrompt(UINT id) override { m_prompts.push_back(id); }
    CPoint GetCursorPos() const override { return m_ptCursor; }
    bool GetViewScreenRect(CRect* rect) const override {
        *rect = m_rcViewScreen;
        return !m_rcViewScreen.IsRectEmpty();
    }
    void InvalidateView() override { ++m_nInvalidated; }
    void InvalidateToolGraphics() override { ++m_nToolGraphics; }
    void ShowToolPanel(CPoint pt) override { m_panelPoints.push_back(pt); }
    void OpenPieceData() override {
        ++m_nPieceDataOpened;
        m_nBarRedrawsAtPieceData = m_nBarRedraws;
    }
    void RedrawBars() override { ++m_nBarRedraws; }
    void RefreshPieceData() override { ++m_nPieceDataRefreshed; }
    // The hand-over as the view runs it, on the test's own current tool.
    void HandOverTo(CTKSTool* tool, int cursorId) override {
        CTKSTool* old = m_pCurrent;
        m_pCurrent = tool;
        if (old && old != tool) old->Deactivate();
        tool->Deactivate();
        tool->Activate();
        m_nHandOverCursor = cursorId;
        SetToolCursor(cursorId);
        tool->OnMouseMove(0, m_ptCursor);
    }
    CTKSTool* GetCurrentTool() const override { return m_pCurrent; }
    bool IsKeyDown(UINT vk) const override { return m_keysDown.count(vk) != 0; }
    // Tool timers run only when a test fires them.
    void StartToolTimer(UINT id, int intervalMs, std::function<void(UINT)> tick) override {
        m_timers[id] = {intervalMs, std::move(tick)};
    }
    void KillToolTimer(UINT id) override { m_timers.erase(id); }
    void EnablePieceGrab(bool enable) override { m_grabEnabled.push_back(enable); }
    std::vector<bool> m_grabEnabled;
    bool FireToolTimer(UINT id) {
        auto it = m_timers.find(id);
        if (it == m_timers.end()) return false;
        auto tick = it->second.second;
        tick(id);
        return true;
    }
    std::map<UINT, std::pair<int, std::function<void(UINT)>>> m_timers;
    CTKSTool* m_pCurrent = nullptr;
    int m_nHandOverCursor = 0;
    std::set<UINT> m_keysDown;
    std::vector<UINT> m_prompts;
    std::vector<CPoint> m_panelPoints;
    CPoint m_ptCursor{0, 0};
    // Where the view lies on the screen; empty: unknown.
    CRect m_rcViewScreen;
    // Full redraws, and repaints of the tools' graphics alone.
    int m_nDisengaged = 0, m_nInvalidated = 0, m_nToolGraphics = 0;
    // The piece data window opened and refreshed.
    int m_nPieceDataOpened = 0, m_nPieceDataRefreshed = 0;
    // The frame's bars redrawn, and how often before the piece data opened.
    int m_nBarRedraws = 0, m_nBarRedrawsAtPieceData = 0;
};

// A three-size style (base size 1) seen at 10 model units (0.1 mm) a pixel
// from the model origin: the pick radius of 10 pixels is 100 units.
// The tool tests' style: sizes S0 to S2, the base size S1, seen at `scale`
// model units a pixel from the model origin.
inline CGStyle* MakeToolStyle(double scale) {
    auto* style = new CGStyle("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < 3; ++i) style->InsertSize(i, "S" + std::to_string(i), RGB(10 * i, 0, 0), 1, "", 0);
    style->SetBaseSize(1);
    style->SetViewport(CViewTransform(scale, CPoint(0, 0)));
    return style;
}

// A drafting line of corner nodes through the points.
inline CGDPLine* AddToolLine(CGStyle* style, const std::vector<CGDPPoint*>& points, COLORREF colour = 0) {
    auto* line = new CGDPLine(style, colour, 1);
    CGDCtrlPointList nodes;
    for (CGDPPoint* p : points) {
        auto* n = new CGDCtrlPoint();
        n->m_pPoint = p;
        n->m_nType = NODE_CORNER;
        nodes.AddTail(n);
    }
    line->SetNodes(nodes);
    style->AddCtrlPoint(line);
    return line;
}

class ToolTest : public ::testing::Test {
protected:
    static constexpr double kScale = 10.0;

    void SetUp() override {
        ResetModelSettings();
        g_PatternSelection.Clear();
        m_style = MakeToolStyle(kScale);
        m_doc.m_pStyle = m_style;
        SetModelDocument(&m_doc);
        SetToolDocument(&m_doc);
        g_ToolHost = &m_host;
    }
    void TearDown() override {
        g_PatternSelection.Clear();
        g_ToolHost = nullptr;
        SetToolDocument(nullptr);
        SetModelDocument(nullptr);
        delete m_style;
    }

    // A drafting point at p in the base size, moved by step·(size - base) in x.
    CGDPPoint* Point(CPoint p, int step = 0) {
        auto* point = new CGDPPoint(m_style, 0, 1);
        for (int s = 0; s < 3; ++s) point->SetPos(s, p.x + step * (s - 1), p.y);
        m_style->AddCtrlPoint(point);
        return point;
    }
    CGDPLine* Line(std::initializer_list<CGDPPoint*> points) { return AddToolLine(m_style, points); }
    // A piece whose border is the polygon through the corners (each a grading
    // corner point, the same in every size unless grown), placed at the offset
    // and turned by the angle (radians) about its first corner.
    CGPattern* Piece(std::initializer_list<CPoint> corners, CPoint offset = CPoint(0, 0), double angle = 0.0,
                     int grow = 0) {
        auto* piece = new CGPattern(m_style);
        m_style->AddPattern(piece);
        auto* border = new CGBorder(piece);
        piece->AddPrimitive(border);
        piece->AddToSize(-1, border);
        int i = 0;
        for (CPoint c : corners) {
            auto* cp = new CGPCtrlPoint(border);
            cp->m_nType = CPT_CORNER;
            cp->m_bGrading = 1;
            auto* p = new CGDPPoint(piece, 0, 0);
            // Growing pushes every corner but the first away in x per size.
            for (int s = 0; s < 3; ++s) p->SetPos(s, c.x + (i ? grow * (s - 1) : 0), c.y);
            piece->AddCtrlPoint(p);
            cp->m_pPoint = p;
            border->AddCtrlPointTail(cp, 0);
            ++i;
        }
        border->SetModified(-1);
        piece->SetPlacement(1, offset, corners.begin()[0], angle);
        return piece;
    }
    // A seam-line copy of the piece's (first) border as the exchange leaves it
    // after a second exchange (flag 1: the copy holds the cut line): a point
    // of its own beside each corner, `out` further from the border's middle
    // in x and y, in every size.
    static CGSeamLine* SeamLineCopy(CGPattern* piece, int out) {
        CGBorder* border = nullptr;
        for (int i = 0; i < piece->GetPrimitiveCount() && !border; ++i)
            border = dynamic_cast<CGBorder*>(piece->GetPrimitiveAt(i));
        auto* copy = new CGSeamLine(piece);
        piece->AddPrimitive(copy);
        piece->AddToSize(-1, copy);
        copy->SetBorder(border, 1);
        border->SetSeamLinePartner(copy);
        for (int s = 0; s < 3; ++s) {
            double mx = 0, my = 0;
            for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
                const CPoint p = border->GetNextCtrlPoint(pos)->m_pPoint->GetPos(s);
                mx += p.x;
                my += p.y;
            }
            mx /= border->GetCtrlPointCount();
            my /= border->GetCtrlPointCount();
            int i = 0;
            for (POSITION pos = border->GetFirstCtrlPointPosition(); pos; ++i) {
                const CPoint p = border->GetNextCtrlPoint(pos)->m_pPoint->GetPos(s);
                CGPCtrlPoint* cp = copy->GetCtrlPointByIndex(i);
                if (!cp) {
                    cp = new CGPCtrlPoint(copy);
                    cp->m_nType = CPT_CORNER;
                    cp->m_pPoint = new CGDPPoint(piece, 0, 0);
                    piece->AddCtrlPoint(cp->m_pPoint);
                    copy->AddCtrlPointTail(cp, 0);
                }
                const int x = p.x == mx ? 0 : p.x < mx ? -out : out, y = p.y == my ? 0 : p.y < my ? -out : out;
                cp->m_pPoint->SetPos(s, p.x + x, p.y + y);
            }
        }
        copy->SetModified(-1);
        return copy;
    }
    // A seam-line notch on the copy's first point, in every size.
    static CGSeamLineNotch* SeamLineNotch(CGPattern* piece, CGSeamLine* copy) {
        auto* notch = new CGSeamLineNotch(piece, copy, copy->GetCtrlPointByIndex(0)->m_pPoint, 1000, 1, 0);
        piece->AddPrimitive(notch);
        piece->AddToSize(-1, notch);
        return notch;
    }
    // The curve's control points' positions, [point][size] over the three sizes.
    static std::vector<std::vector<CPoint>> CtrlPositions(const CGPCurve* curve) {
        std::vector<std::vector<CPoint>> out;
        for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
            const CGDPPoint* p = curve->GetNextCtrlPoint(pos)->m_pPoint;
            out.push_back({p->GetPos(0), p->GetPos(1), p->GetPos(2)});
        }
        return out;
    }
    // A reference line, painted once so that its visible ends are known.
    CGDPRefLine* RefLine(int orientation, CPoint through) {
        auto* ref = new CGDPRefLine(m_style, 0, 1);
        ref->SetAxisLine(orientation, through.x, through.y);
        m_style->AddCtrlPoint(ref);
        g_ViewClientRect = CRect(0, 0, 2000, 2000);
        CRecordingDC dc;
        ref->DrawVisible(m_style->GetBaseSizeIndex(), &dc, 0, 0, m_style->GetViewport());
        return ref;
    }
    // Model point to view pixels.
    CPoint Px(CPoint model) const { return m_style->ModelToScreen(model); }

    CGStyle* m_style = nullptr;
    CTestToolDocument m_doc;
    CTestToolHost m_host;
};
