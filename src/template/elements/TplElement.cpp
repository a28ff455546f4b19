/*
 * Keeps the state drafting elements share: a dirty flag per size, the visible flag and the colour,
 * together with the record head that stores the last two. InsertSize and RemoveSize shift the
 * flags so that a slot index keeps matching its size index. DependsOn searches the reference graph
 * through two virtuals, DirectlyDependsOn and GetReferences, so a derived class takes part by
 * overriding those. Most of the remaining methods are neutral defaults for kinds that lack the
 * feature.
 */
#include "template/elements/TplElement.h"

#include "template/TplStyle.h"

#include "platform/Archive.h"
#include "platform/Dc.h"

#include <algorithm>
#include <unordered_set>

// Each slot starts dirty. Without a style there are no slots, so IsDirty then answers 1 for a
// single size but 0 for -1.
CTplElement::CTplElement(int kind, CTplStyle* style, WORD color)
    : m_nKind(kind), m_aDirty(static_cast<std::size_t>(style ? style->GetSizeCount() : 0), 1), m_pStyle(style),
      m_wColor(color) {}

void CTplElement::MarkDirty(int size) {
    if (size == -1) {
        std::fill(m_aDirty.begin(), m_aDirty.end(), 1);
    } else if (size >= 0 && size < GetSizeSlots()) {
        m_aDirty[static_cast<std::size_t>(size)] = 1;
    }
    // The hook runs even when the flag was already set, so repeated marking of the base size
    // repeats its work.
    if (size == -1 || (m_pStyle && size == m_pStyle->GetBaseSizeIndex())) OnBaseChanged();
}

void CTplElement::ClearDirty(int size) {
    if (size >= 0 && size < GetSizeSlots()) m_aDirty[static_cast<std::size_t>(size)] = 0;
}

int CTplElement::IsDirty(int size) const {
    if (size == -1) return std::any_of(m_aDirty.begin(), m_aDirty.end(), [](int f) { return f != 0; }) ? 1 : 0;
    // A size without a slot counts as dirty, whereas MarkDirty and ClearDirty leave such an index
    // alone.
    if (size < 0 || size >= GetSizeSlots()) return 1;
    return m_aDirty[static_cast<std::size_t>(size)];
}

void CTplElement::SetVisible(int visible) {
    m_bVisible = visible;
    // The new flag is already set here, so an override of ShowLabels sees the element as hidden.
    if (!visible) ShowLabels(AreLabelsShown());
}

int CTplElement::DependsOn(const CTplElement* e) const {
    // Depth first over the references with a stack of our own: a chain may be
    // as long as the file, and a damaged file may close it into a cycle.
    std::unordered_set<const CTplElement*> visited{this};
    std::vector<const CTplElement*> stack{this};
    std::vector<CTplElement*> references;
    while (!stack.empty()) {
        const CTplElement* current = stack.back();
        stack.pop_back();
        if (current->DirectlyDependsOn(e)) return 1;
        current->GetReferences(references);
        // Pushed in reverse so that the first reference is popped, and followed, first.
        for (auto it = references.rbegin(); it != references.rend(); ++it)
            if (*it && visited.insert(*it).second) stack.push_back(*it);
        references.clear();
    }
    return 0;
}

CRect CTplElement::GetBounds(int) { return {}; }

int CTplElement::GetReferences(std::vector<CTplElement*>&) const { return 0; }

void CTplElement::InsertSize(int index) {
    // With 3 slots, index 7 becomes 3 and appends, and -2 becomes 0; RemoveSize ignores such an
    // index instead.
    index = std::clamp(index, 0, GetSizeSlots());
    m_aDirty.insert(m_aDirty.begin() + index, 1);
}

void CTplElement::RemoveSize(int index) {
    if (index >= 0 && index < GetSizeSlots()) m_aDirty.erase(m_aDirty.begin() + index);
}

// These defaults leave output arguments untouched, so a caller must look at the returned 0 before
// reading them.
int CTplElement::RefersTo(const CTplElement*) const { return 0; }
void CTplElement::ReplaceReference(CTplElement*, CTplElement*) {}
void CTplElement::ReplaceDimension(CTplDimension*, CTplDimension*) {}
void CTplElement::ReplaceMeasure(CTplMeasure*, CTplMeasure*) {}
int CTplElement::FreezeMeasure(CTplMeasure*, int) { return 0; }
int CTplElement::MeasureChanged(CTplMeasure*, int) { return 0; }
int CTplElement::FreezeDimension(CTplDimension*, int) { return 0; }
int CTplElement::DimensionChanged(CTplDimension*, int) { return 0; }
int CTplElement::HitTest(int, int, double, int, CPoint*, double*) { return 0; }
int CTplElement::PickHandle(int, int, double, int, CTplElement**, double*) { return 0; }
int CTplElement::PickDefiningPoint(int, int, double, int, CTplElement**, double*) { return 0; }
int CTplElement::HitTestShown(int, int, double, int, CPoint*, double*) { return 0; }
int CTplElement::PickHandleShown(int, int, double, int, CTplElement**, double*) { return 0; }
int CTplElement::PickDefiningPointShown(int, int, double, int, CTplElement**, double*) { return 0; }
void CTplElement::Draw(int, CDC*, const CViewTransform&) {}
void CTplElement::Plot(int, CPlotJob*, const CViewTransform&) {}
void CTplElement::DrawHighlight(int, CDC*, const CViewTransform&) {}
void CTplElement::SetLabelFormula(const CTplLabel*, CTplFormula) {}
void CTplElement::SetLabelValue(const CTplLabel*, double) {}
CTplFormula CTplElement::GetLabelFormula(const CTplLabel*) const { return CTplFormula(); }
double CTplElement::GetLabelValue(const CTplLabel*) const { return 0.0; }
int CTplElement::HitTestLabel(int, int, CTplLabel**) { return 0; }
int CTplElement::HitTestLabelNear(int, int, double, CTplLabel**, double*) { return 0; }
int CTplElement::HitTestAtBase(int, int, double, double*) { return 0; }
void CTplElement::GetLabelLine(const CTplLabel*, std::string&, CPoint&, CPoint&) {}
void CTplElement::GetLabelAngle(const CTplLabel*, std::string&, CPoint&, CPoint&, CPoint&, int&) {}

CRect CTplElement::DeviceRect(const CDC& dc) { return {0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)}; }

void CTplElement::LoadHead(CArchive& ar) {
    int visible = 0;
    ar >> visible;
    m_bVisible = visible != 0 ? 1 : 0;
    // Needs a style whose version is already known. At 103 nothing is read and the constructor's
    // colour stays; StoreHead must keep the same order and condition.
    if (m_pStyle->GetVersion() > 103) ar >> m_wColor;
}

void CTplElement::StoreHead(CArchive& ar) const {
    ar << m_bVisible;
    if (m_pStyle->GetVersion() > 103) ar << m_wColor;
}
