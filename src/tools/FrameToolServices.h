// What frame commands ask of tools that act for them: the seam-to-border
// tool's exchange of a whole piece, and the craft-picture tool's library and
// bitmap. The tools implement these beside CTKSTool; the frame finds them
// through the view's tool objects.
#pragma once

#include <string>

class CGPattern;

class CPieceSeamExchange {
public:
    virtual ~CPieceSeamExchange() = default;
    // Swaps the piece's seam lines and borders (limited to the borders picked
    // in it while the select tool is current); pushes its own undo entry.
    virtual void ExchangePiece(CGPattern* piece) = 0;
};

class CPictureLibraryTool {
public:
    virtual ~CPictureLibraryTool() = default;
    // 1 while craft pictures are chosen.
    virtual int GetStep() const = 0;
    virtual void SaveLibrary(const std::string& path) = 0;
    // The chosen craft pictures as a bitmap on the clipboard.
    virtual void CopyBitmap() = 0;
};
