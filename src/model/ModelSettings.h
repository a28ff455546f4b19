// Settings the model reads. The program-wide settings live in the settings
// library; the support address that ends the model's two warnings is the one
// the settings file does not hold, so it is kept here with its default.
#pragma once

#include "settings/Settings.h"

#include <string>

extern std::string g_SupportAddress;

// Every setting back to its default, the support address included; tests call
// it in their fixtures.
void ResetModelSettings();
