// The entities of one AAMA/ASTM block: outlines, inner lines, turn and curve
// points, grade points, notches, drill holes, texts, grain, mirror and grade
// reference lines, sorted by layer for the AAMA or the ASTM layer set.
#include "exchange/ASTMReader.h"
#include "exchange/ASTMReaderLists.h"
#include "exchange/ImportRefusal.h"

#include "exchange/ASTMText.h"
#include "exchange/DXFEntity.h"
#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <cmath>
#include <cstdlib>

using namespace astm;

// Stores the group's line in m_nLine before parsing, so a refusal finds the line of the value at
// hand. Infinite and NaN values are refused here, so the arithmetic in the callers starts from
// finite numbers.
double CASTMReader::Number(const CDXFGroup& group) {
    m_nLine = group.line;
    const double v = ParseNumber(group.value);
    if (!std::isfinite(v)) Refuse(46250);
    return v;
}

// An absent group reads as 0.0. Where absent and zero must differ, the caller asks Has() first, as
// ReadNotchPoint does for group 50.
double CASTMReader::NumberOf(const CDXFEntity& entity, int code) {
    const CDXFGroup* g = entity.Group(code);
    return g ? Number(*g) : 0.0;
}

// The Y code is the X code plus 10, so 10 goes with 20 and 11 with 21. Only a missing X fails; a
// missing Y gives 0 with haveY false, and the caller decides whether that will do.
bool CASTMReader::ReadPoint(const CDXFEntity& entity, int codeX, double* x, double* y, bool* haveY) {
    const CDXFGroup* gx = entity.Group(codeX);
    const CDXFGroup* gy = entity.Group(codeX + 10);
    *haveY = gy != nullptr;
    *y = 0.0;
    if (!gx) return false;
    *x = Number(*gx);
    if (gy) *y = Number(*gy);
    return true;
}

// Scales to model units, flips the Y axis and drops the fraction toward zero: with a factor of
// 100, y = 1.239 becomes -123. The range test has to come before the casts, as converting a double
// outside the range of int is undefined.
CPoint CASTMReader::FileToModel(double x, double y) {
    const double mx = x * m_dFactor, my = -y * m_dFactor;
    if (!ImportedCoordinateTaken(mx) || !ImportedCoordinateTaken(my)) Refuse(46250);
    return CPoint(static_cast<int>(std::trunc(mx)), static_cast<int>(std::trunc(my)));
}

// A count equal to the limit is still accepted; the element after it refuses.
void CASTMReader::CountElement() {
    if (++m_nElementsInBlock > CASTMLimits::kMaxElementsPerBlock || ++m_nElementsTotal > CASTMLimits::kMaxElements)
        Refuse(46252);
}

void CASTMReader::CountPoints(std::size_t n) {
    m_nPointsInBlock += static_cast<int>(n);
    if (m_nPointsInBlock > CASTMLimits::kMaxPointsPerBlock) Refuse(46252);
}

// The ASTM layer set needs both an author text without the marker word and a non-zero ASTM count
// for this block. A block number beyond the counts falls back to the AAMA set.
void CASTMReader::ReadBlock() {
    const std::size_t b = static_cast<std::size_t>(m_nBlock);
    const bool astmLayers = m_strAuthor.find("VARNOLITH") == std::string::npos && b < m_BlockASTMCount.size() &&
                            m_BlockASTMCount[b] != 0;
    ReadBlockEntities(astmLayers);
}

// Walks the VERTEX entities through the caller's own entity object, which on return holds the
// first entity after the run. Whatever the caller needs from the POLYLINE itself, such as its
// layer and closed flag, must be taken before the call.
bool CASTMReader::ReadVertices(CDXFEntity* entity, bool closed, std::vector<CPoint>* points,
                               std::vector<CPoint>* curvePoints) {
    bool have = NextEntity(entity);
    for (; have && entity->Is("VERTEX"); have = NextEntity(entity)) {
        double x = 0.0, y = 0.0;
        bool haveY = false;
        if (!ReadPoint(*entity, 10, &x, &y, &haveY)) continue;
        const CPoint p = FileToModel(x, y);
        CountPoints(1);
        points->push_back(p);
        // A flag group right after the point marks a curve point.
        if (entity->Follows(20, 70)) curvePoints->push_back(p);
    }
    // SEQEND is skipped only if it is there, so a run that ends without one does not swallow the
    // next entity.
    if (have && entity->Is("SEQEND")) have = NextEntity(entity);
    // The comparison is between truncated model points, so ends that differ by a fraction of a
    // unit in the file can already count as closed.
    if (closed && points->size() > 1 && points->back() != points->front()) points->push_back(points->front());
    return have;
}

void CASTMReader::ReadLwPolyline(const CDXFEntity& entity, std::vector<CPoint>* points) {
    for (const CDXFVertexGroups& v : entity.Vertices(10)) {
        // Parsed in a statement of its own: C++ does not fix the order in which arguments are
        // evaluated, and each Number call moves m_nLine.
        const double x = Number(*v.x);
        points->push_back(FileToModel(x, Number(*v.y)));
        CountPoints(1);
    }
    // Only the lowest bit of group 70 means closed: 129 & 1 is 1, so a polyline with further flags
    // set still closes.
    const bool closed = (GroupCode(entity.Text(70)) & 1) != 0;
    if (closed && points->size() > 1 && points->back() != points->front()) points->push_back(points->front());
}

// Bit 1 of got stands for the start and bit 2 for the end, so 3 means both were read. An end that
// is not read leaves the caller's point as it was. A missing X stops the reading, while a missing
// Y matters only with needsBothY.
bool CASTMReader::ReadLineEnds(const CDXFEntity& entity, CPoint* a, CPoint* b, bool needsBothY) {
    int got = 0;
    for (int end = 0; end < 2; ++end) {
        double x = 0.0, y = 0.0;
        bool haveY = false;
        if (!ReadPoint(entity, end == 0 ? 10 : 11, &x, &y, &haveY)) break;
        if (!haveY && needsBothY) continue;
        (end == 0 ? *a : *b) = FileToModel(x, y);
        got |= 1 << end;
    }
    return got == 3;
}

void CASTMReader::ReadPointEntity(const CDXFEntity& entity, CBlockLists& lists) {
    const int layer = entity.Layer();
    if (layer == 2 || layer == 3) {
        double x = 0.0, y = 0.0;
        bool haveY = false;
        if (!ReadPoint(entity, 10, &x, &y, &haveY)) return;
        CountPoints(1);
        lists.Add(layer == 2 ? lists.turn : lists.curve, FileToModel(x, y));
    } else if (layer == 4 || (layer >= 80 && layer <= 83)) {
        CASTMNotchRecord notch;
        // The last value, 1, is reached by layer 80 alone, because the condition above lets in
        // only 4 and 80 to 83.
        notch.type = layer == 4 ? 4 : layer == 81 ? 5 : layer == 82 ? 2 : layer == 83 ? 3 : 1;
        ReadNotchPoint(entity, &notch);
        CountPoints(1);
        CountElement();
        m_Notches.push_back(notch);
    } else if (layer == 13) {
        ReadCircle(entity);
    }
}

// Missing coordinates read as 0 here, so the notch is recorded either way. angleGiven keeps an
// explicit angle of 0 apart from no angle at all.
void CASTMReader::ReadNotchPoint(const CDXFEntity& entity, CASTMNotchRecord* record) {
    const double x = NumberOf(entity, 10);
    const double y = NumberOf(entity, 20);
    if (entity.Has(50)) {
        record->angle = NumberOf(entity, 50);
        // No notch turns a million degrees: such a value is damage.
        if (std::fabs(record->angle) > CASTMLimits::kMaxReadAngle) Refuse(46250);
        record->angleGiven = 1;
    }
    // The settings count ten-thousandths of a millimetre: 60000 at 100 units per mm gives 100 *
    // 60000 / 10000 = 600 units, or 6 mm.
    record->width = m_nUnitsPerMM * static_cast<double>(g_NotchWidth) / 10000.0;
    record->depth = m_nUnitsPerMM * static_cast<double>(g_NotchDepth) / 10000.0;
    const CPoint p = FileToModel(x, y);
    record->x = p.x;
    record->y = p.y;
}

void CASTMReader::ReadCircle(const CDXFEntity& entity) {
    const double x = NumberOf(entity, 10);
    const double y = NumberOf(entity, 20);
    int radius = 0, fromFile = 0;
    // The size stands in group 40, or in 30 as this system's own holes give it.
    const int code = entity.Has(40) ? 40 : entity.Has(30) ? 30 : 0;
    if (code != 0) {
        // The group holds a diameter: 5.0 with a factor of 100 gives a radius of 250. A value that
        // truncates to 0 takes the radius from the settings below, as if no size had been given.
        const double r = NumberOf(entity, code) / 2.0 * m_dFactor;
        if (!std::isfinite(r) || std::fabs(r) > CASTMLimits::kMaxModelValue) Refuse(46250);
        radius = static_cast<int>(std::trunc(r));
        fromFile = code == 40 ? 1 : 0;
    }
    CASTMDrillRecord drill;
    const CPoint c = FileToModel(x, y);
    drill.x = c.x;
    drill.y = c.y;
    if (radius != 0) {
        drill.radius = radius;
        drill.fromFile = fromFile;
    } else {
        // Multiplied in long long and divided last, so the product has room beyond int and the
        // division loses only the final fraction.
        drill.radius = static_cast<int>(static_cast<long long>(g_DrillRadius) * m_nUnitsPerMM / 10000);
    }
    CountPoints(1);
    CountElement();
    m_Drills.push_back(drill);
}

// A text can be a rule number, a piece attribute or a text to keep, tried in that order. One with
// a rule number goes no further; an attribute such as a comment may also be kept as a text.
void CASTMReader::ReadText(const CDXFEntity& entity, CBlockLists& lists) {
    const bool layer15 = entity.Layer() == 15;
    const bool haveText = entity.Has(1);
    const std::string text = entity.Text(1);
    const double x = NumberOf(entity, 10);
    const double y = NumberOf(entity, 20);
    const bool haveHeight = entity.Has(40);
    const double height = NumberOf(entity, 40);
    const double angle = NumberOf(entity, 50);
    // The numbers were parsed above, so a value that is not finite refuses the import even when
    // the text is empty.
    if (!haveText || text.empty()) return;
    CASTMTextRecord record;
    const CPoint at = FileToModel(x, y);
    record.x = at.x;
    record.y = at.y;
    record.font = g_TextToolFont;
    if (haveHeight) {
        const double h = height * m_dFactor;
        if (!std::isfinite(h) || std::fabs(h) > CASTMLimits::kMaxModelValue) Refuse(46250);
        record.font.lfHeight = static_cast<LONG>(std::trunc(h));
    } else {
        record.font.lfHeight = RoundClamp(static_cast<double>(g_TextToolFont.lfHeight) * m_nUnitsPerMM / 10000.0);
    }
    // lfEscapement counts tenths of a degree, so 12.5 degrees becomes 125.
    const double tenths = angle * 10.0;
    if (std::fabs(tenths) > CASTMLimits::kMaxModelValue) Refuse(46250);
    record.font.lfEscapement = RoundClamp(tenths);
    const std::size_t hash = text.find('#');
    if (hash != std::string::npos) {
        CASTMGradePoint g;
        g.x = at.x;
        g.y = at.y;
        // Only the size of a rule number counts; one beyond the table names no rule.
        const long long rule = std::llabs(static_cast<long long>(GroupCode(Trim(text.substr(hash + 1)))));
        // Numbers beyond the table all become one value just past it, so the narrowing to int
        // cannot turn a huge number into a valid rule.
        g.rule = rule > CASTMLimits::kMaxRuleNumber ? CASTMLimits::kMaxRuleNumber + 1 : static_cast<int>(rule);
        CountPoints(1);
        lists.AddGradePoint(g);
        return;
    }
    // Done before m_bReadTexts is tested: piece attributes count even when texts are not wanted.
    ApplyPieceAttribute(text);
    if (!m_bReadTexts) return;
    const std::size_t colon = text.find(':');
    // Layer 15 keeps its text whole, colon included. Elsewhere "Comment: cut on fold" is kept as
    // "cut on fold", while "Quantity: 2" has done its work as an attribute and is dropped.
    if (layer15 || colon == std::string::npos) {
        record.text = text;
    } else {
        const std::string key = Upper(text.substr(0, colon));
        if (key.find("COMMENT") == std::string::npos && key.find("ANNOTATION") == std::string::npos) return;
        record.text = Trim(text.substr(colon + 1));
        if (record.text.empty()) return;
    }
    CountPoints(1);
    CountElement();
    m_Texts.push_back(record);
}

// Keys match by contained word. FLIP and QUANTITY end the search, but the later tests do not, so
// one key can set both a fabric name and a tilt. The two counters step with each text of their
// kind, so successive texts address successive fabric records.
void CASTMReader::ApplyPieceAttribute(const std::string& raw) {
    std::string key, value;
    if (!SplitKeyValue(raw, &key, &value)) return;
    auto has = [&](const char* word) { return key.find(word) != std::string::npos; };
    CGPattern* piece = m_pBlockOwner;
    const int sizes = m_pStyle->GetSizeCount();
    auto fabricAt = [&](int number) -> CGPieceFabric& {
        CGPieceFabric* record = FabricRecordAt(piece, number, sizes);
        // The dereference below relies on Refuse not returning.
        if (!record) Refuse(46252);
        return *record;
    };
    if (has("FLIP")) {
        const std::string v = Trim(value);
        piece->m_bAllowFlip = (EqualsNoCase(v, "y") || EqualsNoCase(v, "x")) ? 1 : 0;
        return;
    }
    if (has("QUANTITY")) {
        if (!SetFabricQuantity(piece, ++m_nQuantity, sizes, value)) Refuse(46252);
        return;
    }
    if (has("MATERIAL") || has("CATEGORY")) {
        ++m_nMaterial;
        fabricAt(m_nMaterial).m_strName = Trim(value);
    }
    if (has("TILT")) {
        // The value is a part of a text and not a group of its own, so Number cannot be used and
        // the finite test is repeated here.
        const double tilt = ParseNumber(value);
        if (!std::isfinite(tilt)) Refuse(46250);
        piece->m_dMaxTilt = tilt;
    }
    if (has("COMMENT") || has("ANNOTATION")) piece->m_strDescription += value;
}

void CASTMReader::ReadGrainLine(const CDXFEntity& entity) {
    CPoint a, b;
    ReadLineEnds(entity, &a, &b, false);
    double exact = 0.0;
    PointDistanceEx(a, b, exact);
    // A line of at most 1 mm is passed over with m_bDefaultGrain still set, so a later line on the
    // layer can serve instead. The first one long enough clears the flag, and ReadBlockEntities
    // then ignores the rest.
    if (exact <= m_nUnitsPerMM) return;
    m_bDefaultGrain = 0;
    CGDPPoint* pa = NewPiecePoint(a);
    CGDPPoint* pb = NewPiecePoint(b);
    auto* grain = new CGGrainLine(m_pPiece, pa, pb);
    m_pPiece->AddPrimitive(grain);
    m_pPiece->AddToSize(m_nSlot, grain);
}

void CASTMReader::ReadMirrorLine(const CDXFEntity& entity) {
    CPoint a, b;
    ReadLineEnds(entity, &a, &b, false);
    if (m_nSize >= 0 && m_nSize < static_cast<int>(m_MirrorStart.size())) {
        m_MirrorStart[static_cast<std::size_t>(m_nSize)] = a;
        m_MirrorEnd[static_cast<std::size_t>(m_nSize)] = b;
    }
    m_bBlockMirror = true;
}

void CASTMReader::ReadGradeReferenceLine(const CDXFEntity& entity) {
    CPoint a, b;
    ReadLineEnds(entity, &a, &b, false);
    const double angle = GetLineAngle(a, b);
    const std::size_t block = static_cast<std::size_t>(m_nBlock);
    if (block < m_BlockSin.size()) {
        // Absolute values make the direction of drawing irrelevant: 30 and 210 degrees both give a
        // sine of 0.5.
        m_BlockSin[block] = std::fabs(std::sin(angle));
        m_BlockCos[block] = std::fabs(std::cos(angle));
    }
}

// Holds one entity ahead. The polyline branch moves on to the next entity itself and continues the
// loop; the other kinds share the step at the bottom. Lists and counters start afresh for the
// block, and BuildBlock gets the sorted lists at ENDBLK or when the entities run out.
void CASTMReader::ReadBlockEntities(bool astm) {
    CBlockLists lists;
    m_Texts.clear();
    m_Drills.clear();
    m_Notches.clear();
    m_bBlockMirror = false;
    m_nPointsInBlock = 0;
    m_nElementsInBlock = 0;
    CDXFEntity entity;
    bool have = NextEntity(&entity);
    while (have && !entity.Is("ENDBLK")) {
        // Taken now because ReadVertices overwrites the entity.
        const int layer = entity.Layer();
        if (entity.Is("POLYLINE") || entity.Is("LWPOLYLINE")) {
            std::vector<CPoint> points, curvePoints;
            if (entity.Is("POLYLINE")) {
                const bool closed = (GroupCode(entity.Text(70)) & 1) != 0;
                have = ReadVertices(&entity, closed, &points, &curvePoints);
            } else {
                ReadLwPolyline(entity, &points);
                have = NextEntity(&entity);
            }
            // An outline on no layer says nothing of what it is.
            if (layer < 0) continue;
            // In an AAMA block these layers are dropped whole, curve points included. In an ASTM
            // block they only decide which of the two vertex lists the points join.
            const bool astmLayer = layer >= 84 && layer <= 87;
            if (!astm && astmLayer) continue;
            for (const CPoint& p : curvePoints) lists.Add(lists.curve, p);
            if (astm) {
                std::vector<CPoint>& vertices = astmLayer ? lists.astmVertices : lists.aamaVertices;
                vertices.insert(vertices.end(), points.begin(), points.end());
            }
            // A single point makes no segment, but its vertex and curve mark have already been
            // collected above.
            if (points.size() < 2) continue;
            CountElement();
            lists.SegmentsOfLayer(layer, astm, true)->push_back(std::move(points));
            continue;
        }
        if (entity.Is("LINE") && layer >= 0) {
            if (layer == 5) ReadGradeReferenceLine(entity);
            else if (layer == 6) ReadMirrorLine(entity);
            else if (layer == 7) {
                if (m_bDefaultGrain) ReadGrainLine(entity);
            } else {
                // The ends are read even if the layer has no list, so a damaged coordinate still
                // refuses the import.
                std::vector<std::vector<CPoint>>* target = lists.SegmentsOfLayer(layer, astm, false);
                CPoint a, b;
                const bool both = ReadLineEnds(entity, &a, &b, true);
                if (target && both) {
                    CountPoints(2);
                    CountElement();
                    target->push_back({a, b});
                }
            }
        } else if (entity.Is("POINT")) {
            ReadPointEntity(entity, lists);
        } else if (entity.Is("TEXT")) {
            ReadText(entity, lists);
        } else if (entity.Is("CIRCLE")) {
            ReadCircle(entity);
        }
        have = NextEntity(&entity);
    }
    BuildBlock(lists, astm);
}
