// The string table of the plot-queue program.
#include "plotqueue/SpindrelStrings.h"

#include <utility>

std::string LoadSpindrelString(int id) {
    static const std::pair<int, const char*> s_table[] = {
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
        {IDS_SERIAL_UNSUPPORTED, "串口不支持4位数据位或1.5位停止位!"},
        {IDS_PORT_DEVICE_REASON, "设备 %s: %s"},
        {IDS_PORT_MAPPED_LINE, "端口 %s 由 %s 第 %d 行映射到该设备。"},
        {IDS_PORT_MAPPED_DEFAULT, "%2$s 中没有端口 %1$s 的映射, 按默认规则 (COMn → /dev/ttyS(n-1), LPTn → /dev/lp(n-1)) 使用该设备。"},
        {IDS_FILE_CHANGED, "绘图文件在传送时被改动, 本次传送作废, 已重新排队"},
        {IDS_PORT_NO_DEVICE, "端口 %s 没有对应的设备, 请在 %s 中映射它 (例如 COM1=/dev/ttyUSB0)。"},
    };
    for (const auto& [number, text] : s_table)
        if (number == id) return text;
    return {};
}
