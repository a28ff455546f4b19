// Each picture is a short drawing in a tiny language of its own, so that the
// table reads as the pictures look. Tokens, separated by blanks:
//   c b r g     pen colour: ink, blue, red, green
//   y h n k     fill: cloth, white, the pen's colour, none
//   w1 w2       pen width
//   l x y ...   polyline          p x y ...   polygon (filled)
//   o x y r     circle            d x y r     dot in the pen's colour
//   a x y r s t arc from s degrees over t (anticlockwise, from 3 o'clock)
//   q x y w h   rectangle (filled) e x y rx ry ellipse
//   s x y cx cy x y               quadratic curve
//   x T         the text T
// Coordinates lie in the 28 x 24 picture.
#include "widgets/ToolPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One entry of the table that DrawToolPicture searches from the top; if an id stood there twice,
// the first entry would be drawn.
struct CPicture {
    UINT m_nBitmap;
    // Points at a string literal, so it stays valid for the whole run and nobody frees it.
    const char* m_pszDrawing;
};

// Piece outlines take the cloth colour; drafting lines ink, the tool's own
// stroke blue, what it cuts or removes red, grading green.
const CPicture kPictures[] = {
    {902, "r w2 l 7 5 21 19 l 21 5 7 19"},
    {404, "b w2 s 22 19 22 6 10 8 n w1 p 5 8 11 4 11 12"},
    {3204, "b w2 s 6 19 6 6 18 8 n w1 p 23 8 17 4 17 12"},
    {334, "b n p 19 2 24 7 11 20 6 15 c n p 6 15 11 20 3 22"},
    {333, "c n p 5 3 5 18 9 14 12 20 15 19 12 13 17 13 b s 14 21 20 4 25 12 d 20 9 2"},
    {3001, "y c p 8 7 20 7 20 17 8 17 b k l 4 3 24 3 24 21 4 21 4 3"},
    {3002, "c l 3 6 25 6 b l 11 6 14 21 17 6"},
    {3003, "c l 3 6 25 6 b l 8 6 14 16 20 6"},
    {3004, "c w2 o 11 10 6 l 15 14 23 21"},
    {3005, "c a 14 19 10 0 180 l 3 19 25 19 b l 14 19 20 10"},
    {3006, "r h p 5 15 14 5 22 11 13 21 c l 3 22 25 22"},
    {3007, "c o 7 17 3 o 7 7 3 b l 9 15 24 5 l 9 9 24 19"},
    {3008, "c l 3 8 25 8 b w2 l 14 8 14 18"},
    {3009, "y c p 4 4 24 4 24 20 4 20 b k o 14 12 4 l 10 12 18 12 l 14 8 14 16"},
    {3010, "y c p 4 20 4 4 22 20 b l 4 20 24 20"},
    {3011, "c l 4 12 24 12 b d 4 12 2 d 11 12 2 d 17 12 2 d 24 12 2"},
    {3012, "c l 14 3 7 21 l 14 3 21 21 d 14 3 2 b a 14 3 18 240 60"},
    {3013, "b k q 5 5 18 14"},
    {3014, "c l 4 12 24 12 b l 14 3 14 21"},
    {3015, "b l 14 2 14 22 c l 12 5 5 12 12 19 l 16 5 23 12 16 19"},
    {3016, "c s 3 18 8 4 14 12 b s 14 12 20 20 25 6 d 14 12 2"},
    {3017, "c s 3 17 14 2 25 17 b l 3 21 25 21 l 3 19 3 23 l 25 19 25 23"},
    {3018, "c l 4 21 4 11 l 11 4 24 4 b s 4 11 4 4 11 4"},
    {3019, "c l 4 20 24 20 b l 4 20 21 5 c a 4 20 9 0 40"},
    {3020, "b w2 a 14 12 7 60 270 n w1 p 21 12 24 7 17 8"},
    {3021, "c l 4 18 24 18 b l 4 12 24 12 l 4 6 24 6 g d 14 12 2"},
    {3022, "y c p 4 4 24 4 24 20 4 20 b k q 8 8 12 8"},
    {3023, "c n p 6 3 6 19 10 15 13 21 16 20 13 14 19 14 b d 22 5 2"},
    {3024, "c l 14 4 14 20 n p 14 2 11 7 17 7 p 14 22 11 17 17 17"},
    {3025, "b l 4 10 10 4 l 4 16 16 4 l 4 22 22 4 l 10 22 24 8 l 16 22 24 14"},
    {3026, "c l 3 5 25 5 b l 9 5 9 20 l 14 5 14 20 l 19 5 19 20 l 9 20 14 16 19 20"},
    {3027, "c l 3 8 25 8 l 3 13 25 13 b l 8 3 8 21 l 13 3 13 21"},
    {3028, "c l 4 6 24 6 g l 4 12 24 12 l 4 18 24 18"},
    {3029, "c l 4 14 24 6 g l 4 19 24 11"},
    {3030, "c l 3 18 14 9 b l 14 9 25 18 d 14 9 2"},
    {3031, "c s 3 8 14 2 25 8 b s 3 18 14 12 25 18 r l 14 6 14 15"},
    {3032, "b w2 s 3 16 9 2 14 12 s 14 12 19 22 25 8"},
    {3033, "c l 14 4 14 20 l 5 12 23 12 n p 14 2 11 6 17 6 p 14 22 11 18 17 18 p 3 12 7 9 7 15 p 25 12 21 9 21 15"},
    {3034, "y c p 4 6 16 4 22 18 6 20 b k l 8 9 15 8 19 16 9 17 8 9"},
    {3035, "b a 14 18 10 0 180 c d 4 18 2 d 14 8 2 d 24 18 2"},
    {3036, "b a 14 16 9 20 140 c d 14 16 2 l 14 16 21 11"},
    {3037, "c l 3 6 25 6 b l 5 6 8 16 11 6 r l 15 6 19 18 23 6"},
    {3038, "c l 3 12 12 12 l 16 12 25 12 r l 14 5 14 19"},
    {3039, "c h q 3 8 22 8 l 7 8 7 12 l 11 8 11 14 l 15 8 15 12 l 19 8 19 14"},
    {3040, "c l 3 6 25 6 b l 9 6 14 16 19 6 g w2 l 11 20 17 20 l 14 17 14 23"},
    {3041, "y c p 4 5 12 5 10 20 4 20 p 16 5 24 5 24 20 18 20 b l 13 12 15 12"},
    {3042, "c l 3 9 9 9 14 3 19 9 25 9 b l 9 9 14 20 19 9"},
    {3043, "c h q 4 4 20 16 b l 6 18 11 10 15 15 18 11 22 18 r d 19 7 2"},
    {3044, "b x A"},
    {3045, "b l 14 2 14 22 c s 4 18 7 6 14 6 s 14 6 21 6 24 18"},
    {3046, "c h q 3 8 22 8 l 6 8 6 12 l 9 8 9 10 l 12 8 12 12 l 15 8 15 10 l 18 8 18 12 l 21 8 21 10"},
    {3047, "c w2 l 7 12 21 12 l 7 8 7 16 b w1 o 21 12 2"},
    {3048, "c o 16 14 6 b l 3 8 24 8 d 16 8 2"},
    {3049, "c l 3 6 25 6 b l 9 6 14 20 19 6 r l 14 6 14 20"},
    {3050, "y c p 5 9 15 9 15 21 5 21 b w2 a 15 10 8 0 130 n w1 p 23 10 20 6 26 6"},
    {3051, "c s 3 18 14 2 25 18 b d 14 10 2 d 3 18 2 d 25 18 2"},
    {3052, "c l 4 15 24 9 b l 4 19 24 19 l 4 19 4 4"},
    {3053, "c l 4 6 24 6 g l 4 11 20 11 b l 4 16 16 16 r l 4 3 4 20"},
    {3054, "r w2 l 4 6 24 6 g l 4 12 24 12 b l 4 18 8 18 l 12 18 16 18 l 20 18 24 18"},
    {3055, "b l 4 7 24 7 c l 4 13 7 13 l 10 13 13 13 l 16 13 19 13 l 22 13 24 13"},
    {3056, "y c p 4 5 10 5 10 20 4 20 p 18 5 24 5 24 20 18 20 b l 10 12 18 12 n p 18 12 15 10 15 14"},
    {3057, "c w2 l 4 19 24 5 b d 4 19 2 d 24 5 2"},
    {3058, "c l 4 21 10 10 l 24 21 18 10 b l 10 10 14 3 18 10"},
    {3059, "c s 3 8 14 2 25 8 b s 3 16 14 10 25 16"},
    {3060, "c l 4 8 24 8 b l 4 15 24 15"},
    {3061, "c l 4 21 14 4 24 21 b l 9 21 14 12 19 21"},
    {3062, "c l 4 20 24 20 b k q 8 8 10 12"},
    {3063, "b d 14 12 4"},
    {3064, "g a 14 21 12 20 140 c a 14 21 8 20 140"},
    {3065, "c s 3 18 14 4 25 18 b s 3 18 14 11 25 18"},
    {3066, "c l 3 8 25 8 b l 9 8 14 18 19 8 r l 11 13 17 13"},
    {3067, "c l 4 12 24 12 g l 4 8 24 6 l 4 16 24 18"},
    {3068, "y c p 4 4 24 4 24 20 4 20 r w2 l 14 2 14 22"},
    {3069, "y c p 4 4 12 4 12 20 6 20 p 16 4 24 4 22 20 16 20 b l 14 2 14 22"},
    {3070, "y c p 4 4 14 4 14 20 4 20 p 14 4 24 4 24 20 14 20 b l 14 4 14 20"},
    {3071, "y c p 4 6 14 6 14 18 4 18 b l 14 12 23 12 n p 25 12 21 9 21 15"},
    {3072, "c w2 o 10 12 4 b o 18 12 4"},
    {3073, "y c p 8 7 20 7 20 17 8 17 b l 2 12 6 12 l 22 12 26 12 l 14 2 14 6 l 14 18 14 22"},
    {3074, "c l 14 2 14 22 b n p 12 6 4 12 12 18 g n p 16 6 24 12 16 18"},
    {3075, "y c p 3 3 25 3 25 21 3 21 b k q 9 8 10 8"},
    {3076, "c s 3 18 14 2 25 18 r s 3 18 14 14 25 18"},
    {3077, "c l 3 8 25 8 l 3 16 25 16 b l 10 5 10 11 l 18 5 18 11 l 10 13 10 19 l 18 13 18 19"},
    {3078, "c a 14 21 10 0 180 b l 7 14 5 11 l 21 14 23 11 l 14 11 14 7"},
    {3079, "g d 7 12 3 b l 10 12 19 12 n p 22 12 18 9 18 15 g k o 24 12 2"},
    {3080, "c l 4 18 20 6 g d 20 6 3 c d 4 18 2"},
    {3081, "b w2 s 3 12 6 4 9 12 s 9 12 12 20 15 12 s 15 12 18 4 21 12 s 21 12 23 18 25 12"},
    {3082, "b w2 e 14 12 10 6"},
    {3083, "y c p 4 4 12 4 12 20 4 20 b l 14 2 14 22 c k l 16 4 24 4 24 20 16 20"},
    {3084, "c l 3 18 14 10 25 18 b l 14 3 14 21 l 6 10 22 10"},
    {3085, "c l 4 8 24 8 b l 4 16 24 16 l 14 9 14 15"},
    {3086, "c l 4 7 24 7 b l 4 11 24 19"},
    {3087, "y c p 6 6 22 6 20 20 8 20 b a 14 22 12 45 90"},
    {3088, "c l 4 3 4 20 24 20 b a 4 20 9 0 90"},
    {3089, "c l 3 6 25 6 b l 9 6 14 16 19 6 a 14 16 8 60 60"},
    {3090, "c l 4 8 24 8 b l 4 16 18 16 r l 18 13 18 19"},
    {3091, "c s 3 14 9 6 14 14 b s 14 14 19 22 25 14 l 3 21 25 21"},
    {3092, "y c p 9 9 16 9 16 16 9 16 b k q 4 4 20 16"},
    {3093, "b w2 l 4 12 8 12 l 12 12 16 12 l 20 12 24 12"},
    {3094, "c l 4 8 24 8 b l 4 14 8 14 l 12 14 16 14 l 20 14 24 14 g d 24 8 2"},
    {3095, "c l 3 8 25 8 b l 8 8 8 16 r l 18 8 15 16 l 18 8 21 16"},
    {3096, "c l 4 6 24 6 g l 4 11 24 11 l 4 16 24 16 l 4 21 24 21"},
    {3097, "c l 4 20 24 4 g l 4 20 24 10 l 4 20 24 16"},
    {3098, "c l 4 20 24 4 b l 4 20 24 14 a 4 20 10 0 40"},
    {3099, "c l 4 20 16 8 b l 16 8 23 1"},
    {3100, "g l 4 18 24 18 c l 8 14 8 22 l 14 14 14 22 l 20 14 20 22"},
    {3101, "c k q 4 8 20 8 r w2 l 4 12 24 12"},
    {3102, "g d 6 18 3 c l 6 18 14 10 b k q 14 4 11 8"},
    // The quick toolbar.
    {3201, "h c p 6 3 17 3 22 8 22 21 6 21 k l 17 3 17 8 22 8"},
    {3202, "y c p 3 7 10 7 12 9 23 9 23 20 3 20"},
    {3203, "b n p 4 3 22 3 24 5 24 21 4 21 h c q 8 3 12 6 q 8 14 12 7"},
    {3205, "c h q 3 5 22 14 b l 8 9 18 15 d 18 15 2"},
    {3206, "c h q 7 3 14 18 b d 14 11 3"},
    {3207, "c h q 3 9 22 8 y p 7 3 21 3 21 9 7 9 b l 7 20 21 20"},
    {3208, "c h q 4 5 20 14 b l 7 9 21 9 l 7 13 18 13"},
    {3209, "c l 4 20 12 4 24 20 b l 7 14 21 14"},
    {3210, "y c p 5 4 19 4 23 20 3 20"},
    {3211, "y c p 4 4 14 4 14 14 4 14 b l 16 16 23 21 n p 25 23 20 23 25 18"},
    {3212, "y c p 4 4 12 4 12 20 4 20 g n p 16 4 24 4 24 20 16 20"},
    {3213, "y c p 7 4 21 4 23 20 5 20 b x 1"},
    {3214, "c h q 3 4 22 16 l 3 9 25 9 l 3 14 25 14 l 10 4 10 20 l 17 4 17 20"},
    {3215, "g s 3 17 14 3 25 17 c s 3 21 14 7 25 21"},
    {3216, "g l 4 15 14 5 24 15 c l 4 20 14 10 24 20"},
    {3217, "r n q 4 4 8 7 g n q 16 4 8 7 b n q 4 13 8 7 c n q 16 13 8 7"},
    {3218, "b n p 9 5 9 19 21 12"},
    {3219, "b x ?"},
};

// Bitmaps holding a strip of pictures, one per button of their tool bar.
struct CPictureStrip {
    UINT m_nBitmap;
    // The position in this list is the picture index callers pass, so a drawing put in the middle
    // moves all later ones to other buttons. Being vectors, the lists are filled during static
    // initialisation; an initialiser in another source file cannot count on them.
    std::vector<const char*> m_Drawings;
};

// A long drawing may be split over adjacent literals, which the compiler joins without a blank.
// The first part therefore has to end in one, as in the locating points entry, or "19" and "25"
// would become the single number 1925.
const CPictureStrip kStrips[] = {
    // The photo recognition dialog's tool bar, places 0 to 15.
    {897,
     {
         "y c p 3 6 10 6 12 8 24 8 24 20 3 20 b l 6 17 10 12 13 15 16 12 21 17 d 19 11 1",  // open pictures
         "b k q 5 3 18 18 n q 9 3 10 6 h q 8 13 12 7",                                        // save the data file
         "c l 4 7 24 7 l 4 17 24 17 b n q 8 4 4 6 q 17 14 4 6",                                // settings
         "y c p 6 5 22 5 22 19 6 19 r l 3 5 9 5 l 6 2 6 8 l 19 5 25 5 l 22 2 22 8 l 3 19 9 19 l 6 16 6 22 l 19 19 "
         "25 19 l 22 16 22 22",                                                                // locating points
         "y c p 4 9 13 5 18 12 11 20 4 16 b w2 l 15 21 24 12 r w1 l 22 3 22 7 l 20 5 24 5",   // recognise by itself
         "c s 3 19 12 3 25 17 b h q 10 7 5 5 l 13 13 19 20",                                  // modify a line
         "y c p 5 5 22 5 22 19 5 19 b n d 5 5 2 d 22 5 2 d 22 19 2 d 5 19 2",                  // trace a border
         "y c p 4 4 24 4 24 20 4 20 b l 7 16 14 8 21 16 n d 7 16 2 d 14 8 2 d 21 16 2",        // inner or structure line
         "y c p 4 3 24 3 24 21 4 21 b l 14 6 14 18 l 11 9 14 6 17 9 l 11 15 14 18 17 15",      // grain line
         "y c p 3 8 25 8 25 21 3 21 r w2 l 14 8 14 14 l 11 4 14 8 17 4",                       // notch
         "y c p 4 4 24 4 24 20 4 20 b n q 7 7 5 5 q 16 12 5 5",                                // point marks
         "c w2 l 3 12 11 12 l 17 12 25 12 r w1 l 12 5 16 19 l 16 5 12 19",                     // cut or join lines
         "c l 3 19 25 5 r w2 l 8 6 20 18 l 20 6 8 18",                                         // delete points and lines
         "b w2 s 22 19 22 6 10 8 n w1 p 5 8 11 4 11 12",                                       // undo
         "b w2 s 6 19 6 6 18 8 n w1 p 23 8 17 4 17 12",                                        // redo
         "g w2 l 5 13 11 19 23 5",                                                             // confirm
     }},
};

// Takes the colour letter of the drawing language. 'c' has no case of its own: it and any unknown
// letter give the ink colour.
QColor PenColour(char c) {
    switch (c) {
    case 'b': return QColor(30, 96, 200);
    case 'r': return QColor(200, 48, 32);
    case 'g': return QColor(32, 128, 64);
    default: return QColor(48, 48, 48);
    }
}

// Draws one picture's tokens; the numbers after a command are its points.
void DrawTokens(QPainter& painter, const std::string& drawing) {
    // Works like a small interpreter: style commands change the local pen and brush, and shape
    // commands draw with whatever style is then in force. In "r w2 l 7 5 21 19 l 21 5 7 19" both
    // strokes are red and 2 wide, because a style lasts until another command replaces it.
    std::istringstream in(drawing);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;) tokens.push_back(t);
    // Each drawing starts from ink, width 1 and no fill, whatever the painter was set to, so no
    // picture depends on the one drawn before it.
    QPen pen(PenColour('c'), 1.0);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    QBrush brush(Qt::NoBrush);
    // The header has no increment; every pass takes at least the command token, which is what ends
    // the loop.
    for (std::size_t i = 0; i < tokens.size();) {
        const std::string op = tokens[i++];
        // Handled before numbers are read, because the text may itself be a digit: "x 1" draws the
        // character 1 and does not take it as a coordinate. The text is a single token, so it
        // cannot contain a blank.
        if (op == "x") {
            if (i < tokens.size()) {
                QFont font = painter.font();
                // A size in pixels keeps the letter in proportion to the picture at any screen
                // resolution. The changed font stays in the painter until the caller restores it.
                font.setPixelSize(17);
                font.setBold(true);
                painter.setFont(font);
                painter.setPen(pen);
                painter.drawText(QRectF(2, 1, 24, 22), Qt::AlignCenter, QString::fromStdString(tokens[i++]));
            }
            continue;
        }
        // Gathers the numbers up to the next token that starts with neither a digit nor a minus
        // sign. A fraction needs its leading zero: ".5" would end the list and be taken for a
        // command, and the numbers after it would be lost with it. Style commands normally leave v
        // empty.
        std::vector<double> v;
        while (i < tokens.size() && (std::isdigit(static_cast<unsigned char>(tokens[i][0])) || tokens[i][0] == '-'))
            v.push_back(std::stod(tokens[i++]));
        // The digit is part of the token, as in "w2", so widths run from 0 to 9. Written apart as
        // "w 2", it would miss this test and change nothing.
        if (op.size() == 2 && op[0] == 'w') {
            pen.setWidthF(op[1] - '0');
            continue;
        }
        // Commands are told apart by their first letter. Here continue goes on to the next token
        // of the outer loop, so a style command never reaches the drawing code below, while break
        // lets a shape command through.
        switch (op[0]) {
        case 'c':
        case 'b':
        case 'r':
        case 'g': pen.setColor(PenColour(op[0])); continue;
        case 'y': brush = QBrush(QColor(240, 214, 160)); continue;
        case 'h': brush = QBrush(Qt::white); continue;
        // Copies the pen's colour as it is now; a later colour letter does not change the fill.
        // That is why "r n q 4 4 8 7 g n q 16 4 8 7" repeats the n: without it the second
        // rectangle would have a green outline around a red fill.
        case 'n': brush = QBrush(pen.color()); continue;
        case 'k': brush = QBrush(Qt::NoBrush); continue;
        default: break;
        }
        // Colour and width changes reach the painter here, just before a shape, so their order
        // among themselves does not matter.
        painter.setPen(pen);
        QPolygonF points;
        // Pairs the numbers into points for l and p; the other shapes read v directly. Testing k +
        // 1 drops an odd last number and also copes with an empty v, where size() - 1 would wrap
        // around.
        for (std::size_t k = 0; k + 1 < v.size(); k += 2) points << QPointF(v[k], v[k + 1]);
        switch (op[0]) {
        case 'l':
            painter.setBrush(Qt::NoBrush);
            // An open line: to close it, the drawing repeats the first point, as "l 4 3 24 3 24 21
            // 4 21 4 3" does.
            painter.drawPolyline(points);
            break;
        case 'p':
            painter.setBrush(brush);
            // Qt joins the last point to the first, so a rectangle needs just its four corners: "p
            // 8 7 20 7 20 17 8 17".
            painter.drawPolygon(points);
            break;
        case 'o':
            // Circles stay hollow even while a fill is set. With fewer than three numbers nothing
            // is drawn; the size tests of the shapes below guard their reads of v in the same way.
            painter.setBrush(Qt::NoBrush);
            if (v.size() >= 3) painter.drawEllipse(QPointF(v[0], v[1]), v[2], v[2]);
            break;
        case 'd':
            // Sets the painter's brush and leaves the local one alone, so a p or q after a dot
            // still has the fill chosen earlier. The outline is drawn as well and adds half the
            // pen width: "d 14 12 2" at width 1 reaches 2.5 from its centre.
            painter.setBrush(pen.color());
            if (v.size() >= 3) painter.drawEllipse(QPointF(v[0], v[1]), v[2], v[2]);
            break;
        case 'e':
            painter.setBrush(Qt::NoBrush);
            if (v.size() >= 4) painter.drawEllipse(QPointF(v[0], v[1]), v[2], v[3]);
            break;
        case 'a':
            painter.setBrush(Qt::NoBrush);
            // Qt takes the box around the full circle and angles in sixteenths of a degree. "a 14
            // 19 10 0 180" gives the box 4, 9, 20, 20, start 0 and span 2880: the upper half
            // circle, from the right end over the top to the left.
            if (v.size() >= 5)
                painter.drawArc(QRectF(v[0] - v[2], v[1] - v[2], 2 * v[2], 2 * v[2]), int(v[3] * 16), int(v[4] * 16));
            break;
        case 'q':
            painter.setBrush(brush);
            // The last two numbers are a size, not a corner: "q 5 5 18 14" spans x 5 to 23 and y 5
            // to 19.
            if (v.size() >= 4) painter.drawRect(QRectF(v[0], v[1], v[2], v[3]));
            break;
        case 's':
            if (v.size() >= 6) {
                QPainterPath path(QPointF(v[0], v[1]));
                // The middle point pulls the curve without lying on it: "s 22 19 22 6 10 8" leaves
                // 22, 19 towards 22, 6 and ends at 10, 8. One command draws one curve, so a longer
                // line takes several, each starting where the last one ended.
                path.quadTo(QPointF(v[2], v[3]), QPointF(v[4], v[5]));
                // Needed because drawPath fills too: with a brush set, the area between the curve
                // and its chord would be painted.
                painter.setBrush(Qt::NoBrush);
                painter.drawPath(path);
            }
            break;
        // An unknown letter draws nothing, and its numbers have already been consumed, so the rest
        // of the drawing goes on normally. A new shape letter needs a case in this switch.
        default: break;
        }
    }
}

}  // namespace

// True means that the id has an entry and was drawn. On false the painter is untouched, which
// DrawPictureOrTile relies on to paint its tile instead.
bool DrawToolPicture(QPainter& painter, UINT bitmapId) {
    for (const CPicture& picture : kPictures) {
        if (picture.m_nBitmap != bitmapId) continue;
        // DrawTokens changes pen, brush and font, and the next line the render hint; save and
        // restore give the caller back its own settings.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        DrawTokens(painter, picture.m_pszDrawing);
        painter.restore();
        return true;
    }
    return false;
}

// Works as DrawToolPicture does, but on one place of a strip. An index outside the strip is an
// ordinary case answered with false: strip 897 has 16 drawings, so 15 is drawn and 16 or -1 is
// refused.
bool DrawToolStripPicture(QPainter& painter, UINT bitmapId, int index) {
    for (const CPictureStrip& strip : kStrips) {
        // The negative test has to precede the conversion to size_t below, which would turn -1
        // into a huge index.
        if (strip.m_nBitmap != bitmapId || index < 0 || index >= static_cast<int>(strip.m_Drawings.size())) continue;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        DrawTokens(painter, strip.m_Drawings[static_cast<std::size_t>(index)]);
        painter.restore();
        return true;
    }
    return false;
}

// Gives the number of valid indexes for DrawToolStripPicture, 0 to the result less one. An id from
// the single picture table, such as 902, is no strip and gives 0, so a loop over the result simply
// does not run.
int ToolStripLength(UINT bitmapId) {
    for (const CPictureStrip& strip : kStrips)
        if (strip.m_nBitmap == bitmapId) return static_cast<int>(strip.m_Drawings.size());
    return 0;
}
