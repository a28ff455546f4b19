// CGSeamAllowance: the seam-allowance record of a piece control point: the
// widths of the stretches that arrive at and leave the point, the corner type,
// the corner's extension and, for corners of types 6 to 9, a link to the record
// of another curve from which the extension is taken in each size.
#pragma once

#include "model/piece/SeamCorners.h"
#include "platform/Types.h"

class CGPCtrlPoint;

// Widths are signed model units and lie to the right of the curve's direction
// (outside a border); the width before belongs to the incoming stretch, the
// width after to the outgoing one. The link is a plain reference, never owned.
class CGSeamAllowance : public CObject {
public:
    CGSeamAllowance() = default;
    CGSeamAllowance(CGPCtrlPoint* owner, int widthBefore, int widthAfter, int cornerType,
                    int extension, CGSeamAllowance* link)
        : m_pOwner(owner), m_nWidthBefore(widthBefore), m_nWidthAfter(widthAfter),
          m_nCornerType(cornerType), m_nExtension(extension), m_pLink(link) {}
    // Copies the six values; the load-time indices stay -1.
    CGSeamAllowance(const CGSeamAllowance& other) { CopyFrom(other); }
    CGSeamAllowance& operator=(const CGSeamAllowance& other) {
        CopyFrom(other);
        return *this;
    }
    void CopyFrom(const CGSeamAllowance& other);

    // Types 6 to 9 with a link take the extension the linked record's curve
    // computes for that size, which replaces the stored extension; every
    // other record (a cut corner a file links, a link whose curve is gone)
    // gives its stored extension unchanged.
    int GetExtensionInSize(int size);

    CGPCtrlPoint* m_pOwner = nullptr;
    int m_nWidthBefore = 0;
    int m_nWidthAfter = 0;
    int m_nCornerType = 0;  // ESeamCorner; the tools give SEAM_CORNER_MITRE
    int m_nExtension = 0;
    CGSeamAllowance* m_pLink = nullptr;
    // While a file is read: the linked record's piece, primitive and control
    // point indices (-1 for none).
    int m_nLinkPieceIndex = -1;
    int m_nLinkPrimitiveIndex = -1;
    int m_nLinkPointIndex = -1;
};
