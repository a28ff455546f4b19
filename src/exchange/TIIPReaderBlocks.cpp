// The second pass of the TIIP reader: every block becomes one size of a
// piece, its entities the piece's elements by their group-999 comments.
#include "exchange/TIIPReader.h"

#include "exchange/ASTMReader.h"
#include "exchange/ASTMReaderLists.h"
#include "exchange/ASTMText.h"
#include "exchange/DXFLineSource.h"
#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GPatternText.h"
#include "model/piece/GBorder.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/SettingUnits.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace astm;

namespace {

constexpr COLORREF kTIIPPointColour = RGB(255, 255, 255);
constexpr UINT IDS_TIIP_NUMBER_RANGE = 46250;
constexpr UINT IDS_TIIP_TOO_MANY = 46252;

// Nodes read but not yet given to a curve. A refusal, or a curve that is not
// built, frees them with their design points: points no element stands on
// would go at the next open, so a saved import would not read back as it
// was written.
template <class Node>
struct CTIIPPendingNodes {
    std::vector<Node*>& nodes;
    CGPattern* piece;
    bool owned = true;
    ~CTIIPPendingNodes() {
        if (!owned) return;
        for (Node* p : nodes) {
            piece->DeleteCtrlPoint(p->m_pPoint);
            delete p;
        }
    }
};

}  // namespace

// ---- blocks into pieces --------------------------------------------------------------------

CGPattern* CTIIPReader::NewPiece(const std::string& name) {
    auto* piece = new CGPattern(m_pStyle.get());
    piece->m_strName = name;
    // The style owns the piece at once, so a refusal half-way frees it.
    m_pStyle->AddPattern(piece);
    return piece;
}

void CTIIPReader::ReadBlocks() {
    const std::size_t n = m_SizeList.size();
    int block = -1;
    std::string line, previousSize;
    while (NextTrimmed(&line)) {
        if (EqualsNoCase(line, "ENTITIES")) break;
        if (!EqualsNoCase(line, "BLOCK")) continue;
        m_bGrainLineRead = m_nQuantity = m_nMaterial = 0;
        m_nPointsInBlock = 0;
        ++block;
        const std::size_t b = static_cast<std::size_t>(block);
        // The lists are never read past their end: a block without a name is
        // called by its number, one without a size is of the sample size.
        const std::string name = b < m_BlockNames.size() ? m_BlockNames[b] : std::to_string(block + 1);
        const std::string size = b < m_BlockSizes.size() ? m_BlockSizes[b] : m_SizeList[m_nSampleSize];
        m_pPiece = nullptr;
        if (n < 2) {
            m_nSize = m_nSampleSize;
        } else {
            // A size that matches none is read as the sample size.
            m_nSize = m_nSampleSize;
            for (std::size_t i = 0; i < n; ++i)
                if (m_SizeList[i] == size) {
                    m_nSize = static_cast<int>(i);
                    break;
                }
            if (block > 0) {
                for (POSITION pos = m_pStyle->GetFirstPatternPosition(); pos;) {
                    CGPattern* piece = m_pStyle->GetNextPattern(pos);
                    if (piece->m_strName != name) continue;
                    if (size == previousSize || piece->GetSizeElementCount(m_nSize) == 0) {
                        m_pPiece = piece;
                        break;
                    }
                }
            }
        }
        previousSize = size;
        if (!m_pPiece) m_pPiece = NewPiece(name);
        ReadBlockEntities();
        if (!m_bGrainLineRead) m_pPiece->CreateGrainline(0.0, 0.618);
    }
    m_pPiece = nullptr;
    CorrectNotchAngles();
    if (n > 1) AssembleSizeBlocks();
    ClassifyGradePoints();
}

void CTIIPReader::ReadBlockEntities() {
    std::string line;
    while (NextTrimmed(&line)) {
        if (EqualsNoCase(line, "ENDBLK")) break;
        if (EqualsNoCase(line, "POLYLINE")) ReadPolyline();
        else if (EqualsNoCase(line, "LINE")) ReadLineEntity();
        else if (EqualsNoCase(line, "POINT")) ReadPointEntity();
        else if (EqualsNoCase(line, "TEXT")) ReadText();
    }
}

// ---- points and nodes ---------------------------------------------------------------------

CGDPPoint* CTIIPReader::NewPiecePoint(CPoint at) {
    CountPoint();
    auto* point = new CGDPPoint(m_pPiece, kTIIPPointColour, 1);
    point->SetPos(-1, at.x, at.y);
    m_pPiece->AddCtrlPoint(point);
    return point;
}

CGPCtrlPoint* CTIIPReader::NewBorderNode(CGBorder* border, CPoint at, int grading, int type) {
    auto* node = new CGPCtrlPoint(border);
    node->m_pPoint = NewPiecePoint(at);
    node->m_nType = type;
    node->m_bGrading = grading;
    return node;
}

CGDCtrlPoint* CTIIPReader::NewLineNode(CPoint at, int grading, int type) {
    auto* node = new CGDCtrlPoint();
    node->m_pPoint = NewPiecePoint(at);
    node->m_nType = type;
    node->m_nGrading = grading;
    return node;
}

// ---- polylines ------------------------------------------------------------------------------

void CTIIPReader::ReadPolyline() {
    std::string comment;
    if (!SkipToCode(999) || !NextTrimmed(&comment)) return;
    if (ParseComment(comment).a == 1) ReadBorder();
    else ReadInnerPolyline();
}

bool CTIIPReader::ReadVertex(CTIIPComment* comment, CPoint* at) {
    std::string line;
    if (!SkipToCode(999) || !NextTrimmed(&line)) return false;
    *comment = ParseComment(line);
    // A coordinate the file does not give reads as 0.
    double x = 0.0, y = 0.0;
    if (SkipToCode(10)) {
        x = NumberLine();
        NextLine(&line);
        y = NumberLine();
    }
    *at = FileToModel(x, y);
    return true;
}

void CTIIPReader::ReadBorder() {
    std::unique_ptr<CGBorder> border(new CGBorder(m_pPiece));
    std::vector<CGPCtrlPoint*> nodes;
    std::vector<CNotchRequest> notches;
    CPoint first;
    CTIIPPendingNodes<CGPCtrlPoint> pending{nodes, m_pPiece};
    std::string line;
    while (NextLine(&line)) {
        if (line == "SEQEND") break;
        if (line != "VERTEX") continue;
        CNotchRequest notch{0, 0, 0.5, 0.0};
        CTIIPComment comment;
        CPoint at;
        if (!ReadVertex(&comment, &at)) break;
        if (comment.c == 1) {
            while (NextLine(&line)) {
                const int code = GroupCode(line);
                if (code == 0) break;
                if (code == 38) {
                    notch.depthGiven = 1;
                    NextLine(&line);
                } else if (code == 39) {
                    notch.width = NumberLine();
                } else if (code == 50) {
                    notch.angle = NumberLine();
                } else {
                    NextLine(&line);
                }
            }
        }
        if (nodes.empty()) first = at;
        if (nodes.empty() || at != first) {
            if (nodes.size() >= static_cast<std::size_t>(CASTMLimits::kMaxPointsPerBlock)) Refuse(IDS_TIIP_TOO_MANY);
            nodes.push_back(NewBorderNode(border.get(), at, comment.rest, comment.b == 2 ? CPT_CURVE : CPT_STRAIGHT));
            notch.node = nodes.size() - 1;
        }
        if (comment.c == 1) {
            CountElement();
            notches.push_back(notch);
        }
    }
    // An outline needs two distinct points; fewer build no border.
    if (nodes.size() < 2) return;
    CountElement();
    const std::vector<CGPCtrlPoint*> readOrder = nodes;
    // A clockwise outline runs the other way with its first node kept in
    // front. The turn is taken from the vertices: the outline through them
    // turns the same way, and building it here would cost more than the
    // rest of the block.
    CPointList vertices;
    for (CGPCtrlPoint* p : nodes) vertices.AddTail(p->m_pPoint->GetPos(m_nSize));
    if (IsClockwise(vertices)) std::reverse(nodes.begin() + 1, nodes.end());
    CCtrlPointList list;
    for (CGPCtrlPoint* p : nodes) list.AddTail(p);
    // Owned by the piece from here on.
    CGBorder* made = border.release();
    pending.owned = false;
    m_pPiece->AddPrimitive(made);
    m_pPiece->AddToSize(m_nSize, made);
    made->SetCtrlPoints(list, 0);
    made->SetModified(-1);
    // A notch on the repeated closing vertex sits on the first node.
    for (const CNotchRequest& request : notches) BuildNotch(made, readOrder[request.node]->m_pPoint, request);
}

void CTIIPReader::BuildNotch(CGBorder* border, CGDPPoint* point, const CNotchRequest& request) {
    const double width = std::fabs(request.width * m_dFactor);
    if (!std::isfinite(width) || width > CASTMLimits::kMaxModelValue || std::fabs(request.angle) > 1e6)
        Refuse(IDS_TIIP_NUMBER_RANGE);
    CNotchAttributes attributes;
    attributes.type = request.depthGiven ? 2 : 4;
    attributes.depth = SettingToUnits(g_NotchDepth, m_nUnitsPerMM);
    attributes.width = RoundClamp(width);
    if (attributes.width == 0) attributes.width = RoundClamp(m_dFactor * 0.5);
    attributes.angle = request.angle;
    auto* notch = new CGNotch(m_pPiece, border, point, 0, 1, 0);
    m_pPiece->AddPrimitive(notch);
    m_pPiece->AddToSize(m_nSize, notch);
    notch->SetNotchAttributes(attributes);
}

void CTIIPReader::ReadInnerPolyline() {
    int lineType = 0, closed = 0;
    std::vector<CGDCtrlPoint*> nodes;
    CTIIPPendingNodes<CGDCtrlPoint> pending{nodes, m_pPiece};
    CPoint first, last;
    std::string line;
    bool have = NextLine(&line);
    while (have) {
        if (line == "SEQEND") break;
        // The tests run in this order on the line last read: a value read
        // for group 6 is itself looked at as a group code 70.
        if (GroupCode(line) == 6) {
            if (!NextLine(&line)) break;
            lineType = LineTypeOfCode(GroupCode(line));
        }
        if (GroupCode(line) == 70) {
            if (!NextLine(&line)) break;
            if (GroupCode(line) == 1) closed = 1;
        }
        if (line == "VERTEX") {
            CTIIPComment comment;
            CPoint at;
            if (!ReadVertex(&comment, &at)) break;
            if (nodes.empty()) first = at;
            last = at;
            nodes.push_back(NewLineNode(at, comment.rest, comment.b == 2 ? NODE_CURVE : NODE_CORNER));
        }
        have = NextLine(&line);
    }
    if (nodes.size() > 1 && last == first) {
        m_pPiece->DeleteCtrlPoint(nodes.front()->m_pPoint);
        delete nodes.front();
        nodes.erase(nodes.begin());
        closed = 1;
    }
    if (nodes.size() < 2) return;
    CountElement();
    auto* designLine = new CGDPLine(m_pPiece, kTIIPPointColour, 1);
    m_pPiece->AddCtrlPoint(designLine);
    if (!closed) nodes.front()->m_nGrading = nodes.back()->m_nGrading = 1;
    CGDCtrlPointList list;
    for (CGDCtrlPoint* p : nodes) list.AddTail(p);
    designLine->SetNodes(list);
    pending.owned = false;
    designLine->SetClosed(closed);
    designLine->SetLineType(lineType);
    auto* curve = new CGAssistantCurve(m_pPiece, designLine);
    m_pPiece->AddPrimitive(curve);
    m_pPiece->AddToSize(m_nSize, curve);
}

// ---- lines --------------------------------------------------------------------------------

void CTIIPReader::ReadLineEntity() {
    std::string text;
    if (!SkipToCode(999) || !NextTrimmed(&text)) return;
    const CTIIPComment comment = ParseComment(text);
    switch (comment.a) {
    case 3: ReadGrainLine(); break;
    case 4: ReadMirrorLine(); break;
    case 7:
    case 8: break;
    case 10:
    case 11: BuildInnerLine(comment.rest); break;
    default: BuildInnerLine(1); break;
    }
}

void CTIIPReader::ReadLineEnds(CPoint* a, CPoint* b) {
    // A coordinate whose group code is missing reads as 0.
    double v[4] = {NumberLine(), 0.0, 0.0, 0.0};
    const char* codes[3] = {"20", "11", "21"};
    std::string line;
    for (int k = 0; k < 3; ++k)
        if (NextTrimmed(&line) && line == codes[k]) v[k + 1] = NumberLine();
    *a = FileToModel(v[0], v[1]);
    *b = FileToModel(v[2], v[3]);
}

void CTIIPReader::BuildInnerLine(int grading) {
    int lineType = 0;
    std::string line;
    bool found = false;
    while (!found && NextLine(&line)) {
        const int code = GroupCode(line);
        if (code == 10) found = true;
        else if (code == 6 && NextLine(&line)) lineType = LineTypeOfCode(GroupCode(line));
    }
    if (!found) return;
    CPoint a, b;
    ReadLineEnds(&a, &b);
    CountElement();
    CGDCtrlPointList list;
    list.AddTail(NewLineNode(a, grading, NODE_CURVE));
    list.AddTail(NewLineNode(b, grading, NODE_CURVE));
    auto* designLine = new CGDPLine(m_pPiece, kTIIPPointColour, 1);
    m_pPiece->AddCtrlPoint(designLine);
    designLine->SetNodes(list);
    designLine->SetClosed(0);
    designLine->SetLineType(lineType);
    auto* curve = new CGAssistantCurve(m_pPiece, designLine);
    m_pPiece->AddPrimitive(curve);
    m_pPiece->AddToSize(m_nSize, curve);
}

void CTIIPReader::ReadGrainLine() {
    if (!SkipToCode(10)) return;
    CPoint a, b;
    ReadLineEnds(&a, &b);
    // A later grain line of the same block is read and dropped.
    if (m_bGrainLineRead) return;
    CountElement();
    auto* grain = new CGGrainLine(m_pPiece, NewPiecePoint(a), NewPiecePoint(b));
    m_pPiece->AddPrimitive(grain);
    m_pPiece->AddToSize(m_nSize, grain);
    m_bGrainLineRead = 1;
}

void CTIIPReader::ReadMirrorLine() {
    if (!SkipToCode(10)) return;
    CPoint ends[2];
    ReadLineEnds(&ends[0], &ends[1]);
    CGPPrimitive* found = nullptr;
    if (m_nSize != m_nSampleSize || !m_pPiece->FindInSize(m_nSize, PK_BORDER, &found) || !found) return;
    auto* border = static_cast<CGPCurve*>(found);
    CGDPPoint* axis[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        CPoint hit;
        double distance = 0.0;
        CGPCtrlPoint *start = nullptr, *atEnd = nullptr, *end = nullptr;
        if (!border->PickSegmentEx(m_nSize, m_nUnitsPerMM * 0.05, ends[i].x, ends[i].y, &hit, &distance, &start,
                                   &atEnd, &end))
            return;
        if (atEnd) {
            axis[i] = atEnd->m_pPoint;
        } else if (start && end) {
            const double ds = PointDistance(start->m_pPoint->GetPos(m_nSize), hit);
            const double de = PointDistance(end->m_pPoint->GetPos(m_nSize), hit);
            axis[i] = ds < de ? start->m_pPoint : end->m_pPoint;
        }
        if (!axis[i]) return;
    }
    // Both ends on one point make no axis.
    if (axis[0] != axis[1]) m_pPiece->SetSymmetryAxis(axis[0], axis[1]);
}

// ---- points and texts -----------------------------------------------------------------------

void CTIIPReader::ReadPointEntity() {
    std::string text;
    if (!SkipToCode(999) || !NextTrimmed(&text)) return;
    const int code = ParseComment(text).a;
    if (code == 8 || code == 9 || code == 10) BuildDrillHole();
}

void CTIIPReader::BuildDrillHole() {
    CGDrillAttr attributes;
    attributes.m_nRadius = 0;
    if (!SkipToCode(10)) return;
    const double x = NumberLine();
    double y = 0.0;
    std::string line;
    if (NextTrimmed(&line) && line == "20") y = NumberLine();
    CountElement();
    auto* hole = new CGDrillHole(m_pPiece, NewPiecePoint(FileToModel(x, y)), attributes);
    m_pPiece->AddPrimitive(hole);
    m_pPiece->AddToSize(m_nSize, hole);
}

void CTIIPReader::ReadText() {
    LOGFONT font = g_TextToolFont;
    const int defaultHeight = SettingToUnits(g_TextToolFont.lfHeight, m_nUnitsPerMM);
    double x = 0.0, y = 0.0, height = 0.0, angle = 0.0;
    bool haveHeight = false;
    if (!SkipToCode(10)) return;
    x = NumberLine();
    std::string line;
    bool found = false;
    while (!found && NextTrimmed(&line)) {
        if (line == "1") found = true;
        else if (line == "20") y = NumberLine();
        else if (line == "40") {
            height = NumberLine();
            haveHeight = true;
        } else if (line == "50") {
            angle = NumberLine();
        }
    }
    std::string text;
    if (!found || !NextLine(&text)) return;
    if (m_bReadTexts && text.find("COMMENT") != std::string::npos) {
        const double tenths = angle * 10.0;
        const double h = height * m_dFactor;
        if (std::fabs(tenths) > CASTMLimits::kMaxModelValue || !std::isfinite(h) ||
            std::fabs(h) > CASTMLimits::kMaxModelValue)
            Refuse(IDS_TIIP_NUMBER_RANGE);
        font.lfEscapement = RoundClamp(tenths);
        font.lfHeight = haveHeight ? RoundClamp(h) : defaultHeight;
        const std::size_t colon = text.find(':');
        const std::string shown = colon == std::string::npos ? text : text.substr(colon + 1);
        CountElement();
        CGDPPoint* anchor = NewPiecePoint(FileToModel(x, y));
        CGPatternText* made = CGPatternText::CGPatternTextFromParams(m_pPiece, anchor, font, shown);
        m_pPiece->AddPrimitive(made);
        m_pPiece->AddToSize(m_nSize, made);
    }
    ApplyPieceAttribute(text);
}

void CTIIPReader::ApplyPieceAttribute(const std::string& raw) {
    std::string key, value;
    if (!SplitKeyValue(raw, &key, &value)) return;
    auto has = [&](const char* word) { return key.find(word) != std::string::npos; };
    if (has("QUANTITY")) {
        if (!SetFabricQuantity(m_pPiece, ++m_nQuantity, m_pStyle->GetSizeCount(), value)) Refuse(IDS_TIIP_TOO_MANY);
    }
    if (has("FABRIC") || has("CATEGORY")) {
        CGPieceFabric* record = FabricRecordAt(m_pPiece, ++m_nMaterial, m_pStyle->GetSizeCount());
        if (!record) Refuse(IDS_TIIP_TOO_MANY);
        record->m_strName = value;
    }
}
