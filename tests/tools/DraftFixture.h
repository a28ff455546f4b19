// The drafting tools on the tool harness: the view's line, rectangle and
// eraser tools reachable by command as the pen hands gestures to them, a
// dialog runner answering scripts, and a check of the model in every size.
#pragma once

#include "PieceLineFixture.h"
#include "ToolFixture.h"

#include "model/file/StyleFile.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GPCurve.h"
#include "platform/AppFolders.h"
#include "platform/ScriptDialogRunner.h"
#include "tooldialogs/LengthDlg.h"
#include "tools/curves/Curve.h"
#include "tools/drafting/Eraser.h"
#include "tools/drafting/IPen.h"
#include "tools/editing/Rectangle.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

// A fresh temporary data root while it lives, so the dictionaries and colour
// files a dialog writes never touch the user's.
class CScopedDataRoot {
public:
    CScopedDataRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vl-tools-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_root = pattern + "/";
        SetDataRootOverride(m_root);
    }
    ~CScopedDataRoot() {
        SetDataRootOverride("");
        if (!m_root.empty()) std::filesystem::remove_all(m_root);
    }
    CScopedDataRoot(const CScopedDataRoot&) = delete;
    CScopedDataRoot& operator=(const CScopedDataRoot&) = delete;

    std::string m_root;
};

// Undo entries as the design file's bytes; a rollback reads the newest back
// as the style, as the program's document does.
class CBytesUndoDocument : public CTestToolDocument {
public:
    int SaveUndo() override {
        ++m_nPushes;
        if (!m_pStyle) return 0;
        m_entries.push_back(WriteStyleBytes(*m_pStyle, 1));
        return 1;
    }
    void DropUndo() override {
        ++m_nUndoDrops;
        if (!m_entries.empty()) m_entries.pop_back();
    }
    int RollBack() override {
        ++m_nRollBacks;
        if (m_entries.empty() || !m_ppStyle) return 0;
        CReadResult read;
        std::unique_ptr<CGStyle> back = ReadStyleBytes(m_entries.back(), &read);
        m_entries.pop_back();
        if (!back) return 0;
        back->SetViewport(m_pStyle->GetViewport());
        delete m_pStyle;
        m_pStyle = back.release();
        *m_ppStyle = m_pStyle;
        return 1;
    }
    CGStyle** m_ppStyle = nullptr;
    std::vector<std::vector<BYTE>> m_entries;
};


// One drill hole on an anchor point of the piece, at `at` in the base size
// and `step` further in x a size; the anchor is returned.
inline CGDPPoint* AddDrillHole(CGPattern* piece, CPoint at, int step = 0) {
    auto* anchor = new CGDPPoint(piece, 0, 1);
    const int base = piece->GetStyle()->GetBaseSizeIndex();
    for (int s = 0; s < anchor->GetPosCount(); ++s) anchor->SetPos(s, at.x + step * (s - base), at.y);
    piece->AddCtrlPoint(anchor);
    auto* hole = new CGDrillHole(piece, anchor, CGDrillAttr());
    piece->AddPrimitive(hole);
    piece->AddToSize(-1, hole);
    return anchor;
}

// Three drill holes 10 mm apart, at (1000, 1000), (2000, 1000) and
// (3000, 1000), along a line of the piece that the piece shows no curve
// of: only the row is picked there.
inline CGDrillHole* AddDrillRowOnHiddenLine(CGPattern* piece) {
    auto* line = new CGDPLine(piece, 0, 0);
    CGDCtrlPointList nodes;
    CGDPPoint* first = nullptr;
    for (int x : {500, 3500}) {
        auto* point = new CGDPPoint(piece, 0, 0);
        point->SetPos(-1, x, 1000);
        piece->AddCtrlPoint(point);
        if (!first) first = point;
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = point;
        node->m_nType = NODE_CORNER;
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    piece->AddCtrlPoint(line);
    auto* row = new CGDrillHole(piece, line, {3, 3, 3}, first, 1, {500, 500, 500},
                                {{1000, 1000}, {1000, 1000}, {1000, 1000}}, CGDrillAttr());
    piece->AddPrimitive(row);
    piece->AddToSize(-1, row);
    return row;
}

// A closed curve of the kind (inner border, seam line, inner seam line) of
// grading corners on new points, the same in every size.
template <class Curve>
Curve* AddCornerCurve(CGPattern* piece, std::initializer_list<CPoint> corners) {
    auto* curve = new Curve(piece);
    piece->AddPrimitive(curve);
    piece->AddToSize(-1, curve);
    for (CPoint c : corners) {
        auto* cp = new CGPCtrlPoint(curve);
        cp->m_nType = CPT_CORNER;
        cp->m_bGrading = 1;
        auto* p = new CGDPPoint(piece, 0, 0);
        p->SetPos(-1, c.x, c.y);
        piece->AddCtrlPoint(p);
        cp->m_pPoint = p;
        curve->AddCtrlPointTail(cp, 0);
    }
    curve->SetModified(-1);
    return curve;
}

inline CGInnerBorder* AddInnerBorder(CGPattern* piece, std::initializer_list<CPoint> corners) {
    return AddCornerCurve<CGInnerBorder>(piece, corners);
}

// A hidden design point of a piece at the same place in every size.
inline CGDPPoint* AddPiecePoint(CGPattern* piece, CPoint at) {
    auto* point = new CGDPPoint(piece, 0, 0);
    point->SetPos(-1, at.x, at.y);
    piece->AddCtrlPoint(point);
    return point;
}

// A point mark of a piece on a new point at the same place in every size.
inline CGPointMark* AddPieceMark(CGPattern* piece, CPoint at, COLORREF color = 0) {
    auto* point = new CGDPPoint(piece, color, 1);
    piece->AddCtrlPoint(point);
    point->SetPos(-1, at.x, at.y);
    auto* mark = new CGPointMark(piece);
    mark->SetPoint(point);
    piece->AddPrimitive(mark);
    piece->AddToSize(-1, mark);
    return mark;
}

// A piece turned 30° about its first corner and placed at the offset: its
// bottom edge runs from corner to corner through three curve points, the
// middle one a grading point moved by 200 a size in y; the other corners
// close a 300 by 200 mm outline. Its control points in order.
struct CGradedEdgePiece {
    CGPattern* m_pPiece = nullptr;
    CGBorder* m_pBorder = nullptr;
    std::vector<CGPCtrlPoint*> m_CtrlPoints;
};
inline CGradedEdgePiece AddGradedEdgePiece(CGStyle* style, CPoint offset) {
    CGradedEdgePiece out;
    out.m_pPiece = new CGPattern(style);
    style->AddPattern(out.m_pPiece);
    out.m_pBorder = new CGBorder(out.m_pPiece);
    out.m_pPiece->AddPrimitive(out.m_pBorder);
    out.m_pPiece->AddToSize(-1, out.m_pBorder);
    const struct {
        CPoint at;
        int type;
        int grading;
    } points[] = {
        {{0, 0}, CPT_CORNER, 1},       {{8000, 1500}, CPT_CURVE, 0}, {{15000, 2000}, CPT_CURVE, 1},
        {{22000, 1500}, CPT_CURVE, 0}, {{30000, 0}, CPT_CORNER, 1},  {{30000, 20000}, CPT_CORNER, 1},
        {{0, 20000}, CPT_CORNER, 1},
    };
    for (const auto& b : points) {
        auto* cp = new CGPCtrlPoint(out.m_pBorder);
        cp->m_nType = b.type;
        cp->m_bGrading = b.grading;
        auto* p = new CGDPPoint(out.m_pPiece, 0, 0);
        const int step = b.at == CPoint(15000, 2000) ? 200 : 0;
        for (int s = 0; s < 3; ++s) p->SetPos(s, b.at.x, b.at.y + step * (s - 1));
        out.m_pPiece->AddCtrlPoint(p);
        cp->m_pPoint = p;
        out.m_pBorder->AddCtrlPointTail(cp, 0);
        out.m_CtrlPoints.push_back(cp);
    }
    out.m_pBorder->SetModified(-1);
    out.m_pPiece->SetPlacement(1, offset, CPoint(0, 0), 3.14159265358979 / 6);
    return out;
}

// Each tool, chosen, shows its steps' prompt on the host's prompt line (before
// any mouse move), or with 0 none at all (the prompt line keeps what the tool
// switch put there, the command's own text); the idle prompt once it is left.
inline void ExpectStepPromptsWhenChosen(CTestToolHost& host, std::initializer_list<std::pair<CTKSTool*, UINT>> tools) {
    for (const auto& [tool, prompt] : tools) {
        SCOPED_TRACE(prompt);
        host.m_prompts.clear();
        tool->Activate();
        if (prompt == 0) {
            EXPECT_TRUE(host.m_prompts.empty());
        } else {
            ASSERT_FALSE(host.m_prompts.empty());
            EXPECT_EQ(host.m_prompts.back(), prompt);
        }
        tool->Deactivate();
        EXPECT_EQ(host.m_prompts.back(), kIdlePromptId);
    }
}

class CDraftHost : public CTestToolHost {
public:
    CTKSTool* GetToolForCommand(UINT id) const override {
        auto it = m_tools.find(id);
        return it == m_tools.end() ? nullptr : it->second;
    }
    CTKSTool* GetToolByClass(std::string_view name) const override {
        auto it = m_classTools.find(std::string(name));
        return it == m_classTools.end() ? nullptr : it->second;
    }
    void SetToolCursor(int id) override { m_nCursor = id; }
    void BeginRefLineInput() override { ++m_nRefLineInputBegins; }
    void EndRefLineInput() override { ++m_nRefLineInputEnds; }
    std::map<UINT, CTKSTool*> m_tools;
    std::map<std::string, CTKSTool*> m_classTools;
    int m_nCursor = 0;
    int m_nRefLineInputBegins = 0;
    int m_nRefLineInputEnds = 0;
};

class DraftTest : public ToolTest {
protected:
    static constexpr UINT kNotAvailable = 46620;

    void SetUp() override {
        ToolTest::SetUp();
        g_LengthUnit = 3;  // millimetres: 1 mm is 100 units
        m_draft.m_tools = {{ID_TOOL_CURVE, &m_curve}, {ID_TOOL_RECTANGLE, &m_rect}, {ID_TOOL_ERASER, &m_eraser}};
        g_ToolHost = &m_draft;
    }
    void TearDown() override {
        if (m_bBytesUndo) {
            SetToolDocument(&m_doc);
            SetModelDocument(&m_doc);
            m_bBytesUndo = false;
        }
        ToolTest::TearDown();
    }
    // Undo entries as the design file's bytes from here on: a rollback reads
    // the newest entry back as the style, as the program's document does.
    void UseBytesUndo() {
        m_bytes = CBytesUndoDocument();
        m_bytes.m_pStyle = m_style;
        m_bytes.m_ppStyle = &m_style;
        SetModelDocument(&m_bytes);
        SetToolDocument(&m_bytes);
        m_bBytesUndo = true;
    }
    std::vector<BYTE> Bytes() { return WriteStyleBytes(*m_style, 1); }

    // Mouse events at model points.
    void Move(CTKSTool& tool, CPoint model, UINT flags = 0) { tool.OnMouseMove(flags, Px(model)); }
    void Press(CTKSTool& tool, CPoint model, UINT flags = 0) {
        Move(tool, model, flags);
        tool.OnLButtonDown(flags | MK_LBUTTON, Px(model));
    }
    void Release(CTKSTool& tool, CPoint model, UINT flags = 0) { tool.OnLButtonUp(flags, Px(model)); }
    void Click(CTKSTool& tool, CPoint model, UINT flags = 0) {
        Press(tool, model, flags);
        Release(tool, model, flags);
    }
    void RightClick(CTKSTool& tool, CPoint model, UINT flags = 0) {
        Move(tool, model, flags);
        tool.OnRButtonDown(flags | MK_RBUTTON, Px(model));
        tool.OnRButtonUp(flags, Px(model));
    }
    // A left drag in view pixels, with a move on the way.
    void DragPx(CTKSTool& tool, CPoint from, CPoint to, UINT flags = 0) {
        tool.OnMouseMove(flags, from);
        tool.OnLButtonDown(flags | MK_LBUTTON, from);
        tool.OnMouseMove(flags | MK_LBUTTON, to);
        tool.OnLButtonUp(flags, to);
    }
    void Type(CTKSTool& tool, const std::string& text) {
        for (char c : text) {
            if (c >= '0' && c <= '9') tool.OnDigitDown(c);
            else tool.OnCharDown(c);
        }
    }

    template <class T>
    std::vector<T*> StyleElements() const {
        std::vector<T*> out;
        for (POSITION pos = m_style->GetFirstCtrlPointPosition(); pos;)
            if (auto* e = dynamic_cast<T*>(m_style->GetNextCtrlPoint(pos))) out.push_back(e);
        return out;
    }
    // The design points no line or other element stands on: the dots a user
    // sees as strays after an operation.
    std::vector<CGDPPoint*> StrayPoints() const {
        m_style->RebuildLinks();
        std::vector<CGDPPoint*> out;
        for (CGDPPoint* p : StyleElements<CGDPPoint>()) {
            CGDPPrimitiveList users;
            p->GetDependants(&users);
            CGLengthRecordList records;
            p->GetDependants2(&records);
            if (users.IsEmpty() && records.IsEmpty()) out.push_back(p);
        }
        return out;
    }
    template <class T>
    static std::vector<T*> Primitives(const CGPattern* piece) {
        std::vector<T*> out;
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
            if (auto* p = dynamic_cast<T*>(piece->GetNextPrimitive(pos))) out.push_back(p);
        return out;
    }
    static std::vector<CGDPPoint*> NodePoints(const CGDPLine* line) {
        std::vector<CGDPPoint*> out;
        for (POSITION pos = line->GetFirstNodePosition(); pos;) out.push_back(line->GetNextNode(pos)->m_pPoint);
        return out;
    }
    // The positions of a line's node points in a size.
    static std::vector<CPoint> Positions(const CGDPLine* line, int size) {
        std::vector<CPoint> out;
        for (CGDPPoint* p : NodePoints(line)) out.push_back(p->GetPos(size));
        return out;
    }
    static std::vector<int> NodeTypes(const CGDPLine* line) {
        std::vector<int> out;
        for (POSITION pos = line->GetFirstNodePosition(); pos;) out.push_back(line->GetNextNode(pos)->m_nType);
        return out;
    }
    static std::vector<int> NodeMarks(const CGDPLine* line) {
        std::vector<int> out;
        for (POSITION pos = line->GetFirstNodePosition(); pos;) out.push_back(line->GetNextNode(pos)->m_nGrading);
        return out;
    }

    // Every line of the style and of its pieces stands on points with a
    // position in every size and has a polyline in every size; every piece
    // element is in a size list.
    void CheckModelInEverySize() {
        const int sizes = m_style->GetSizeCount();
        auto checkLine = [&](CGDPLine* line) {
            for (CGDPPoint* p : NodePoints(line)) {
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(p->GetPosCount(), sizes);
            }
            for (int s = 0; s < sizes; ++s) {
                CPointList polyline;
                line->BuildSizePolyline(s, &polyline);
                EXPECT_GE(polyline.GetCount(), 2) << "size " << s;
            }
        };
        for (CGDPLine* line : StyleElements<CGDPLine>()) checkLine(line);
        for (POSITION pos = m_style->GetFirstPatternPosition(); pos;) {
            CGPattern* piece = m_style->GetNextPattern(pos);
            for (POSITION e = piece->GetFirstCtrlPointPosition(); e;)
                if (auto* line = dynamic_cast<CGDPLine*>(piece->GetNextCtrlPoint(e))) checkLine(line);
            for (POSITION p = piece->GetFirstPrimitivePosition(); p;) {
                CGPPrimitive* primitive = piece->GetNextPrimitive(p);
                bool inSome = false;
                for (int s = 0; s < sizes; ++s) inSome = inSome || piece->IsInSize(s, primitive);
                EXPECT_TRUE(inSome);
            }
        }
    }

    // A piece line of grading corner nodes wrapped in an assistant curve in
    // every size; each point's positions per size come from the function.
    static CGAssistantCurve* PieceLine(CGPattern* piece, std::initializer_list<CPoint> at,
                                std::function<CPoint(CPoint, int index, int size)> graded) {
        auto* line = new CGDPLine(piece, 0, 0);
        CGDCtrlPointList nodes;
        int i = 0;
        for (CPoint p : at) {
            auto* point = new CGDPPoint(piece, 0, 1);
            for (int s = 0; s < 3; ++s) {
                const CPoint q = graded(p, i, s);
                point->SetPos(s, q.x, q.y);
            }
            piece->AddCtrlPoint(point);
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = point;
            node->m_nType = NODE_CORNER;
            node->m_nGrading = 1;
            nodes.AddTail(node);
            ++i;
        }
        piece->AddCtrlPoint(line);
        line->SetNodes(nodes);
        auto* curve = new CGAssistantCurve(piece, line);
        piece->AddPrimitive(curve);
        piece->AddToSize(-1, curve);
        return curve;
    }
    // A triangle piece whose corners but the first move 1000 a size in x (its
    // bottom side stays horizontal, its right side moves, its left side turns
    // from size to size), turned 30 degrees; only the base size is shown.
    CGPattern* TurnedGradedTriangle() {
        CGPattern* piece = Piece({{0, 0}, {8000, 0}, {4000, 8000}}, {40000, 0}, M_PI / 6, 1000);
        m_style->GetSize(0)->SetShown(0);
        m_style->GetSize(2)->SetShown(0);
        return piece;
    }
    // A point of a piece's frame in model coordinates, for the mouse helpers.
    CPoint PieceAt(const CGPattern* piece, CPoint p) const {
        return m_style->ScreenToModel(piece->PatternToScreen(p.x, p.y));
    }
    // A corner of the piece's first border in a size.
    static CPoint BorderCorner(CGPattern* piece, int index, int size) {
        auto* border = dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
        POSITION pos = border->GetFirstCtrlPointPosition();
        CGPCtrlPoint* cp = nullptr;
        for (int i = 0; i <= index; ++i) cp = border->GetNextCtrlPoint(pos);
        return cp->m_pPoint->GetPos(size);
    }
    CTCurve m_curve;
    CTRectangle m_rect;
    CTEraser m_eraser;
    CTIPen m_pen;
    CDraftHost m_draft;
    CScriptDialogRunner m_runner;
    CBytesUndoDocument m_bytes;
    bool m_bBytesUndo = false;
};

// The drafting harness with the design file's bytes as undo entries from the
// start, and the typed-input helpers of the drafting tools' tests.
class DraftBytesTest : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        UseBytesUndo();
    }
    // Rests the cursor at a model point: typed keys replay the move there.
    void Rest(CTKSTool& tool, CPoint model) {
        m_draft.m_ptCursor = Px(model);
        Move(tool, model);
    }
    void Enter(CTKSTool& tool, const std::string& text) {
        Type(tool, text);
        tool.OnEnterDown();
        tool.OnEnterUp();
    }
};
