// The file dialogs of the file commands (Open, Merge, Save As, pictures) behind a seam:
// the program shows Qt's dialogs, tests install a chooser that answers them.
#pragma once

#include <string>
#include <vector>

class CReadDXFFileDlg;
class CAutoCADDXFFileDlg;

class QWidget;

class CFileChooser {
public:
    virtual ~CFileChooser() = default;
    // The file to open, starting at `initial` (a folder and a file pattern);
    // filter in the "text|patterns|text|patterns|" form. Empty: cancelled.
    virtual std::string ChooseOpenFile(QWidget* parent, const std::string& initial, const std::string& filter) = 0;
    // The file to save as, starting at `initial`; a name typed without an
    // extension gets defaultExt, and an existing file is replaced only after
    // the user agreed. Empty: cancelled.
    virtual std::string ChooseSaveFile(QWidget* parent, const std::string& title, const std::string& initial,
                                       const std::string& filter, const std::string& defaultExt) = 0;
    // A design file to open or merge, with the preview panel and the file
    // finder (a file found there is the answer). Empty: cancelled.
    virtual std::string ChooseDesignFile(QWidget* parent, const std::string& initial, const std::string& filter) {
        return ChooseOpenFile(parent, initial, filter);
    }
    // Several files to open, in the order chosen. Empty: cancelled.
    virtual std::vector<std::string> ChooseOpenFiles(QWidget* parent, const std::string& initial,
                                                     const std::string& filter) {
        const std::string one = ChooseOpenFile(parent, initial, filter);
        return one.empty() ? std::vector<std::string>() : std::vector<std::string>{one};
    }
    // A picture file, the selected picture previewed. Empty: cancelled.
    virtual std::string ChoosePictureFile(QWidget* parent, const std::string& initial, const std::string& filter) {
        return ChooseOpenFile(parent, initial, filter);
    }
};

// The installed chooser (null: Qt's file dialogs again).
void SetFileChooser(CFileChooser* chooser);
CFileChooser& GetFileChooser();

// The exchange import dialog as Qt's non-native file dialog with the scale
// list and the option checks in a row below it; IDOK after a file was chosen
// (the choices then stored through CReadDXFFileDlg::OnFileNameOK), else IDCANCEL.
int RunQtReadDXFFileDlg(QWidget* parent, CReadDXFFileDlg& dialog);
// The AutoCAD DXF import dialog the same way, with the unit radios and the
// read-text check; the choices go to CAutoCADDXFFileDlg::OnFileNameOK.
int RunQtAutoCADDXFFileDlg(QWidget* parent, CAutoCADDXFFileDlg& dialog);
