/*
 * Turns a tablet's byte stream into samples of a key function and a position. Push collects bytes
 * in m_packet until the model's length is reached, then hands the packet to DecodePacket, or
 * straight to DecodeHexLabel6 for model 23. Each layout tests the bytes, reassembles the key code
 * and the two counts from their bit fields, and passes them to Finish for scaling, flipping and
 * the key lookup. The configuration steers all of this, while the open packet and the resync note
 * are the state carried between calls.
 */
#include "digitize/tablet/TabletDecoder.h"

#include "digitize/tablet/TabletModels.h"
#include "settings/DigitizerSettings.h"

#include <cmath>
#include <limits>

namespace {

// NaN becomes 0 and values beyond the 32-bit range are clamped first, because converting an
// out-of-range double to an integer is undefined in C++.
int32_t Truncate(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::trunc(v));
}

}  // namespace

// Takes a copy, so later edits of the settings reach a decoder only through a new configuration.
// Key functions are copied unchecked; FunctionOf judges their range on use.
CTabletDecoder::CConfig CTabletDecoder::ConfigFrom(const CDigitizerSettings& settings, int sizeIndex) {
    CConfig c;
    c.m_nModel = settings.m_nModel;
    c.m_bUseSettings = settings.m_nUseConfig != 0;
    const tablet::CResolution r = tablet::ResolutionOf(settings.m_nModel, settings);
    c.m_fScale = r.m_fScale;
    c.m_nLinesPerMM = r.m_nLinesPerMM;
    c.m_nSizeIndex = sizeIndex;
    for (int i = 0; i < 16; ++i) c.m_nKeyFunctions[i] = settings.m_nKeyFunctions[i];
    return c;
}

int CTabletDecoder::KeyOneBased(int code, int keys) { return code >= 1 && code <= keys ? code - 1 : -1; }

int CTabletDecoder::KeyHexLabel(int code) {
    static constexpr int kIndex[16] = {13, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 14, 3, 7, 11, 15};
    return code >= 0 && code < 16 ? kIndex[code] : -1;
}

int CTabletDecoder::KeyShiftedLabel(int code) {
    static constexpr int kIndex[16] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 15, 12, 14, 3, 7, 11, 13};
    return code >= 0 && code < 16 ? kIndex[code] : -1;
}

// Each key has its own bit, so a code with two bits set, such as 3, counts as no key.
int CTabletDecoder::KeyBitFlags(int code) {
    switch (code) {
        case 1: return 0;
        case 2: return 1;
        case 4: return 2;
        case 8: return 3;
        default: return -1;
    }
}

unsigned char CTabletDecoder::FunctionOf(int keyIndex) const {
    if (keyIndex < 0 || keyIndex > 15) return 0;
    const int f = m_config.m_nKeyFunctions[keyIndex];
    if (f == 254 || f == 255) return static_cast<unsigned char>(f);
    return f >= 1 && f <= 16 ? static_cast<unsigned char>(f) : 0;
}

// Scaling comes before the flip, so the height must be in the scaled counts' unit. With height 10
// and 40 lines per mm the far edge is 10160, and a scaled y of 1000 becomes 9160. The settings'
// scale replaces the 1.016 factor; the two are not combined. A height of 0 or less leaves y
// unflipped.
void CTabletDecoder::Finish(int keyIndex, int64_t x, int64_t y, bool x1016, bool flip, int height,
                            DigitizerSample* sample) const {
    double fx = static_cast<double>(x), fy = static_cast<double>(y);
    if (m_config.m_bUseSettings) {
        fx = std::trunc(fx * m_config.m_fScale);
        fy = std::trunc(fy * m_config.m_fScale);
    } else if (x1016) {
        fx = std::trunc(fx * 1.016);
        fy = std::trunc(fy * 1.016);
    }
    if (flip && height > 0) fy = std::trunc(height * 25.4 * m_config.m_nLinesPerMM - fy);
    sample->m_nKey = FunctionOf(keyIndex);
    sample->m_nX = Truncate(fx);
    sample->m_nY = Truncate(fy);
}

bool CTabletDecoder::DecodePacket(const unsigned char* b, DigitizerSample* sample) const {
    const int model = m_config.m_nModel;
    const int height = tablet::TabletHeightInches(m_config.m_nSizeIndex);
    switch (tablet::LayoutOf(model)) {
        case 1: {
            if (b[0] != 0x40 || b[1] >= 32 || b[2] >= 64 || b[3] >= 64 || b[4] >= 32 || b[5] >= 64 || b[6] >= 64 ||
                b[7] >= 32)
                return false;
            const int keys = model == 1 || model == 3 ? 4 : 16;
            // Six-bit groups, lowest first, with four more bits on top. Bytes 5, 2 and 0x11 give 5
            // + 128 + 4096 = 4229; the 0x10 bit then makes it -4229, or 69765 on model 17, where
            // it is a seventeenth bit and not a sign.
            int64_t x = (b[2] & 0x3F) | (b[3] & 0x3F) << 6 | (b[4] & 0x0F) << 12;
            int64_t y = (b[5] & 0x3F) | (b[6] & 0x3F) << 6 | (b[7] & 0x0F) << 12;
            if (b[4] & 0x10) x = model == 17 ? x + 0x10000 : -x;
            if (b[7] & 0x10) y = model == 17 ? y + 0x10000 : -y;
            Finish(KeyOneBased(b[1] & 0x1F, keys), x, y, false, true, height, sample);
            return true;
        }
        case 2: {
            if (b[3] > 3) return false;
            const int code = (b[0] >> 2) & 0x0F;
            int key = -1;
            // Models 6 and 14 report keys while the 0x40 bit is clear; if it is set, they give no
            // key.
            if (b[0] & 0x40) {
                if (model == 4 || model == 12) key = code;
                else if (model == 5 || model == 13 || model == 21) key = KeyHexLabel(code);
                else if (model == 25) key = KeyShiftedLabel(code);
            } else if (model == 6 || model == 14) {
                key = KeyBitFlags(code);
            }
            // Highest bits first, two then seven then seven: a first byte ending in binary 01,
            // then 2 and 3, give 16384 + 256 + 3 = 16643.
            const int64_t x = (b[0] & 0x03) << 14 | (b[1] & 0x7F) << 7 | (b[2] & 0x7F);
            const int64_t y = (b[3] & 0x03) << 14 | (b[4] & 0x7F) << 7 | (b[5] & 0x7F);
            Finish(key, x, y, model == 21 || model == 25, true, height, sample);
            return true;
        }
        case 3: {
            if (b[3] >= 32) return false;
            const int code = (b[0] >> 2) & 0x0F;
            int key = -1;
            if (b[0] & 0x40) {
                if (model == 7) key = code;
                else if (model != 9) key = KeyHexLabel(code);
            } else if (model == 9) {
                key = KeyBitFlags(code);
            }
            int64_t x = (b[0] & 0x03) << 14 | (b[1] & 0x7F) << 7 | (b[2] & 0x7F);
            // The fourth byte is shared: bit 0x08 is x's seventeenth bit, and the low three bits
            // are the top of y.
            if (b[3] & 0x08) x += 0x10000;
            const int64_t y = (b[3] & 0x07) << 14 | (b[4] & 0x7F) << 7 | (b[5] & 0x7F);
            Finish(key, x, y, model == 18 || model == 24, true, height, sample);
            return true;
        }
        case 4: return DecodeHexLabel6(b, sample);
        case 5: {
            // Bits this layout leaves unused must be clear. What remains free is 0x08 (key down)
            // and 0x01 (top of x) in the first byte, and the key field 0x38 in the fourth.
            if ((b[0] & 0xC0) != 0xC0 || (b[0] & 0x36) || (b[3] & 0xC7) || b[6] != 0) return false;
            int key = -1;
            if (b[0] & 0x08) {
                switch (b[3] & 0x38) {
                    case 0x08: key = 0; break;
                    case 0x10: key = 1; break;
                    case 0x18: key = 2; break;
                    case 0x20: key = 3; break;
                    default: break;
                }
            }
            const int64_t x = (b[0] & 0x01) << 14 | (b[1] & 0x7F) << 7 | (b[2] & 0x7F);
            const int64_t y = (b[4] & 0x7F) << 7 | (b[5] & 0x7F);
            Finish(key, x, y, false, false, height, sample);
            return true;
        }
        case 6: {
            if (b[3] >= 32 || b[1] >= 0x80 || b[2] >= 0x80 || b[4] >= 0x80 || b[5] >= 0x80) return false;
            const int code = (b[0] >> 2) & 0x1F;
            if (code > 16) {
                // Ignored, but no key stays held through it.
                sample->m_nKey = 0;
                return false;
            }
            // Code 0 means no key, so the table index is one less: code 1 looks up entry 0 and
            // yields key index 13.
            const int key = code == 0 ? -1 : KeyHexLabel(code - 1);
            int64_t x = (b[0] & 0x03) << 14 | (b[1] & 0x7F) << 7 | (b[2] & 0x7F);
            if (b[3] & 0x08) x += 0x10000;
            const int64_t y = (b[3] & 0x07) << 14 | (b[4] & 0x7F) << 7 | (b[5] & 0x7F);
            Finish(key, x, y, false, true, height, sample);
            return true;
        }
        case 7: {
            if ((b[0] & 0x40) || b[1] >= 0x80 || b[2] >= 0x80 || b[3] >= 0x80 || b[4] >= 0x80) return false;
            int64_t x = (b[1] & 0x7F) | (b[2] & 0x7F) << 7;
            int64_t y = (b[3] & 0x7F) | (b[4] & 0x7F) << 7;
            // Here a set bit means positive, the reverse of layout 1's sign bits. The flip below
            // uses a fixed height of 12, whatever the size index.
            if (!(b[0] & 0x10)) x = -x;
            if (!(b[0] & 0x08)) y = -y;
            Finish(KeyOneBased(b[0] & 0x07, 4), x, y, false, true, 12, sample);
            return true;
        }
        case 8: {
            // No byte is tested in this layout; the masks just discard surplus bits, so every
            // packet of full length yields a sample.
            const int64_t x = (b[2] & 0x3F) | (b[3] & 0x3F) << 6 | (b[4] & 0x1F) << 12;
            const int64_t y = (b[5] & 0x3F) | (b[6] & 0x3F) << 6 | (b[7] & 0x1F) << 12;
            Finish(KeyOneBased(b[1] & 0x1F, 16), x, y, true, true, height, sample);
            return true;
        }
        default: return false;
    }
}

bool CTabletDecoder::DecodeHexLabel6(const unsigned char* b, DigitizerSample* sample) const {
    if (!(b[0] & 0x80) || b[3] >= 32) return false;
    const int key = (b[0] & 0x40) ? KeyHexLabel((b[0] >> 2) & 0x0F) : -1;
    int64_t x = (b[0] & 0x03) << 14 | (b[1] & 0x7F) << 7 | (b[2] & 0x7F);
    if (b[3] & 0x08) x += 0x10000;
    const int64_t y = (b[3] & 0x07) << 14 | (b[4] & 0x7F) << 7 | (b[5] & 0x7F);
    Finish(key, x, y, true, true, tablet::TabletHeightInches(m_config.m_nSizeIndex), sample);
    return true;
}

// An unknown model returns before any state changes. A start byte is checked first, even in
// mid-packet, so framing recovers at the next one.
bool CTabletDecoder::Push(unsigned char byte, DigitizerSample* sample) {
    const int model = m_config.m_nModel;
    if (!tablet::IsModelKnown(model)) return false;
    if (tablet::IsStartByte(model, byte)) {
        if (m_nHave > 0) m_bResynced = true;
        m_packet[0] = byte;
        m_nHave = 1;
    } else if (m_nHave > 0) {
        // The length test below is the only bound on this write, so a model's packet length must
        // not exceed kMaxPacket.
        m_packet[m_nHave++] = byte;
    } else {
        return false;
    }
    if (m_nHave < tablet::PacketLength(model)) return false;
    m_nHave = 0;
    // Decoding works on a copy that starts with the caller's values, so a refused packet that sets
    // no key hands back the previous one.
    DigitizerSample decoded = *sample;
    const bool valid = model == 23 ? DecodeHexLabel6(m_packet, &decoded) : DecodePacket(m_packet, &decoded);
    if (valid) {
        *sample = decoded;
    } else {
        // A refused packet leaves the sample as it was, but for a key it has
        // already let go of.
        sample->m_nKey = decoded.m_nKey;
        m_bResynced = true;
    }
    return valid;
}
