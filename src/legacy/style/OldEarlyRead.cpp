// The early-piece block behind the full content of design files from version
// 150 on: its sizes and pieces go into g_EarlyBlock, each piece normalised as
// it is read. The bytes are hostile: every count is checked against the bytes
// left, the nodes and per-size caches are charged against the readers' cell
// limits, units per millimetre outside 1-10,000, pieces without sizes and
// curve kinds outside 0-29 refuse the file, and a refusal leaves g_EarlyBlock
// empty. Cells are graded points (N nodes) and per-size caches.
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyCurveHelpers.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/pieces/OldPiece.h"
#include "legacy/style/OldMessages.h"
#include "legacy/style/OldReadCharge.h"
#include "legacy/style/OldStyle.h"

#include "platform/Archive.h"
#include "platform/Text.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr DWORD kEarlyMagicOneNode = 0x55555555;
constexpr DWORD kEarlyMagicExtra = 0xAAAAAAAA;
constexpr int kMaxEarlyUnitsPerMM = 10000;
// A hole of a piece's hole curve at its grain line's middle: never stored.
constexpr int kGrainLineHoleWord = 0x800;

[[noreturn]] void RefuseEarly(UINT id, std::vector<std::string> args = {}) {
    throw COldPieceRefusal{CReadResult{0, id, std::move(args), IDS_FILE_ERROR_CAPTION}};
}

// An int32 length, then that many bytes; none when the length is not above 0.
// The text ends at its first zero byte and is stored in GBK.
std::optional<std::string> ReadCountedText(CArchive& ar) {
    int n = 0;
    ar >> n;
    if (n <= 0) return std::nullopt;
    ar.CheckCount(n, 1);
    std::string raw(static_cast<std::size_t>(n), '\0');
    ar.ReadFully(raw.data(), static_cast<UINT>(n));
    raw.resize(std::strlen(raw.c_str()));
    return GbkToUtf8(raw);
}

void ReadEarlySizes(CArchive& ar, int sizes, bool counted) {
    for (int i = 0; i < sizes; ++i) {
        std::string name;
        if (counted) {
            if (auto text = ReadCountedText(ar)) name = std::move(*text);
        } else {
            name = ar.ReadCString();
        }
        double first = 0.0, second = 0.0;
        DWORD color = 0;
        ar >> first >> second >> color;
        g_EarlyBlock.AddTailSize(new COldEarlySize(std::move(name), first, second, static_cast<int>(color), 1));
    }
    g_EarlyBlock.AllocateSizeOrder();
    g_EarlyBlock.SortSizes();
}

// The piece and size counts, then the sizes (counted names in the early
// form, strings in the block form); pieces without sizes are damage.
int ReadEarlyCountsAndSizes(CArchive& ar, bool counted, int& pieces) {
    int sizes = 0;
    ar >> pieces >> sizes;
    if (pieces > 0 && sizes <= 0) RefuseEarly(IDS_OLD_EARLY_NO_SIZES);
    if (sizes > 0) {
        // A name of one byte (a count of four), two grade values and the colour.
        ar.CheckCount(sizes, (counted ? 4 : 1) + 8 + 8 + 4);
        ReadEarlySizes(ar, sizes, counted);
    }
    return sizes;
}

// Hits and lengths divide by the units per millimetre; a scale beyond any
// plotter's is damage.
int ReadEarlyUnits(CArchive& ar) {
    int units = 0;
    ar >> units;
    if (units <= 0 || units > kMaxEarlyUnitsPerMM) RefuseEarly(IDS_OLD_DAMAGED);
    g_EarlyBlock.SetUnitsPerMM(units);
    return units;
}

// The steps every read piece takes before its outline checks.
void NormaliseReadPiece(COldEarlyPiece& piece) {
    piece.TidyCurves();
    piece.NormaliseDirection(1);
    piece.RefreshCurves();
    piece.ComputeBounds(0);
    piece.PackParameterPairs();
}

}  // namespace

int COldStyle::ReadEarlyBlock(CArchive& ar, int version, DWORD magic) {
    const unsigned long long blockBytes = ar.GetBytesLeft();
    g_EarlyBlock.Reset();
    try {
        g_EarlyBlock.version = version;
        g_EarlyBlock.styleMode = 0;
        ReadEarlyUnits(ar);
        for (std::string& t : g_EarlyBlock.texts) t = ar.ReadCString();
        int pieces = 0;
        const int sizes = ReadEarlyCountsAndSizes(ar, false, pieces);
        if (pieces > 0) {
            // Fields 1-23 take 88 bytes at least in every version of the block.
            ar.CheckCount(pieces, 88);
            COldCellCharge cells(sizes, blockBytes);
            COldEarlyBlock::CLinkingIds linking(g_EarlyBlock);
            for (int p = 0; p < pieces; ++p) {
                auto piece = std::make_unique<COldEarlyPiece>();
                ReadEarlyPiece(ar, *piece, magic, version, p + 1, &cells);
                NormaliseReadPiece(*piece);
                CheckEarlyOutline(*piece);
                g_EarlyBlock.AddTailPiece(piece.release());
            }
        }
        g_EarlyBlock.FlagDetachedKind7();
        g_EarlyBlock.version = kEarlyBlockVersion;
        if (version == 150) g_EarlyBlock.MoveLineStyles();
    } catch (...) {
        // Nothing of a refused block stays.
        g_EarlyBlock.Reset();
        throw;
    }
    return 1;
}

int COldStyle::ReadEarlyFile(CArchive& ar, DWORD magic, int version) {
    const unsigned long long fileBytes = ar.GetBytesLeft();
    const bool oneNode = magic == kEarlyMagicOneNode;
    g_EarlyBlock.Reset();
    int kept = 0;
    try {
        int spare = 0;
        ar >> spare;
        g_EarlyBlock.version = version;
        g_EarlyBlock.styleMode = 0;
        SetScale(ReadEarlyUnits(ar));
        WORD marker = 0;
        ar >> marker;
        for (int i = 0; i < 17; ++i) {
            int ignored = 0;
            ar >> ignored;
        }
        int legacy = 0;
        ar >> legacy;
        if (legacy > 90) {
            ar.CheckCount(legacy - 90, 1);
            std::vector<BYTE> skipped(static_cast<std::size_t>(legacy - 90));
            ar.ReadFully(skipped.data(), static_cast<UINT>(skipped.size()));
        }
        for (int i = 0; i < (version >= 116 ? 5 : 4); ++i)
            if (auto text = ReadCountedText(ar)) g_EarlyBlock.texts[i] = std::move(*text);
        if (oneNode && version >= 108) {
            // The early display's two texts and switch: not kept.
            ReadCountedText(ar);
            ReadCountedText(ar);
            int ignored = 0;
            ar >> ignored;
        }
        int pieces = 0;
        const int sizes = ReadEarlyCountsAndSizes(ar, true, pieces);
        const bool translate = version >= 118 || (version == 117 && marker == 1175);
        if (pieces > 0) {
            // Fields 11-24 of a piece take 68 bytes at least before version 150.
            ar.CheckCount(pieces, 68);
            COldCellCharge cells(sizes, fileBytes);
            COldEarlyBlock::CLinkingIds linking(g_EarlyBlock);
            for (int p = 0; p < pieces; ++p) {
                auto piece = std::make_unique<COldEarlyPiece>();
                piece->stateWord = 1;
                piece->changedFlag = 1;
                piece->upgradedFlag = 0;
                ReadEarlyPiece(ar, *piece, magic, version, p + 1, &cells);
                if (oneNode) piece->ExpandPointRuns();
                else if (translate) piece->TranslateParameterCodes();
                NormaliseReadPiece(*piece);
                if (!oneNode) CheckEarlyOutline(*piece);
                g_EarlyBlock.AddTailPiece(piece.release());
            }
        }
        if (oneNode) {
            if (!g_EarlyBlock.AttachToOutlines(1)) RefuseEarly(IDS_OLD_NO_READABLE_PIECE);
            COldEarlyPiece* piece = g_EarlyBlock.Pieces().head;
            for (int i = 0; i < g_EarlyBlock.Pieces().count && piece; ++i, piece = piece->next) {
                piece->TidyCurves();
                piece->RebuildDerivedCurves(1);
            }
        }
        g_EarlyBlock.FlagDetachedKind7();
        g_EarlyBlock.version = kEarlyBlockVersion;
        if (!oneNode) g_EarlyBlock.MoveLineStyles();
        AddGrainLineHoles();
        // An early file that keeps no piece would open as an empty style.
        if (g_EarlyBlock.IsPieceListEmpty() || g_EarlyBlock.IsSizeListEmpty()) RefuseEarly(IDS_OLD_NO_READABLE_PIECE);
        kept = UpgradeEarlyPieces();
    } catch (...) {
        g_EarlyBlock.Reset();
        throw;
    }
    return kept;
}

void COldStyle::AddGrainLineHoles() {
    const int n = EarlySizeCount();
    COldEarlyPiece* piece = g_EarlyBlock.Pieces().head;
    for (int i = 0; i < g_EarlyBlock.Pieces().count && piece; ++i, piece = piece->next) {
        COldEarlyCurve* grain = nullptr;
        // A grain line without nodes has no middle.
        if (!piece->FindCurve(1, &grain) || !grain->GetHead()) continue;
        const COldCurveNode* a = grain->GetHead();
        const COldCurveNode* b = grain->NextPoint(grain->GetHead());
        if (!b) b = a;
        const int mx = static_cast<int>((static_cast<long long>(a->x) + b->x) / 2);
        const int my = static_cast<int>((static_cast<long long>(a->y) + b->y) / 2);
        COldEarlyCurve* holes = nullptr;
        if (!piece->FindCurve(2, &holes)) {
            holes = NewEarlyCurve(2);
            piece->AddCurve(holes);
        }
        holes->NewTail(mx, my, kGrainLineHoleWord, 0);
        for (int s = 1; s < n; ++s) holes->NewTail(mx, my, kOldSizeCopy, 0);
        holes->NewTail(200, 0, kOldFixedPaired, 0);
        holes->NewTail(200, 200, kOldFixedPaired, 0);
    }
}

void COldStyle::CheckEarlyOutline(COldEarlyPiece& piece) {
    COldEarlyCurve* found = nullptr;
    auto* outline = piece.FindCurve(0, &found) ? dynamic_cast<COldEarlyClosedCurve*>(found) : nullptr;
    // A piece without outline keeps its notches as read.
    COldEarlyCurve* notches = nullptr;
    if (outline && piece.FindCurve(13, &notches)) {
        notches->ValidateOutlineLinks(outline);
        if (notches->GetNodeCount() == 0) piece.RemoveCurve(notches);
    }
    COldEarlyCurve* holes = nullptr;
    if (piece.FindCurve(2, &holes) || piece.FindCurve(4, &holes))
        if (holes->GetHead() && holes->GetHead()->Code() > 5) piece.RemoveCurve(holes);
    // The darts' legs onto the outline (a dart too far from it is dropped).
    if (outline) SnapEarlyDartsToOutline(piece);
}

int COldStyle::ReadEarlyPiece(CArchive& ar, COldEarlyPiece& piece, DWORD magic, int v, int number,
                              COldCellCharge* cells) {
    const int n = EarlySizeCount();
    const bool onePerPoint = magic == kEarlyMagicOneNode && v < 150;
    if (v >= 150) {
        DWORD id = 0;
        ar >> id >> piece.stateWord >> piece.changedFlag >> piece.upgradedFlag >> piece.rotation;
        piece.identifier = static_cast<int>(id);
        if (v >= 164)
            for (int i = 0; i < 5; ++i) {
                int ignored = 0;
                ar >> ignored;
            }
        ar >> piece.flipHorizontal >> piece.flipVertical;
    }
    if (v >= 154) ar >> piece.reserved[2] >> piece.reserved[3];
    if (v >= 160) ar >> piece.storedInt1 >> piece.storedInt2;
    for (std::string* t : {&piece.text1, &piece.text2, &piece.text3})
        if (auto text = ReadCountedText(ar)) *t = std::move(*text);
    if (v >= 162) {
        if (auto text = ReadCountedText(ar)) piece.countText = std::move(*text);
    } else {
        int count = 0;
        ar >> count;
        piece.countText = std::to_string(count);
    }
    if (auto text = ReadCountedText(ar)) piece.materialText = std::move(*text);
    ar >> piece.shrinkage1 >> piece.shrinkage2 >> piece.firstAttribute >> piece.grainArrowStyle;
    if (piece.grainArrowStyle < 0 || piece.grainArrowStyle > 3) piece.grainArrowStyle = 2;
    DWORD fifth = 0;
    ar >> piece.secondAttribute >> piece.thirdAttribute >> piece.fourthAttribute >> fifth;
    piece.fifthAttribute = static_cast<int>(fifth);

    int curves = 0;
    ar >> curves;
    if (curves > 0) ar.CheckCount(curves, 8);  // the kind and a node count at least
    const int nodeBytes = 12 + (magic == kEarlyMagicExtra && v >= 107 ? 4 : 0) + (v >= 150 ? 4 : 0);
    for (int k = 0; k < curves; ++k) {
        int kind = 0;
        ar >> kind;
        std::unique_ptr<COldEarlyCurve> made(NewEarlyCurve(kind));
        // The record's layout depends on the kind: the rest cannot be read.
        if (!made) RefuseEarly(IDS_OLD_EARLY_UNKNOWN_KIND, {std::to_string(number), std::to_string(kind)});
        if (cells) cells->Charge(1);  // its per-size cache
        COldEarlyCurve* c = made.get();
        if (kind == 8 || kind == 9) {
            int style = 0;
            if (magic == kEarlyMagicOneNode && v >= 115) {
                ar >> style;
                c->styleWord = static_cast<int>(static_cast<unsigned>(style) + 1u);
            } else if (v >= 151) {
                ar >> style;
                c->styleWord = style;
            }
        }
        if (kind == 9 && v >= 159) ar >> c->secondStoredValue;
        if (v >= 150) ar >> c->storedValue;
        COldEarlyCurve* added = made.release();
        piece.AddCurve(added);
        if (kind == 11) {
            auto* text = static_cast<COldEarlyCurve11*>(c);
            DWORD x = 0, y = 0;
            ar >> x >> y;
            text->x = static_cast<int>(x);
            text->y = static_cast<int>(y);
            const std::optional<std::string> body = ReadCountedText(ar);
            if (body) text->SetText(body->c_str());
            LOGFONT& f = text->font;
            ar >> f.lfHeight >> f.lfWidth >> f.lfEscapement >> f.lfOrientation >> f.lfWeight;
            ar >> f.lfItalic >> f.lfUnderline >> f.lfStrikeOut >> f.lfCharSet >> f.lfOutPrecision >>
                f.lfClipPrecision >> f.lfQuality >> f.lfPitchAndFamily;
            if (v >= 150) {
                f.SetFaceName(ar.ReadCString());
            } else {
                char face[33] = {};
                ar.ReadFully(face, 32);
                f.SetFaceName(GbkToUtf8(face));
            }
            if (!body) piece.RemoveCurve(c);
            continue;
        }
        int nodes = 0;
        ar >> nodes;
        if (nodes > 0) {
            ar.CheckCount(nodes, static_cast<ULONGLONG>(nodeBytes));
            // Files of one node per point get N nodes for each point later.
            const long long made = v < 112 && (kind == 2 || kind == 4) ? 3LL * nodes : nodes;
            if (cells) cells->Charge(onePerPoint ? made : made / n + 1);
        }
        int running = 0, appended = 0;
        for (int i = 0; i < nodes; ++i) {
            auto node = std::make_unique<COldCurveNode>();
            DWORD x = 0, y = 0;
            ar >> node->kindWord >> x >> y;
            node->x = static_cast<int>(x);
            node->y = static_cast<int>(y);
            if (magic == kEarlyMagicExtra && v >= 107) ar >> node->extraValue;
            if (v >= 150) {
                DWORD id = 0;
                ar >> id;
                node->pointId = static_cast<int>(id);
            } else if (node->Code() != kOldSizeCopy) {
                node->pointId = NewElementId();
            }
            if ((kind == 13 || kind == 18 || kind == 23) && v < 156) {
                if (node->IsPoint()) running = node->kindWord & ~0xFF;
                else if (node->Code() == kOldSizeCopy) node->kindWord = running | kOldSizeCopy;
            }
            if (v < 112 && node->kindWord == kOldFixedPaired) continue;  // dropped
            c->AddTail(node.release());
            ++appended;
            // A hole is N nodes, one in files of one node per point.
            if (v < 112 && (kind == 2 || kind == 4) && appended % (onePerPoint ? 1 : n) == 0) {
                const int u5 = 5 * g_EarlyBlock.GetUnitsPerMM();
                c->NewTail(u5, 0, kOldFixedPaired, 0);
                c->NewTail(u5, u5, kOldFixedPaired, 0);
            }
        }
        if (c->GetKind() == 3 && v >= 118) {
            auto* b = static_cast<COldEarlyCurve3*>(c);
            ar >> b->style >> b->tackLength >> b->width >> b->spareLength >> b->eyeRadius >> b->innerRadius >>
                b->barLength;
        } else if (kind == 26) {
            auto* s = static_cast<COldEarlyCurve26*>(c);
            ar.CheckCount(n, 12);
            for (auto& a : s->arrays) a.assign(static_cast<std::size_t>(n), 0);
            for (int i = 0; i < n; ++i)
                for (auto& a : s->arrays) {
                    DWORD value = 0;
                    ar >> value;
                    a[static_cast<std::size_t>(i)] = static_cast<int>(value);
                }
            int flag = 0;
            ar >> flag;
            if (flag != 0) {
                auto extra = std::make_unique<COldCurveNode>();
                DWORD x = 0, y = 0;
                ar >> extra->kindWord >> x >> y;
                extra->x = static_cast<int>(x);
                extra->y = static_cast<int>(y);
                s->extraNode = std::move(extra);
            }
            ar >> s->wordA;
        } else if (kind == 28) {
            auto* m = static_cast<COldEarlyCurve28*>(c);
            ar >> m->type >> m->firstKind >> m->secondKind;
            if (auto name = ReadCountedText(ar)) m->name = std::move(*name);
        }
        // Grain lines of these files store their two points without copies.
        COldCurveNode* first = c->GetHead();
        // Files of one node per point get every point's copies later.
        if (kind == 1 && v <= 120 && first && !onePerPoint) {
            if (cells) cells->Charge(2);
            COldCurveNode* end = c->NextPoint(first);
            for (int s = 1; s < n; ++s) c->NewAfter(first, first->x, first->y, kOldSizeCopy, first->pointId);
            if (end && end != first)
                for (int s = 1; s < n; ++s) c->NewAfter(end, end->x, end->y, kOldSizeCopy, end->pointId);
        }
        if (magic == kEarlyMagicOneNode) {
            // By the kind the curve took: kinds 14 and 15 are contours and lines too.
            const int count = c->GetNodeCount();
            const int taken = c->GetKind();
            const bool tooFew = taken == 8 ? count <= 2 : taken == 9 ? count <= 1 : count == 0;
            if (tooFew) piece.RemoveCurve(c);
        }
    }
    piece.RemoveRepeatedLines();
    COldEarlyCurve* outline = nullptr;
    if (piece.FindCurve(0, &outline) && outline->GetHead()) {
        piece.refX = outline->GetHead()->x;
        piece.refY = outline->GetHead()->y;
    }
    return 1;
}
