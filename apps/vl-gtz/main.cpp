// The design program: the Qt application, the platform's message boxes and
// dialog runner, the system defaults, then the application object's start-up.
#include "app/DesignApp.h"
#include "app/DesignView.h"
#include "app/DialogViews.h"
#include "output/ui/PlotDialogViews.h"
#include "app/FramePrinting.h"
#include "app/ToolFamilies.h"
#include "platform/File.h"
#include "platform/HeapSettings.h"
#include "platform/MessageReporter.h"
#include "platform/QtDialogRunner.h"
#include "platform/QtClipboard.h"
#include "platform/QtMessageReporter.h"
#include "platform/QtPopupMenu.h"
#include "platform/QtPainterDC.h"
#include "platform/SysColors.h"
#include "settings/Settings.h"
#include "settings/SettingsPassword.h"
#include "tools/details/PicLib.h"
#include "widgets/LineSettingBoxView.h"
#include "widgets/QuickToolBar.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QImage>
#include <QLocale>
#include <QScreen>

#include <string_view>

int main(int argc, char** argv) {
    // Setting the settings password opens no window: it runs on the terminal.
    if (argc == 2 && std::string_view(argv[1]) == "--set-settings-password") return RunSetSettingsPasswordCommand();
    IgnoreFileSizeLimitSignal();  // a save past the file-size limit is reported, not fatal
    SetHeapForLargeDocuments();
    // The view's OpenGL context must be a compatibility one: it draws with
    // OpenGL 1.1 calls.
    SetDesignViewSurfaceFormat();
    QApplication qtApp(argc, argv);
    InstallQtDrawing();  // font metrics of the screen DC, memory DCs
    CQtMessageReporter reporter;
    SetMessageReporter(&reporter);
    CQtClipboard clipboard;
    SetClipboard(&clipboard);
    // Pop-up menus and the colour dialog of the grids and length edits.
    CQtPopups popups;
    SetPopupMenuRunner(&popups);
    SetColorChooser(&popups);
    CQtDialogRunner runner;
    SetDialogRunner(&runner);
    RegisterDialogViews();
    SetQuickBarControlFactory(MakeLineSettingControl);
    // The tool families give the catalog their tools before the view is made.
    RegisterToolFamilies();
    // The craft picture tool's bitmap copy: drawn on an image over the view's
    // background and put on the system clipboard.
    SetBitmapCopier([](int width, int height, COLORREF background, const std::function<void(CDC*)>& draw) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(GetRValue(background), GetGValue(background), GetBValue(background)));
        {
            CQtPainterDC dc(&image);
            draw(&dc);
        }
        QGuiApplication::clipboard()->setImage(image);
    });
    InstallPlotDialogServices(nullptr);

    CSystemDefaults system;
    system.m_nLanguageIndex = LanguageIndexForLocale(QLocale::system().name().toStdString());
    // The rulers start in the desktop's button-face and window-text colours.
    system.m_crButtonFace = GetSysColor(COLOR_BTNFACE);
    system.m_crWindowText = GetSysColor(COLOR_WINDOWTEXT);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        double mm = screen->physicalSize().width();
        if (mm > 0) system.m_dScreenWidthMM = mm;
    }
    SetSystemDefaults(system);

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    int rc = 0;
    {
        CFramePrinting printing;
        CDesignApp app;
        if (!app.InitInstance(args)) return 0;
        rc = QApplication::exec();
        int exitRc = app.ExitInstance();
        if (rc == 0) rc = exitRc;
    }
    SetDialogRunner(nullptr);
    SetPopupMenuRunner(nullptr);
    SetColorChooser(nullptr);
    SetMessageReporter(nullptr);
    return rc;
}
