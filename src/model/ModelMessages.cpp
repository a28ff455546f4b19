// The model's two warnings through the program's message reporter.
#include "model/ModelMessages.h"

#include "model/ModelSettings.h"
#include "platform/MessageReporter.h"

namespace {
constexpr const char* kCaption = "Varnolith";
}

void ReportWrongOwner() {
    VLMessageBox("It isn't GDPPrimitive of pattern , please remember the tool of you using and contact varnolith : " +
                     g_SupportAddress,
                 MB_OK | MB_ICONWARNING, kCaption);
}

void ReportLostLineNode() {
    VLMessageBox("Find a error at curve, please contact varnolith : " + g_SupportAddress,
                 MB_OK | MB_ICONWARNING, kCaption);
}
