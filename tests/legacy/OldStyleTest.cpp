// The old-format style container: ids, clearing, sizes, measurements and
// their change notification, element lookups in both modes, pieces, bounds,
// the purge, the dependency closure, the column arrangement and the copy.
#include "OldTestElements.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

std::vector<int> Values(const COldMeasure* m) {
    std::vector<int> v;
    for (int i = 0; i < m->GetValueCount(); ++i) v.push_back(m->GetValue(i));
    return v;
}

std::vector<std::string> MeasureNames(const COldStyle& s) {
    std::vector<std::string> names;
    for (POSITION pos = s.GetFirstMeasurePosition(); pos;) names.push_back(s.GetNextMeasure(pos)->GetName());
    return names;
}

std::vector<int> PieceIds(const COldStyle& s) {
    std::vector<int> ids;
    for (POSITION pos = s.GetFirstPiecePosition(); pos;) ids.push_back(s.GetNextPiece(pos)->GetId());
    return ids;
}

COldPiece* PieceWithId(COldStyle& s, int id, CRect bounds = {}) {
    auto* p = new COldPiece(&s);
    p->SetId(id);
    p->SetBounds(bounds);
    return p;
}

struct Case {
    const char* what;
    std::function<void()> run;
};

TEST(OldStyleTest, ContainerEdgeCases) {
    const Case cases[] = {
        {"ids start at 2, Clear keeps the counters",
         [] {
             auto s = ThreeSizeStyle();
             EXPECT_EQ(s->NewElementId(), 2);
             EXPECT_EQ(s->NewSecondId(), 2);
             s->Clear();
             EXPECT_EQ(s->NewElementId(), 3);
             EXPECT_EQ(s->NewSecondId(), 3);
         }},
        {"Clear keeps text 5, fonts and base index",
         [] {
             auto s = ThreeSizeStyle(1);
             s->SetScale(40);
             s->AddElement(new CTestPoint(s.get(), 0, 0));
             s->Clear();
             EXPECT_EQ(s->GetText1() + s->GetText2() + s->GetText3() + s->GetText4(), "");
             EXPECT_EQ(s->GetText5(), "p");
             LOGFONT f;
             s->GetFont2(f);
             EXPECT_EQ(f.FaceName(), "Song");
             EXPECT_EQ(s->GetBaseSizeIndex(), 1);
             EXPECT_EQ(s->GetVersion(), 162);
             EXPECT_EQ(s->GetMode(), 2);
             EXPECT_EQ(s->GetScale(), 100);
             EXPECT_EQ(s->GetSizeCount() + s->GetMeasureCount() + s->GetElementCount(), 0);
         }},
        {"AddSize copies the size before",
         [] {
             COldStyle s("", "", "", "", "", OldTestStyleFont(), 162, 1, 100);
             COldMeasure* m = s.AddMeasure("Bust");
             s.AddSize(0, "M", 0, 0);
             EXPECT_EQ(Values(m), std::vector<int>({0}));
             m->SetValue(0, 900);
             s.AddSize(1, "L", 0, 0);
             m->SetValue(1, 950);
             s.AddSize(0, "S", 0, 0);  // a copy of the former first
             EXPECT_EQ(Values(m), std::vector<int>({900, 900, 950}));
             s.AddSize(2, "X", 0, 0);  // a copy of size 1
             EXPECT_EQ(Values(m), std::vector<int>({900, 900, 900, 950}));
         }},
        {"RemoveSize keeps the base index",
         [] {
             auto s = ThreeSizeStyle();
             auto* p = new CTestPoint(s.get(), 0, 0);
             s->AddElement(p);
             s->RemoveSize(0);
             EXPECT_EQ(s->GetBaseSizeIndex(), 1);
             EXPECT_EQ(s->GetSizeAt(0)->GetName(), "M");
             EXPECT_EQ(Values(s->GetMeasureAt(0)), std::vector<int>({920, 960}));
             EXPECT_EQ(p->GetSizeSlots(), 2);
         }},
        {"GetElementAt answers null for -1 and the count, in both modes",
         [] {
             auto s = ThreeSizeStyle();
             auto* a = new CTestPoint(s.get(), 0, 0);
             auto* b = new CTestPoint(s.get(), 1, 0);
             s->AddElement(a);
             s->AddElement(b);
             for (int mode = 0; mode < 2; ++mode) {
                 if (mode) {
                     s->BeginLoadIndex(2);
                     s->SetLoadIndexEntry(0, b);  // the array, not the list, answers
                     s->SetLoadIndexEntry(1, a);
                     s->StartLoadIndexMode();
                 }
                 EXPECT_EQ(s->GetElementAt(-1), nullptr);
                 EXPECT_EQ(s->GetElementAt(2), nullptr);
                 EXPECT_EQ(s->GetElementAt(0), mode ? b : a);
             }
             s->EndLoadIndex();
             EXPECT_EQ(s->GetElementAt(0), a);
         }},
        {"GetElementIndex of an absent element or none is -1, numbered or not",
         [] {
             auto s = ThreeSizeStyle();
             auto* a = new CTestPoint(s.get(), 0, 0);
             auto* b = new CTestPoint(s.get(), 1, 0);
             s->AddElement(a);
             s->AddElement(b);
             CTestPoint stray(s.get(), 0, 0);
             EXPECT_EQ(s->GetElementIndex(&stray), -1);
             EXPECT_EQ(s->GetElementIndex(nullptr), -1);
             EXPECT_EQ(s->GetElementIndex(b), 1);
             s->NumberElements();
             EXPECT_EQ(s->GetElementIndex(b), 1);
             EXPECT_EQ(s->GetElementIndex(nullptr), -1);
             s->EndNumbering();
         }},
        {"a piece id is made unique once",
         [] {
             auto s = ThreeSizeStyle();
             s->AddPiece(PieceWithId(*s, 5));
             s->AddPiece(PieceWithId(*s, 2));
             s->AddPiece(PieceWithId(*s, 0));  // 0 takes 2, which clashes: 3
             s->AddPiece(PieceWithId(*s, 5));  // clashes: 4
             EXPECT_EQ(PieceIds(*s), std::vector<int>({5, 2, 3, 4}));
             // Replaced once and not tested again: 4 clashes, 5 is taken too.
             s->InsertPieceBefore(0, PieceWithId(*s, 4));
             EXPECT_EQ(PieceIds(*s), std::vector<int>({5, 5, 2, 3, 4}));
         }},
        {"FindPieceById without pieces",
         [] {
             auto s = ThreeSizeStyle();
             COldPiece* p = reinterpret_cast<COldPiece*>(1);
             EXPECT_EQ(s->FindPieceById(0, p), 0);
             EXPECT_EQ(p, reinterpret_cast<COldPiece*>(1));
         }},
        {"RemoveMeasure by name: none, or only the first",
         [] {
             auto s = ThreeSizeStyle();
             s->AddMeasure("Bust");
             s->RemoveMeasure("Hip", 1);
             EXPECT_EQ(MeasureNames(*s), std::vector<std::string>({"Bust", "Waist", "Bust"}));
             s->RemoveMeasure("Bust", 1);
             EXPECT_EQ(MeasureNames(*s), std::vector<std::string>({"Waist", "Bust"}));
         }},
        {"MoveMeasure to the end, MovePiece forward",
         [] {
             auto s = ThreeSizeStyle();
             s->AddMeasure("Hip");
             s->MoveMeasure(2, 0);
             EXPECT_EQ(MeasureNames(*s), std::vector<std::string>({"Waist", "Hip", "Bust"}));
             for (int id : {10, 11, 12}) s->AddPiece(PieceWithId(*s, id));
             s->MovePiece(0, 2);
             EXPECT_EQ(PieceIds(*s), std::vector<int>({11, 12, 10}));
             s->MovePiece(2, 0);
             EXPECT_EQ(PieceIds(*s), std::vector<int>({10, 11, 12}));
             s->MovePiece(0, 3);  // no piece there: nothing
             EXPECT_EQ(PieceIds(*s), std::vector<int>({10, 11, 12}));
         }},
        {"bounds: hidden elements add nothing, labels of hidden points do",
         [] {
             auto s = ThreeSizeStyle();
             s->AddElement(new CTestPoint(s.get(), 100, 100, 0));
             EXPECT_TRUE(s->GetBounds(1).IsRectEmpty());
             auto* labelled = new CTestPoint(s.get(), 500, 500, 0);
             labelled->m_label = CRect(0, 0, 50, 20);
             s->AddElement(labelled);
             EXPECT_EQ(s->GetBounds(1), CRect(0, 0, 50, 20));
             auto* shown = new CTestPoint(s.get(), 300, 300);
             shown->SetGrade(10);
             s->AddElement(shown);
             EXPECT_EQ(s->GetBounds(2), CRect(0, 0, 325, 305));
         }},
        {"Clear deletes pieces, elements, dimensions and measurements",
         [] {
             auto s = ThreeSizeStyle();
             auto* p = PieceWithId(*s, 1);
             s->AddPiece(p);
             s->AddArranged(p);
             s->AddDimension(new COldDimension(s.get()));
             s->Clear();
             EXPECT_EQ(s->GetPieceCount() + s->GetArrangedCount() + s->GetDimensionCount(), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
    }
}

TEST(OldStyleTest, MeasureChangesReachPiecesOnlyInModeOne) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        auto s = ThreeSizeStyle(mode);
        auto* user = new CTestPoint(s.get(), 0, 0);
        user->m_measure = 0;  // Bust
        s->AddElement(user);
        auto* other = new CTestPoint(s.get(), 10, 0);
        s->AddElement(other);
        auto* line = new CTestLine(s.get(), user, other);
        s->AddElement(line);
        auto* piece = PieceWithId(*s, 1);
        s->AddPiece(piece);
        for (int i = 0; i < 3; ++i) {
            user->ClearDirty(i);
            line->ClearDirty(i);
            other->ClearDirty(i);
            piece->ClearDirty(i);
        }
        EXPECT_EQ(s->SetMeasureValue("Bust", 0, 100, 1), 1);
        EXPECT_EQ(s->GetMeasureAt(0)->GetValue(0), 100);
        EXPECT_EQ(line->IsDirty(-1), 1);   // propagated from the point that uses Bust
        EXPECT_EQ(other->IsDirty(-1), 0);
        EXPECT_EQ(piece->IsDirty(-1), mode == 1 ? 1 : 0);
        for (int i = 0; i < 3; ++i) piece->ClearDirty(i);
        s->MeasureChanged(s->GetMeasureAt(1), 1);  // nothing uses Waist
        EXPECT_EQ(piece->IsDirty(-1), 0);
        s->RemoveMeasure("Bust", 1);
        EXPECT_EQ(user->m_measure, -1);
        EXPECT_EQ(s->FindMeasureIndex("Bust"), -1);
        EXPECT_EQ(s->SetMeasureValue("Bust", 0, 1, 1), 0);
    }
}

TEST(OldStyleTest, PurgeRunsPassesByWhatTheyRemoved) {
    auto s = ThreeSizeStyle();
    // 150 hidden points that nothing uses, a hidden point used by a hidden
    // line used by nothing (the line goes in pass 1, the point in pass 2, its
    // partner used by a visible line stays), empty and filled texts.
    for (int i = 0; i < 150; ++i) s->AddElement(new CTestPoint(s.get(), i, 0, 0));
    auto* a = new CTestPoint(s.get(), 0, 0, 0);
    auto* b = new CTestPoint(s.get(), 1, 0, 0);
    auto* c = new CTestPoint(s.get(), 2, 0, 0);
    s->AddElement(a);
    s->AddElement(b);
    s->AddElement(c);
    s->AddElement(new CTestLine(s.get(), a, b, 0));
    s->AddElement(new CTestLine(s.get(), b, c, 1));
    auto* empty = new COldText(s.get(), 0);
    auto* filled = new COldText(s.get(), 0);
    filled->Set(0, 0, "Front", LOGFONT{});
    filled->SetVisible(0);
    s->AddElement(empty);
    s->AddElement(filled);
    // A curve nothing uses with a point on it: the point loses the curve.
    auto* p = new CTestPoint(s.get(), 5, 5);
    auto* curve = new CTestCurve(s.get(), {p}, 0);
    s->AddElement(p);
    s->AddElement(curve);
    auto* onCurve = new CTestCurvePoint(s.get(), curve);
    onCurve->SetVisible(1);
    s->AddElement(onCurve);
    s->Purge();
    // b, c, the visible line, the filled text, p, the point on the curve.
    EXPECT_EQ(s->GetElementCount(), 6);
    EXPECT_EQ(s->FindElementPosition(a), nullptr);
    EXPECT_NE(s->FindElementPosition(filled), nullptr);
    EXPECT_EQ(onCurve->GetCurve(), nullptr);
}

TEST(OldStyleTest, CollectsTheClosureInOrderOnce) {
    auto s = ThreeSizeStyle();
    // A chain p0 - l0 - ... where each line's end is the next line's start,
    // through a dimension: the dimension's users join the closure.
    std::vector<CTestPoint*> points;
    for (int i = 0; i < 4; ++i) {
        points.push_back(new CTestPoint(s.get(), i * 100, 0));
        s->AddElement(points.back());
    }
    auto* l01 = new CTestLine(s.get(), points[0], points[1]);
    auto* l12 = new CTestLine(s.get(), points[1], points[2]);
    s->AddElement(l01);
    s->AddElement(l12);
    auto* d = new COldDimension(s.get(), 1, points[0], points[3], nullptr, "D");
    s->AddDimension(d);
    auto* piece = PieceWithId(*s, 1);
    s->AddPiece(piece);
    COldElementList E;
    COldDimensionList D;
    COldPieceList P;
    s->CollectDependants(points[0], E, D, P);
    EXPECT_EQ(ListToVector(E), (std::vector<COldElement*>{l01}));
    EXPECT_EQ(ListToVector(D), (std::vector<COldDimension*>{d}));
    s->CollectDependants(points[1], E, D, P);
    EXPECT_EQ(ListToVector(E), (std::vector<COldElement*>{l01, l12}));
    EXPECT_TRUE(D.IsEmpty());
    // Propagation marks the closure dirty and nothing else.
    for (COldElement* e : {static_cast<COldElement*>(l01), static_cast<COldElement*>(l12),
                           static_cast<COldElement*>(points[3])})
        for (int i = 0; i < 3; ++i) e->ClearDirty(i);
    s->PropagateChange(points[1], 1);
    EXPECT_EQ(l01->IsDirty(-1) + l12->IsDirty(-1), 2);
    EXPECT_EQ(points[3]->IsDirty(-1), 0);
}

TEST(OldStyleTest, ArrangesColumnsByRightThenBottom) {
    auto s = ThreeSizeStyle();  // 100 units a millimetre: columns within 5000
    struct Row {
        int id;
        CRect r;
    } rows[] = {{1, {0, 0, 40000, 20000}}, {2, {0, 0, 16000, 9000}}, {3, {0, 0, 18000, 2000}},
                {4, {0, 0, 16000, 9000}}, {5, {0, 0, 5000, 100}}};
    for (const Row& row : rows) {
        COldPiece* p = PieceWithId(*s, row.id, row.r);
        s->AddPiece(p);
        s->AddArranged(p);
    }
    auto order = [&] {
        std::vector<int> ids;
        for (POSITION pos = s->GetFirstArrangedPosition(); pos;) ids.push_back(s->GetNextArranged(pos)->GetId());
        return ids;
    };
    s->ArrangePieces();
    // 5 alone; 2, 3 and 4 within 50 mm of each other by bottom edge, 2 and 4
    // (equal bounds) in their former order; 1 alone.
    EXPECT_EQ(order(), std::vector<int>({5, 3, 2, 4, 1}));
    s->MoveArranged(s->GetPieceAt(0), 1);
    EXPECT_EQ(order(), std::vector<int>({5, 1, 3, 2, 4}));
    s->MoveArranged(s->GetPieceAt(0), 9);
    EXPECT_EQ(order(), std::vector<int>({5, 3, 2, 4, 1}));
}

TEST(OldStyleTest, CopyIsDeepAndKeepsIds) {
    auto s = ThreeSizeStyle();
    s->SetElementIdCounter(70);
    s->SetReserved(3, 4);
    s->SetLegacyFlag(1);
    auto* p = PieceWithId(*s, 9, CRect(0, 0, 10, 10));
    s->AddPiece(p);
    s->AddArranged(p);
    s->AddDimension(new COldDimension(s.get(), 1, nullptr, nullptr, nullptr, "L"));
    COldStyle copy;
    copy.CopyFrom(*s);
    EXPECT_EQ(copy.NewElementId(), 71);
    EXPECT_EQ(copy.GetReserved1() + copy.GetReserved2(), 7);
    EXPECT_EQ(copy.GetLegacyFlag(), 1);
    EXPECT_EQ(copy.GetText5(), "p");
    ASSERT_EQ(copy.GetSizeCount(), 3);
    EXPECT_EQ(copy.GetSizeAt(1)->IsBase(), 1);
    EXPECT_EQ(Values(copy.GetMeasureAt(1)), std::vector<int>({700, 740, 780}));
    EXPECT_NE(copy.GetMeasureAt(1), s->GetMeasureAt(1));
    ASSERT_EQ(copy.GetPieceCount(), 1);
    EXPECT_EQ(copy.GetPieceAt(0)->GetId(), 9);
    EXPECT_NE(copy.GetPieceAt(0), p);
    ASSERT_EQ(copy.GetArrangedCount(), 1);
    POSITION first = copy.GetFirstArrangedPosition();
    EXPECT_EQ(copy.GetNextArranged(first), copy.GetPieceAt(0));
    EXPECT_EQ(copy.GetDimensionAt(0)->GetName(), "L");
    EXPECT_EQ(copy.GetDimensionAt(0)->GetStyle(), &copy);
    EXPECT_EQ(s->IsNumbered() + copy.IsLoadIndexMode(), 0);
}

}  // namespace
