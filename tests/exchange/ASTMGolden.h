// The golden files of the square piece (ASTMFixtures.h), written by hand from
// the format's tables: one "code|value" pair per line.
#pragma once

#include <sstream>
#include <string>

// "code|value" lines to the file's pairs of lines with CR LF; a line without
// "|" is one line of its own (the rule file).
inline std::string GoldenLines(const std::string& table) {
    // The table is read from a string stream, which does no line end translation, so the result is
    // the same on each platform. The CR LF ends come solely from the appends below, and the tables
    // themselves can be written with plain LF.
    std::istringstream in(table);
    std::string line, out;
    // getline drops the LF and nothing else. Spaces stay, and they count: "  0|SECTION" must give
    // "  0" with its two leading blanks, and "SIZE LIST:  M" keeps both spaces before the M.
    // Trimming here would change the expected bytes. A CR already in the table would stay too and
    // end up doubled before the LF.
    while (std::getline(in, line)) {
        // The raw literals below open with a line break right after R"(, so their first line is
        // empty. Without this skip the output would begin with a stray CR LF, and each code and
        // value after it would sit one line too low. It also means that an empty line in a table
        // leaves no trace in the output; an empty value has to be written as a code with a bar and
        // nothing after it.
        if (line.empty()) continue;
        // Only the first bar separates. Any further bar belongs to the value, so "  1|A|B" gives
        // the lines "  1" and "A|B".
        const std::size_t bar = line.find('|');
        // The choice is made line by line, not per table, so both forms could be mixed in one
        // table. A line meant to stay whole must hold no bar, or it is split in two.
        if (bar == std::string::npos) {
            // "END" becomes "END" with CR LF, one line of output for one of the table.
            out += line + "\r\n";
        } else {
            // The bar itself is dropped: " 70|64" becomes " 70" and "64", each with its own CR LF.
            // For "  3|" the bar is the last character, so bar + 1 equals the length; substr
            // accepts that and returns an empty string, and the value becomes an empty line. The
            // pair therefore still takes two lines and the codes after it keep their place.
            out += line.substr(0, bar) + "\r\n" + line.substr(bar + 1) + "\r\n";
        }
    }
    // Each append ends in CR LF, so a result that is not empty ends in one as well, after the last
    // line too. An empty table, or one of empty lines alone, gives an empty string.
    return out;
}

// One size "M", mode 1, millimetres, piece texts on, no fabric entries,
// control points at the notches: the graded cut line has a node at each.
inline const char* const kSquareGoldenMM = R"(
  0|SECTION
  2|HEADER
  9|$ACADVER
  1|AC1009
  9|$DWGCODEPAGE
  3|ANSI_936
  0|ENDSEC
  0|SECTION
  2|BLOCKS
  0|BLOCK
  8|0
  2|Front_M1
 70|64
 10|0.0000
 20|0.0000
  0|TEXT
  8|1
 10|50.0000
 20|-50.0000
 40|3.0000
 50|0.0000
  1|Piece Name: Front
  7|STANDARD
  0|TEXT
  8|1
 10|50.0000
 20|-46.0000
 40|3.0000
 50|0.0000
  1|SAMPLE SIZE: M
  7|STANDARD
  0|TEXT
  8|1
 10|50.0000
 20|-42.0000
 40|3.0000
 50|0.0000
  1|ANNOTATION: front piece
  7|STANDARD
  0|TEXT
  8|1
 10|50.0000
 20|-38.0000
 40|3.0000
 50|0.0000
  1|CATEGORY:  A
  7|STANDARD
  0|TEXT
  8|1
 10|50.0000
 20|-34.0000
 40|3.0000
 50|0.0000
  1|QUANTITY:  1
  7|STANDARD
  0|POLYLINE
  8|1
 66|1
 70|1
  0|VERTEX
  8|1
 10|-10.0000
 20|10.0000
  0|VERTEX
  8|1
 10|50.0000
 20|10.0000
  0|VERTEX
  8|1
 10|110.0000
 20|10.0000
  0|VERTEX
  8|1
 10|110.0000
 20|-50.0000
  0|VERTEX
  8|1
 10|110.0000
 20|-110.0000
  0|VERTEX
  8|1
 10|-10.0000
 20|-110.0000
  0|VERTEX
  8|1
 10|-10.0000
 20|10.0000
  0|SEQEND
  0|POLYLINE
  8|84
 66|1
 70|1
  0|VERTEX
  8|84
 10|110.0000
 20|10.0000
  0|VERTEX
  8|84
 10|110.0000
 20|-110.0000
  0|VERTEX
  8|84
 10|-10.0000
 20|-110.0000
  0|VERTEX
  8|84
 10|-10.0000
 20|10.0000
  0|VERTEX
  8|84
 10|110.0000
 20|10.0000
  0|SEQEND
  0|POINT
  8|2
 10|-10.0000
 20|10.0000
  0|TEXT
  8|1
 10|-10.0000
 20|10.0000
 40|3.0000
  1|# 1
  7|STANDARD
  0|POINT
  8|2
 10|50.0000
 20|10.0000
  0|TEXT
  8|1
 10|50.0000
 20|10.0000
 40|3.0000
  1|# 2
  7|STANDARD
  0|POINT
  8|2
 10|110.0000
 20|10.0000
  0|TEXT
  8|1
 10|110.0000
 20|10.0000
 40|3.0000
  1|# 3
  7|STANDARD
  0|POINT
  8|2
 10|110.0000
 20|-50.0000
  0|TEXT
  8|1
 10|110.0000
 20|-50.0000
 40|3.0000
  1|# 4
  7|STANDARD
  0|POINT
  8|2
 10|110.0000
 20|-110.0000
  0|TEXT
  8|1
 10|110.0000
 20|-110.0000
 40|3.0000
  1|# 5
  7|STANDARD
  0|POINT
  8|2
 10|-10.0000
 20|-110.0000
  0|TEXT
  8|1
 10|-10.0000
 20|-110.0000
 40|3.0000
  1|# 6
  7|STANDARD
  0|POINT
  8|82
 10|50.0000
 20|10.0000
 30|5.0000
 39|2.0000
 50|-90.0000
  0|POINT
  8|4
 10|110.0000
 20|-50.0000
 30|5.0000
 50|180.0000
  0|POLYLINE
  8|14
 66|1
 70|1
  0|VERTEX
  8|14
 10|0.0000
 20|-0.0000
  0|VERTEX
  8|14
 10|100.0000
 20|-0.0000
  0|VERTEX
  8|14
 10|100.0000
 20|-100.0000
  0|VERTEX
  8|14
 10|0.0000
 20|-100.0000
  0|VERTEX
  8|14
 10|0.0000
 20|-0.0000
  0|SEQEND
  0|POLYLINE
  8|87
 66|1
 70|1
  0|VERTEX
  8|87
 10|0.0000
 20|-0.0000
  0|VERTEX
  8|87
 10|100.0000
 20|-0.0000
  0|VERTEX
  8|87
 10|100.0000
 20|-100.0000
  0|VERTEX
  8|87
 10|0.0000
 20|-100.0000
  0|VERTEX
  8|87
 10|0.0000
 20|-0.0000
  0|SEQEND
  0|POINT
  8|2
 10|0.0000
 20|-0.0000
  0|TEXT
  8|14
 10|0.0000
 20|-0.0000
 40|3.0000
  1|# 7
  7|STANDARD
  0|POINT
  8|2
 10|100.0000
 20|-0.0000
  0|TEXT
  8|14
 10|100.0000
 20|-0.0000
 40|3.0000
  1|# 8
  7|STANDARD
  0|POINT
  8|2
 10|100.0000
 20|-100.0000
  0|TEXT
  8|14
 10|100.0000
 20|-100.0000
 40|3.0000
  1|# 9
  7|STANDARD
  0|POINT
  8|2
 10|0.0000
 20|-100.0000
  0|TEXT
  8|14
 10|0.0000
 20|-100.0000
 40|3.0000
  1|# 10
  7|STANDARD
  0|POINT
  8|82
 10|50.0000
 20|-0.0000
 30|5.0000
 39|2.0000
 50|-90.0000
  0|ATTDEF
  8|1
 10|0.0000
 20|-0.0000
 11|50.0000
 21|-0.0000
 40|3.0000
  1|Link:82
  2|Dependency
  3|
  70|2
  72|3
  0|POINT
  8|4
 10|100.0000
 20|-50.0000
 30|5.0000
 50|180.0000
  0|ATTDEF
  8|1
 10|100.0000
 20|-0.0000
 11|100.0000
 21|-50.0000
 40|3.0000
  1|Link:4
  2|Dependency
  3|
  70|2
  72|3
  0|LINE
  8|7
 10|50.0000
 20|-20.0000
 11|50.0000
 21|-80.0000
  0|POINT
  8|2
 10|50.0000
 20|-20.0000
  0|TEXT
  8|7
 10|50.0000
 20|-20.0000
 40|3.0000
  1|# 11
  7|STANDARD
  0|POINT
  8|2
 10|50.0000
 20|-80.0000
  0|TEXT
  8|7
 10|50.0000
 20|-80.0000
 40|3.0000
  1|# 12
  7|STANDARD
  0|LINE
  8|5
 10|20.0000
 20|-50.0000
 11|80.0000
 21|-50.0000
  0|POINT
  8|2
 10|20.0000
 20|-50.0000
  0|POINT
  8|2
 10|80.0000
 20|-50.0000
  0|POINT
  8|13
 10|30.0000
 20|-30.0000
 30|5.0000
  0|TEXT
  8|13
 10|30.0000
 20|-30.0000
 40|3.0000
  1|# 13
  7|STANDARD
  0|TEXT
  8|15
 10|40.0000
 20|-40.0000
 40|5.0000
  50|0.0000
  1|Front
  7|STANDARD
  0|ENDBLK
  0|ENDSEC
  0|SECTION
  2|ENTITIES
  0|TEXT
  8|1
 10|0.0000
 20|0.0000
 40|3.0000
 50|0.0000
  1|Style Name: Shirt
  7|STANDARD
  0|TEXT
  8|1
 10|0.0000
 20|4.0000
 40|3.0000
 50|0.0000
  1|Creation Date: 03-04-2026
  7|STANDARD
  0|TEXT
  8|1
 10|0.0000
 20|8.0000
 40|3.0000
 50|0.0000
  1|Creation Time: 05:06:07
  7|STANDARD
  0|TEXT
  8|1
 10|0.0000
 20|12.0000
 40|3.0000
 50|0.0000
  1|Author: VARNOLITH TECHNOLOGY
  7|STANDARD
  0|TEXT
  8|1
 10|0.0000
 20|16.0000
 40|3.0000
 50|0.0000
  1|PRODUCT: DU_Dodidu
  7|STANDARD
  0|TEXT
  8|1
 10|0.0000
 20|20.0000
 40|3.0000
 50|0.0000
  1|VERSION: V8.0
  7|STANDARD
  0|TEXT
  8|1
 10|0.0000
 20|24.0000
 40|3.0000
 50|0.0000
  1|Sample Size: M
  7|STANDARD
  0|TEXT
  8|1
 10|0.0000
 20|28.0000
 40|3.0000
 50|0.0000
  1|Grade Rule Table: square
  7|STANDARD
  0|TEXT
  8|1
 10|127.0000
 20|32.0000
 40|3.0000
 50|0.0000
  1|Units: METRIC
  7|STANDARD
  0|TEXT
  8|1
 10|127.0000
 20|36.0000
 40|3.0000
 50|0.0000
  1|TOLERANCE: .0001
  7|STANDARD
  0|INSERT
  8|1
  2|Front_M1
 10|127.0000
 20|0.0000
  0|ENDSEC
  0|EOF
)";

// The rule file of that export: one size, no rule table.
inline const char* const kSquareGoldenRuleMM = R"(
ASTM/D13Proposal 1 Version: D 6673-04
AUTHOR: VARNOLITH TECHNOLOGY
PRODUCT: VIDIVA
VERSION: V8.0
CREATION DATE: 03-04-2026
CREATION TIME: 05:06:07
UNITS: METRIC
GRADE RULE TABLE: square
NUMBER OF SIZES: 1
SIZE LIST:  M
SAMPLE SIZE: M
END
)";
