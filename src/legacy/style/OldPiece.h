// COldPiece: a piece of an old-format style, in the least form the container
// needs: its id, owner, the two flags pieces store from versions 159 and 161
// on (1 when constructed), per-size dirty flags and the services the container
// calls. Its record cannot be read yet: Load refuses, and the reader names
// pieces as what it cannot read.
#pragma once

#include "legacy/entities/OldElement.h"

class COldStyle;

class COldPiece : public CObject {
public:
    explicit COldPiece(COldStyle* style);
    ~COldPiece() override = default;

    COldStyle* GetStyle() const { return m_pStyle; }
    int GetId() const { return m_nId; }
    void SetId(int id) { m_nId = id; }
    int GetFlag159() const { return m_bFlag159; }
    int GetFlag161() const { return m_bFlag161; }
    void SetStoredFlags(int flag159, int flag161) { m_bFlag159 = flag159; m_bFlag161 = flag161; }
    // The bounds the test may set (the base knows no outline).
    void SetBounds(const CRect& r) { m_rcBounds = r; }

    // 0: the record's body is not read by this version.
    virtual int Load(CArchive& ar);
    virtual void CopyFrom(const COldPiece& other);
    virtual CRect GetBounds(int size) const;
    void MarkDirty(int size);
    void MarkItemsDirty(int size);
    int IsDirty(int size) const;
    void ClearDirty(int size);
    void InsertSize(int index);
    void RemoveSize(int index);
    virtual int UsesElement(const COldElement* e) const;
    virtual void ReplaceElement(COldElement* oldElement, COldElement* newElement);
    // An element that is being deleted: the anchor becomes none, cached
    // bounds that used it are dropped.
    virtual void ForgetElement(const COldElement*) {}
    virtual void MarkReferencesUsed() {}
    virtual void RegisterWithReferences() {}
    virtual void FreezeMeasure(int) {}
    virtual void MeasureChanged(int) {}
    virtual void FreezeDimension(int) {}
    virtual void DimensionChanged(int) {}

private:
    COldStyle* m_pStyle;
    int m_nId = 0;
    int m_bFlag159 = 1;
    int m_bFlag161 = 1;
    std::vector<int> m_aDirty;
    CRect m_rcBounds;
};
