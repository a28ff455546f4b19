// g_EarlyBlock written in the block form, as files of versions 162 and 163
// carry it behind their full content (no caller in the system: the format
// has no writer; the store shows what the reader takes back). Curves with
// too few points go first; a piece with a partner is written as its partner;
// the smooth kinds leave out their intermediate points.
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/style/OldStyle.h"

#include "platform/Archive.h"
#include "platform/Text.h"

#include <cstring>
#include <vector>

namespace {

void WriteCountedText(CArchive& ar, const std::string& utf8) {
    const std::string gbk = Utf8ToGbk(utf8);
    ar << static_cast<int>(gbk.size());
    if (!gbk.empty()) ar.Write(gbk.data(), static_cast<UINT>(gbk.size()));
}

void WriteNode(CArchive& ar, const COldCurveNode& n) {
    ar << n.kindWord << static_cast<DWORD>(n.x) << static_cast<DWORD>(n.y) << n.extraValue
       << static_cast<DWORD>(n.pointId);
}

std::vector<COldEarlyCurve*> CurvesOf(const COldEarlyPiece& piece) {
    std::vector<COldEarlyCurve*> out;
    COldEarlyCurve* c = piece.GetFirstCurve();
    for (int k = 0; k < piece.GetCurveCount() && c; ++k, c = c->next) out.push_back(c);
    return out;
}

bool TooFewPoints(const COldEarlyCurve& c) {
    const int points = c.GetPointCount();
    switch (c.GetKind()) {
    case 8: return points <= 2;
    case 9: return points <= 1;
    case 11: return false;
    default: return points == 0;
    }
}

// The smooth kinds leave out their intermediate points with their copies.
bool Smooth(int kind) {
    return kind == 0 || kind == 8 || kind == 9 || kind == 12 || kind == 14 || kind == 15 || kind == 21;
}

void WriteCurve(CArchive& ar, const COldEarlyCurve& c) {
    const int kind = c.GetKind();
    ar << kind;
    if (kind == 8 || kind == 9) ar << c.styleWord;
    if (kind == 9) ar << c.secondStoredValue;
    ar << c.storedValue;
    if (kind == 11) {
        const auto& t = static_cast<const COldEarlyCurve11&>(c);
        ar << static_cast<DWORD>(t.x) << static_cast<DWORD>(t.y);
        WriteCountedText(ar, t.text);
        const LOGFONT& f = t.font;
        ar << f.lfHeight << f.lfWidth << f.lfEscapement << f.lfOrientation << f.lfWeight;
        ar << f.lfItalic << f.lfUnderline << f.lfStrikeOut << f.lfCharSet << f.lfOutPrecision << f.lfClipPrecision
           << f.lfQuality << f.lfPitchAndFamily;
        ar.WriteCString(f.FaceName());
        return;
    }
    std::vector<const COldCurveNode*> nodes;
    const COldCurveNode* p = c.GetHead();
    for (int i = 0; i < c.GetNodeCount() && p; ++i, p = p->next) {
        if (Smooth(kind) && p->Code() == kOldIntermediate) {
            // The copies of an intermediate point go with it.
            while (i + 1 < c.GetNodeCount() && p->next && p->next->Code() == kOldSizeCopy) {
                p = p->next;
                ++i;
            }
            continue;
        }
        nodes.push_back(p);
    }
    ar << static_cast<int>(nodes.size());
    for (const COldCurveNode* n : nodes) WriteNode(ar, *n);
    if (kind == 3) {
        const auto& b = static_cast<const COldEarlyCurve3&>(c);
        ar << b.style << b.tackLength << b.width << b.spareLength << b.eyeRadius << b.innerRadius << b.barLength;
    } else if (kind == 26) {
        const auto& s = static_cast<const COldEarlyCurve26&>(c);
        const int n = EarlySizeCount();
        for (int i = 0; i < n; ++i)
            for (const auto& a : s.arrays) {
                const auto at = static_cast<std::size_t>(i);
                ar << static_cast<DWORD>(at < a.size() ? a[at] : 0);
            }
        ar << (s.extraNode ? 1 : 0);
        if (s.extraNode) ar << s.extraNode->kindWord << static_cast<DWORD>(s.extraNode->x) << static_cast<DWORD>(s.extraNode->y);
        ar << s.wordA;
    } else if (kind == 28) {
        const auto& m = static_cast<const COldEarlyCurve28&>(c);
        ar << m.type << m.firstKind << m.secondKind;
        WriteCountedText(ar, m.name);
    }
}

void WritePiece(CArchive& ar, const COldEarlyPiece& p) {
    ar << static_cast<DWORD>(p.identifier) << p.stateWord << p.changedFlag << p.upgradedFlag << p.rotation;
    ar << p.flipHorizontal << p.flipVertical << static_cast<DWORD>(p.reserved[2]) << static_cast<DWORD>(p.reserved[3]);
    ar << static_cast<DWORD>(p.storedInt1) << static_cast<DWORD>(p.storedInt2);
    for (const std::string* t : {&p.text1, &p.text2, &p.text3, &p.countText, &p.materialText}) WriteCountedText(ar, *t);
    ar << p.shrinkage1 << p.shrinkage2 << p.firstAttribute << p.grainArrowStyle << p.secondAttribute
       << p.thirdAttribute << p.fourthAttribute << static_cast<DWORD>(p.fifthAttribute);
    const std::vector<COldEarlyCurve*> curves = CurvesOf(p);
    ar << static_cast<int>(curves.size());
    for (const COldEarlyCurve* c : curves) WriteCurve(ar, *c);
}

}  // namespace

int COldStyle::StoreEarlyBlock(CArchive& ar) {
    const auto& ring = g_EarlyBlock.Pieces();
    std::vector<COldEarlyPiece*> pieces;
    COldEarlyPiece* p = ring.head;
    for (int i = 0; i < ring.count && p; ++i, p = p->next) pieces.push_back(p->partner ? p->partner : p);
    for (COldEarlyPiece* piece : pieces)
        for (COldEarlyCurve* c : CurvesOf(*piece))
            if (TooFewPoints(*c)) piece->RemoveCurve(c);
    ar << g_EarlyBlock.GetUnitsPerMM();
    for (const std::string& t : g_EarlyBlock.texts) ar.WriteCString(t);
    ar << static_cast<int>(pieces.size()) << g_EarlyBlock.GetSizeCount();
    const COldEarlySize* s = g_EarlyBlock.GetFirstSize();
    for (int i = 0; i < g_EarlyBlock.GetSizeCount() && s; ++i, s = s->next) {
        ar.WriteCString(s->name);
        ar << s->firstGrade << s->secondGrade << static_cast<DWORD>(s->color);
    }
    for (const COldEarlyPiece* piece : pieces) WritePiece(ar, *piece);
    return 1;
}
