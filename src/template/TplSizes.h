// The template's sizes, its named body measurements (one value per size) and
// its dimensions: distances the template measures between two of its points,
// straight or along a curve, whose values feed the formulas.
#pragma once

#include "platform/Types.h"

#include <string>
#include <vector>

class CArchive;
class CTplStyle;
class CTplElement;
class CTplPoint;

class CTplSize {
public:
    CTplSize(std::string name, int color, int flag) : m_strName(std::move(name)), m_nColor(color & 0xFFFF), m_nFlag(flag) {}
    std::string GetName() const { return m_strName; }
    WORD GetColor() const { return static_cast<WORD>(m_nColor & 0xFFFF); }
    int GetFlag() const { return m_nFlag; }

private:
    std::string m_strName;
    int m_nColor;
    int m_nFlag;
};

class CTplMeasure {
public:
    // One value 0 for every size the style has now.
    CTplMeasure(CTplStyle* style, std::string name);
    std::string GetName() const { return m_strName; }
    // The index must lie within the style's sizes.
    int GetValue(int size) const { return m_aValues[static_cast<std::size_t>(size)]; }
    void SetValue(int size, int value) { m_aValues[static_cast<std::size_t>(size)] = value; }
    void InsertSize(int index, int value);
    void RemoveSize(int index);
    int GetValueCount() const { return static_cast<int>(m_aValues.size()); }

private:
    std::string m_strName;
    std::vector<int> m_aValues;
    CTplStyle* m_pStyle;
};

class CTplDimension {
public:
    explicit CTplDimension(CTplStyle* style);
    virtual ~CTplDimension() = default;

    // Reads the record; the references stay element indices until LinkReferences.
    virtual int Load(CArchive& ar);
    // Points by kind: an index naming no point (or no curve) links to none.
    virtual void LinkReferences();

    std::string GetName() const { return m_strName; }
    int GetType() const { return m_nType; }
    // Measured afresh at every call: 0 for a missing reference or another type.
    int GetValue(int size) const;
    int UsesElement(const CTplElement* e) const;
    int Measures(const CTplElement* e) const { return UsesElement(e); }
    void UpdateShown(int flag);
    int IsShown() const { return m_bShown; }
    void MarkLayoutDirty() { m_bLayoutDirty = 1; }
    int IsLayoutDirty() const { return m_bLayoutDirty; }
    void MarkReferencesUsed();
    void RegisterWithReferences();
    // An element that is being deleted is no longer measured.
    void ForgetElement(const CTplElement* e);
    void ClearUsers() { m_lstUsers.clear(); }
    void AddUser(CTplElement* e) { m_lstUsers.push_back(e); }
    void GetUsers(std::vector<CTplElement*>& out) const { out = m_lstUsers; }
    const std::vector<CTplElement*>& Users() const { return m_lstUsers; }

    // Fixture and test access.
    void SetPoints(int type, CTplPoint* first, CTplPoint* second) { m_nType = type; m_pPoint1 = first; m_pPoint2 = second; }
    void SetName(std::string name) { m_strName = std::move(name); }
    int GetLayoutKind() const { return m_nLayoutKind; }
    int GetOffset() const { return m_nOffset; }
    CPoint GetTextOffset() const { return m_ptTextOffset; }

private:
    std::string m_strName;
    CTplStyle* m_pStyle;
    int m_nType = 0;
    CTplPoint* m_pPoint1 = nullptr;
    CTplPoint* m_pPoint2 = nullptr;
    CTplElement* m_pCurve = nullptr;
    int m_nIdx1 = -1;
    int m_nIdx2 = -1;
    int m_nIdxCurve = -1;
    int m_bShown = 1;
    int m_bLayoutDirty = 1;
    int m_nLayoutKind = 4;
    int m_nOffset = 0;
    CPoint m_ptTextOffset;
    std::vector<CTplElement*> m_lstUsers;
};
