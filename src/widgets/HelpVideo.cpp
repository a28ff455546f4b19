#include "widgets/HelpVideo.h"

#include <QProcess>
#include <QString>

int g_DemoMode = 0;

namespace {
std::string s_programFolder;
}

void SetHelpVideoFolder(const std::string& programFolder) {
    s_programFolder = programFolder;
}

std::string HelpVideoPath(UINT command) {
    return s_programFolder + "Video/" + std::to_string(command) + ".exe";
}

bool StartHelpVideo(UINT command) {
    g_DemoMode = 0;
    if (command == 0 || s_programFolder.empty()) return false;
    return QProcess::startDetached(QString::fromStdString(HelpVideoPath(command)), QStringList());
}
