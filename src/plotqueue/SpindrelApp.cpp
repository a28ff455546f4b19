// Start of the plot-queue program.
#include "plotqueue/SpindrelApp.h"

#include "plotqueue/HandOver.h"
#include "plotqueue/PlotPort.h"
#include "plotqueue/QtSpindrelDlg.h"
#include "plotqueue/SpindrelDlg.h"
#include "plotqueue/SpindrelStrings.h"

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// How long a second start waits for the running instance to queue its file.
constexpr int kHandOverWaitMs = 30000;

}  // namespace

int CSpindrelApp::InitInstance(int argc, char** argv) {
    const std::string commandLine = argc > 1 && argv[1] ? argv[1] : "";
    const std::string folder = HandOverFolder();
    std::unique_ptr<CHandOverServer> server;
    if (!folder.empty()) {
        server = CHandOverServer::Claim(folder);
        if (!server) {
            // Another instance runs: it gets the file (or just comes to the front).
            std::string path;
            if (!commandLine.empty()) {
                std::error_code ec;
                path = std::filesystem::absolute(commandLine, ec).lexically_normal().string();
            }
            if (SendHandOver(folder, path, kHandOverWaitMs) == EHandOver::TooLong)
                std::fprintf(stderr, "spindrel: the path is too long to hand over (at most 519 bytes)\n");
            return 0;
        }
    }

    QApplication app(argc, argv);
    const CSpindrelPaths paths =
        CSpindrelPaths::ForProgramFolder(QCoreApplication::applicationDirPath().toStdString());
    // The texts speak the language the design program last chose.
    LoadSpindrelLanguage(paths.LanguagePath());
    // The port map is written once so that users find the names to edit.
    if (!std::filesystem::exists(paths.PortMapPath()))
        std::ofstream(paths.PortMapPath()) << DefaultPortMapText();

    CQtSpindrelUi ui;
    CSpindrelDlg dlg(paths, ui);
    if (!commandLine.empty()) dlg.SetExitWhenDone(true);
    {
        CQtSpindrelDlg window(dlg, server.get());
        ui.SetWindow(&window);
        window.show();
        window.exec();
        dlg.OnDestroy();
        dlg.Channel().SetWake({});
        ui.SetWindow(nullptr);
    }
    return 0;
}
