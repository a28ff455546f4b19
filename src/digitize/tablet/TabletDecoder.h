// Packets of the tablets: the framing of the byte stream into packets and the
// eight byte layouts that turn a packet into a sample (the pressed key's
// function and the position in tablet counts, scaled, y from the far edge).
//
// The stream is framed across reads: a start byte opens a packet, a later start
// byte before it is complete drops the unfinished one, bytes outside a packet
// are dropped, and a packet cut by the end of a read is completed by the next
// one (adapters deliver in chunks). A packet that fails its layout's tests
// gives no sample and changes nothing. A packet cut short by the next start
// byte, or one failing its tests, means bytes were lost: the decoder notes
// that it resynchronised, and its reader takes the note (a release packet may
// have been among the lost bytes).
#pragma once

#include <cstdint>

struct CDigitizerSettings;

struct DigitizerSample {
    unsigned char m_nKey = 0;  // puck function 1-16, 0 no key (254, 255: stop)
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    bool operator==(const DigitizerSample&) const = default;
};

class CTabletDecoder {
public:
    struct CConfig {
        int m_nModel = 23;
        bool m_bUseSettings = false;
        double m_fScale = 1.0;   // on raw counts with the use-settings flag
        int m_nSizeIndex = 1;    // tablet size 0-5; any other does not flip
        int m_nLinesPerMM = 40;
        int m_nKeyFunctions[16] = {};
    };
    static constexpr int kMaxPacket = 8;

    CTabletDecoder() = default;
    explicit CTabletDecoder(const CConfig& config) : m_config(config) {}
    // From the settings record: model, flags, resolution, key functions.
    static CConfig ConfigFrom(const CDigitizerSettings& settings, int sizeIndex);
    const CConfig& Config() const { return m_config; }

    // Takes one byte of the stream; true when it completed a valid packet, whose
    // sample is then in *sample (left alone otherwise).
    bool Push(unsigned char byte, DigitizerSample* sample);
    // Bytes of an unfinished packet kept for the next read.
    int Pending() const { return m_nHave; }
    void Reset() { m_nHave = 0; }
    // True once after the stream lost bytes (an unfinished packet dropped by a
    // start byte, a packet failing its tests), then false until it loses more.
    bool TakeResync() {
        const bool resynced = m_bResynced;
        m_bResynced = false;
        return resynced;
    }

    // One framed packet of the model's length (layouts 1-3 and 5-8); false when it
    // fails the layout's tests.
    bool DecodePacket(const unsigned char* packet, DigitizerSample* sample) const;
    // Model 23's 6-byte packet (layout 4).
    bool DecodeHexLabel6(const unsigned char* packet, DigitizerSample* sample) const;

    // The key index of a key code by the layouts' ways; -1 no key.
    static int KeyOneBased(int code, int keys);
    static int KeyHexLabel(int code);
    static int KeyShiftedLabel(int code);
    static int KeyBitFlags(int code);

private:
    // Index -1..15 to the sample's function: the settings' entry, 0 outside 1-16
    // (254 and 255 kept: they stop a poll).
    unsigned char FunctionOf(int keyIndex) const;
    void Finish(int keyIndex, int64_t x, int64_t y, bool x1016, bool flip, int height, DigitizerSample* sample) const;

    CConfig m_config;
    unsigned char m_packet[kMaxPacket] = {};
    int m_nHave = 0;  // bytes of the open packet, 0 when none is open
    bool m_bResynced = false;
};
