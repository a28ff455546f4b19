// The second pass of the TIIP reader: every block becomes one size of a
// piece, its entities the piece's elements by their group-999 comments.
#include "exchange/TIIPReader.h"
#include "exchange/OneSlotBlocks.h"
#include "exchange/WaitingSizeBlocks.h"

#include "exchange/ASTMReader.h"
#include "exchange/ASTMReaderLists.h"
#include "exchange/ASTMText.h"
#include "exchange/DXFEntity.h"
#include "exchange/DXFText.h"
#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "platform/ResourceStrings.h"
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
#include <unordered_map>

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
    std::string previousSize;
    std::vector<std::string> lostIn;
    // A file of many sizes holds one block per piece and size, and every
    // element of a block keeps room for every size until the merge takes it
    // into the sample's: merged as read, the import holds the sample's
    // elements and the blocks still waiting for their piece's sample.
    const bool asRead = n > 1 && BlocksMergeAsRead();
    const bool oneSlot = asRead && m_bOneSlotBlocks;
    CWaitingSizeBlocks waiting;
    // A size name's index: the first one of that name, as a walk of the list would find.
    std::unordered_map<std::string, int> sizeIndex;
    for (std::size_t i = 0; i < n; ++i) sizeIndex.emplace(m_SizeList[i], static_cast<int>(i));
    m_AnglesPending.clear();
    m_SampleAnglesPending.clear();
    m_SizeTexts.Clear();
    CDXFEntity entity;
    while (NextEntity(&entity)) {
        if (entity.Is("SECTION") && EqualsNoCase(entity.Text(2), "ENTITIES")) break;
        if (!entity.Is("BLOCK")) continue;
        m_bGrainLineRead = m_nQuantity = m_nMaterial = 0;
        m_bSlotBorderBuilt = false;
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
            if (const auto found = sizeIndex.find(size); found != sizeIndex.end()) m_nSize = found->second;
            if (block > 0) {
                for (POSITION pos = m_pStyle->GetFirstPatternPosition(); pos;) {
                    CGPattern* piece = m_pStyle->GetNextPattern(pos);
                    if (piece->m_strName != name) continue;
                    if (size == previousSize || !m_pSlotBlocks->SizeHoldsElements(piece, m_nSize)) {
                        m_pPiece = piece;
                        break;
                    }
                }
            }
        }
        previousSize = size;
        if (!m_pPiece) m_pPiece = NewPiece(name);
        // Notches of the piece's sample block still to turn are turned by the
        // sample size as it stands before this block adds to the piece.
        if (m_SampleAnglesPending.erase(m_pPiece) != 0) CorrectNotchAnglesIn(m_pPiece, m_nSampleSize);
        if (std::find(m_LostNames.begin(), m_LostNames.end(), name) != m_LostNames.end() &&
            std::find(lostIn.begin(), lostIn.end(), m_pPiece->m_strName) == lostIn.end())
            lostIn.push_back(m_pPiece->m_strName);
        const int elementsBefore = m_nElements;
        m_pBlockOwner = m_pPiece;
        m_nSlot = m_nSize;
        if (oneSlot && m_nSize != m_nSampleSize && b < m_BlockInOneSlot.size() && m_BlockInOneSlot[b]) {
            m_pPiece = m_pSlotBlocks->NewBlock(m_pBlockOwner);
            m_nSlot = 0;
        }
        ReadBlockEntities();
        if (asRead) {
            if (!FinishBlockAsRead(&waiting, elementsBefore)) Refuse(IDS_TIIP_TOO_MANY);
        } else {
            if (!m_bGrainLineRead) m_pPiece->CreateGrainline(0.0, 0.618);
            // Held until every block is read.
            if (n > 1 && m_nSize != m_nSampleSize &&
                !waiting.Wait(m_pPiece, m_nSize, BlockCells(m_nElements - elementsBefore)))
                Refuse(IDS_TIIP_TOO_MANY);
        }
    }
    m_pPiece = m_pBlockOwner = nullptr;
    m_SizeTexts.Clear();
    // A one-slot block whose sample never came stays in its size.
    if (m_pSlotBlocks->AnyWaiting()) throw COneSlotMiss{};
    if (!lostIn.empty()) {
        std::string names;
        for (const std::string& n : lostIn) names += (names.empty() ? "" : ", ") + n;
        m_warnings.push_back(FormatResString(IDS_DXF_LOST_CHARACTERS, {names}));
    }
    // Blocks merged as read had their angles corrected before the merge; the
    // sample's notches then sit in other sizes too and must not be turned
    // again by those sizes' outlines.
    if (!asRead) CorrectNotchAngles();
    if (n > 1) AssembleSizeBlocks();
    SampleNotchAngles();
    ClassifyGradePoints();
}

void CTIIPReader::ReadBlockEntities() {
    CDXFEntity entity;
    bool have = NextEntity(&entity);
    while (have && !entity.Is("ENDBLK")) {
        if (entity.Is("POLYLINE")) {
            have = ReadPolyline(&entity);
            continue;
        }
        if (entity.Is("LINE")) ReadLineEntity(entity);
        else if (entity.Is("POINT")) ReadPointEntity(entity);
        else if (entity.Is("TEXT")) ReadText(entity);
        have = NextEntity(&entity);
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

bool CTIIPReader::ReadPolyline(CDXFEntity* entity) {
    if (!m_pPolylineHead) m_pPolylineHead = std::make_unique<CDXFEntity>();
    CDXFEntity& head = *m_pPolylineHead;
    head = *entity;
    std::vector<CVertex>& vertices = m_Vertices;
    vertices.clear();
    bool have = NextEntity(entity);
    have = have && ReadVertices(entity, &vertices);
    if (have && entity->Is("SEQEND")) have = NextEntity(entity);
    CTIIPComment comment;
    if (!CommentOf(head, &comment)) return have;
    if (comment.a == 1) BuildBorder(vertices);
    else BuildInnerPolyline(head, vertices);
    return have;
}

bool CTIIPReader::ReadVertices(CDXFEntity* entity, std::vector<CVertex>* vertices) {
    bool commented = true;
    bool have = true;
    for (; have && entity->Is("VERTEX"); have = NextEntity(entity)) {
        // The vertices after one without its comment are passed over.
        CVertex v;
        commented = commented && CommentOf(*entity, &v.comment);
        if (!commented) continue;
        // A coordinate the file does not give reads as 0.
        const double x = NumberOf(*entity, 10);
        v.at = FileToModel(x, NumberOf(*entity, 20));
        if (v.comment.c == 1) {
            v.notchDepthGiven = entity->Has(38) ? 1 : 0;
            if (entity->Has(39)) v.notchWidth = NumberOf(*entity, 39);
            if (entity->Has(50)) v.notchAngle = NumberOf(*entity, 50);
        }
        if (vertices->size() >= static_cast<std::size_t>(CASTMLimits::kMaxPointsPerBlock)) Refuse(IDS_TIIP_TOO_MANY);
        vertices->push_back(v);
    }
    return have;
}

void CTIIPReader::BuildBorder(const std::vector<CVertex>& vertices) {
    // A border after the one-slot block's first stays in its size, beside
    // the sample's border, with its notches until the merge takes them: it
    // is made in the block's piece and size, where and when the reading of
    // whole blocks makes it.
    CGPattern* const block = m_pPiece;
    const int slot = m_nSlot;
    if (m_pPiece != m_pBlockOwner && m_bSlotBorderBuilt) {
        m_pPiece = m_pBlockOwner;
        m_nSlot = m_nSize;
    }
    if (BuildBorderHere(vertices) && m_pPiece == block) m_bSlotBorderBuilt = true;
    m_pPiece = block;
    m_nSlot = slot;
}

bool CTIIPReader::BuildBorderHere(const std::vector<CVertex>& vertices) {
    std::unique_ptr<CGBorder> border(new CGBorder(m_pPiece));
    std::vector<CGPCtrlPoint*> nodes;
    std::vector<CNotchRequest> notches;
    CPoint first;
    CTIIPPendingNodes<CGPCtrlPoint> pending{nodes, m_pPiece};
    for (const CVertex& v : vertices) {
        CNotchRequest notch{0, v.notchDepthGiven, v.notchWidth, v.notchAngle};
        if (nodes.empty()) first = v.at;
        if (nodes.empty() || v.at != first) {
            nodes.push_back(NewBorderNode(border.get(), v.at, v.comment.rest, v.comment.b == 2 ? CPT_CURVE : CPT_STRAIGHT));
            notch.node = nodes.size() - 1;
        }
        if (v.comment.c == 1) {
            CountElement();
            notches.push_back(notch);
        }
    }
    // An outline needs two distinct points; fewer build no border.
    if (nodes.size() < 2) return false;
    CountElement();
    const std::vector<CGPCtrlPoint*> readOrder = nodes;
    // A clockwise outline runs the other way with its first node kept in
    // front. The turn is taken from the vertices: the outline through them
    // turns the same way, and building it here would cost more than the
    // rest of the block.
    CPointList ring;
    for (CGPCtrlPoint* p : nodes) ring.AddTail(p->m_pPoint->GetPos(m_nSlot));
    if (IsClockwise(ring)) std::reverse(nodes.begin() + 1, nodes.end());
    CCtrlPointList list;
    for (CGPCtrlPoint* p : nodes) list.AddTail(p);
    // Owned by the piece from here on.
    CGBorder* made = border.release();
    pending.owned = false;
    m_pPiece->AddPrimitive(made);
    m_pPiece->AddToSize(m_nSlot, made);
    made->SetCtrlPoints(list, 0);
    made->SetModified(-1);
    // A notch on the repeated closing vertex sits on the first node.
    for (const CNotchRequest& request : notches) BuildNotch(made, readOrder[request.node]->m_pPoint, request);
    return true;
}

void CTIIPReader::BuildNotch(CGBorder* border, CGDPPoint* point, const CNotchRequest& request) {
    const double width = std::fabs(request.width * m_dFactor);
    if (!std::isfinite(width) || width > CASTMLimits::kMaxModelValue || std::fabs(request.angle) > CASTMLimits::kMaxReadAngle)
        Refuse(IDS_TIIP_NUMBER_RANGE);
    CNotchAttributes attributes;
    attributes.type = request.depthGiven ? 2 : 4;
    attributes.depth = SettingToUnits(g_NotchDepth, m_nUnitsPerMM);
    attributes.width = RoundClamp(width);
    if (attributes.width == 0) attributes.width = RoundClamp(m_dFactor * 0.5);
    attributes.angle = request.angle;
    auto* notch = new CGNotch(m_pPiece, border, point, 0, 1, 0);
    m_pPiece->AddPrimitive(notch);
    m_pPiece->AddToSize(m_nSlot, notch);
    notch->SetNotchAttributes(attributes);
}

void CTIIPReader::BuildInnerPolyline(const CDXFEntity& head, const std::vector<CVertex>& vertices) {
    const int lineType = head.Has(6) ? LineTypeOfCode(GroupCode(head.Text(6))) : 0;
    int closed = (GroupCode(head.Text(70)) & 1) != 0 ? 1 : 0;
    std::vector<CGDCtrlPoint*> nodes;
    CTIIPPendingNodes<CGDCtrlPoint> pending{nodes, m_pPiece};
    CPoint first, last;
    for (const CVertex& v : vertices) {
        if (nodes.empty()) first = v.at;
        last = v.at;
        nodes.push_back(NewLineNode(v.at, v.comment.rest, v.comment.b == 2 ? NODE_CURVE : NODE_CORNER));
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
    m_pPiece->AddToSize(m_nSlot, curve);
}

// ---- lines --------------------------------------------------------------------------------

void CTIIPReader::ReadLineEntity(const CDXFEntity& entity) {
    CTIIPComment comment;
    if (!CommentOf(entity, &comment)) return;
    switch (comment.a) {
    case 3: ReadGrainLine(entity); break;
    case 4: ReadMirrorLine(entity); break;
    case 7:
    case 8: break;
    case 10:
    case 11: BuildInnerLine(entity, comment.rest); break;
    default: BuildInnerLine(entity, 1); break;
    }
}

void CTIIPReader::ReadLineEnds(const CDXFEntity& entity, CPoint* a, CPoint* b) {
    // A coordinate whose group code is missing reads as 0.
    const double v[4] = {NumberOf(entity, 10), NumberOf(entity, 20), NumberOf(entity, 11), NumberOf(entity, 21)};
    *a = FileToModel(v[0], v[1]);
    *b = FileToModel(v[2], v[3]);
}

void CTIIPReader::BuildInnerLine(const CDXFEntity& entity, int grading) {
    if (!entity.Has(10)) return;
    const int lineType = entity.Has(6) ? LineTypeOfCode(GroupCode(entity.Text(6))) : 0;
    CPoint a, b;
    ReadLineEnds(entity, &a, &b);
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
    m_pPiece->AddToSize(m_nSlot, curve);
}

void CTIIPReader::ReadGrainLine(const CDXFEntity& entity) {
    if (!entity.Has(10)) return;
    CPoint a, b;
    ReadLineEnds(entity, &a, &b);
    // A later grain line of the same block is read and dropped.
    if (m_bGrainLineRead) return;
    CountElement();
    auto* grain = new CGGrainLine(m_pPiece, NewPiecePoint(a), NewPiecePoint(b));
    m_pPiece->AddPrimitive(grain);
    m_pPiece->AddToSize(m_nSlot, grain);
    m_bGrainLineRead = 1;
}

void CTIIPReader::ReadMirrorLine(const CDXFEntity& entity) {
    if (!entity.Has(10)) return;
    CPoint ends[2];
    ReadLineEnds(entity, &ends[0], &ends[1]);
    CGPPrimitive* found = nullptr;
    if (m_nSize != m_nSampleSize || !m_pPiece->FindInSize(m_nSlot, PK_BORDER, &found) || !found) return;
    auto* border = static_cast<CGPCurve*>(found);
    CGDPPoint* axis[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        CPoint hit;
        double distance = 0.0;
        CGPCtrlPoint *start = nullptr, *atEnd = nullptr, *end = nullptr;
        if (!border->PickSegmentEx(m_nSlot, m_nUnitsPerMM * 0.05, ends[i].x, ends[i].y, &hit, &distance, &start,
                                   &atEnd, &end))
            return;
        if (atEnd) {
            axis[i] = atEnd->m_pPoint;
        } else if (start && end) {
            const double ds = PointDistance(start->m_pPoint->GetPos(m_nSlot), hit);
            const double de = PointDistance(end->m_pPoint->GetPos(m_nSlot), hit);
            axis[i] = ds < de ? start->m_pPoint : end->m_pPoint;
        }
        if (!axis[i]) return;
    }
    // Both ends on one point make no axis.
    if (axis[0] != axis[1]) m_pPiece->SetSymmetryAxis(axis[0], axis[1]);
}

// ---- points and texts -----------------------------------------------------------------------

void CTIIPReader::ReadPointEntity(const CDXFEntity& entity) {
    CTIIPComment comment;
    if (!CommentOf(entity, &comment) || !entity.Has(10)) return;
    if (comment.a != 8 && comment.a != 9 && comment.a != 10) return;
    CGDrillAttr attributes;
    attributes.m_nRadius = 0;
    const double x = NumberOf(entity, 10);
    const CPoint at = FileToModel(x, NumberOf(entity, 20));
    CountElement();
    auto* hole = new CGDrillHole(m_pPiece, NewPiecePoint(at), attributes);
    m_pPiece->AddPrimitive(hole);
    m_pPiece->AddToSize(m_nSlot, hole);
}

void CTIIPReader::ReadText(const CDXFEntity& entity) {
    LOGFONT font = g_TextToolFont;
    const int defaultHeight = SettingToUnits(g_TextToolFont.lfHeight, m_nUnitsPerMM);
    if (!entity.Has(10) || !entity.Has(1)) return;
    const double x = NumberOf(entity, 10);
    const double y = NumberOf(entity, 20);
    const bool haveHeight = entity.Has(40);
    const double height = NumberOf(entity, 40);
    const double angle = NumberOf(entity, 50);
    const std::string text = *entity.Find(1);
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
        // A shown text is placed in the block's piece in the block's size,
        // also while the block is built in a one-slot piece, where and when
        // the reading of whole blocks places it: the same text of another
        // size's block of the piece is graded with it (CSizeBlockTexts). Its
        // point is counted either way, so the limits stand as they were.
        CGPattern* const block = m_pPiece;
        m_pPiece = m_pBlockOwner;
        bool made = false;
        m_SizeTexts.Place(m_pPiece, m_nSize, FileToModel(x, y), font, shown, [&](CPoint at) {
            made = true;
            return NewPiecePoint(at);
        });
        if (!made) CountPoint();
        m_pPiece = block;
    }
    ApplyPieceAttribute(text);
}

void CTIIPReader::ApplyPieceAttribute(const std::string& raw) {
    std::string key, value;
    if (!SplitKeyValue(raw, &key, &value)) return;
    auto has = [&](const char* word) { return key.find(word) != std::string::npos; };
    if (has("QUANTITY")) {
        if (!SetFabricQuantity(m_pBlockOwner, ++m_nQuantity, m_pStyle->GetSizeCount(), value)) Refuse(IDS_TIIP_TOO_MANY);
    }
    if (has("FABRIC") || has("CATEGORY")) {
        CGPieceFabric* record = FabricRecordAt(m_pBlockOwner, ++m_nMaterial, m_pStyle->GetSizeCount());
        if (!record) Refuse(IDS_TIIP_TOO_MANY);
        record->m_strName = value;
    }
}
