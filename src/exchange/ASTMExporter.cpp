// The AAMA/ASTM export run: preparing the copy, the blocks, the entities
// section, the grade-rule file and the two-file save.
#include "exchange/ASTMExporter.h"

#include "exchange/ASTMStrings.h"
#include "exchange/ASTMText.h"
#include "geometry/Distances.h"
#include "geometry/PolylineLocate.h"
#include "model/elements/DecoratedLine.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GCraftPicture.h"
#include "model/kinds/GDartPleat.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GQuiltLines.h"
#include "model/piece/GBorder.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/OutlineBuild.h"
#include "model/piece/PieceLocalMarks.h"
#include "model/piece/GPieceFabric.h"
#include "platform/File.h"
#include "platform/MessageReporter.h"
#include "platform/ParallelEach.h"
#include "platform/ResourceStrings.h"
#include "settings/SettingUnits.h"
#include "settings/ToolSettings.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <cmath>
#include <memory>
#include <optional>

namespace {

constexpr int kCutLayer = 1;
constexpr int kTurnLayer = 2;
constexpr int kCurveLayer = 3;
constexpr int kGradeRefLayer = 5;
constexpr int kMirrorLayer = 6;
constexpr int kGrainLayer = 7;
constexpr int kInternalLayer = 8;
constexpr int kHoleLayer = 13;
constexpr int kSewLayer = 14;
constexpr int kTextLayer = 15;
constexpr int kFullCutLayer = 84;
constexpr int kFullInternalLayer = 85;
constexpr int kFullSewLayer = 87;

int NotchLayerOfType(int type) {
    switch (type) {
    case 1: return 80;
    case 2: return 82;
    case 3: return 83;
    case 5: return 81;
    default: return 4;
    }
}

// Curve points (types 2 and 4) on layer 3, every other point on layer 2.
int PointLayerOfType(int type) { return type == CPT_CURVE || type == CPT_FREE_CURVE ? kCurveLayer : kTurnLayer; }

std::string UtcText(std::time_t now, const char* format) {
    std::tm parts{};
    gmtime_r(&now, &parts);
    char buffer[64];
    const std::size_t n = std::strftime(buffer, sizeof buffer, format, &parts);
    return std::string(buffer, n);
}

// The file name without folder and extension.
std::string PathStem(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

double AbsArea(const CPointList& ring) { return std::fabs(PolygonSignedArea(ring)); }

std::string SizeNameOf(const CGStyle* style, int size) {
    return size >= 0 && size < style->GetSizeCount() ? style->GetSize(size)->GetName() : std::string();
}

// Holes of a drill or buttonhole row in a size (the size rebuilt first when
// marked changed), and the position of hole i there.
int HoleCount(CGPPrimitive* primitive, int size) {
    if (primitive->GetKind() == PK_DRILL_HOLE) {
        auto* row = static_cast<CGDrillHole*>(primitive);
        CPoint p;
        CGDrillAttr a;
        row->GetHole(size, 0, &p, &a);
        return row->GetHoleCount(size);
    }
    CGButtonHoleAttrList holes;
    static_cast<CGButtonHole*>(primitive)->GetHoles(size, &holes);
    return holes.GetCount();
}

bool HolePosition(CGPPrimitive* primitive, int size, int index, CPoint* out) {
    if (primitive->GetKind() == PK_DRILL_HOLE) {
        CGDrillAttr a;
        return static_cast<CGDrillHole*>(primitive)->GetHole(size, index, out, &a) != 0;
    }
    CGButtonHoleAttr a;
    if (!static_cast<CGButtonHole*>(primitive)->GetHoleAttributes(size, index, &a)) return false;
    *out = a.GetPosition();
    return true;
}

}  // namespace

std::string CASTMExporter::RulePath(const std::string& dxfPath) {
    const std::size_t slash = dxfPath.find_last_of('/');
    const std::size_t dot = dxfPath.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
        return dxfPath.substr(0, dot) + ".rul";
    return dxfPath + ".rul";
}

CFilePoint CASTMExporter::PosOf(const CGDPPoint* point, int size) const {
    if (!point || size < 0 || size >= point->GetPosCount()) return FilePoint(0, 0);
    const CPoint p = point->GetPos(size);
    return FilePoint(p.x, p.y);
}

// ---- the check before a grade-rule export -------------------------------

int CASTMExporter::CheckGradedContent(CGStyle* style, std::string* countList, std::string* quiltList) const {
    if (!style) return 0;
    // Three blanks and the comma; the language files trim the blanks of a text.
    const std::string separator = "   " + LoadResString(IDS_ASTM_PIECE_SEPARATOR);
    countList->clear();
    quiltList->clear();
    const int sizes = style->GetSizeCount();
    const int base = style->GetBaseSizeIndex();
    int result = 0;
    int number = 0;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (!piece || piece->IsShadow()) continue;
        ++number;
        bool countProblem = false, quiltProblem = false;
        for (POSITION p = piece->GetFirstPrimitivePosition(); p;) {
            CGPPrimitive* primitive = piece->GetNextPrimitive(p);
            std::vector<int> in;
            for (int s = 0; s < sizes; ++s)
                if (piece->IsInSize(s, primitive)) in.push_back(s);
            if (in.empty()) continue;
            if (static_cast<int>(in.size()) < sizes) {
                countProblem = true;
                continue;
            }
            const int kind = primitive->GetKind();
            if (kind == PK_DRILL_HOLE || kind == PK_BUTTONHOLE) {
                // A row that has more holes in a later size than in its first.
                const int first = HoleCount(primitive, in.front());
                for (int s : in)
                    if (HoleCount(primitive, s) > first) countProblem = true;
            } else if ((kind == PK_BORDER || kind == PK_INNER_BORDER) && base >= 0 && base < sizes) {
                CGPolyPartList stitches;
                static_cast<CGPCurve*>(primitive)->GetStitchLines(base, &stitches);
                if (!stitches.IsEmpty()) quiltProblem = true;
            } else if (kind == PK_QUILT_LINES) {
                quiltProblem = true;
            }
        }
        if (countProblem) {
            *countList += std::to_string(number) + separator;
            result |= 1;
        }
        if (quiltProblem) {
            *quiltList += std::to_string(number) + separator;
            result |= 2;
        }
    }
    return result;
}

// ---- the run --------------------------------------------------------------

void CASTMExporter::Prepare(CGStyle* style, std::time_t now, const std::string& path) {
    Begin(style, path);
    // Pieces that touch nothing in common convert as they are written, each
    // just before its blocks (on every core); so do pieces that share only
    // length records or shadows, one after another: the copy holds the
    // outlines of the pieces in hand only. Else every piece is converted
    // before the first is written.
    const bool baseInRange = m_nBaseSize >= 0 && m_nBaseSize < style->GetSizeCount();
    const bool apart = baseInRange && PiecesConvertApart();
    m_bConvertInOrderOnly = baseInRange && !apart && m_bConvertInOrder && PiecesConvertInOrder();
    m_bConvertAsWritten = apart || m_bConvertInOrderOnly;
    if (!m_bConvertAsWritten) {
        style->EnsureOutlinesBuilt();
        ConvertPieces();
    }
    try {
        Write(now);
    } catch (...) {
        m_bConvertAsWritten = m_bConvertInOrderOnly = false;
        throw;
    }
    m_bConvertAsWritten = m_bConvertInOrderOnly = false;
}

void CASTMExporter::Write(std::time_t now) {
    if (m_pStyle) WriteFiles(now);
}

void CASTMExporter::SetStyle(CGStyle* style) {
    m_pStyle = style;
    m_nUnitsPerMM = style->GetUnitsPerMM() > 0 ? style->GetUnitsPerMM() : 100;
    m_nBaseSize = style->GetBaseSizeIndex();
    m_dSnapTolerance = m_nUnitsPerMM * 0.1;
}

void CASTMExporter::Begin(CGStyle* style, const std::string& path) {
    SetStyle(style);
    m_strPath = path;
    m_Units = CASTMUnits(m_nUnitsPerMM, m_bInch != 0);
    m_Writer = CASTMWriter(&m_Dxf, m_bEnglishText != 0);
}

void CASTMExporter::Convert(CGStyle* style, const std::string& path) {
    Begin(style, path);
    // The conversion reads every outline of every size: built first on all
    // cores rather than one curve at a time as it asks.
    style->EnsureOutlinesBuilt();
    ConvertPieces();
}

namespace {

// A size as a reader of the blocks knows it by its size text: as written,
// trimmed, in any case of letters; a name of blanks only by its blanks,
// which the lists write as underscores.
std::string BlockSizeKey(const std::string& name, bool sevenBit) {
    std::string written = sevenBit ? FileText(name, true) : name;
    for (char& c : written)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    const std::string trimmed = astm::Trim(written);
    return astm::Upper(trimmed.empty() ? FileSizeName(written) : trimmed);
}

// The first two sizes whose keys are one.
bool KeysMeet(const CGStyle& style, const std::function<std::string(const std::string&)>& key, int* first,
              int* second) {
    std::unordered_map<std::string, int> seen;
    for (int s = 0; s < style.GetSizeCount(); ++s) {
        const auto [at, added] = seen.emplace(key(SizeNameOf(&style, s)), s);
        if (added) continue;
        *first = at->second;
        *second = s;
        return true;
    }
    return false;
}

}  // namespace

UINT CASTMExporter::SizeNamesMeet(const CGStyle& style, int* first, int* second) const {
    if (m_nMode == ASTM_MODE_BASE_SIZE) return 0;
    const auto listed = [](const std::string& name) { return FileSizeName(name); };
    if (KeysMeet(style, listed, first, second)) return IDS_ASTM_SIZE_NAMES_MEET;
    const bool seven = m_bEnglishText != 0;
    const auto blocks = [seven](const std::string& name) { return BlockSizeKey(name, seven); };
    if (m_nMode == ASTM_MODE_ALL_SIZES && KeysMeet(style, blocks, first, second)) return IDS_ASTM_SIZE_TEXTS_MEET;
    return 0;
}

EASTMExportResult CASTMExporter::Export(CGStyle* style, const std::string& path, std::time_t now,
                                        CMessageReporter& reporter) {
    if (!style) return EASTMExportResult::Cancelled;
    // Sizes the file would name alike come back as one: nothing is written,
    // and the user learns which to rename.
    int first = 0, second = 0;
    if (const UINT meet = SizeNamesMeet(*style, &first, &second)) {
        reporter.MessageBox(FormatResString(meet, {SizeNameOf(style, first), SizeNameOf(style, second)}),
                            LoadResString(IDS_ASTM_CAPTION), MB_OK | MB_ICONWARNING);
        return EASTMExportResult::Failed;
    }
    if (m_nMode == ASTM_MODE_RULE_FILE && style->GetSizeCount() > 1) {
        // The check reads every border's stitch lines in the base size: that
        // size is built on every core first, not one border at a time as it
        // asks (the conversion then builds the other sizes).
        COutlineBuildScope baseSize;
        baseSize.sizes.push_back(style->GetBaseSizeIndex());
        BuildOutlines(*style, baseSize);
        std::string counts, quilts;
        const int check = CheckGradedContent(style, &counts, &quilts);
        if (check != 0) {
            const std::string head = LoadResString(IDS_ASTM_PIECE_NUMBERS) + "  ";
            std::string text;
            if (check & 1) text = head + counts + "\n" + LoadResString(IDS_ASTM_COUNTS_DIFFER);
            if (check & 2) {
                if (!text.empty()) text += "\n";
                text += head + quilts + "\n" + LoadResString(IDS_ASTM_NO_QUILTING);
            }
            if (reporter.MessageBox(text, LoadResString(IDS_ASTM_CAPTION), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
                return EASTMExportResult::Cancelled;
        }
    }
    // Both files go to temporary files first; the targets are replaced only
    // when every byte of both has been written. The DXF bytes go to their
    // file piece by piece as they are made.
    std::string failedPath = path;
    try {
        CAtomicSaveFile dxf(path);
        std::unique_ptr<CAtomicSaveFile> rul;
        if (m_nMode == ASTM_MODE_RULE_FILE) {
            failedPath = RulePath(path);
            rul = std::make_unique<CAtomicSaveFile>(failedPath);
        }
        failedPath = path;
        m_pDxfOut = &dxf;
        try {
            Prepare(style, now, path);
        } catch (const CASTMValueOutOfRange&) {
            m_pDxfOut = nullptr;
            reporter.MessageBox(LoadResString(IDS_ASTM_OUT_OF_RANGE), LoadResString(IDS_ASTM_CAPTION),
                                MB_OK | MB_ICONERROR);
            return EASTMExportResult::Failed;
        }
        m_pDxfOut = nullptr;
        if (rul) {
            failedPath = rul->GetTargetPath();
            rul->Write(m_Rul.data(), static_cast<UINT>(m_Rul.size()));
            rul->Commit();
        }
        failedPath = path;
        dxf.Commit();
    } catch (const CException& e) {
        m_pDxfOut = nullptr;
        reporter.MessageBox(FormatResString(IDS_ASTM_CANNOT_WRITE, {failedPath, e.what()}),
                            LoadResString(IDS_ASTM_CAPTION), MB_OK | MB_ICONERROR);
        return EASTMExportResult::Failed;
    }
    return EASTMExportResult::Written;
}

// ---- preparing the copy ---------------------------------------------------

bool CASTMExporter::PiecesConvertApart() const { return PiecesConvertWithout(false); }

bool CASTMExporter::PiecesConvertInOrder() const { return PiecesConvertWithout(true); }

bool CASTMExporter::PiecesConvertWithout(bool recordsAndShadows) const {
    // Length records reach across pieces (a deleted border drops its records,
    // every piece's links register them); a shadow piece reads its original's
    // elements; a seam that follows another piece's curve is rebuilt from
    // that piece. Records and shadows are never written: converted one piece
    // after another, no piece's blocks read what they change.
    if (!m_pStyle || (!recordsAndShadows && m_pStyle->GetLengthRecordCount() != 0)) return false;
    std::vector<CGPattern*> pieces;
    for (POSITION pos = m_pStyle->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = m_pStyle->GetNextPattern(pos);
        if (!piece) return false;
        if (piece->IsShadow() && !recordsAndShadows) return false;
        if (!piece->IsShadow() && FollowsOtherPiece(piece)) return false;
        pieces.push_back(piece);
    }
    // A point or line of the style itself that a piece uses may be shared by
    // several pieces, whose conversions would move and mark it both (and a
    // style element's update walks the style). The pieces' uses are found as
    // their clean-up finds them, by the used marks, which are scratch that
    // every clean-up sets afresh.
    if (!m_pStyle->GetFirstCtrlPointPosition()) return true;
    for (POSITION pos = m_pStyle->GetFirstCtrlPointPosition(); pos;) m_pStyle->GetNextCtrlPoint(pos)->SetUsed(0);
    for (CGPattern* piece : pieces) {
        for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;) piece->GetNextCtrlPoint(pos)->MarkElementsUsed();
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) piece->GetNextPrimitive(pos)->MarkElementsUsed();
    }
    bool apart = true;
    for (POSITION pos = m_pStyle->GetFirstCtrlPointPosition(); pos;) {
        CGDPPrimitive* element = m_pStyle->GetNextCtrlPoint(pos);
        if (element->IsUsed()) apart = false;
        element->SetUsed(0);
    }
    return apart;
}

int CASTMExporter::PieceThreads(std::size_t pieces) const {
    const int threads = m_nThreads > 0 ? m_nThreads : ParallelThreadsFor(pieces, 4, 8);
    return threads > 1 && pieces > 1 && PiecesConvertApart() ? threads : 1;
}

void CASTMExporter::ConvertPieces() {
    // A style without sizes (or with its base size out of range) has nothing
    // to convert; its file holds no blocks.
    if (m_nBaseSize < 0 || m_nBaseSize >= m_pStyle->GetSizeCount()) return;
    std::vector<CGPattern*> pieces;
    for (POSITION pos = m_pStyle->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = m_pStyle->GetNextPattern(pos);
        if (piece && !piece->IsShadow()) pieces.push_back(piece);
    }
    // Pieces whose conversions touch nothing in common are converted on every
    // core, each with its own cut-line state; their blocks are joined in
    // order (WriteBlocks). Their marks stay in their pieces: no seam of another piece
    // follows them, so the walk through the style that a mark makes would
    // find nothing anyway.
    const int threads = PieceThreads(pieces.size());
    if (threads <= 1) {
        for (CGPattern* piece : pieces) ConvertPiece(piece);
        return;
    }
    const CPieceLocalCurveMarks localMarks;
    m_bPiecesOnThreads = true;
    try {
        ParallelEach(pieces.size(), threads, [&](std::size_t i) {
            const CPieceLocalCurveMarks workerMarks;
            ConvertPiece(pieces[i]);
        });
    } catch (...) {
        m_bPiecesOnThreads = false;
        throw;
    }
    m_bPiecesOnThreads = false;
}

void CASTMExporter::ConvertPiece(CGPattern* piece) {
    CGPPrimitive* found = nullptr;
    CGPCurve* border =
        piece->FindInSize(m_nBaseSize, PK_BORDER, &found) && found ? static_cast<CGPCurve*>(found) : nullptr;
    CGPCurve* partner = border ? border->GetPairedCurve() : nullptr;
    bool seam = false, cutOutside = false, partnerOutside = false;
    if (border) {
        border->EnsureRebuilt(m_nBaseSize);
        if (partner) {
            partner->EnsureRebuilt(m_nBaseSize);
            partnerOutside =
                AbsArea(partner->PolylineRef(m_nBaseSize)) > AbsArea(border->PolylineRef(m_nBaseSize));
        } else if (border->HasSeamAllowance()) {
            seam = true;
            cutOutside = AbsArea(border->SeamPolylineRef(m_nBaseSize)) > AbsArea(border->PolylineRef(m_nBaseSize));
        }
        // The outline takes its darts and pleats as control points first (the
        // seam-line partner's, then the border's own); then they become
        // internal lines, holes and notches and go.
        if (partner) {
            ConvertFoldsOfBorder(piece, partner);
            ConvertBorderArcs(partner);
        }
        ConvertFoldsOfBorder(piece, border);
        ConvertBorderArcs(border);
    }
    ConvertPieceItems(piece);
    const bool notchPoints = m_bNotchCtrlPoints && m_bOutputNotches;
    if (border && notchPoints && !seam) AddNotchPointsOfPiece(piece);
    // Every written outline begins at a corner of the piece.
    for (POSITION p = piece->GetFirstInSize(m_nBaseSize); p;) {
        CGPPrimitive* primitive = piece->GetNextInSize(m_nBaseSize, p);
        if (!(primitive->GetKind() & PK_MASK_BORDERS)) continue;
        auto* curve = static_cast<CGPCurve*>(primitive);
        CGPCurve* paired = curve->GetPairedCurve();
        if (curve != border) ConvertBorderArcs(paired ? paired : curve);
        StartAtCorner(curve);
        if (paired) StartAtCorner(paired);
    }
    // The cut line is written graded in every mode: its vertices correspond
    // from size to size, for the rule file and for the per-size blocks alike.
    CGAssistantCurve* cutLine = nullptr;
    if (border && seam) {
        cutLine = BuildCutLineCurve(border);
        if (cutLine && notchPoints) AddNotchNodesOfPiece(piece, border, cutLine);
    }
    // An inner border with its own allowance gets one as well (after a
    // seam-line exchange its partner already is the cut line). The list is
    // taken first: each cut line is added to the piece.
    std::vector<CGPCurve*> innerBorders;
    for (POSITION p = piece->GetFirstInSize(m_nBaseSize); p;) {
        CGPPrimitive* primitive = piece->GetNextInSize(m_nBaseSize, p);
        if (primitive->GetKind() != PK_INNER_BORDER) continue;
        auto* curve = static_cast<CGPCurve*>(primitive);
        curve->EnsureRebuilt(m_nBaseSize);
        if (!curve->GetPairedCurve() && curve->HasSeamAllowance()) innerBorders.push_back(curve);
    }
    for (CGPCurve* curve : innerBorders) BuildCutLineCurve(curve);
    // The mirror line runs along the written cut line: on the graded cut line
    // when it encloses the border, on a seam-line partner that encloses it.
    if (piece->HasSymmetryAxis() && ((cutOutside && cutLine) || partnerOutside))
        MoveFoldAxisToCutLine(piece, cutLine);
    SplitHoleRows(piece);
}

// The darts and pleats of the piece become internal lines, holes and
// notches, and go; their seam-line copies leave notches where they meet their
// curves. The list is taken first: the conversion appends to it.
void CASTMExporter::ConvertPieceItems(CGPattern* piece) {
    std::vector<CGPPrimitive*> items;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* primitive = piece->GetNextPrimitive(pos);
        if (primitive->GetKind() & (PK_DART | PK_PLEAT | PK_SEAM_LINE_DART | PK_SEAM_LINE_PLEAT | PK_ASSISTANT_CURVE))
            items.push_back(primitive);
    }
    for (CGPPrimitive* item : items) {
        switch (item->GetKind()) {
        case PK_ASSISTANT_CURVE:
            InternalLineEndNotches(static_cast<CGAssistantCurve*>(item));
            if (!ConvertLineArcs(static_cast<CGAssistantCurve*>(item))) piece->DeletePrimitive(-1, item);
            continue;
        case PK_SEAM_LINE_DART: DartNotches(static_cast<CGDart*>(item)); continue;
        case PK_SEAM_LINE_PLEAT: PleatNotches(static_cast<CGPleat*>(item)); continue;
        case PK_DART: ConvertDart(piece, static_cast<CGDart*>(item)); break;
        default: ConvertPleat(piece, static_cast<CGPleat*>(item)); break;
        }
        piece->DeletePrimitive(-1, item);
    }
}

// Rotates the curve's control points so that the first is a corner (type 1
// or 16); a curve without corners begins at its last point.
void CASTMExporter::StartAtCorner(CGPCurve* curve) {
    CCtrlPointList points;
    curve->CopyCtrlPoints(&points);
    if (points.IsEmpty()) return;
    auto corner = [](const CGPCtrlPoint* p) { return p->m_nType == CPT_STRAIGHT || p->m_nType == CPT_CORNER; };
    if (corner(points.GetHead())) return;
    int first = points.GetCount() - 1;
    int index = 0;
    for (const CGPCtrlPoint* p : points) {
        if (corner(p)) {
            first = index;
            break;
        }
        ++index;
    }
    for (int i = 0; i < first; ++i) points.AddTail(points.RemoveHead());
    curve->SetCtrlPoints(points, 0);
}

// A row of drill holes or buttonholes along a line becomes single holes, each
// on a design point of its own that carries the hole's position in every size,
// so that it gets a rule number. In the all-sizes mode a hole exists in the
// sizes that have it; else the base size's holes go to every size, and a size
// with fewer holes keeps the base size's positions for the rest.
void CASTMExporter::SplitHoleRows(CGPattern* piece) {
    const int sizes = m_pStyle->GetSizeCount();
    std::vector<CGPPrimitive*> rows;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* primitive = piece->GetNextPrimitive(pos);
        if (primitive->GetKind() != PK_DRILL_HOLE && primitive->GetKind() != PK_BUTTONHOLE) continue;
        auto* row = static_cast<CGHoleRow*>(primitive);
        if (!row->GetAnchor() || dynamic_cast<CGDPPoint*>(row->GetAnchor())) continue;
        rows.push_back(primitive);
    }
    for (CGPPrimitive* primitive : rows) {
        auto* row = static_cast<CGHoleRow*>(primitive);
        std::vector<int> listed;
        for (int s = 0; s < sizes; ++s)
            if (piece->IsInSize(s, primitive)) listed.push_back(s);
        if (listed.empty()) continue;
        // The size whose holes are made.
        int source = -1;
        if (m_nMode == ASTM_MODE_ALL_SIZES) {
            for (int s : listed)
                if (source < 0 || HoleCount(primitive, s) > HoleCount(primitive, source)) source = s;
        } else if (piece->IsInSize(m_nBaseSize, primitive)) {
            source = m_nBaseSize;
        }
        const int count = source >= 0 ? HoleCount(primitive, source) : 0;
        for (int i = 0; i < count; ++i) {
            CPoint at;
            if (!HolePosition(primitive, source, i, &at)) continue;
            auto* point = new CGDPPoint(piece, 0xFFFFFF, 1);
            piece->AddCtrlPoint(point);
            // A size without an i-th hole finds it where the row's line takes
            // it, not left at the source size's place.
            point->SetPos(-1, at.x, at.y);
            if (auto* line = dynamic_cast<CGDPLine*>(row->GetAnchor())) line->GradePointAlong(source, point);
            for (int s = 0; s < sizes; ++s) {
                CPoint p;
                if (HolePosition(primitive, s, i, &p)) point->SetPos(s, p.x, p.y);
            }
            CGPPrimitive* single = nullptr;
            if (primitive->GetKind() == PK_DRILL_HOLE) {
                single = new CGDrillHole(piece, point, static_cast<CGDrillHole*>(row)->GetAttributes());
            } else {
                CGButtonHoleAttr attributes;
                if (!static_cast<CGButtonHole*>(row)->GetHoleAttributes(source, i, &attributes))
                    attributes = static_cast<CGButtonHole*>(row)->GetAttributes();
                single = new CGButtonHole(piece, point, attributes);
            }
            piece->AddPrimitive(single);
            if (m_nMode == ASTM_MODE_ALL_SIZES) {
                CPoint p;
                for (int s : listed)
                    if (HolePosition(primitive, s, i, &p)) piece->AddToSize(s, single);
            } else {
                piece->AddToSize(-1, single);
            }
        }
        for (int s : listed) piece->RemoveFromSize(s, primitive);
    }
}

// ---- writing ----------------------------------------------------------------

void CASTMExporter::WriteFiles(std::time_t now) {
    m_Dxf.clear();
    m_Rul.clear();
    m_Writer.BeginSection("HEADER");
    // Names and texts are GB18030 bytes: readers elsewhere decode them by the
    // code page, which some take only together with the version (R12).
    m_Writer.Pair("  9", "$ACADVER");
    m_Writer.Pair("  1", "AC1009");
    m_Writer.Pair("  9", "$DWGCODEPAGE");
    m_Writer.Pair("  3", "ANSI_936");
    m_Writer.EndSection();
    m_Writer.BeginSection("BLOCKS");
    WriteBlocks();
    m_Writer.EndSection();
    WriteEntities(now);
    m_Writer.Pair("  0", "EOF");
    FlushDxf();
    if (m_nMode == ASTM_MODE_RULE_FILE) WriteRuleFile(now);
}

// Every piece's blocks: their names, numbers and widths first, in writing
// order; then each piece's bytes on their own, on every core when the pieces
// touch nothing in common (as for the conversion), each with its rule numbers
// open; the numbers are given as the bytes are joined in piece order, so
// that a point is numbered where it is first written, as in one pass.
void CASTMExporter::WriteBlocks() {
    std::vector<CPieceBlocks> pieces;
    for (POSITION pos = m_pStyle->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = m_pStyle->GetNextPattern(pos);
        if (!piece || piece->IsShadow()) continue;
        ++m_nPieceCount;
        CPieceBlocks& blocks = pieces.emplace_back();
        blocks.piece = piece;
        const int first = m_nMode == ASTM_MODE_ALL_SIZES ? 0 : m_nBaseSize;
        const int last = m_nMode == ASTM_MODE_ALL_SIZES ? m_pStyle->GetSizeCount() - 1 : m_nBaseSize;
        for (int s = first; s <= last; ++s) {
            if (s < 0 || s >= m_pStyle->GetSizeCount() || s >= piece->GetSizeListCount()) continue;
            // A block without an outline is no piece to a reader (ours refuses
            // the whole file for it): a piece without a border in a size is
            // left out there; the numbers of the others stay.
            CGPPrimitive* border = nullptr;
            if (!piece->FindInSize(s, PK_BORDER, &border)) continue;
            CBlockHead head;
            head.piece = piece;
            head.size = s;
            head.number = m_nPieceCount;
            const std::string sizeName = FileSizeName(SizeNameOf(m_pStyle, s));
            head.name = m_Names.Make(
                FileText(piece->m_strName + "_" + sizeName + std::to_string(head.number), m_bEnglishText != 0));
            m_BlockNames.push_back(head.name);
            blocks.heads.push_back(std::move(head));
        }
    }
    // Each piece's bytes are joined (and go to the file) as soon as the pieces
    // before it are: a few pieces' bytes (and, converting as they are
    // written, a few pieces' outlines) are held at a time, not the file's.
    // The conversion on several threads keeps its marks in each piece, as
    // ConvertPieces does.
    if (m_bConvertInOrderOnly) {
        WriteBlocksInOrder(&pieces);
        return;
    }
    const int threads = PieceThreads(pieces.size());
    const bool onThreads = m_bConvertAsWritten && threads > 1;
    std::optional<CPieceLocalCurveMarks> localMarks;
    if (onThreads) localMarks.emplace();
    m_bPiecesOnThreads = onThreads;
    try {
        ParallelEachInOrder(
            pieces.size(), threads, 2 * static_cast<std::size_t>(threads),
            [&](std::size_t i) {
                const CPieceLocalCurveMarks workerMarks;
                MakePieceBlocks(&pieces[i]);
            },
            [&](std::size_t i) { JoinPieceBlocks(&pieces[i]); });
    } catch (...) {
        m_bPiecesOnThreads = false;
        throw;
    }
    m_bPiecesOnThreads = false;
}

void CASTMExporter::WriteBlocksInOrder(std::vector<CPieceBlocks>* pieces) {
    // Pieces that convert in order only, on this thread one after another.
    // Their outlines are built a batch of pieces ahead on every core, as the
    // conversion of the whole copy builds them all first (nothing else runs
    // meanwhile), so that only a batch's outlines are held at a time.
    constexpr std::size_t kBatch = 16;
    for (std::size_t first = 0; first < pieces->size(); first += kBatch) {
        const std::size_t end = std::min(pieces->size(), first + kBatch);
        std::unordered_set<const CGPattern*> batch;
        for (std::size_t i = first; i < end; ++i) batch.insert((*pieces)[i].piece);
        COutlineBuildScope scope;
        scope.wanted = [&batch](const CGPattern* piece) { return batch.count(piece) != 0; };
        BuildOutlines(*m_pStyle, scope, {}, m_nThreads);
        for (std::size_t i = first; i < end; ++i) {
            MakePieceBlocks(&(*pieces)[i]);
            JoinPieceBlocks(&(*pieces)[i]);
        }
    }
}

void CASTMExporter::MakePieceBlocks(CPieceBlocks* blocks) {
    if (m_bConvertAsWritten) {
        BuildPieceOutlines(blocks->piece);
        ConvertPiece(blocks->piece);
    }
    for (CBlockHead& head : blocks->heads) head.bounds = blocks->piece->GetSizeBounds(head.size);
    WritePieceBlocks(blocks);
    if (m_bConvertAsWritten) DropPieceOutlines(blocks->piece);
}

void CASTMExporter::BuildPieceOutlines(CGPattern* piece) const {
    const int sizes = m_pStyle->GetSizeCount();
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        if (CGPCurve* curve = OutlineCurve(piece->GetNextPrimitive(pos)))
            for (int s = 0; s < sizes; ++s) curve->EnsureRebuilt(s);
}

void CASTMExporter::DropPieceOutlines(CGPattern* piece) {
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        if (auto* curve = dynamic_cast<CGPCurve*>(piece->GetNextPrimitive(pos))) curve->ForgetBuiltOutlines();
}

void CASTMExporter::JoinPieceBlocks(CPieceBlocks* blocks) {
    for (const CBlockHead& head : blocks->heads) m_BlockWidths.push_back(static_cast<double>(head.bounds.Width()));
    std::size_t from = 0;
    for (const COpenRule& rule : blocks->rules) {
        m_Dxf.append(blocks->bytes, from, rule.at - from);
        m_Dxf += std::to_string(RuleNumber(rule.point));
        from = rule.at + 1;
    }
    m_Dxf.append(blocks->bytes, from);
    std::string().swap(blocks->bytes);
    std::vector<COpenRule>().swap(blocks->rules);
    FlushDxf();
}

void CASTMExporter::FlushDxf() {
    if (!m_pDxfOut || m_Dxf.empty()) return;
    m_pDxfOut->Write(m_Dxf.data(), static_cast<UINT>(m_Dxf.size()));
    m_Dxf.clear();
}

// The piece's blocks by an exporter of the same options and cut lines,
// into bytes of its own.
void CASTMExporter::WritePieceBlocks(CPieceBlocks* blocks) const {
    CASTMExporter writer;
    writer.m_nMode = m_nMode;
    writer.m_bEnglishText = m_bEnglishText;
    writer.m_bOutputNotches = m_bOutputNotches;
    writer.m_bNotchCtrlPoints = m_bNotchCtrlPoints;
    writer.m_bOutputText = m_bOutputText;
    writer.m_bInch = m_bInch;
    writer.SetStyle(m_pStyle);
    writer.m_strPath = m_strPath;
    writer.m_Units = m_Units;
    writer.m_Writer = CASTMWriter(&writer.m_Dxf, m_bEnglishText != 0);
    {
        const std::lock_guard<std::mutex> lock(m_CutLinesLock);
        writer.m_CutLines = m_CutLines;
    }
    for (const CBlockHead& head : blocks->heads) writer.WritePieceBlock(head);
    blocks->bytes = std::move(writer.m_Dxf);
    blocks->rules = std::move(writer.m_OpenRules);
}

void CASTMExporter::WriteBlockHeader(const CBlockHead& head) {
    CGPattern* piece = head.piece;
    const int size = head.size;
    const bool base = size == m_nBaseSize;
    // The size's own name, blanks and all: lists and block names hold it with
    // underscores, the import takes the size's name from here.
    const std::string sizeName = SizeNameOf(m_pStyle, size);
    const std::string number = std::to_string(head.number);
    m_Writer.Pair("  0", "BLOCK");
    m_Writer.Pair("  8", "0");
    m_Writer.Pair("  2", head.name);
    m_Writer.Pair(" 70", "64");
    m_Writer.Pair(" 10", "0.0000");
    m_Writer.Pair(" 20", "0.0000");

    const CRect& bounds = head.bounds;

    std::vector<std::string> lines;
    // The piece's own name, as another system shows it; the block name keeps
    // the running number that tells blocks apart. With English characters a
    // name that has other characters is the piece by its number, as is a piece
    // without a name.
    const std::string& pieceName = piece->m_strName;
    const bool plainName = !pieceName.empty() && std::all_of(pieceName.begin(), pieceName.end(), [](char c) {
        return static_cast<unsigned char>(c) < 128;
    });
    if (!plainName && (m_bEnglishText || pieceName.empty()))
        lines.push_back(FileText("Piece Name: Piece" + number, true));
    else lines.push_back(FileText("Piece Name: " + pieceName, m_bEnglishText != 0));
    lines.push_back(FileText((base ? "SAMPLE SIZE: " : "SIZE: ") + sizeName, m_bEnglishText != 0));
    if (base) {
        if (m_bOutputText)
            lines.push_back(FileTextCut("ANNOTATION: " + piece->m_strDescription, m_bEnglishText != 0, 255));
        const CGPieceFabricList& fabrics = piece->GetFabrics();
        if (fabrics.IsEmpty()) {
            lines.push_back("CATEGORY:  A");
            lines.push_back("QUANTITY:  1");
        }
        for (const CGPieceFabric& fabric : fabrics) {
            lines.push_back(FileText("CATEGORY: " + fabric.m_strName, m_bEnglishText != 0));
            const int count = size < fabric.m_counts.GetSize() ? fabric.m_counts[size] : 0;
            lines.push_back("QUANTITY: " + std::to_string(count));
        }
    }
    // The centre in model units, halves truncated toward zero.
    const int cx = static_cast<int>((static_cast<long long>(bounds.left) + bounds.right) / 2);
    const int cy = static_cast<int>((static_cast<long long>(bounds.top) + bounds.bottom) / 2);
    CFilePoint at = FilePoint(cx, cy);
    for (const std::string& line : lines) {
        m_Writer.TextEntity(kCutLayer, at, m_Units.TextHeight(), line, false);
        at.y = static_cast<float>(at.y + m_Units.LineStep());
    }
}

int CASTMExporter::RuleNumber(CGDPPoint* point) {
    const auto found = m_Rules.find(point);
    if (found != m_Rules.end()) return found->second;
    const int rule = m_nNextRule++;
    m_Rules.emplace(point, rule);
    point->SetAttrValue(rule);
    m_GradePoints.push_back(point);
    return rule;
}

void CASTMExporter::WriteRule(int size, CGDPPoint* point, int layer) {
    if (!point) return;
    WriteRule(size, point, layer, PosOf(point, size));
}

void CASTMExporter::WriteRule(int size, CGDPPoint* point, int layer, CFilePoint at) {
    if (!point || !WritesRules(size)) return;
    // One placeholder digit where the number goes.
    m_OpenRules.push_back({m_Writer.RuleText(layer, at, m_Units.TextHeight(), 0), point});
}

// The curve's control points closed on the node layer, its full polyline on
// the full layer, a POINT per control point and the rule numbers of its
// grading points.
void CASTMExporter::WriteCurve(int size, CGPCurve* curve, int nodeLayer, int fullLayer, int ruleLayer,
                               bool closedNet) {
    std::vector<CFilePoint> nodes;
    std::vector<CGPCtrlPoint*> points;
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* point = curve->GetNextCtrlPoint(pos);
        if (!point || !point->m_pPoint) continue;
        points.push_back(point);
        nodes.push_back(PosOf(point->m_pPoint, size));
    }
    m_Writer.Polyline(nodeLayer, nodes.data(), nodes.size(), closedNet);
    std::vector<CFilePoint> full;
    for (const CPoint& p : curve->PolylineRef(size)) full.push_back(FilePoint(p.x, p.y));
    m_Writer.Polyline(fullLayer, full.data(), full.size(), closedNet);
    // An import moves a point without a rule along with the grading points
    // beside it (or, beside fewer than two, keeps it at the sample position),
    // which puts a corner elsewhere as soon as anything of the curve grades:
    // then every corner is written with a rule of its own.
    const bool graded = std::any_of(points.begin(), points.end(),
                                    [&](const CGPCtrlPoint* p) { return MovesBetweenSizes(*p->m_pPoint); });
    for (std::size_t i = 0; i < points.size(); ++i) {
        m_Writer.Point(PointLayerOfType(points[i]->m_nType), nodes[i]);
        const bool corner = !(points[i]->m_nType & CPT_MASK_CURVED);
        if (points[i]->m_bGrading || (graded && corner)) WriteRule(size, points[i]->m_pPoint, ruleLayer);
    }
}

// Whether a point is somewhere else in another size than in the sample.
bool CASTMExporter::MovesBetweenSizes(const CGDPPoint& point) const {
    if (m_nBaseSize < 0 || m_nBaseSize >= point.GetPosCount()) return false;
    const CPoint base = point.GetPos(m_nBaseSize);
    for (int s = 0; s < point.GetPosCount() && s < m_pStyle->GetSizeCount(); ++s)
        if (point.GetPos(s) != base) return true;
    return false;
}

// The cut outline of a border with seam allowance: its vertices as the node
// polyline and as the full polyline, a turn POINT at each vertex.
void CASTMExporter::WriteSeamOutline(int size, CGPCurve* border, int nodeLayer, int fullLayer) {
    std::vector<CFilePoint> ring;
    for (const CPoint& p : border->SeamPolylineRef(size)) ring.push_back(FilePoint(p.x, p.y));
    m_Writer.Polyline(nodeLayer, ring.data(), ring.size(), true);
    m_Writer.Polyline(fullLayer, ring.data(), ring.size(), true);
    std::size_t count = ring.size();
    if (count > 1 && ring.front().x == ring.back().x && ring.front().y == ring.back().y) --count;
    for (std::size_t i = 0; i < count; ++i) m_Writer.Point(kTurnLayer, ring[i]);
}

// The cut line of a curve with seam allowance and the notches carried onto
// it: the graded cut line the conversion made, or, where it could make none,
// the size's seam outline as it stands.
void CASTMExporter::WriteCutOutline(CGPattern* piece, int size, CGPCurve* curve, int nodeLayer, int fullLayer) {
    if (CGAssistantCurve* cutLine = CutLineOf(curve))
        WriteCutLine(size, curve, cutLine, nodeLayer, fullLayer);
    else
        WriteSeamOutline(size, curve, nodeLayer, fullLayer);
    WriteCurveNotches(piece, size, curve, true);
}

// The graded cut line: its nodes on the node layer with their rule numbers,
// the true cut outline of the size on the full layer.
void CASTMExporter::WriteCutLine(int size, CGPCurve* border, CGAssistantCurve* cutLine, int nodeLayer,
                                 int fullLayer) {
    CGDPLine* line = cutLine->GetLine();
    std::vector<CGDCtrlPoint*> nodes;
    std::vector<CFilePoint> points;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        CGDCtrlPoint* node = line->GetNextNode(pos);
        if (!node || !node->m_pPoint) continue;
        nodes.push_back(node);
        points.push_back(PosOf(node->m_pPoint, size));
    }
    m_Writer.Polyline(nodeLayer, points.data(), points.size(), true);
    std::vector<CFilePoint> full;
    for (const CPoint& p : border->SeamPolylineRef(size)) full.push_back(FilePoint(p.x, p.y));
    m_Writer.Polyline(fullLayer, full.data(), full.size(), true);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        m_Writer.Point(PointLayerOfType(nodes[i]->m_nType), points[i]);
        if (nodes[i]->m_nGrading) WriteRule(size, nodes[i]->m_pPoint, nodeLayer);
    }
}

void CASTMExporter::WriteCurveNotches(CGPattern* piece, int size, CGPCurve* curve, bool onCutLine) {
    if (!m_bOutputNotches) return;
    // The cut line closed, so that its closing segment is searched too.
    CPointList cutLine = onCutLine ? curve->SeamPolylineRef(size) : CPointList();
    if (cutLine.GetCount() > 1 && cutLine.GetHead() != cutLine.GetTail()) cutLine.AddTail(cutLine.GetHead());
    // The graded cut line's vertices, as written: a notch on one needs no link.
    CPointList nodeRing;
    if (CGAssistantCurve* graded = onCutLine ? CutLineOf(curve) : nullptr) {
        CGDCtrlPointList nodes;
        graded->GetLine()->GetNodes(&nodes);
        NodePositions(size, nodes, &nodeRing);
        if (nodeRing.GetCount() > 1) nodeRing.AddTail(nodeRing.GetHead());
    }
    for (POSITION pos = piece->GetFirstInSize(size); pos;) {
        CGPPrimitive* primitive = piece->GetNextInSize(size, pos);
        if (!(primitive->GetKind() & (PK_NOTCH | PK_SEAM_LINE_NOTCH))) continue;
        auto* notch = static_cast<CGNotchBase*>(primitive);
        if (notch->GetCurve() != curve) continue;
        const CNotchAttributes attributes = notch->GetNotchAttributes();
        const int layer = NotchLayerOfType(attributes.type);
        CGNotchGeometryList shapes;
        if (onCutLine)
            notch->GetCutLineGeometry(size, &shapes);
        else
            notch->GetGeometry(size, &shapes);
        for (const CGNotchGeometry& shape : shapes) {
            const CPoint first = shape.m_Base;
            const CPoint second = shape.m_Tip;
            // Both points with y turned upward, then their difference: a
            // horizontal notch has +0 as its y and points to 180, not -180.
            const double dy = -static_cast<double>(second.y) - -static_cast<double>(first.y);
            const double dx = static_cast<double>(second.x) - static_cast<double>(first.x);
            const double degrees = std::atan2(dy, dx) * kASTMDegreesPerRadian;
            CPoint at = first;
            bool link = false;
            CPoint linkFrom;
            if (onCutLine) {
                CPoint snapped;
                double distance = 0.0;
                POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
                const CPointList& ring =
                    !nodeRing.IsEmpty() && LocateOnPolyline(nodeRing, m_dSnapTolerance, first.x, first.y, snapped,
                                                            distance, segStart, vertex, segEnd)
                        ? nodeRing
                        : cutLine;
                if (&ring == &nodeRing || LocateOnPolyline(cutLine, m_dSnapTolerance, first.x, first.y, snapped,
                                                           distance, segStart, vertex, segEnd)) {
                    at = snapped;
                    if (!vertex && segStart) {
                        link = true;
                        linkFrom = ring.GetAt(segStart);
                    }
                }
            } else {
                CPoint hit;
                double distance = 0.0;
                CGPCtrlPoint *start = nullptr, *atEnd = nullptr, *end = nullptr;
                if (curve->PickSegmentEx(size, m_dSnapTolerance, first.x, first.y, &hit, &distance, &start, &atEnd,
                                         &end)) {
                    at = hit;
                    if (!atEnd && start && start->m_pPoint) {
                        link = true;
                        linkFrom = start->m_pPoint->GetPos(size);
                    }
                }
            }
            const CFilePoint p = FilePoint(at.x, at.y);
            m_Writer.NotchPoint(layer, p, m_Units.Length(attributes.depth), m_Units.Length(attributes.width),
                                degrees);
            if (link) m_Writer.NotchLink(FilePoint(linkFrom.x, linkFrom.y), p, m_Units.TextHeight(), layer);
        }
    }
}

void CASTMExporter::WriteStitchLines(int size, CGPCurve* curve) {
    if (m_nMode != ASTM_MODE_ALL_SIZES) return;
    CGPolyPartList parts;
    curve->GetStitchLines(size, &parts);
    WriteLineParts(parts);
}

// Quilting and stitch lines: every part an internal line with a turn POINT
// at each of its points, closed when its ends meet.
void CASTMExporter::WriteLineParts(const CGPolyPartList& parts) {
    for (const CGPolyPart& part : parts) {
        std::vector<CFilePoint> points;
        for (const CPoint& p : part.m_points) points.push_back(FilePoint(p.x, p.y));
        if (points.size() < 2) continue;
        const bool closed = part.m_points.GetHead() == part.m_points.GetTail();
        m_Writer.Polyline(kInternalLayer, points.data(), points.size(), closed);
        m_Writer.Polyline(kFullInternalLayer, points.data(), points.size(), closed);
        for (const CFilePoint& p : points) m_Writer.Point(kTurnLayer, p);
    }
}

void CASTMExporter::WriteBorder(CGPattern* piece, int size, CGPCurve* border) {
    CGPCurve* partner = border->GetPairedCurve();
    if (partner) {
        // After a seam-line exchange: the curve that encloses more is the cut line.
        const bool partnerOuter = AbsArea(partner->PolylineRef(m_nBaseSize)) > AbsArea(border->PolylineRef(m_nBaseSize));
        CGPCurve* outer = partnerOuter ? partner : border;
        CGPCurve* inner = partnerOuter ? border : partner;
        WriteCurve(size, outer, kCutLayer, kFullCutLayer, kCutLayer, true);
        WriteCurveNotches(piece, size, outer, false);
        WriteCurve(size, inner, kSewLayer, kFullSewLayer, kCutLayer, true);
        WriteCurveNotches(piece, size, inner, false);
    } else {
        const bool seam = border->HasSeamAllowance() && !border->SeamPolylineRef(size).IsEmpty();
        const bool cutOutside =
            seam && AbsArea(border->SeamPolylineRef(m_nBaseSize)) > AbsArea(border->PolylineRef(m_nBaseSize));
        if (cutOutside) {
            WriteCutOutline(piece, size, border, kCutLayer, kFullCutLayer);
            WriteCurve(size, border, kSewLayer, kFullSewLayer, kSewLayer, true);
            WriteCurveNotches(piece, size, border, false);
        } else {
            WriteCurve(size, border, kCutLayer, kFullCutLayer, kCutLayer, true);
            WriteCurveNotches(piece, size, border, false);
            if (seam) WriteCutOutline(piece, size, border, kSewLayer, kFullSewLayer);
        }
    }
    WriteStitchLines(size, border);
}

void CASTMExporter::WriteAssistantCurve(int size, CGPPrimitive* primitive, int nodeLayer, int fullLayer) {
    auto* curve = static_cast<CGAssistantCurve*>(primitive);
    CGDPLine* line = curve->GetLine();
    if (!line || line->GetNodeCount() == 0) return;
    const bool closed = line->IsClosed() != 0;
    std::vector<CGDCtrlPoint*> nodes;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        CGDCtrlPoint* node = line->GetNextNode(pos);
        if (node && node->m_pPoint) nodes.push_back(node);
    }
    int style = 1, variant = 0, height = 0, step = 0;
    line->GetDecoration(&style, &variant, &height, &step);
    // The line as drawn: plain for style 1, else decorated.
    CPointList shown;
    curve->GetPolyline(size, &shown);
    if (style != 1) {
        CPointList decorated;
        BuildDecorationPolyline(style, variant, height, step, m_nUnitsPerMM, shown, &decorated);
        if (!decorated.IsEmpty()) shown = decorated;
    }
    std::vector<CFilePoint> full;
    for (const CPoint& p : shown) full.push_back(FilePoint(p.x, p.y));
    if (style == 1) {
        std::vector<CFilePoint> points;
        for (CGDCtrlPoint* node : nodes) points.push_back(PosOf(node->m_pPoint, size));
        m_Writer.Polyline(nodeLayer, points.data(), points.size(), closed);
        m_Writer.Polyline(fullLayer, full.data(), full.size(), closed);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            m_Writer.Point(PointLayerOfType(nodes[i]->m_nType), points[i]);
            if (nodes[i]->m_nGrading) WriteRule(size, nodes[i]->m_pPoint, nodeLayer);
        }
        return;
    }
    // A decorated line: its drawn polyline on both layers, a POINT on every
    // vertex and every node's rule number on the drawn line, where the node
    // is carried onto it; its first and last vertex stand for the first and
    // last node. A reader finds the grade point on the line it reads.
    if (full.empty()) return;
    m_Writer.Polyline(nodeLayer, full.data(), full.size(), closed);
    m_Writer.Polyline(fullLayer, full.data(), full.size(), closed);
    for (std::size_t i = 0; i < full.size(); ++i) {
        const bool end = i == 0 || i + 1 == full.size();
        m_Writer.Point(end || style != 2 ? kTurnLayer : kCurveLayer, full[i]);
    }
    if (!WritesRules(size)) return;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        CPoint on = shown.GetHead();
        if (k + 1 == nodes.size() && k > 0 && !closed)
            on = shown.GetTail();
        else if (k > 0)
            on = SnapToPolyline(shown, nodes[k]->m_pPoint->GetPos(size));
        WriteRule(size, nodes[k]->m_pPoint, nodeLayer, FilePoint(on.x, on.y));
    }
}

void CASTMExporter::WriteElement(CGPattern* piece, int size, CGPPrimitive* primitive) {
    switch (primitive->GetKind()) {
    case PK_INNER_BORDER: {
        auto* curve = static_cast<CGPCurve*>(primitive);
        // Its cut line first, as an internal line, then the inner border itself.
        if (!curve->GetPairedCurve() && curve->HasSeamAllowance() && !curve->SeamPolylineRef(size).IsEmpty())
            WriteCutOutline(piece, size, curve, kInternalLayer, kFullInternalLayer);
        WriteCurve(size, curve, kInternalLayer, kFullInternalLayer, kInternalLayer, true);
        WriteCurveNotches(piece, size, curve, false);
        WriteStitchLines(size, curve);
        return;
    }
    case PK_INNER_SEAM_LINE: {
        auto* curve = static_cast<CGPCurve*>(primitive);
        WriteCurve(size, curve, kInternalLayer, kFullInternalLayer, kCutLayer, true);
        WriteCurveNotches(piece, size, curve, false);
        return;
    }
    case PK_GRAIN_LINE: {
        CGDPPoint *a = nullptr, *b = nullptr;
        static_cast<CGGrainLine*>(primitive)->GetEnds(&a, &b);
        if (!a || !b) return;
        const CPoint pa = a->GetPos(size), pb = b->GetPos(size);
        const CFilePoint fa = PosOf(a, size), fb = PosOf(b, size);
        m_Writer.LineEntity(kGrainLayer, fa, fb);
        if (pa.y == pb.y) m_Writer.LineEntity(kGradeRefLayer, fa, fb);
        m_Writer.Point(kTurnLayer, fa);
        WriteRule(size, a, kGrainLayer);
        m_Writer.Point(kTurnLayer, fb);
        WriteRule(size, b, kGrainLayer);
        if (pa.y != pb.y) {
            const double mx = (static_cast<double>(pa.x) + pb.x) / 2.0;
            const double my = (static_cast<double>(pa.y) + pb.y) / 2.0;
            const double half = std::round(std::hypot(pb.x - pa.x, pb.y - pa.y) / 2.0);
            const CFilePoint l{m_Units.X(mx - half), m_Units.Y(my)};
            const CFilePoint r{m_Units.X(mx + half), m_Units.Y(my)};
            m_Writer.LineEntity(kGradeRefLayer, l, r);
            m_Writer.Point(kTurnLayer, l);
            m_Writer.Point(kTurnLayer, r);
        }
        return;
    }
    case PK_DRILL_HOLE:
    case PK_BUTTONHOLE: {
        auto* anchor = dynamic_cast<CGDPPoint*>(static_cast<CGHoleRow*>(primitive)->GetAnchor());
        if (!anchor) return;
        const int diameter = 2 * SettingToUnits(g_DrillRadius, m_nUnitsPerMM);
        m_Writer.HolePoint(kHoleLayer, PosOf(anchor, size), m_Units.Length(diameter));
        WriteRule(size, anchor, kHoleLayer);
        return;
    }
    case PK_TEXT: {
        if (!m_bOutputText) return;
        CGDPPoint* anchor = nullptr;
        std::vector<std::string> texts;
        LOGFONT font{};
        static_cast<CGPatternText*>(primitive)->GetTextAttributes(&anchor, &texts, &font);
        if (!anchor) return;
        const std::string text = size < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(size)] : "";
        // The text's own height and turn, which the import reads back (the
        // labels of the block and the header keep the format's height); a
        // height past what a reader takes is written as the most it takes, a
        // turn within one full turn.
        const double height = std::min(std::fabs(static_cast<double>(font.lfHeight)), kASTMMaxModelValue);
        const double degrees = std::fmod(font.lfEscapement / 10.0, 360.0);
        m_Writer.TextEntity(kTextLayer, PosOf(anchor, size), m_Units.Length(height), FileText(text, m_bEnglishText != 0),
                            true, degrees == 0.0 ? 0.0 : degrees);
        return;
    }
    case PK_ASSISTANT_CURVE: WriteAssistantCurve(size, primitive, kInternalLayer, kFullInternalLayer); return;
    case PK_QUILT_LINES: {
        // Quilting has no grade rules: only the all-sizes file carries it.
        if (m_nMode != ASTM_MODE_ALL_SIZES) return;
        CGPolyPartList parts;
        static_cast<CGQuiltLines*>(primitive)->GetLines(size, &parts);
        WriteLineParts(parts);
        return;
    }
    case PK_CRAFT_PICTURE: {
        CGPicturePartList parts;
        static_cast<CGCraftPicture*>(primitive)->GetParts(&parts);
        for (CGPicturePart* part : parts) {
            const CPointList& list = part->GetPoints();
            if (list.GetCount() < 2) continue;
            std::vector<CFilePoint> points;
            for (const CPoint& p : list) points.push_back(FilePoint(p.x, p.y));
            const bool closed = list.GetHead() == list.GetTail();
            m_Writer.Polyline(kInternalLayer, points.data(), points.size(), closed);
            m_Writer.Polyline(kFullInternalLayer, points.data(), points.size(), closed);
            for (const CFilePoint& p : points) m_Writer.Point(kTurnLayer, p);
            if (size == m_nBaseSize) {
                m_Writer.RuleText(kInternalLayer, points.front(), m_Units.TextHeight(), 0);
                m_Writer.RuleText(kInternalLayer, points.back(), m_Units.TextHeight(), 0);
            }
        }
        return;
    }
    default: return;
    }
}

void CASTMExporter::WritePieceBlock(const CBlockHead& head) {
    CGPattern* piece = head.piece;
    const int size = head.size;
    WriteBlockHeader(head);
    CGPPrimitive* border = nullptr;
    if (piece->FindInSize(size, PK_BORDER, &border) && border) WriteBorder(piece, size, static_cast<CGPCurve*>(border));
    for (POSITION pos = piece->GetFirstInSize(size); pos;) {
        CGPPrimitive* primitive = piece->GetNextInSize(size, pos);
        if (primitive) WriteElement(piece, size, primitive);
    }
    CPoint a, b;
    if (piece->GetSymmetryAxisAt(size, &a, &b) && a != b)
        m_Writer.LineEntity(kMirrorLayer, FilePoint(a.x, a.y), FilePoint(b.x, b.y));
    m_Writer.Pair("  0", "ENDBLK");
}

void CASTMExporter::WriteEntities(std::time_t now) {
    m_Writer.BeginSection("ENTITIES");
    const bool seven = m_bEnglishText != 0;
    const std::string styleName = m_pStyle->GetStyleName().empty() ? "style" : m_pStyle->GetStyleName();
    const std::string stem = m_nMode == ASTM_MODE_RULE_FILE ? PathStem(m_strPath) : std::string();
    const std::string baseName = FileSizeName(SizeNameOf(m_pStyle, m_nBaseSize));
    const float right = m_Units.RightColumn();
    struct CHeadText {
        std::string text;
        float x;
    };
    const CHeadText texts[] = {
        {"Style Name: " + styleName, 0.0f},
        {"Creation Date: " + UtcText(now, "%m-%d-%Y"), 0.0f},
        {"Creation Time: " + UtcText(now, "%H:%M:%S"), 0.0f},
        {"Author: VARNOLITH TECHNOLOGY", 0.0f},
        {"PRODUCT: DU_Dodidu", 0.0f},
        {"VERSION: V8.0", 0.0f},
        {"Sample Size: " + baseName, 0.0f},
        {"Grade Rule Table: " + stem, 0.0f},
        {m_Units.IsInch() ? "Units: ENGLISH" : "Units: METRIC", right},
        {"TOLERANCE: .0001", right},
    };
    float y = 0.0f;
    for (const CHeadText& t : texts) {
        m_Writer.TextEntity(kCutLayer, {t.x, y}, m_Units.TextHeight(), FileText(t.text, seven), false);
        y = static_cast<float>(y + m_Units.LineStep());
    }
    double x = right;
    for (std::size_t i = 0; i < m_BlockNames.size(); ++i) {
        m_Writer.Insert(m_BlockNames[i], {static_cast<float>(x), 0.0f});
        x += m_BlockWidths[i] / m_Units.Divisor();
    }
    m_Writer.EndSection();
}

namespace {

// A delta as the rule table writes it, two places; one that shows as zero is
// written "0.00": the negated zero of an unmoved y and a move of less than
// half a hundredth would otherwise read "-0.00".
std::string RuleDeltaText(double delta, int width) {
    return FormatFixed2(std::round(delta * 100.0) == 0.0 ? 0.0 : delta, width);
}

}  // namespace

void CASTMExporter::WriteRuleFile(std::time_t now) {
    CASTMWriter rul(&m_Rul, false);
    const int sizes = m_pStyle->GetSizeCount();
    rul.Line("ASTM/D13Proposal 1 Version: D 6673-04");
    rul.Line("AUTHOR: VARNOLITH TECHNOLOGY");
    rul.Line("PRODUCT: VIDIVA");
    rul.Line("VERSION: V8.0");
    rul.Line("CREATION DATE: " + UtcText(now, "%m-%d-%Y"));
    rul.Line("CREATION TIME: " + UtcText(now, "%H:%M:%S"));
    rul.Line(m_Units.IsInch() ? "UNITS: ENGLISH" : "UNITS: METRIC");
    rul.Line(FileText("GRADE RULE TABLE: " + PathStem(m_strPath), false));
    rul.Line("NUMBER OF SIZES: " + std::to_string(sizes));
    std::string list = "SIZE LIST: ";
    for (int s = 0; s < sizes; ++s) list += " " + FileSizeName(SizeNameOf(m_pStyle, s));
    rul.Line(FileText(list, false));
    // A name with blanks is written in the list with underscores; a line of
    // its own gives it back as it stands (only for such names: other files
    // stay as they were).
    for (int s = 0; s < sizes; ++s) {
        const std::string name = SizeNameOf(m_pStyle, s);
        if (FileSizeName(name) != name) rul.Line(FileText("SIZE NAME: " + FileSizeName(name) + " " + name, false));
    }
    rul.Line(FileText("SAMPLE SIZE: " + FileSizeName(SizeNameOf(m_pStyle, m_nBaseSize)), false));
    if (sizes > 1) {
        // Entries follow each other; a line holds at most four sizes.
        auto rule = [&](CASTMWriter& out, const std::string& head, auto entry) {
            out.Line(head);
            std::string row;
            for (int s = 0; s < sizes; ++s) {
                if (s > 0 && s % 4 == 0) {
                    out.Line(row);
                    row.clear();
                }
                row += entry(s);
            }
            out.Line(row);
        };
        rule(rul, "RULE: DELTA 0", [](int) { return std::string("     0.00,    0.00"); });
        // The points' entries in runs of their own, on every core for many
        // points (each reads its points' positions only), joined in order.
        constexpr std::size_t kRun = 64;
        std::vector<std::string> runs((m_GradePoints.size() + kRun - 1) / kRun);
        const int threads = m_nThreads > 0 ? m_nThreads : ParallelThreadsFor(runs.size(), 4, 8);
        ParallelEach(runs.size(), threads, [&](std::size_t r) {
            CASTMWriter out(&runs[r], false);
            const std::size_t end = std::min(m_GradePoints.size(), (r + 1) * kRun);
            for (std::size_t i = r * kRun; i < end; ++i) {
                const CGDPPoint* point = m_GradePoints[i];
                const CPoint b = point->GetPos(m_nBaseSize);
                rule(out, "RULE: DELTA " + std::to_string(m_Rules.at(point)), [&](int s) {
                    if (s == m_nBaseSize) return std::string("      0.00,     0.00");
                    const CPoint p = point->GetPos(s);
                    return RuleDeltaText(m_Units.X(p.x - b.x), 10) + "," + RuleDeltaText(m_Units.Y(p.y - b.y), 9);
                });
            }
        });
        for (const std::string& run : runs) m_Rul += run;
    }
    rul.Line("END");
}
