#include "widgets/HelpVideo.h"

#include <QProcess>
#include <QString>

#include <filesystem>

int g_DemoMode = 0;

namespace {
std::string s_programFolder;
std::function<void(UINT, const std::string&)> s_missing;
}

void SetHelpVideoFolder(const std::string& programFolder) {
    s_programFolder = programFolder;
}

std::string HelpVideoFolder() {
    return s_programFolder + "Video/";
}

std::string HelpVideoPath(UINT command) {
    return HelpVideoFolder() + std::to_string(command) + ".exe";
}

bool HelpVideosInstalled() {
    std::error_code error;
    return !s_programFolder.empty() && std::filesystem::is_directory(HelpVideoFolder(), error);
}

bool StartHelpVideo(UINT command) {
    g_DemoMode = 0;
    if (command == 0 || s_programFolder.empty()) return false;
    const std::string path = HelpVideoPath(command);
    if (QProcess::startDetached(QString::fromStdString(path), QStringList())) return true;
    if (s_missing) s_missing(command, path);
    return false;
}

std::function<void(UINT, const std::string&)> SetMissingVideoHandler(
    std::function<void(UINT, const std::string&)> handler) {
    std::swap(s_missing, handler);
    return handler;
}
