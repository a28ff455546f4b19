// The point and line tool reached through the adjust tool, on the drafting
// harness with the design file's bytes as undo entries.
#pragma once

#include "DraftFixture.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GVDart.h"
#include "tools/adjust/Modify.h"
#include "tools/adjust/ModifyPointCurve.h"

#include <gtest/gtest.h>

class ModifyPointTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_classTools = {{kModifyPointCurveClass, &m_pointCurve}};
        m_draft.m_tools[ID_TOOL_MODIFY] = &m_modify;
        // Points that move 100 a size in x.
        m_line = Line({Point({1000, 1000}, 100), Point({5000, 1000}, 100), Point({5000, 5000}, 100)});
        m_other = Point({9000, 1000});
    }
    void TearDown() override {
        m_modify.Reset();
        DraftBytesTest::TearDown();
    }
    // Shows one size only: picks are made in it.
    void ShowOnly(int size) {
        for (int s = 0; s < 3; ++s) m_style->GetSize(s)->SetShown(s == size);
    }
    // Hands a line over by a click between its nodes, then rests the cursor
    // on a node (or anywhere) of it.
    void HoldLine(CGDPLine* line, CPoint between, CPoint rest) {
        Click(m_modify, between);
        ASSERT_EQ(m_modify.GetSubTool(), &m_pointCurve);
        ASSERT_EQ(m_pointCurve.m_pElement, line);
        Rest(m_modify, rest);
    }
    // A square piece turned 30 degrees whose corners but the first move 100 a
    // size, with a notch on its second corner, a V dart on its bottom side
    // (mouth (3000, 0) to (5000, 0), apex (4000, 2000), its leg line from the
    // first mouth point to the apex) and a row of two drill holes on an
    // assistant line through (1000, 4500), (4000, 4500), (7000, 4500).
    CGPattern* KitPiece() {
        CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, {40000, 0}, M_PI / 6, 100);
        auto* border = dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
        auto add = [&](CGPPrimitive* p) {
            piece->AddPrimitive(p);
            piece->AddToSize(-1, p);
        };
        add(new CGNotch(piece, border, border->GetCtrlPointByIndex(1)->m_pPoint, 1000, 1, 0));
        auto point = [&](CPoint at) {
            auto* p = new CGDPPoint(piece, 0, 0);
            p->SetPos(-1, at.x, at.y);
            piece->AddCtrlPoint(p);
            return p;
        };
        CGDPPoint *a = point({3000, 0}), *b = point({5000, 0}), *apex = point({4000, 3000});
        m_pKitLeg = new CGDPLine(piece, 0, 1);
        CGDCtrlPointList nodes;
        for (CGDPPoint* p : {a, apex}) {
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = p;
            nodes.AddTail(node);
        }
        m_pKitLeg->SetNodes(nodes);
        piece->AddCtrlPoint(m_pKitLeg);
        m_pKitDart = new CGVDart(piece);
        m_pKitDart->SetParams(CVDartParams{border, a, b, apex, m_pKitLeg, 1000});
        add(m_pKitDart);
        m_pKitLine = AddPieceLine(piece, {{{1000, 4500}}, {{4000, 4500}}, {{7000, 4500}}})->GetLine();
        add(new CGDrillHole(piece, m_pKitLine, {2, 2, 2}, NodePoints(m_pKitLine)[0], 1, {500, 500, 500},
                            {{1000}, {1000}, {1000}}, CGDrillAttr()));
        return piece;
    }
    // The ways an unfinished edit ends without being finished.
    struct EarlyEnd {
        const char* what;
        std::function<void()> end;
    };
    std::vector<EarlyEnd> EarlyEnds() {
        return {{"Esc", [this] { m_modify.Cancel(); }},
                {"a step undone", [this] { m_modify.UndoStep(); }},
                {"a tool switch", [this] { m_modify.Deactivate(); }}};
    }
    // The ways a finished edit is left while the tool still holds its
    // element: Esc and Ctrl+Z take it back, another tool chosen keeps it.
    struct EditEnd {
        const char* what;
        std::function<void()> end;
        bool takenBack;
    };
    std::vector<EditEnd> EditEnds() {
        return {{"Esc", [this] { m_modify.Cancel(); }, true},
                {"Ctrl+Z", [this] { CtrlZ(); }, true},
                {"a tool switch", [this] { m_modify.Deactivate(); }, false}};
    }
    // Ctrl+Z as the view takes it: the tool's step while it has one, else the
    // document's.
    void CtrlZ() {
        if (m_modify.CanUndoStep()) m_modify.UndoStep();
        else m_bytes.RollBack();
    }
    // Runs each edit, then ends it each way, from the same bytes each time.
    struct NamedEdit {
        const char* what;
        std::function<void()> edit;
    };
    void ExpectEditEnds(const std::vector<NamedEdit>& edits) {
        for (const NamedEdit& n : edits)
            for (const EditEnd& e : EditEnds()) {
                SCOPED_TRACE(std::string(n.what) + ", then " + e.what);
                ExpectEditEnd(n.edit, e);
            }
    }
    void ExpectEditEnd(const std::function<void()>& edit, const EditEnd& e) {
        m_bytes.m_entries.clear();
        const std::vector<BYTE> before = Bytes();
        edit();
        const std::vector<BYTE> edited = Bytes();
        ASSERT_NE(edited, before);
        ASSERT_NE(m_modify.GetSubTool(), nullptr);
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        e.end();
        EXPECT_EQ(m_modify.GetSubTool(), nullptr);
        if (e.takenBack) {
            EXPECT_EQ(Bytes(), before);
            EXPECT_TRUE(m_bytes.m_entries.empty());
        } else {
            EXPECT_EQ(Bytes(), edited);
            ASSERT_EQ(m_bytes.m_entries.size(), 1u);
            ASSERT_EQ(m_bytes.RollBack(), 1);
            EXPECT_EQ(Bytes(), before);
        }
        m_modify.Reset();
    }
    CGDPLine* m_pKitLeg = nullptr;
    CGVDart* m_pKitDart = nullptr;
    CGDPLine* m_pKitLine = nullptr;
    CTModify m_modify;
    CTModifyPointCurve m_pointCurve;
    CGDPLine* m_line = nullptr;
    CGDPPoint* m_other = nullptr;
};
