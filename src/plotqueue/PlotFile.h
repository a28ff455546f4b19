// Plot files as the queue sees them: which names qualify, the test opening of the
// folder scan and the open file of a running send. Writers of plot files follow one
// protocol: write "name.plt.part" under an exclusive flock, rename it to "name.plt"
// and only then unlock; a file that cannot be locked is still being written.
#pragma once

#include <string>

// ".plt" or ".tmp" in any letter case, or no extension at all (the extension is the
// part of the name from its last dot, as the system's path splitting gives it).
bool IsPlotFileName(const std::string& name);

// The file name and extension without the folder.
std::string PlotFileTitle(const std::string& path);

// True for an existing regular file (a symbolic link counts as its target) that no
// writer holds locked: it is locked exclusively without waiting, then closed again.
bool TestOpenPlotFile(const std::string& path);

// What makes a plot file the same file: its device and inode, size and change times
// as a send began with them.
struct CPlotFileIdentity {
    unsigned long long m_nDevice = 0, m_nInode = 0;
    long long m_nSize = -1;
    long long m_nModified = 0, m_nChanged = 0;  // nanoseconds
    bool operator==(const CPlotFileIdentity&) const = default;
};

// The identity the path names now; an empty one (size -1) when nothing is there.
CPlotFileIdentity PlotFileIdentityOf(const std::string& path);

// The data file of a send: open for reading under a shared flock, so a writer keeping
// to the protocol cannot start a new version of it meanwhile.
class CPlotFile {
public:
    enum EOpen { Opened, Missing, Locked };

    CPlotFile() = default;
    CPlotFile(const CPlotFile&) = delete;
    CPlotFile& operator=(const CPlotFile&) = delete;
    ~CPlotFile() { Close(); }

    EOpen Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    long long Length() const { return m_nLength; }
    // The file as it was opened.
    const CPlotFileIdentity& Identity() const { return m_identity; }

private:
    int m_fd = -1;
    long long m_nLength = 0;
    CPlotFileIdentity m_identity;
};
