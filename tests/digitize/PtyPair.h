// A pseudo-terminal pair standing in for a tablet on a serial line: the link
// opens the slave end by its name, the test writes the tablet's bytes to the
// master end; closing the master is the cable pulled.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace digitize_test {

class CPty {
public:
    CPty() {
        char name[256] = {};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0) m_strName = name;
    }
    ~CPty() {
        CloseMaster();
        if (m_slave >= 0) close(m_slave);
    }
    CPty(const CPty&) = delete;
    CPty& operator=(const CPty&) = delete;
    termios Line() const {
        termios tio{};
        tcgetattr(m_slave, &tio);
        return tio;
    }
    void Write(const std::vector<uint8_t>& bytes) const {
        ASSERT_EQ(write(m_master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // The far end goes: every open slave end is hung up.
    void CloseMaster() {
        if (m_master >= 0) close(m_master);
        m_master = -1;
    }
    int m_master = -1, m_slave = -1;
    std::string m_strName;
};

}  // namespace digitize_test
