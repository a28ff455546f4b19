// Packets as the tablets send them, written field by field from the models'
// byte tables: a press of a puck key, the same key held, a move and a release.
// Nothing here calls the program's decoder; a test compares the two.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tablet_packets {

using Bytes = std::vector<uint8_t>;

// Key labels by key index: the puck's 4 x 4 layout read row by row.
inline const char* const kLabels[16] = {"1", "2", "3", "C", "4", "5", "6", "D",
                                        "7", "8", "9", "E", "A", "0", "B", "F"};

inline bool IsFourKey(int model) {
    switch (model) {
        case 1: case 3: case 6: case 9: case 10: case 11: case 14: case 16: case 20: return true;
        default: return false;
    }
}
inline int KeyCount(int model) { return IsFourKey(model) ? 4 : 16; }

// The label read as one hexadecimal digit.
inline int HexCode(int keyIndex) { return std::stoi(kLabels[keyIndex], nullptr, 16); }
// The Gerber puck's order of labels by code.
inline int ShiftedCode(int keyIndex) {
    static const char* const order[16] = {"1", "2", "3", "4", "5", "6", "7", "8",
                                          "9", "F", "A", "B", "C", "D", "E", "0"};
    for (int c = 0; c < 16; ++c)
        if (std::string(order[c]) == kLabels[keyIndex]) return c;
    return -1;
}

inline int PacketLength(int model) {
    switch (model) {
        case 0: case 1: case 2: case 3: case 17: case 19: case 22: return 8;
        case 10: case 11: return 7;
        case 16: case 20: return 5;
        default: return 6;
    }
}

// One report: keyIndex -1 for no key; x and y raw tablet counts, not negative,
// within what the model's fields hold (17 bits for Calcomp, 16 for GTCO, 15 for
// Wacom x and 14 for its y, 16 for Summa grid, 14 for Summa Sketch, 17 for Lectra).
inline Bytes Report(int model, int keyIndex, int x, int y) {
    const bool key = keyIndex >= 0;
    auto lo7 = [](int v) { return static_cast<uint8_t>(v & 0x7F); };
    auto lo6 = [](int v) { return static_cast<uint8_t>(v & 0x3F); };
    switch (model) {
        case 0: case 1: case 2: case 3: case 17: case 19:
            return {0x40, static_cast<uint8_t>(key ? keyIndex + 1 : 0), lo6(x), lo6(x >> 6),
                    static_cast<uint8_t>((x >> 12) & 0x0F), lo6(y), lo6(y >> 6), static_cast<uint8_t>((y >> 12) & 0x0F)};
        case 22:
            return {0xC0, static_cast<uint8_t>(key ? keyIndex + 1 : 0), lo6(x), lo6(x >> 6),
                    static_cast<uint8_t>((x >> 12) & 0x1F), lo6(y), lo6(y >> 6), static_cast<uint8_t>((y >> 12) & 0x1F)};
        case 10: case 11:
            return {static_cast<uint8_t>(0xC0 | (key ? 0x08 : 0) | ((x >> 14) & 0x01)), lo7(x >> 7), lo7(x),
                    static_cast<uint8_t>(key ? (keyIndex + 1) << 3 : 0), lo7(y >> 7), lo7(y), 0x00};
        case 16: case 20:
            return {static_cast<uint8_t>(0x80 | 0x10 | 0x08 | (key ? keyIndex + 1 : 0)), lo7(x), lo7(x >> 7), lo7(y),
                    lo7(y >> 7)};
        default: break;
    }
    // Six-byte layouts: the code in bits 2-5 (2-6 for model 15), x's top bits
    // in bits 0-1.
    int code = 0;
    bool labelled = key;  // bit 0x40: a labelled key is down
    switch (model) {
        case 4: case 12: case 7: code = keyIndex; break;
        case 5: case 13: case 21: case 8: case 18: case 24: case 23: code = key ? HexCode(keyIndex) : 0; break;
        case 25: code = key ? ShiftedCode(keyIndex) : 0; break;
        case 6: case 14: case 9: code = key ? 1 << keyIndex : 0; labelled = false; break;
        case 15: code = key ? HexCode(keyIndex) + 1 : 0; labelled = false; break;
        default: break;
    }
    uint8_t b0 = static_cast<uint8_t>(0x80 | (labelled ? 0x40 : 0) | ((x >> 14) & 0x03));
    b0 = static_cast<uint8_t>(b0 | (model == 15 ? (code & 0x1F) << 2 : (key ? (code & 0x0F) << 2 : 0)));
    const bool gtco = model == 4 || model == 5 || model == 6 || model == 12 || model == 13 || model == 14 ||
                      model == 21 || model == 25;
    const uint8_t b3 = gtco ? static_cast<uint8_t>((y >> 14) & 0x03)
                            : static_cast<uint8_t>(((y >> 14) & 0x07) | ((x & 0x10000) ? 0x08 : 0));
    return {b0, lo7(x >> 7), lo7(x), b3, lo7(y >> 7), lo7(y)};
}

inline Bytes Press(int model, int keyIndex, int x, int y) { return Report(model, keyIndex, x, y); }
inline Bytes Move(int model, int x, int y) { return Report(model, -1, x, y); }
inline Bytes Release(int model, int x, int y) { return Report(model, -1, x, y); }

// The lines per millimetre of a model's built-in resolution.
inline int LinesPerMM(int model) {
    switch (model) {
        case 7: case 8: case 9: case 15: return 100;
        case 16: return 10;
        case 20: return 20;
        default: return 40;
    }
}
// The models whose counts are 1000 lines per inch.
inline bool IsInchModel(int model) {
    return model == 18 || model == 21 || model == 22 || model == 23 || model == 24 || model == 25;
}
// The models whose y runs from the near edge.
inline bool IsFlipped(int model) { return model != 10 && model != 11; }

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace tablet_packets
