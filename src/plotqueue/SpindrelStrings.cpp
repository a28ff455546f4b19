// The string table of the plot-queue program.
#include "plotqueue/SpindrelStrings.h"

#include <atomic>
#include <cstdio>
#include <utility>

namespace {

// Keeps the texts of both languages in two tables and hands them out by number, with this one flag
// choosing the table. LoadSpindrelLanguage reads a small file, LanguageTextIsChinese judges its
// content, and the result lands in the flag. LoadSpindrelString then looks at the flag on each
// call, so a switch affects later lookups only and strings already fetched keep their language.
// Until the flag is set, texts come out Chinese. It is atomic, so a lookup on one thread may
// overlap a change on another.
std::atomic<bool> g_chinese{true};

using CTextRow = std::pair<int, const char*>;

// Walks the rows in order and returns the first match, so a duplicate number further down would
// never be reached. The array size N is deduced from the table, so adding a row needs no count to
// be updated. The result is null for an unknown number, otherwise a string literal that lives as
// long as the program.
template <std::size_t N>
const char* FindText(const CTextRow (&table)[N], int id) {
    for (const auto& [number, text] : table)
        if (number == id) return text;
    return nullptr;
}

// Texts with % are printf forms: their arguments must agree in type and order with the English row
// of the same number, because the caller does not know which table answered. Where the sentence
// needs another order, positions such as %2$s and %1$s name the argument instead.
const char* ChineseText(int id) {
    static const CTextRow s_table[] = {
        {IDS_PARITY_EVEN, "偶校验"},
        {IDS_PARITY_ODD, "奇校验"},
        {IDS_PARITY_NONE, "无"},
        {IDS_PARITY_MARK, "标记"},
        {IDS_PARITY_SPACE, "空"},
        {IDS_DELETE_QUESTION, "真的要删除该项绘图吗?"},
        {IDS_COLUMN_FILE, "File name"},
        {IDS_COLUMN_STATE, "State"},
        {IDS_CAPTION, "Spindrel"},
        {IDS_EXIT_QUESTION, "绘图没有全部完成,要保存绘图文件吗?"},
        {IDS_NO_PORT, "没有配置通讯口,请配置通讯口!"},
        {IDS_PORT_OPEN_FAILED, "通讯口不能打开!"},
        {IDS_SENDING, "正在传送数据..."},
        {IDS_WAITING, "等待"},
        {IDS_PAUSED, "暂停"},
        {IDS_NO_DATA_FOLDER, "没有选择数据目录!"},
        {IDS_SEND_FAILED, "绘图传送失败,已暂停!"},
        {IDS_SERIAL_UNSUPPORTED, "串口不支持4位数据位, 1.5位停止位只用于5位数据位!"},
        {IDS_PORT_DEVICE_REASON, "设备 %s: %s"},
        {IDS_PORT_MAPPED_LINE, "端口 %s 由 %s 第 %d 行映射到该设备。"},
        {IDS_PORT_MAPPED_DEFAULT,
         "%2$s 中没有端口 %1$s 的映射, 按默认规则 (COMn → /dev/ttyS(n-1), LPTn → /dev/lp(n-1)) 使用该设备。"},
        {IDS_FILE_CHANGED, "绘图文件在传送时被改动, 本次传送作废, 已重新排队"},
        {IDS_PORT_NO_DEVICE, "端口 %s 没有对应的设备, 请在 %s 中映射它 (例如 COM1=/dev/ttyUSB0)。"},
        {IDS_BUTTON_OK, "确定(&O)"},
        {IDS_BUTTON_CANCEL, "取消(&C)"},
        {IDS_COMM_SETUP_CAPTION, "通讯设置"},
        {IDS_DATA_DIR_CAPTION, "数据目录"},
        {IDS_LABEL_BAUD, "波特率(&B)"},
        {IDS_LABEL_DATA_BITS, "数据位(&D)"},
        {IDS_LABEL_PARITY, "校    验(&H)"},
        {IDS_LABEL_STOP_BITS, "停止位(&S)"},
        {IDS_LABEL_FLOW, "流控制(&L)"},
        {IDS_LABEL_PORT, "端    口(&P)"},
        {IDS_MENU_FILE, "File(&P)"},
        {IDS_MENU_OPEN, "Open(&O)...\tCtrl+O"},
        {IDS_MENU_DELETE, "Delete(&D)"},
        {IDS_MENU_SEND_AGAIN, "Send Again(&S)"},
        {IDS_MENU_EXIT, "Exit(&X)"},
        {IDS_MENU_OPTION, "Option(&O)"},
        {IDS_MENU_COMM_SETUP, "Communication Setup(&C)"},
        {IDS_MENU_DATA_DIR, "Date Dir(&D)"},
        {IDS_MENU_HELP, "Help(&H)"},
        {IDS_MENU_ABOUT, "About Spindrel(&A)..."},
    };
    return FindText(s_table, id);
}

// Needs a row for each number in the Chinese table: there is no fallback between the two, so a
// number present in one only yields an empty string in the other language.
const char* EnglishText(int id) {
    static const CTextRow s_table[] = {
        {IDS_PARITY_EVEN, "Even"},
        {IDS_PARITY_ODD, "Odd"},
        {IDS_PARITY_NONE, "None"},
        {IDS_PARITY_MARK, "Mark"},
        {IDS_PARITY_SPACE, "Space"},
        {IDS_DELETE_QUESTION, "Delete this plot?"},
        {IDS_COLUMN_FILE, "File name"},
        {IDS_COLUMN_STATE, "State"},
        {IDS_CAPTION, "Spindrel"},
        {IDS_EXIT_QUESTION, "Not every plot has been sent. Keep the plot files?"},
        {IDS_NO_PORT, "No port is set up: please set up a port!"},
        {IDS_PORT_OPEN_FAILED, "The port cannot be opened!"},
        {IDS_SENDING, "Sending data..."},
        {IDS_WAITING, "Waiting"},
        {IDS_PAUSED, "Paused"},
        {IDS_NO_DATA_FOLDER, "No data folder was chosen!"},
        {IDS_SEND_FAILED, "The plot could not be sent and is paused!"},
        {IDS_SERIAL_UNSUPPORTED, "The serial port takes no 4 data bits, and 1.5 stop bits only with 5 data bits!"},
        {IDS_PORT_DEVICE_REASON, "Device %s: %s"},
        {IDS_PORT_MAPPED_LINE, "Port %s is mapped to this device by %s, line %d."},
        {IDS_PORT_MAPPED_DEFAULT,
         "%2$s maps no device to port %1$s: the default rule (COMn → /dev/ttyS(n-1), LPTn → /dev/lp(n-1)) gives "
         "this device."},
        {IDS_FILE_CHANGED, "The plot file changed while it was sent: that send is void and the file is queued again"},
        {IDS_PORT_NO_DEVICE, "Port %s has no device: map it in %s (for example COM1=/dev/ttyUSB0)."},
        {IDS_BUTTON_OK, "&OK"},
        {IDS_BUTTON_CANCEL, "&Cancel"},
        {IDS_COMM_SETUP_CAPTION, "Communication Setup"},
        {IDS_DATA_DIR_CAPTION, "Data Folder"},
        {IDS_LABEL_BAUD, "&Baud rate"},
        {IDS_LABEL_DATA_BITS, "&Data bits"},
        {IDS_LABEL_PARITY, "P&arity"},
        {IDS_LABEL_STOP_BITS, "&Stop bits"},
        {IDS_LABEL_FLOW, "F&low control"},
        {IDS_LABEL_PORT, "&Port"},
        {IDS_MENU_FILE, "&File"},
        {IDS_MENU_OPEN, "&Open...\tCtrl+O"},
        {IDS_MENU_DELETE, "&Delete"},
        {IDS_MENU_SEND_AGAIN, "&Send Again"},
        {IDS_MENU_EXIT, "E&xit"},
        {IDS_MENU_OPTION, "&Option"},
        {IDS_MENU_COMM_SETUP, "&Communication Setup"},
        {IDS_MENU_DATA_DIR, "&Data Dir"},
        {IDS_MENU_HELP, "&Help"},
        {IDS_MENU_ABOUT, "&About Spindrel..."},
    };
    return FindText(s_table, id);
}

}  // namespace

// Reads the flag once per call and copies the text, so the caller owns the result. The null of an
// unknown number must be caught here, since a std::string cannot be built from a null pointer.
std::string LoadSpindrelString(int id) {
    const char* text = g_chinese.load() ? ChineseText(id) : EnglishText(id);
    return text ? text : std::string();
}

void SetSpindrelChinese(bool chinese) { g_chinese.store(chinese); }

bool IsSpindrelChinese() { return g_chinese.load(); }

// Accepts one or two digits followed by nothing but blanks and line ends; whatever breaks that
// form counts as Chinese. "3" and a line end gives false, while "3x", " 3" and an empty text give
// true.
bool LanguageTextIsChinese(std::string_view text) {
    // One line: the code, then at most blanks and a line end.
    std::size_t at = 0;
    int code = 0, digits = 0;
    // Stopping after three digits keeps the number small however long the digit run is, so it
    // cannot overflow.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 3; ++at, ++digits)
        code = code * 10 + (text[at] - '0');
    // No digit means no code, and a third digit means the number is too long: "003" is rejected
    // here although its value is 3, while "03" passes.
    if (digits == 0 || digits == 3) return true;
    for (; at < text.size(); ++at)
        if (text[at] != ' ' && text[at] != '\t' && text[at] != '\r' && text[at] != '\n') return true;
    // 3 English, 4 Thai: English; 1 and 2 Chinese; no other code is written.
    return code < 3 || code > 4;
}

// A file that cannot be opened leaves the text empty, which ends in Chinese. The flag is set in
// every case, so a call also replaces an earlier choice.
void LoadSpindrelLanguage(const std::string& path) {
    std::string text;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[64];
        // A full buffer is taken as too long, so 63 bytes is the longest content that is judged;
        // from 64 on, the "x" put in its place has no digit and selects Chinese.
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
        std::fclose(file);
        // A longer file is no file of this kind.
        text = n < sizeof buffer ? std::string(buffer, n) : std::string("x");
    }
    SetSpindrelChinese(text.empty() || LanguageTextIsChinese(text));
}
