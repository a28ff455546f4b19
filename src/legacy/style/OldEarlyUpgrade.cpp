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
#include "legacy/early/EarlyClone.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/early/EarlyTransformer.h"
#include "legacy/entities/OldHelpers.h"
#include "legacy/pieces/OldPiece.h"
#include "legacy/style/OldStyle.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <unordered_set>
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
    CLinkingIds linking(*this);
    m_upgradedRuns.clear();
    for (COldEarlyPiece* p : BlockPieces()) {
        const POSITION last = m_lstElements.GetTailPosition();
        const int before = m_lstElements.GetCount();
        UpgradeBlockPiece(*p, x, -1);
        const int added = m_lstElements.GetCount() - before;
        // Two pieces of one id keep their elements to the end.
        const auto [run, fresh] = m_upgradedRuns.try_emplace(p->identifier);
        if (fresh && added > 0)
            run->second = {last ? COldElementList::NextPosition(last) : m_lstElements.GetHeadPosition(), added};
        else
            run->second = {};
    }
    return 1;
}

int COldStyle::MergeEarlyPieces() {
    int x = LayoutStep();
    const std::vector<COldEarlyPiece*> pieces = BlockPieces();
    {
        CLinkingIds linking(*this);
        for (COldEarlyPiece* p : pieces) {
            COldPiece* found = nullptr;
            if (p->upgradedFlag == 0 || !FindPieceById(p->identifier, found)) UpgradeBlockPiece(*p, x, -1);
        }
    }
    // A piece no early piece names goes; the early pieces' ids are looked up
    // in a set, not by a walk of the block per piece.
    std::unordered_set<int> named;
    for (const COldEarlyPiece* p : pieces) named.insert(p->identifier);
    for (POSITION pos = GetFirstPiecePosition(); pos;) {
        COldPiece* piece = GetNextPiece(pos);
        if (piece && !named.count(piece->GetId())) RemovePiece(piece);
    }
    return 1;
}

void COldStyle::UpgradeBlockPiece(COldEarlyPiece& early, int& x, int index) {
    auto* piece = new COldPiece(this);
    COldEarlyPiece& source = early.hasPartner && early.partner ? *early.partner : early;
    source.ConvertPleatCurves();
    // A shrunk piece is converted from a scaled copy: the early model keeps
    // its places, which the conversion into the style reads. Without
    // shrinkage the copy would equal its source, so the source serves.
    double fx = 1.0, fy = 1.0;
    std::unique_ptr<COldEarlyPiece> scaled;
    if (EarlyShrinkageFactors(source, &fx, &fy)) scaled.reset(CloneEarlyPiece(source, 0));
    if (scaled) COldEarlyPieceTransformer().ScaleXY(*scaled, fx, fy);
    UpgradeEarlyPiece(piece, scaled ? *scaled : source, x, index);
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
