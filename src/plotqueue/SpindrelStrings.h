// The string table of the plot-queue program: every message, column and list text
// it shows, looked up by number. Texts are UTF-8.
#pragma once

#include <string>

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
};

// The text of a string; empty for an unknown number.
std::string LoadSpindrelString(int id);
