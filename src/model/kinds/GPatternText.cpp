// The piece text: anchor, texts and font, the box measured per size, its
// drawing, plotting and hit test, the stored forms and the copies.
#include "model/kinds/GPatternText.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/MarkerText.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/TextMeasure.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/file/PrimitiveFactory.h"
#include "model/file/StoredForm.h"
#include "model/piece/GPattern.h"
#include "model/piece/SizeSlots.h"
#include "platform/Archive.h"
#include "settings/PlotSettings.h"

#include <cmath>

namespace {
// Files before this version keep one text for every size.
constexpr int kVersionTextPerSize = 106;
}  // namespace

// Texts and boxes start with one slot per size, the boxes sized from the texts so that both counts
// agree. Load relies on this: in the per-size form it reads as many strings as m_Texts holds.
CGPatternText::CGPatternText(CGPattern* piece) : CGPPrimitive(PK_TEXT, piece) {
    m_Texts.resize(static_cast<std::size_t>(GetSizeSlotCount()));
    m_TextBoxes.resize(m_Texts.size());
}

// The new text is not yet in the piece's list; the caller adds it, as Clone does with
// AddPrimitive.
CGPatternText* CGPatternText::CGPatternTextWithAttributes(CGPattern* piece, CGDPPoint* anchor,
                                                          const std::vector<std::string>& texts,
                                                          const LOGFONT& font) {
    auto* text = new CGPatternText(piece);
    text->SetTextAttributes(anchor, texts, font);
    return text;
}

CGPatternText* CGPatternText::CGPatternTextFromParams(CGPattern* piece, CGDPPoint* anchor, const LOGFONT& font,
                                                      const std::string& text) {
    auto* result = new CGPatternText(piece);
    // The constructor has already sized m_Texts, so its count gives exactly one copy of the string
    // per size.
    result->SetTextAttributes(anchor, std::vector<std::string>(result->m_Texts.size(), text), font);
    return result;
}

void CGPatternText::SetTextAttributes(CGDPPoint* anchor, const std::vector<std::string>& texts,
                                      const LOGFONT& font) {
    const std::size_t n = static_cast<std::size_t>(GetSizeSlotCount());
    m_pAnchor = anchor;
    m_Texts = texts;
    // Two texts in a style of four sizes leave the last two sizes empty; five texts lose the
    // fifth.
    m_Texts.resize(n);
    // The old boxes belong to the old anchor, texts and font. They are zeroed here and measured
    // again one at a time, when BoxOf next meets a size that SetModified(-1) marked.
    m_TextBoxes.assign(n, CGTextBox());
    m_Font = font;
    SetModified(-1);
}

void CGPatternText::GetTextAttributes(CGDPPoint** anchor, std::vector<std::string>* texts, LOGFONT* font) const {
    *anchor = m_pAnchor;
    *texts = m_Texts;
    *font = m_Font;
}

// One size with something to read is enough for FALSE. Two line breaks alone count as blank; with
// no sizes at all the answer is TRUE.
int CGPatternText::IsBlank() const {
    for (const std::string& t : m_Texts)
        if (!TrimTrailingNewlines(TrimLeadingNewlines(t)).empty()) return FALSE;
    return TRUE;
}

// ---- sizes and the measured box ---------------------------------------------------------

void CGPatternText::InsertSize(int index) {
    CGPPrimitive::InsertSize(index);
    // The base class, the texts and the boxes must shift at the same index. Were one left out,
    // later sizes would be paired with a neighbour's text or box.
    InsertSizeSlot(m_Texts, index);
    InsertSizeSlot(m_TextBoxes, index);
}

void CGPatternText::RemoveSize(int index) {
    CGPPrimitive::RemoveSize(index);
    RemoveSizeSlot(m_Texts, index);
    RemoveSizeSlot(m_TextBoxes, index);
}

// Measured on the screen at ten pixels a millimetre, so the box is the same
// at every zoom; a text without its anchor keeps the box it had.
void CGPatternText::Rebuild(int size) {
    // The anchor can have fewer positions than the text has sizes, so its own count is tested
    // before GetPos. Leaving here also skips SetBoundsCache.
    if (!HasSize(size) || !m_pAnchor || size >= m_pAnchor->GetPosCount()) return;
    const CGStyle* style = GetStyle();
    // Model units per measuring pixel: at 100 units a millimetre k is 10.
    const double k = (style ? style->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM) / 10.0;
    CGTextBox& box = m_TextBoxes[static_cast<std::size_t>(size)];
    CPoint* c = box.m_corners;
    c[0] = m_pAnchor->GetPos(size);
    MeasureTextWithFont(m_Font, m_Texts[static_cast<std::size_t>(size)], c[0], c[1], c[2], c[3], k);
    SetBoundsCache(size, PointListExtent({c[0], c[2], c[3], c[1]}));
}

// The shared way to a box for corners, outline, drawing and plotting. A non-null result does not
// prove that there is an anchor, since Rebuild gives up without one and the earlier box comes
// back; hit test, drawing and plotting therefore test m_pAnchor themselves.
const CGTextBox* CGPatternText::BoxOf(int size) {
    if (!HasSize(size) || size >= GetSizeSlotCount()) return nullptr;
    if (IsBoundsStale(size)) Rebuild(size);
    return &m_TextBoxes[static_cast<std::size_t>(size)];
}

void CGPatternText::GetTextCorners(int size, CPoint* c0, CPoint* c1, CPoint* c2, CPoint* c3) {
    const CGTextBox* box = BoxOf(size);
    // For a size that does not exist the four outputs stay as the caller set them.
    if (!box) return;
    *c0 = box->m_corners[0];
    *c1 = box->m_corners[1];
    *c2 = box->m_corners[2];
    *c3 = box->m_corners[3];
}

void CGPatternText::GetTextOutline(int size, CPointList* outline) {
    outline->RemoveAll();
    const CGTextBox* box = BoxOf(size);
    if (!box) return;
    // This order walks round the box. Unturned, 80 wide and 30 high, it gives (0,0), (80,0),
    // (80,30), (0,30); the stored order would cross itself and spoil the polygon test in HitTest.
    for (int i : {0, 2, 3, 1}) outline->AddTail(box->m_corners[i]);
}

int CGPatternText::HitTest(int size, int x, int y, double, CPoint* nearest, double* distance) {
    if (!m_pAnchor) return 0;
    CPointList outline;
    GetTextOutline(size, &outline);
    // An empty outline is how GetTextOutline reports a size that does not exist.
    if (outline.IsEmpty() || !IsPointInPolygonOrOn(x, y, outline)) return 0;
    if (nearest) *nearest = CPoint(x, y);
    if (distance) *distance = 0.0;
    return 1;
}

// ---- references ------------------------------------------------------------------------

void CGPatternText::ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) {
    if (!oldElement || oldElement != m_pAnchor) return;
    // A null or an element that is not a point clears the anchor, after which HasRequiredRefs
    // answers 0.
    m_pAnchor = dynamic_cast<CGDPPoint*>(newElement);
    SetModified(-1);
}

void CGPatternText::GetElements(CGDPPrimitiveList* list) {
    list->RemoveAll();
    if (m_pAnchor) list->AddTail(m_pAnchor);
}

// The null test matters: without it a null element would match a text that has no anchor.
int CGPatternText::UsesElement(const CGDPPrimitive* element) { return element && element == m_pAnchor; }

void CGPatternText::MarkElementsUsed() {
    if (m_pAnchor) m_pAnchor->SetUsed(1);
}

void CGPatternText::RegisterWithElements() {
    // After Load or CopyFrom the pointer is bound only by ResolveRefs, so that call has to come
    // before this one.
    if (m_pAnchor) m_pAnchor->AddDependant(this);
}

// A number that names nothing in the piece, or an element that is not a
// point, leaves the text without its anchor (the reader then removes it).
void CGPatternText::ResolveRefs() {
    CGPattern* piece = GetPattern();
    m_pAnchor = piece ? dynamic_cast<CGDPPoint*>(piece->GetCtrlPointAt(m_nAnchorIndex)) : nullptr;
    SetModified(-1);
}

// ---- drawing and plotting ----------------------------------------------------------------

LONG CGPatternText::PlacedEscapement() const {
    const CGPattern* piece = GetPattern();
    // A font at 100 tenths on a piece turned by 20 degrees gives 100 - 200 = -100, brought into
    // range as 3500.
    return EscapementOnPlacedPiece(m_Font.lfEscapement, piece ? piece->GetRotation() : 0.0);
}

void CGPatternText::DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                                  const CViewTransform& view) {
    // BoxOf serves here as the check that the size exists, which makes the index into m_Texts
    // below valid.
    if (!m_pAnchor || !BoxOf(size)) return;
    const CPoint p = placement.Turn(m_pAnchor->GetPos(size));
    LOGFONT font = m_Font;
    font.lfEscapement = PlacedEscapement();
    DrawMultilineText(dc, p.x, p.y, font, m_Texts[static_cast<std::size_t>(size)], colour, view);
}

void CGPatternText::PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                                  const CViewTransform& view) {
    const CGTextBox* box = m_pAnchor ? BoxOf(size) : nullptr;
    if (!box || !job) return;
    const std::string& text = m_Texts[static_cast<std::size_t>(size)];
    const int lines = CountTextLines(text);
    // Also keeps the line count from being a zero divisor in the steps below.
    if (lines < 1) return;
    job->SetPen(1, 0, g_PlotLineWidth / 10000.0, 3.0);
    job->SetPenColor(1, colour);
    LOGFONT font = m_Font;
    // The plotter font is set in output units, so the model height is divided by the view's scale:
    // 50 at scale 2 becomes 25. DrawWithColor instead hands over the model font together with the
    // view.
    font.lfHeight = RoundClamp(m_Font.lfHeight / view.Scale());
    font.lfWidth = RoundClamp(m_Font.lfWidth / view.Scale());
    font.lfEscapement = PlacedEscapement();
    job->SetFont(font);
    const CPoint c0 = box->m_corners[0], c1 = box->m_corners[1];
    // From c0 (0,0) to c1 (0,300) three lines step by 100 and start at 0, 100 and 200. Turned text
    // has a step in x as well, because the corners already carry the font's escapement.
    const double stepX = (static_cast<double>(c1.x) - c0.x) / lines;
    const double stepY = (static_cast<double>(c1.y) - c0.y) / lines;
    for (int i = 0; i < lines; ++i) {
        // Each offset is rounded from the start rather than summed, so rounding errors do not add
        // up. The piece's placement enters only here, through ModelToScreen.
        const CPoint q = view.ModelToScreen(AddClamped(c0, RoundClamp(i * stepX), RoundClamp(i * stepY)), placement);
        job->TextOut(q.x, q.y, GetTextLine(text, i));
    }
}

// ---- stored forms and copies -------------------------------------------------------------

int CGPatternText::Load(CArchive& ar) {
    m_nAnchorIndex = ReadInt32(ar);
    const CGStyle* style = GetStyle();
    const std::size_t n = static_cast<std::size_t>(GetSizeSlotCount());
    // Version 105 reads a single string and repeats it; 106 reads one per size, as does a text
    // without a style.
    if (style && style->GetVersion() < kVersionTextPerSize) {
        m_Texts.assign(n, ar.ReadCString());
    } else {
        for (std::string& text : m_Texts) text = ar.ReadCString();
    }
    m_TextBoxes.assign(n, CGTextBox());
    m_Font = ReadModelFont(ar);
    SetModified(-1);
    return 1;
}

int CGPatternText::Store(CArchive& ar) {
    CGPPrimitive::Store(ar);
    const CGPattern* piece = GetPattern();
    // Load reads this number, the texts and the font in the same order; it does not read what the
    // base class Store writes.
    ar << static_cast<int>(piece && m_pAnchor ? piece->GetCtrlPointIndex(m_pAnchor) : -1);
    for (const std::string& text : m_Texts) ar.WriteCString(text);
    WriteModelFont(ar, m_Font);
    return 1;
}

// The text is written as it reads: a mirrored half carries no text.
int CGPatternText::StoreSize(int size, CArchive& ar, int) {
    CGPPrimitive::StoreSize(size, ar, 0);
    // Without an anchor position a default point is written, so the record keeps the same fields.
    const CPoint p = m_pAnchor && size >= 0 && size < m_pAnchor->GetPosCount() ? m_pAnchor->GetPos(size) : CPoint();
    ar << static_cast<int>(p.x) << static_cast<int>(p.y);
    ar.WriteCString(HasSize(size) ? m_Texts[static_cast<std::size_t>(size)] : std::string());
    ar << m_Font;
    return 1;
}

// The anchor's number in the source piece binds in the copy's piece on the
// ResolveRefs that follows.
void CGPatternText::CopyFrom(const CGPPrimitive* other) {
    const auto* source = dynamic_cast<const CGPatternText*>(other);
    if (!source) return;
    m_Texts = source->m_Texts;
    m_Texts.resize(static_cast<std::size_t>(GetSizeSlotCount()));
    m_TextBoxes.assign(m_Texts.size(), CGTextBox());
    m_Font = source->m_Font;
    // m_pAnchor itself is not touched here; only the number crosses over, since the pointer refers
    // to an element of the source's piece.
    m_nAnchorIndex = source->m_pAnchor ? source->m_pAnchor->GetNumber() : -1;
    SetModified(-1);
}

CGPPrimitive* CGPatternText::Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) {
    CGPattern* piece = GetPattern();
    if (!piece || !m_pAnchor) return nullptr;
    // The anchor is duplicated first, so the copy stands on its own point and not on the
    // original's.
    auto* anchor = dynamic_cast<CGDPPoint*>(m_pAnchor->Clone(sources, copies, flag));
    CGPatternText* copy = CGPatternTextWithAttributes(piece, anchor, m_Texts, m_Font);
    piece->AddPrimitive(copy);
    return copy;
}

// The boxes depend on the font and on the units of the whole style, which
// change together: every size is remeasured.
void CGPatternText::Scale(double factor) {
    // Rounding to whole units makes scaling inexact to undo: 10 scaled by 0.33 gives 3, and 3
    // divided by 0.33 gives 9.
    m_Font.lfHeight = RoundClamp(m_Font.lfHeight * factor);
    m_Font.lfWidth = RoundClamp(m_Font.lfWidth * factor);
    SetModified(-1);
}

void RegisterPatternTextKind() {
    CPrimitiveFactory::Instance().Register(PK_TEXT, 0,
                                           [](CGPattern* piece, int) -> CGPPrimitive* { return new CGPatternText(piece); });
}

namespace {
// The initialiser runs the registration during static initialisation; the comma expression then
// yields true.
const bool g_patternTextKindRegistered = (RegisterPatternTextKind(), true);
}  // namespace
