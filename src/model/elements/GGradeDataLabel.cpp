// The grade label's copy and stored form.
#include "model/elements/GGradeDataLabel.h"

#include "model/file/StoredForm.h"

#include <algorithm>

// The copy starts with the source's owner pointer, so it stands at the same point until its
// m_pOwner is set to another one.
CGGradeDataLabel::CGGradeDataLabel(const CGGradeDataLabel& other)
    : CObject(), m_pOwner(other.m_pOwner), m_ptOffset(other.m_ptOffset),
      m_bLayoutStale(other.m_bLayoutStale), m_ptAnchor(other.m_ptAnchor),
      m_ptXDirection(other.m_ptXDirection), m_ptYDirection(other.m_ptYDirection),
      m_xTexts(other.m_xTexts), m_yTexts(other.m_yTexts) {
    std::copy(std::begin(other.m_xArrow), std::end(other.m_xArrow), m_xArrow);
    std::copy(std::begin(other.m_yArrow), std::end(other.m_yArrow), m_yArrow);
    std::copy(std::begin(other.m_xTextBox), std::end(other.m_xTextBox), m_xTextBox);
    std::copy(std::begin(other.m_yTextBox), std::end(other.m_yTextBox), m_yTextBox);
}

void CGGradeDataLabel::Load(CArchive& ar) {
    // Two separate reads keep x before y; as arguments of one call their order would be
    // unspecified.
    const int x = ReadModelValue(ar);
    const int y = ReadModelValue(ar);
    m_ptOffset = CPoint(x, y);
    m_bLayoutStale = 1;
}

void CGGradeDataLabel::Store(CArchive& ar) const {
    WriteModelPoint(ar, m_ptOffset);
}

void CGradeLabelNearest::Offer(CGGradeDataLabel* label, int x, int y, double tol) {
    if (!label) return;
    // A hit test that leaves the distance unset keeps DBL_MAX here, which can't pass the strict
    // comparison below.
    double d = DBL_MAX;
    label->HitTest(x, y, tol, &d);
    if (d < m_dBest) {
        m_dBest = d;
        m_pBest = label;
    }
}

int CGradeLabelNearest::Take(double tol, CGGradeDataLabel** label, double* distance) const {
    // Without a label in reach the outputs stay untouched. A distance equal to the tolerance still
    // counts.
    if (!m_pBest || m_dBest > tol) return 0;
    *label = m_pBest;
    *distance = m_dBest;
    return 1;
}
