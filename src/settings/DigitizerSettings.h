// Settings of the digitizer tablet: model, port, serial parameters, calibration,
// puck key functions, the menu area and the texts of its free cells. They are kept
// in "DigiConfig.dat"; settings files before version 131 carried the same body.
#pragma once

#include "platform/Types.h"

#include <string>

class CArchive;

struct CDigitizerSettings {
    static constexpr int kKeyCount = 16;
    static constexpr int kCornerValueCount = 6;
    static constexpr int kFreeTextCount = 56;

    int m_nKeyFunctions[kKeyCount] = {};  // function number 1..16 of each puck key
    int m_nReadWindowWidth = 0;           // pixels
    int m_nReadWindowHeight = 0;
    int m_nModel = 0;
    int m_nPort = 0;
    int m_nSize = 0;  // 0 A00 .. 5 A4
    int m_nMenuColumns = 0;
    int m_nMenuRows = 0;
    int m_nMenuCorners[kCornerValueCount] = {};  // three tablet points x, y in 1/10 mm
    int m_nBaudRate = 0;
    int m_nFormat = 0;
    int m_nParity = 0;
    int m_nDataBits = 0;
    int m_nStopBits = 0;
    int m_nUseConfig = 0;
    int m_nResolution = 0;
    int m_nXonXoff = 0;
    int m_nInterval = 0;
    int m_nXonLim = 0;
    int m_nXoffLim = 0;
    int m_nCalibrationX = 0;  // the tablet's reading of 1 m, mm x 10000
    int m_nCalibrationY = 0;  // the tablet's reading of 0.5 m, mm x 10000
    std::string m_strFreeAreaTexts[kFreeTextCount];

    bool operator==(const CDigitizerSettings&) const = default;

    // The body shared by "DigiConfig.dat" and old "config.dat" files: 16 integers,
    // 26 integers, 56 strings. Reading throws the archive's exceptions on a short
    // or damaged file; the caller reads into a copy.
    void Serialize(CArchive& ar);
};

extern CDigitizerSettings g_DigitizerSettings;
// Kind of point the digitizer makes at a notch: 0 grade corner, 1 non-grade
// corner, 2 grade curve, 3 non-grade curve point.
extern int g_DigitizerNotchPointType;

void SetDigitizerDefaults();

// "DigiConfig.dat": the signature "VLGTZ", a version (100), the body and the notch
// point type. Loading keeps every setting when the file is missing, foreign or
// damaged, and returns why a file that exists was not taken (empty otherwise).
std::string LoadDigitizerConfig(const std::string& path);
// Writes through a temporary file; false with the reason on failure.
bool SaveDigitizerConfig(const std::string& path, std::string* error);
