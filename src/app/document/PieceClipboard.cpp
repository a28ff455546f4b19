#include "app/document/PieceClipboard.h"

#include "platform/AppFolders.h"

#include <filesystem>
#include <system_error>

std::string PieceClipScratchPath() {
    std::string root = GetDataRoot();
    if (!root.empty() && root.back() != '/') root += '/';
    return root + kPieceClipFileName;
}

std::string MakePieceClipBlock(const std::string& path) {
    if (path.empty() || path.size() >= kPieceClipBlockSize || path.find('\0') != std::string::npos) return {};
    std::string block(kPieceClipBlockSize, '\0');
    block.replace(0, path.size(), path);
    return block;
}

bool ParsePieceClipBlock(const std::string& block, std::string* path) {
    const std::size_t limit = block.size() < kPieceClipBlockSize ? block.size() : kPieceClipBlockSize;
    const std::size_t end = block.find('\0');
    if (end == std::string::npos || end >= limit || end == 0) return false;
    std::string named = block.substr(0, end);
    const std::size_t slash = named.rfind('/');
    const std::string name = slash == std::string::npos ? named : named.substr(slash + 1);
    if (name != kPieceClipFileName) return false;
    *path = std::move(named);
    return true;
}

bool IsPieceClipFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::status(path, error));
}
