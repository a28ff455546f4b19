/*
 * Shows the guide in a text browser that is made on the first successful call and reused through
 * the caller's pointer. The file is looked for before the window is touched, so a missing guide
 * leaves an open window as it was. Title and source are set again at each call.
 */
#include "app/HelpWindow.h"

#include "app/LanguageLibrary.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

#include <filesystem>

std::string HelpFilePath(const std::string& programFolder) {
    return (std::filesystem::path(programFolder) / "guide.md").string();
}

bool ShowProgramHelp(QWidget* owner, const std::string& programFolder, QTextBrowser** window) {
    const std::string path = HelpFilePath(programFolder);
    std::error_code error;
    // The overload with an error code does not throw; a path that cannot be examined counts as
    // missing.
    if (!std::filesystem::is_regular_file(path, error)) {
        GetMessageReporter().MessageBox(FormatResString(IDS_NO_HELP_FILE, {path}), LoadResString(IDS_PRODUCT_TITLE),
                                        MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (!*window) {
        // A window of its own beside the frame, closed with it; links to the
        // command table and between sections stay inside it.
        auto* browser = new QTextBrowser(owner);
        browser->setWindowFlag(Qt::Window);
        // Closing only hides the window, so *window still points to a live browser at the next
        // call.
        browser->setAttribute(Qt::WA_DeleteOnClose, false);
        browser->setOpenExternalLinks(true);
        browser->setSearchPaths({QString::fromStdString(programFolder)});
        browser->resize(760, 820);
        *window = browser;
    }
    (*window)->setWindowTitle(QString::fromStdString(LoadResString(IDS_HELP_TITLE)));
    (*window)->setSource(QUrl::fromLocalFile(QFileInfo(QString::fromStdString(path)).absoluteFilePath()),
                         QTextDocument::MarkdownResource);
    (*window)->show();
    (*window)->raise();
    (*window)->activateWindow();
    return true;
}
