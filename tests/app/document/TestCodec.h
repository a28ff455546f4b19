// A stand-in for the design-file writer, reader and style copy: it stores the
// style's texts, its sizes and its pieces' names, enough for the document's
// open, save and undo to be checked on real style objects. Hooks let a test
// make the writer or reader fail.
#pragma once

#include "app/document/StyleCodec.h"
#include "platform/Types.h"

#include <functional>
#include <string>

class CGDPLine;
class CGStyle;

class CTestCodec : public CStyleCodec {
public:
    CTestCodec();
    ~CTestCodec() override;

    CReadResult ReadStyle(CGStyle* style, CArchive& ar) override;
    int WriteStyle(CGStyle* style, CArchive& ar, int userSave) override;
    CGStyle* CopyStyle(CGStyle* style) override;

    // Called by WriteStyle after the texts are written; may throw or block.
    std::function<void(CArchive&)> m_onWrite;
    // Result of ReadStyle when its code is set (before anything is read).
    CReadResult m_forcedRead;
    int m_nCopies = 0;

private:
    CStyleCodec* m_previous;
};

// A style with the given name, sizes and pieces (pieces named P0, P1, ...).
CGStyle* MakeTestStyle(const std::string& name, int sizes, int pieces);
// Adds a piece named name to the style.
void AddTestPiece(CGStyle* style, const std::string& name);
// Adds a design line of the style from a to b on two new points, the points
// and the line shown as given, and builds its polyline.
CGDPLine* AddTestLine(CGStyle* style, CPoint a, CPoint b, COLORREF colour, int pointsVisible = 1,
                      int lineVisible = 1);
