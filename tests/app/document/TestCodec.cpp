// The stand-in style codec of the document tests.
#include "TestCodec.h"

#include "app/document/DesignDoc.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "platform/Archive.h"

// Constructing the codec makes it the program's style codec and keeps the one it displaced;
// destroying it puts that one back, so nested codecs must end in reverse order. WriteStyle and
// ReadStyle share one fixed field order, with a count ahead of the sizes and of the pieces and END
// as the last string, so a change to one needs the same change in the other. CopyStyle carries a
// style over in memory without that format, and the free functions build small styles for tests to
// feed through.
CTestCodec::CTestCodec() : m_previous(SetStyleCodec(this)) {}

CTestCodec::~CTestCodec() { SetStyleCodec(m_previous); }

int CTestCodec::WriteStyle(CGStyle* style, CArchive& ar, int userSave) {
    ar << kDesignFileMagic << userSave;
    ar << style->GetStyleName() << style->GetOrderNo() << style->GetDescription();
    ar.WriteCount(static_cast<DWORD>(style->GetSizeCount()));
    for (int i = 0; i < style->GetSizeCount(); ++i) ar << style->GetSize(i)->GetName();
    ar << style->GetBaseSizeIndex();
    ar.WriteCount(static_cast<DWORD>(style->GetPatternListCount()));
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) ar << style->GetNextPattern(pos)->m_strName;
    // Runs before the end mark, so a hook that throws leaves a record without END.
    if (m_onWrite) m_onWrite(ar);
    ar << std::string("END");
    return 1;
}

CReadResult CTestCodec::ReadStyle(CGStyle* style, CArchive& ar) {
    // Returns with the style and archive untouched; a code of 0 means read normally.
    if (m_forcedRead.code) return m_forcedRead;
    DWORD magic = 0;
    int userSave = 0;
    ar >> magic >> userSave;
    if (magic != kDesignFileMagic && magic != kDesignFileMagic2) return {-1};
    style->SetStyleName(ar.ReadCString());
    style->SetOrderNo(ar.ReadCString());
    style->SetDescription(ar.ReadCString());
    const DWORD sizes = ar.ReadCount(1);
    // Only names are stored, so each size comes back with colour 0, shown and in no group.
    for (DWORD i = 0; i < sizes; ++i) style->InsertSize(static_cast<int>(i), ar.ReadCString(), 0, 1, "", 0);
    int base = 0;
    ar >> base;
    // The base index is read even with no sizes, to keep the stream in step, but is then not
    // applied.
    if (sizes) style->SetBaseSize(base);
    const DWORD pieces = ar.ReadCount(1);
    for (DWORD i = 0; i < pieces; ++i) AddTestPiece(style, ar.ReadCString());
    if (ar.ReadCString() != "END") return {-5};
    return {1};
}

CGStyle* CTestCodec::CopyStyle(CGStyle* style) {
    ++m_nCopies;
    auto* copy = new CGStyle(style->GetOrderNo(), style->GetStyleName(), style->GetCustomer(),
                             style->GetDescription(), style->GetPictureFile(), style->GetVersion(),
                             style->GetUnitsPerMM());
    for (int i = 0; i < style->GetSizeCount(); ++i) {
        const CGSize* size = style->GetSize(i);
        copy->InsertSize(i, size->GetName(), size->GetColor(), size->IsShown(), size->GetGroupName(),
                         size->IsGroupBase());
    }
    if (style->GetSizeCount()) copy->SetBaseSize(style->GetBaseSizeIndex());
    copy->SetViewport(style->GetViewport());
    // Pieces are made anew for the copy with their names alone; borders and points do not come
    // across.
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) AddTestPiece(copy, style->GetNextPattern(pos)->m_strName);
    return copy;
}

CGStyle* MakeTestStyle(const std::string& name, int sizes, int pieces) {
    auto* style = new CGStyle("", name, "", "", "", CGStyle::kCurrentVersion, CGStyle::kDefaultUnitsPerMM);
    // With sizes 3 this gives S0, S1 and S2, S0 being the group base.
    for (int i = 0; i < sizes; ++i) style->InsertSize(i, "S" + std::to_string(i), 0, 1, "", i == 0);
    if (sizes) style->SetBaseSize(0);
    for (int i = 0; i < pieces; ++i) AddTestPiece(style, "P" + std::to_string(i));
    return style;
}

void AddTestPiece(CGStyle* style, const std::string& name) {
    auto* piece = new CGPattern(style);
    piece->m_strName = name;
    style->AddPattern(piece);
}

CGDPLine* AddTestLine(CGStyle* style, CPoint a, CPoint b, COLORREF colour, int pointsVisible, int lineVisible) {
    CGDCtrlPointList nodes;
    for (CPoint p : {a, b}) {
        auto* point = new CGDPPoint(style, 0, pointsVisible);
        point->SetPos(-1, p.x, p.y);
        style->AddCtrlPoint(point);
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = point;
        nodes.AddTail(node);
    }
    auto* line = new CGDPLine(style, colour, lineVisible);
    line->SetNodes(nodes);
    style->AddCtrlPoint(line);
    // Comes last because the polyline is built from the nodes set above.
    style->UpdateCtrlPoint(line);
    return line;
}
