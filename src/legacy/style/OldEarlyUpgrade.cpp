// The early pieces of g_EarlyBlock made into old-format pieces of the style
// being read: a style without content is built from the block (texts, sizes
// by the block's order, base size), one with content keeps its pieces that
// early pieces name and gains the others. Each new piece is laid out to the
// right of the one before, and the early piece (and its partner) takes the
// new piece's id, which is how the conversion finds one from the other. Each
// early curve becomes its kind's items and the elements they stand on
// (OldEarlyConvert.cpp); the conversion into a current style still reads the
// early curves themselves, whose per-size positions the items do not hold.
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyCurve.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/entities/OldHelpers.h"
#include "legacy/pieces/OldPiece.h"
#include "legacy/style/OldStyle.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// The block's pieces once around, as they stand before the upgrade.
std::vector<COldEarlyPiece*> BlockPieces() {
    std::vector<COldEarlyPiece*> out;
    const auto& ring = g_EarlyBlock.Pieces();
    COldEarlyPiece* p = ring.head;
    for (int i = 0; i < ring.count && p; ++i, p = p->next) out.push_back(p);
    return out;
}

int LayoutStep() {
    const long long step = 30LL * g_EarlyBlock.GetUnitsPerMM();
    return static_cast<int>(std::min<long long>(step, INT_MAX));
}

int RaisedBy(int x, int step) { return static_cast<int>(std::min<long long>(static_cast<long long>(x) + step, INT_MAX)); }

}  // namespace

int COldStyle::UpgradeEarlyPieces() {
    if (GetPieceCount() > 0 || GetElementCount() > 0 || GetMeasureCount() > 0) MergeEarlyPieces();
    else BuildFromEarlyBlock();
    return 1;
}

int COldStyle::BuildFromEarlyBlock() {
    if (g_EarlyBlock.Pieces().count <= 0) return 0;
    Clear();
    SetMode(g_EarlyBlock.styleMode);
    SetScale(g_EarlyBlock.GetUnitsPerMM());
    for (int i = 0; i < 5; ++i) m_strText[i] = g_EarlyBlock.texts[i];
    const int n = g_EarlyBlock.GetSizeCount();
    int base = 0;
    for (int i = 0; i < n; ++i) {
        const COldEarlySize* s = g_EarlyBlock.GetSortedSize(i);
        if (!s) continue;
        AddSize(GetSizeCount(), s->name, FindOldPaletteIndex(static_cast<COLORREF>(s->color)), s->shown);
        if (s->firstGrade == 0.0 && s->secondGrade == 0.0) base = GetSizeCount() - 1;
    }
    m_nBaseSize = base;
    int x = 0;
    for (COldEarlyPiece* p : BlockPieces()) UpgradeBlockPiece(*p, x, -1);
    return 1;
}

int COldStyle::MergeEarlyPieces() {
    int x = LayoutStep();
    for (COldEarlyPiece* p : BlockPieces()) {
        COldPiece* found = nullptr;
        if (p->upgradedFlag == 0 || !FindPieceById(p->identifier, found)) UpgradeBlockPiece(*p, x, -1);
    }
    for (POSITION pos = GetFirstPiecePosition(); pos;) {
        COldPiece* piece = GetNextPiece(pos);
        COldEarlyPiece* early = nullptr;
        if (piece && !g_EarlyBlock.FindPieceById(piece->GetId(), &early)) RemovePiece(piece);
    }
    return 1;
}

void COldStyle::UpgradeBlockPiece(COldEarlyPiece& early, int& x, int index) {
    auto* piece = new COldPiece(this);
    COldEarlyPiece& source = early.hasPartner && early.partner ? *early.partner : early;
    source.ConvertPleatCurves();
    UpgradeEarlyPiece(piece, source, x, index);
    early.identifier = piece->GetId();
    early.MarkCurvesUpgraded();
    if (early.hasPartner && early.partner) {
        COldEarlyPiece& q = *early.partner;
        q.MarkCurvesUpgraded();
        q.identifier = piece->GetId();
        q.changedFlag = 0;
        q.upgradedFlag = 1;
        q.rotation = 0.0f;
        q.flipHorizontal = q.flipVertical = 0;
        q.reserved[2] = q.reserved[3] = 0;
    } else {
        early.rotation = 0.0f;
        early.flipHorizontal = early.flipVertical = 0;
        early.reserved[2] = early.reserved[3] = 0;
    }
    x = RaisedBy(x, LayoutStep());
    early.changedFlag = 0;
    early.upgradedFlag = 1;
}

int COldStyle::UpgradeEarlyPiece(COldPiece* piece, COldEarlyPiece& early, int& x, int index) {
    piece->SetId(early.identifier);
    piece->SetText1(early.text1);
    piece->SetText2(early.text2);
    piece->SetText3(early.text3);
    piece->SetMaterials(early.materialText);
    piece->SetCountText(early.countText);
    piece->SetShrinkage(early.shrinkage1, early.shrinkage2);
    piece->SetAttr1(early.firstAttribute);
    piece->SetAttr2(early.grainArrowStyle);
    piece->SetAttr3(early.secondAttribute);
    piece->SetAttr4(early.thirdAttribute);
    piece->SetAttr5(early.fourthAttribute);
    piece->SetAttr6(early.fifthAttribute);
    // The piece's left edge goes to x; every shifted point raises x.
    const long long shift = early.minX <= early.maxX ? static_cast<long long>(x) - early.minX : x;
    const int dx = static_cast<int>(std::clamp<long long>(shift, INT_MIN, INT_MAX));
    COldEarlyBorderPoints border;
    COldEarlyNotchEntries notches;
    ConvertEarlyCurves(piece, early, x, dx, border, notches);
    if (index < 0) AddPiece(piece);
    else InsertPieceBefore(index, piece);
    early.identifier = piece->GetId();
    if (early.hasPartner && early.partner) early.partner->identifier = piece->GetId();
    early.MarkCurvesUpgraded();
    // The notches measure along the border of the piece as it stands.
    if (!notches.positions.empty()) BuildNotches(piece, notches, border);
    piece->SetCachedValues(piece->GetArea(0, 0), static_cast<double>(piece->GetPerimeter(0, 0)), piece->GetItemCount());
    return 1;
}

namespace {

// The stored family (kinds 21-25) replaces the first one's outline, line
// marks, darts, pleats and notches (kinds 0, 5, 6, 7, 13) when a piece has it.
bool IsStoredFamily(int kind) { return kind >= 21 && kind <= 25; }
bool IsReplacedByStoredFamily(int kind) { return kind == 0 || kind == 5 || kind == 6 || kind == 7 || kind == 13; }

}  // namespace

void COldStyle::ConvertEarlyCurves(COldPiece* piece, COldEarlyPiece& early, int& x, int dx,
                                   COldEarlyBorderPoints& border, COldEarlyNotchEntries& notches) {
    const int count = early.GetCurveCount();
    COldEarlyCurve* first = early.GetFirstCurve();
    COldEarlyCurve* storedFamily = nullptr;
    COldEarlyCurve* c = first;
    for (int i = 0; i < count && c && !storedFamily; ++i, c = c->next)
        if (IsStoredFamily(c->GetKind())) storedFamily = c;
    COldEarlyCurve* start = first;
    COldEarlyCurve* found = nullptr;
    if (storedFamily) start = early.FindCurve(21, &found) && found ? found : storedFamily;
    else if (early.FindCurve(0, &found) && found) start = found;
    const double f = 1.0;
    c = start;
    for (int i = 0; i < count && c; ++i, c = c->next) {
        const int kind = c->GetKind();
        if (storedFamily && IsReplacedByStoredFamily(kind)) continue;
        switch (kind) {
            case 0:
            case 21: ConvertOutline(piece, *c, x, dx, f, border); break;
            case 1: ConvertGrainLine(piece, *c, x, dx, f); break;
            case 2: ConvertHoles(piece, *c, x, dx, f); break;
            case 3: ConvertButtonholes(piece, *c, x, dx, f); break;
            case 4: ConvertDrillHoles(piece, *c, x, dx, f); break;
            case 5:
            case 22: ConvertLineMarks(piece, *c, x, dx, f); break;
            case 6:
            case 24: ConvertDart(piece, *c, x, dx, f, border); break;
            case 7:
            case 25: ConvertPleatMarks(piece, *c, x, dx, f, border); break;
            case 8:
            case 14: ConvertClosedLines(piece, *c, x, dx, f); break;
            case 9:
            case 15: ConvertOpenLines(piece, *c, x, dx, f); break;
            case 10:
            case 16: ConvertCircles(piece, *c, x, dx, f); break;
            case 11: ConvertText(piece, *c, x, dx, f); break;
            case 13:
            case 23: CollectNotches(piece, *c, x, dx, f, notches); break;
            case 29: ConvertInnerTaperedDart(piece, *c, x, dx, f); break;
            default: break;  // 12, 17-20, 26-28: not converted
        }
    }
}
