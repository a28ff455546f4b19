/*
 * Turns an entered code into a PBKDF2 digest and compares it with the one in a lock file, which a
 * terminal command writes. WriteSettingsLock and ParseLock share one format, a line of five fields
 * separated by blanks: magic, kind, iteration count, salt and digest. The guards at the end first
 * look for a lock file and then open a dialog, whose OnOK passes the entry to
 * CheckSettingsPassword. The file is looked up and read again at each check, so a new lock takes
 * effect without a restart.
 */
#include "settings/SettingsPassword.h"

#include "platform/AppFolders.h"
#include "platform/File.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace {

constexpr UINT IDS_WRONG_PASSWORD = 20023;  // "输入的口令不对,请重新输入"
constexpr const char* kLockMagic = "VLLOCK1";
constexpr const char* kLockKind = "pbkdf2-sha256";
// The count for new locks. Each file carries its own count, so changing this leaves existing locks
// usable, but it must stay between kMinIterations and kMaxIterations or ParseLock would refuse the
// files written with it.
constexpr int kIterations = 100000;
// Bounds of what a lock file may ask for: fewer is too weak to accept, more
// would hang the guard.
constexpr long kMinIterations = 1000;
constexpr long kMaxIterations = 10000000;
// ParseLock demands exactly this many salt bytes and kDigestBytes of digest, so changing either
// makes existing lock files count as damaged.
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kDigestBytes = 32;
// A lock file is one short line; anything longer is damaged.
constexpr std::streamsize kMaxLockBytes = 512;

// Complete only after ParseLock has returned true; after a false it may be partly filled.
struct CLock {
    long iterations = 0;
    std::vector<unsigned char> salt;
    std::vector<unsigned char> digest;
};

// Two lower-case digits for each byte, high half first: 63 becomes "3f". FromHex accepts no
// capitals, so the case matters.
std::string ToHex(const unsigned char* bytes, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// Checking the length first keeps both indices inside the text. "3f" gives 3 * 16 + 15 = 63. On a
// bad digit the output keeps the bytes read so far, so use it only after true.
bool FromHex(const std::string& text, std::size_t size, std::vector<unsigned char>* out) {
    if (text.size() != size * 2) return false;
    const auto nibble = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    out->clear();
    for (std::size_t i = 0; i < size; ++i) {
        const int hi = nibble(text[2 * i]), lo = nibble(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out->push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return true;
}

bool Derive(const std::string& code, const std::vector<unsigned char>& salt, long iterations,
            std::array<unsigned char, kDigestBytes>* digest) {
    return PKCS5_PBKDF2_HMAC(code.data(), static_cast<int>(code.size()), salt.data(), static_cast<int>(salt.size()),
                             static_cast<int>(iterations), EVP_sha256(), static_cast<int>(digest->size()),
                             digest->data()) == 1;
}

// Tells only that something is at the path, not that it can be read. A lock file that exists but
// cannot be opened therefore counts as damaged and not as absent.
bool FileExists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// False for a missing, unreadable or malformed file.
bool ParseLock(const std::string& path, CLock* lock) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Room for one byte over the limit tells a file of exactly 512 bytes, which is accepted, from
    // a longer one, which is not.
    std::string text(static_cast<std::size_t>(kMaxLockBytes) + 1, '\0');
    in.read(text.data(), kMaxLockBytes + 1);
    // A short file ends the read early and sets the stream's fail state, which is normal here; the
    // number of bytes received decides.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.empty() || text.size() > static_cast<std::size_t>(kMaxLockBytes)) return false;
    std::istringstream fields(text);
    std::string magic, kind, iterations, salt, digest, extra;
    // Exactly five fields: a missing one fails the first test, a sixth the second.
    if (!(fields >> magic >> kind >> iterations >> salt >> digest) || (fields >> extra)) return false;
    if (magic != kLockMagic || kind != kLockKind) return false;
    // Digits only and at most nine of them, so the largest value, 999999999, fits a 32-bit long
    // and std::stol cannot throw. The bounds are checked after that.
    if (iterations.empty() || iterations.size() > 9 ||
        iterations.find_first_not_of("0123456789") != std::string::npos)
        return false;
    lock->iterations = std::stol(iterations);
    if (lock->iterations < kMinIterations || lock->iterations > kMaxIterations) return false;
    return FromHex(salt, kSaltBytes, &lock->salt) && FromHex(digest, kDigestBytes, &lock->digest);
}

// Reads one line from the terminal with echo off (when stdin is one).
bool ReadHidden(const char* prompt, std::string* line) {
    std::cerr << prompt << std::flush;
    termios old{};
    // With input from a pipe or a file there is no echo to switch off, and the line is read as it
    // is.
    const bool tty = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    const bool ok = static_cast<bool>(std::getline(std::cin, *line));
    // Comes before the return whether or not a line was read, or the terminal would stay without
    // echo after the command.
    if (tty) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
    std::cerr << '\n';  // the typed line was not echoed
    return ok;
}

}  // namespace

// The first existing file wins, even if it is damaged. An empty folder is skipped, since its path
// would otherwise be relative to the working directory.
std::string ActiveSettingsLockFile(const std::string& programFolder, const std::string& dataRoot) {
    for (const std::string* folder : {&programFolder, &dataRoot}) {
        if (folder->empty()) continue;
        const std::string path = *folder + "Ini/" + kSettingsLockFileName;
        if (FileExists(path)) return path;
    }
    return {};
}

std::string ActiveSettingsLockFile() { return ActiveSettingsLockFile(GetProgramFolder(), GetDataRoot()); }

ESettingsLock ReadSettingsLock(const std::string& lockFile) {
    if (!FileExists(lockFile)) return ESettingsLock::none;
    CLock lock;
    return ParseLock(lockFile, &lock) ? ESettingsLock::valid : ESettingsLock::damaged;
}

// A missing file accepts any entry, while a damaged file or a failed derivation refuses it. The
// entry's form is not checked, as a wrong length just gives another digest.
bool CheckSettingsPassword(const std::string& entry, const std::string& lockFile) {
    if (!FileExists(lockFile)) return true;
    CLock lock;
    if (!ParseLock(lockFile, &lock)) return false;
    std::array<unsigned char, kDigestBytes> digest{};
    if (!Derive(entry, lock.salt, lock.iterations, &digest)) return false;
    return CRYPTO_memcmp(digest.data(), lock.digest.data(), kDigestBytes) == 0;
}

bool CheckSettingsPassword(const std::string& entry) { return CheckSettingsPassword(entry, ActiveSettingsLockFile()); }

bool SettingsPasswordRequired() { return !ActiveSettingsLockFile().empty(); }

// The code is text, so leading zeros count: "00042" is valid and "42" is not.
bool IsValidSettingsPassword(const std::string& code) {
    return code.size() == kSettingsPasswordDigits && code.find_first_not_of("0123456789") == std::string::npos;
}

bool WriteSettingsLock(const std::string& code, const std::string& repeated, const std::string& lockFile,
                       std::string* error) {
    const auto fail = [error](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (!IsValidSettingsPassword(code)) return fail("the code must be exactly five digits");
    if (code != repeated) return fail("the two entries differ");
    // A new salt for each lock, so the same code gives a different line every time.
    std::vector<unsigned char> salt(kSaltBytes);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) return fail("no random salt available");
    std::array<unsigned char, kDigestBytes> digest{};
    if (!Derive(code, salt, kIterations, &digest)) return fail("the digest could not be computed");
    const std::string line = std::string(kLockMagic) + ' ' + kLockKind + ' ' + std::to_string(kIterations) + ' ' +
                             ToHex(salt.data(), salt.size()) + ' ' + ToHex(digest.data(), digest.size()) + '\n';
    try {
        CAtomicSaveFile file(lockFile);
        // Before any byte is written: only the owner reads the digest.
        ::chmod(file.GetFilePath().c_str(), 0600);
        file.Write(line.data(), static_cast<UINT>(line.size()));
        file.Commit();
        ::chmod(lockFile.c_str(), 0600);
    } catch (const CFileException& e) {
        if (error) *error = e.what();
        return false;
    }
    return true;
}

int RunSetSettingsPasswordCommand() {
    std::string first, second;
    if (!ReadHidden("New settings password (five digits): ", &first) ||
        !ReadHidden("Type it again: ", &second)) {
        std::cerr << "vl-gtz: no password given; nothing changed\n";
        return 1;
    }
    std::string error;
    // The "Ini" folder must exist before the lock file can be written there.
    if (!CreateDataFolders(&error)) {
        std::cerr << "vl-gtz: " << error << '\n';
        return 1;
    }
    const std::string path = DataFilePath("Ini", kSettingsLockFileName);
    if (!WriteSettingsLock(first, second, path, &error)) {
        std::cerr << "vl-gtz: " << error << "; nothing changed\n";
        return 1;
    }
    std::cerr << "vl-gtz: settings password stored in " << path << '\n';
    const std::string active = ActiveSettingsLockFile();
    // When the program folder has its own lock, the code just stored is not the one the guards
    // check, so the user is told.
    if (active != path) std::cerr << "vl-gtz: note: " << active << " takes precedence over it\n";
    return 0;
}

// ---- the two dialogs ----------------------------------------------------------

void CSettingsPasswordDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_ENTRY, m_strEntry); }

void CSettingsPasswordDlg::OnOK() {
    // Moves the text from the control into m_strEntry; if that fails, the dialog stays open.
    if (!UpdateData(TRUE)) return;
    // A wrong entry is not reported: the guarded action simply does not happen.
    EndDialog(CheckSettingsPassword(m_strEntry) ? IDOK : IDCANCEL);
}

void CPasswordDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_ENTRY, m_strEntry);
    // Cut only when reading from the control. A cut entry still has ten characters, so it cannot
    // turn into a five-digit code.
    if (pDX->m_bSaveAndValidate && m_strEntry.size() > kMaxEntry) m_strEntry.resize(kMaxEntry);
}

void CPasswordDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (!CheckSettingsPassword(m_strEntry)) {
        VLMessageBox(LoadResString(IDS_WRONG_PASSWORD), MB_OK | MB_ICONWARNING);
        // Returning without EndDialog keeps the dialog open for another try.
        return;
    }
    EndDialog(IDOK);
}

// Without a lock file no dialog appears. Otherwise only IDOK lets the caller go on, so a wrong
// entry and Cancel look the same to it.
bool AskSettingsPassword() {
    if (!SettingsPasswordRequired()) return true;
    CSettingsPasswordDlg dlg;
    return dlg.DoModal() == IDOK;
}

// Differs from AskSettingsPassword in its dialog, which allows repeated tries until the code is
// right or the user cancels.
bool AskLockPassword() {
    if (!SettingsPasswordRequired()) return true;
    CPasswordDlg dlg;
    return dlg.DoModal() == IDOK;
}
