// What the frame's dialog and print commands ask of subsystems that are built
// apart from the frame: each is empty until its subsystem installs it, and
// the command that needs it stays disabled until then.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CGStyle;

// Print kinds: the sheet a print view lays out.
enum : int {
    PRINT_NONE = 0,
    PRINT_DIGITIZER_MENU = 1,
    PRINT_GLOBAL_DATA = 2,
    PRINT_PIECE_INFO = 3,
    PRINT_SIZE_TABLE = 4,
    PRINT_PIECES = 5,
};

// The printing subsystem: one print view per kind, made on first use and kept.
class CPrintSheets {
public:
    virtual ~CPrintSheets() = default;
    // The dialog of a kind that has one (global data, piece information,
    // pieces), which hands its choices to the kind's view: 0 Cancel, 1 print,
    // 2 preview. The global data dialog offers the fabric names.
    virtual int AskChoices(int kind, const CGStyle& style, const std::vector<std::string>& fabrics) = 0;
    // One flag per size of the style from the last pieces dialog.
    virtual std::vector<int> ChosenSizes() const = 0;
    // The kind's sheet to the default printer without a dialog, or a modeless
    // preview whose own print button prints that sheet.
    virtual void PrintThroughView(int kind, bool preview) = 0;
    // The digitizer menu's grid for its next print: rows, columns, width and
    // height in 0.01 mm.
    virtual void SetDigitizerMenu(int /*rows*/, int /*columns*/, int /*width*/, int /*height*/) {}
};

struct CFrameServices {
    // The style picture bar: whether it shows, and showing or hiding it.
    std::function<bool()> isPictureBarShown;
    std::function<void(bool)> showPictureBar;
    // The safe recovery list: the backup chosen, empty on Cancel.
    std::function<std::string()> chooseBackup;
    // The photo digitizing dialog.
    std::function<void()> photoDigitizing;
    // The digitizer reading dialog, modal; the pieces are read while it is open.
    std::function<void()> readFromDigitizer;
    CPrintSheets* printSheets = nullptr;
};

CFrameServices& GetFrameServices();
