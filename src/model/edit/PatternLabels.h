// The information texts of a piece: a template of literal text and "&" codes
// (name, fabrics, size, areas, shrinkage ...) expanded for one size.
#pragma once

#include <functional>
#include <string>

class CGPattern;

// The piece's measures that the area and perimeter codes show; cut 0 asks for
// the net outline, 1 for the cutting outline. An empty function reads 0.
struct CLabelMeasures {
    std::function<double(int size, int cut)> area;
    std::function<double(int size, int cut)> perimeter;
};

// The codes are A C D E G H M N O P R S T U X Y, in either case; "&" before
// any other character stays with it, a trailing "&" stays as it is.
std::string ExpandLabelText(const CGPattern* piece, int size, const std::string& text,
                            const CLabelMeasures& measures);
// The same with the piece's own areas and perimeters; the grain line expands
// its templates with it unless a test installs another expander.
std::string ExpandLabelText(CGPattern* piece, int size, const std::string& text);
// Shrinkage as a percentage text: 0.025 gives "2.5%", 0 gives "0%".
std::string ShrinkageText(double shrinkage);
