// The string table of the plot-queue program: every message, column, list and
// dialog text it shows, looked up by number, in the language the design
// program last chose: Chinese when it speaks Chinese, English otherwise. The
// design program leaves its choice in "SpindrelLanguage.ini" below the data
// root (one line: the code of its texts, 1 simplified and 2 traditional
// Chinese, 3 English or any other, 4 Thai). Texts are UTF-8.
#pragma once

#include <string>
#include <string_view>

enum : int {
    IDS_PARITY_EVEN = 33777,
    IDS_PARITY_ODD = 33778,
    IDS_PARITY_NONE = 33779,
    IDS_PARITY_MARK = 33780,
    IDS_PARITY_SPACE = 33781,
    IDS_DELETE_QUESTION = 33784,
    IDS_COLUMN_FILE = 33785,
    IDS_COLUMN_STATE = 33786,
    IDS_CAPTION = 33787,
    IDS_EXIT_QUESTION = 33788,
    IDS_NO_PORT = 33789,
    IDS_PORT_OPEN_FAILED = 33790,
    IDS_SENDING = 33791,
    IDS_WAITING = 33792,
    IDS_PAUSED = 33793,
    IDS_NO_DATA_FOLDER = 33795,
    // Texts of our own for what the port layer of this platform adds.
    IDS_SEND_FAILED = 33796,
    IDS_SERIAL_UNSUPPORTED = 33797,
    // Why a port did not open: the device and the system's reason, and where the
    // device came from (printf forms).
    IDS_PORT_DEVICE_REASON = 33798,
    IDS_PORT_MAPPED_LINE = 33799,
    IDS_PORT_MAPPED_DEFAULT = 33800,
    IDS_PORT_NO_DEVICE = 33801,
    // A send whose file changed under it: not sent, queued again.
    IDS_FILE_CHANGED = 58205,
    // The settings dialogs' buttons, captions and labels.
    IDS_BUTTON_OK = 58240,
    IDS_BUTTON_CANCEL = 58241,
    IDS_COMM_SETUP_CAPTION = 58242,
    IDS_DATA_DIR_CAPTION = 58243,
    IDS_LABEL_BAUD = 58244,
    IDS_LABEL_DATA_BITS = 58245,
    IDS_LABEL_PARITY = 58246,
    IDS_LABEL_STOP_BITS = 58247,
    IDS_LABEL_FLOW = 58248,
    IDS_LABEL_PORT = 58249,
    // The main window's menus: English ones underline a letter of their
    // words, the Chinese window keeps the keys in brackets.
    IDS_MENU_FILE = 62800,
    IDS_MENU_OPEN = 62801,
    IDS_MENU_DELETE = 62802,
    IDS_MENU_SEND_AGAIN = 62803,
    IDS_MENU_EXIT = 62804,
    IDS_MENU_OPTION = 62805,
    IDS_MENU_COMM_SETUP = 62806,
    IDS_MENU_DATA_DIR = 62807,
    IDS_MENU_HELP = 62808,
    IDS_MENU_ABOUT = 62809,
};

// The text of a string in the current language; empty for an unknown number.
std::string LoadSpindrelString(int id);

// The language of the texts: Chinese (the default, as the design program's)
// or English.
void SetSpindrelChinese(bool chinese);
bool IsSpindrelChinese();
// Whether the design program's choice, as its file holds it, is Chinese: a
// missing, empty or damaged file leaves the default (Chinese).
bool LanguageTextIsChinese(std::string_view text);
// Reads the choice from the file (at most its first 64 bytes) and sets it.
void LoadSpindrelLanguage(const std::string& path);
