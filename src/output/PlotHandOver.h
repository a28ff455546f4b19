// Writing a plot file so that the plot queue never sends half of it. The
// bytes go to "<final>.part", created exclusively and held under an exclusive
// flock; Commit syncs it, renames it to its final name and only then closes it
// (which unlocks). The queue ignores ".part" names and skips files it cannot
// lock, so it sees the plot once, complete. Destroyed without Commit, the
// ".part" file is removed.
#pragma once

#include "output/PlotOutput.h"

#include <string>

class CPlotHandOverFile : public CPlotOutput {
public:
    CPlotHandOverFile() = default;
    CPlotHandOverFile(const CPlotHandOverFile&) = delete;
    CPlotHandOverFile& operator=(const CPlotHandOverFile&) = delete;
    ~CPlotHandOverFile() override;

    // A new file "<base>.plt" in the plot folder, or "<base><k>.plt" with the
    // least k = 1, 2, ... whose name is free: a name is taken when "<name>.plt"
    // or "<name>.plt.part" exists in any letter case. Never replaces a file.
    bool CreateInFolder(const std::string& folder, const std::string& title);
    // The user's own target, replaced at Commit; refused while another program
    // holds the target locked (a plot being sent) or writes its ".part".
    bool CreateAt(const std::string& target);

    void Write(std::string_view bytes) override;
    // Sync, rename, close. False (and no file left) when any write failed or
    // the file could not be completed.
    bool Commit();
    // Removes the ".part" file.
    void Abandon();

    bool IsOpen() const { return m_fd >= 0; }
    bool HasFailed() const { return m_nError != 0; }
    // The final path (what Commit renames to, or renamed to).
    const std::string& GetPath() const { return m_strFinal; }
    // "<path>: <reason>" of the first failure.
    const std::string& GetErrorText() const { return m_strError; }

private:
    static constexpr std::size_t kWriteBlock = 64 * 1024;
    bool Fail(int error, const std::string& path);
    void Flush();
    bool OpenPart(const std::string& final, bool* nameTaken);
    void CloseAll();

    int m_fd = -1;
    int m_fdTarget = -1;  // the locked old target of CreateAt
    bool m_bInFolder = false;
    std::string m_strFolder, m_strTitle;
    std::string m_strFinal, m_strPart;
    int m_nError = 0;
    std::string m_strError;
    std::string m_buffer;
};

// "<folder>/<title>.plt" on the rule of CreateInFolder, without creating it:
// the first free name at this moment.
std::string FreePlotFileName(const std::string& folder, const std::string& title);

// The plot queue speaks the design program's language: the code of the texts
// in use (1 simplified, 2 traditional Chinese, 3 English or any other, 4 Thai)
// goes on one line to "SpindrelLanguage.ini" below the data root, through a
// temporary file renamed over it, and only when it changed. False with the
// reason when it could not be written.
bool WritePlotQueueLanguage(const std::string& dataRoot, int languageCode, std::string* error);
