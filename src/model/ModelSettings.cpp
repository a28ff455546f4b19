// The support address of the model's warnings and the reset of the settings
// the model reads.
#include "model/ModelSettings.h"

std::string g_SupportAddress = "support@varnolith.example";

void ResetModelSettings() {
    SetDefaultSettings();
    g_SupportAddress = "support@varnolith.example";
}
