// Values and defaults of the settings the model reads.
#include "model/ModelSettings.h"

COLORREF g_ShadowColor;
int g_PointDotRadius;
int g_PlotLineWidth;
int g_PlotPointRadius;
LOGFONT g_DefaultFont;
COLORREF g_RefLineColor;
std::string g_SupportAddress;

void ResetModelSettings() {
    g_ShadowColor = 0x808080;
    g_PointDotRadius = 2;
    g_PlotLineWidth = 3500;
    g_PlotPointRadius = 10000;
    g_DefaultFont = LOGFONT();
    g_DefaultFont.lfHeight = 50000;  // 5 mm
    g_DefaultFont.lfWeight = FW_NORMAL;
    g_RefLineColor = 0x808080;
    g_SupportAddress = "support@varnolith.example";
}

namespace {
struct CModelSettingsInit {
    CModelSettingsInit() { ResetModelSettings(); }
} g_modelSettingsInit;
}  // namespace
