/*
 * Builds the path of a command's help video from a stored program folder and starts it as a
 * separate process, and also draws the cursor of the demonstration mode. SetHelpVideoFolder has to
 * run first, because StartHelpVideo refuses to start anything while the folder is empty.
 */
#include "widgets/HelpVideo.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QProcess>
#include <QString>

#include <filesystem>

int g_DemoMode = 0;

namespace {
std::string s_programFolder;
std::function<void(UINT, const std::string&)> s_missing;
}

const QCursor& DemoCursor() {
    // Built on the first call and then reused. QPixmap needs the application object, so that call
    // must come after it exists.
    static const QCursor cursor = [] {
        QPixmap picture(32, 32);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        // The arrow, its tip the hot spot.
        QPainterPath arrow;
        arrow.moveTo(0, 0);
        arrow.lineTo(0, 16);
        arrow.lineTo(4, 12);
        arrow.lineTo(7, 19);
        arrow.lineTo(9, 18);
        arrow.lineTo(6, 11);
        arrow.lineTo(11, 11);
        arrow.closeSubpath();
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        painter.drawPath(arrow);
        // The film frame with its play mark.
        painter.fillRect(QRect(14, 16, 16, 12), Qt::black);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        // Four holes on each edge of the film, at x = 15, 19, 23 and 27.
        for (int x = 15; x < 30; x += 4) {
            painter.drawRect(x, 17, 2, 1);
            painter.drawRect(x, 26, 2, 1);
        }
        painter.drawPolygon(QPolygon({QPoint(19, 19), QPoint(19, 25), QPoint(25, 22)}));
        painter.end();
        return QCursor(picture, 0, 0);
    }();
    return cursor;
}

void SetHelpVideoFolder(const std::string& programFolder) {
    s_programFolder = programFolder;
}

std::string HelpVideoFolder() {
    // The folder must end with '/': "/opt/app/" gives "/opt/app/Video/", and command 12 then gives
    // "/opt/app/Video/12.exe".
    return s_programFolder + "Video/";
}

std::string HelpVideoPath(UINT command) {
    return HelpVideoFolder() + std::to_string(command) + ".exe";
}

bool HelpVideosInstalled() {
    std::error_code error;
    // The error_code overload does not throw on a failed lookup; it yields false.
    return !s_programFolder.empty() && std::filesystem::is_directory(HelpVideoFolder(), error);
}

bool StartHelpVideo(UINT command) {
    // The mode ends before any check, so a failed start leaves it too.
    g_DemoMode = 0;
    if (command == 0 || s_programFolder.empty()) return false;
    const std::string path = HelpVideoPath(command);
    if (QProcess::startDetached(QString::fromStdString(path), QStringList())) return true;
    if (s_missing) s_missing(command, path);
    return false;
}

std::function<void(UINT, const std::string&)> SetMissingVideoHandler(
    std::function<void(UINT, const std::string&)> handler) {
    // After the swap the parameter holds the former handler, which a caller can keep and install
    // again later.
    std::swap(s_missing, handler);
    return handler;
}
