// The face that darts and pleats sitting on a border show to the curves: their
// sub-kind, the border curve(s) they sit on and the folding of their shape into
// a border's polyline. The dart and pleat kinds themselves derive from these
// bases and fill in the parameters and the fold.
#pragma once

#include "model/piece/GPPrimitive.h"
#include "platform/Lists.h"

class CGPCurve;
class CGDPLine;

// Sub-kinds of darts: 1 V, 2 inner V, 4 tapered, 8 diamond, 16 inner tapered.
class CGDart : public CGPPrimitive {
public:
    CGDart(int kind, CGPattern* piece, int subKind) : CGPPrimitive(kind, piece), m_nSubKind(subKind) {}
    int GetSubKind() const override { return m_nSubKind; }
    // Works the dart's shape into the polyline of a border it sits on, in place.
    // A dart with nothing to fold leaves the polyline as it is.
    virtual void FoldIntoBorder(int size, CPointList& border) { (void)size, (void)border; }
    // The two further design elements of a tapered, diamond or inner tapered
    // dart (its two lines); none for the other darts.
    virtual void GetExtraRefs(CGDPPrimitive** first, CGDPPrimitive** second) const { *first = *second = nullptr; }

private:
    int m_nSubKind;
};

// The parameters every dart on a border carries; the kinds add their own.
struct CDartParams {
    CGPCurve* border = nullptr;
};

class CGVDartBase : public CGDart {
public:
    CGVDartBase(int kind, CGPattern* piece) : CGDart(kind, piece, 1) {}
    CGPCurve* GetBorder() const { return m_params.border; }
    // The V dart's design line; the V dart kinds keep it with their parameters.
    virtual CGDPLine* GetDartLine() const { return nullptr; }
    virtual void GetParams(CDartParams* params) const { *params = m_params; }
    virtual void SetParams(const CDartParams& params) { m_params = params; }

protected:
    CDartParams m_params;
};

class CGTaperedDartBase : public CGDart {
public:
    CGTaperedDartBase(int kind, CGPattern* piece) : CGDart(kind, piece, 4) {}
    CGPCurve* GetBorder() const { return m_params.border; }
    virtual void GetParams(CDartParams* params) const { *params = m_params; }
    virtual void SetParams(const CDartParams& params) { m_params = params; }

protected:
    CDartParams m_params;
};

// Sub-kinds of pleats: 1 knife, 2 box.
class CGPleat : public CGPPrimitive {
public:
    CGPleat(int kind, CGPattern* piece, int subKind) : CGPPrimitive(kind, piece), m_nSubKind(subKind) {}
    int GetSubKind() const override { return m_nSubKind; }
    virtual void FoldIntoBorder(int size, CPointList& border) { (void)size, (void)border; }
    // The knife or box pleat's design line; the pleat kinds keep it with their
    // parameters.
    virtual CGDPLine* GetPleatLine() const { return nullptr; }

private:
    int m_nSubKind;
};

struct CPleatParams {
    CGPCurve* border1 = nullptr;
    CGPCurve* border2 = nullptr;
};

class CGKnifePleatBase : public CGPleat {
public:
    CGKnifePleatBase(int kind, CGPattern* piece) : CGPleat(kind, piece, 1) {}
    void GetBorders(CGPCurve** first, CGPCurve** second) const {
        *first = m_params.border1;
        *second = m_params.border2;
    }
    virtual void GetParams(CPleatParams* params) const { *params = m_params; }
    virtual void SetParams(const CPleatParams& params) { m_params = params; }

protected:
    CPleatParams m_params;
};

class CGBoxPleatBase : public CGPleat {
public:
    CGBoxPleatBase(int kind, CGPattern* piece) : CGPleat(kind, piece, 2) {}
    void GetBorders(CGPCurve** first, CGPCurve** second) const {
        *first = m_params.border1;
        *second = m_params.border2;
    }
    virtual void GetParams(CPleatParams* params) const { *params = m_params; }
    virtual void SetParams(const CPleatParams& params) { m_params = params; }

protected:
    CPleatParams m_params;
};

// The border curves a dart or pleat of the piece sits on (none for other
// kinds and sub-kinds); seam-line darts and pleats answer too.
int GetFoldBorders(const CGPPrimitive* item, CGPCurve** first, CGPCurve** second);
// Folds a dart or pleat into the polyline; nothing for other primitives.
void FoldItemIntoBorder(CGPPrimitive* item, int size, CPointList& border);
