// The selection item's grading query.
#include "model/pick/SelItem.h"

#include "model/elements/GDPLine.h"
#include "model/piece/GPCtrlPoint.h"

int CSelItem::IsGradePoint() const {
    // A control point decides alone, even when its flag is 0 and a node is set.
    if (m_pCtrlPoint) return m_pCtrlPoint->m_bGrading;
    if (m_pNode) return m_pNode->m_nGrading;
    return 0;
}
