// A scratch folder for tests that touch the disk, removed with everything in
// it when the test ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The constructor makes a uniquely named folder, the helpers read and write files below it by
// relative name, and the destructor deletes the whole tree. Copying is disabled because two owners
// would delete the same folder.
class CTempDir {
public:
    CTempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vl-test-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the string holds the real path afterwards.
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a scratch folder");
        m_path = tmpl;
    }
    ~CTempDir() {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(m_path, ec);
    }
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    std::string Path(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& Root() const { return m_path; }

    void WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path m_path;
};
