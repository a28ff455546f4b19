// CTplPiece: a piece cut from a drafting template. Pieces are not read yet (a
// template that holds any is refused by name); this form gives the style what
// it asks of its piece list, which stays empty.
#pragma once

class CTplElement;

class CTplPiece {
public:
    virtual ~CTplPiece() = default;
    virtual void InsertSize(int) {}
    virtual void RemoveSize(int) {}
    virtual void MarkDirty(int) {}
    virtual void MarkReferencesUsed() {}
    virtual void RegisterWithReferences() {}
    virtual int RefersTo(const CTplElement*) const { return 0; }
    virtual void ReplaceReference(CTplElement*, CTplElement*) {}
    // The anchor element becomes none when it is the given one.
    virtual void ClearAnchor(const CTplElement*) {}
};
