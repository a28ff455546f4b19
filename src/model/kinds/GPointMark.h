// CGPointMark: a design point of a piece shown as a marked point (kind 256).
// It refers to the point only; its drawing, hit tests and stored form come
// with the point marks themselves.
#pragma once

#include "model/piece/GPPrimitive.h"

class CGDPPoint;

// Ownership: the point belongs to the piece's design elements.
class CGPointMark : public CGPPrimitive {
public:
    explicit CGPointMark(CGPattern* piece) : CGPPrimitive(PK_POINT_MARK, piece) {}
    static CGPointMark* CGPointMarkWithPoint(CGPattern* piece, CGDPPoint* point);

    // Marks every size changed.
    void SetPoint(CGDPPoint* point);
    CGDPPoint* GetPoint() const { return m_pPoint; }

    // The bounds of a size: the point's position, two units wide.
    void Rebuild(int size) override;
    void ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) override;
    void GetElements(CGDPPrimitiveList* list) override;
    int UsesElement(const CGDPPrimitive* element) override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;

private:
    CGDPPoint* m_pPoint = nullptr;
};
