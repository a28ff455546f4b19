// What a conversion asks of the program's frame: the piece list, the bars and
// the view. A conversion without a window (tests, the fuzz target) passes the
// do-nothing host.
#pragma once

class CGStyle;
class CGPattern;

class CConvertHost {
public:
    virtual ~CConvertHost() = default;
    // Appends a piece to the piece list box (the list flag's rows).
    virtual void AddPieceToList(CGPattern* /*piece*/) {}
    // Repaints the piece list box without erasing.
    virtual void RepaintPieceList() {}
    virtual void RedrawBars() {}
    // Writes the fit-to-view scale and origin into the style's viewport; for
    // the style the view shows, the view takes them at once.
    virtual void FitStyleToView(CGStyle* /*style*/) {}
    // Repaints the design view without erasing.
    virtual void RepaintView() {}
};
