#pragma once
// Files without read permission. Root reads them all the same, so while a WithoutFileOverride lives the
// calling thread drops the capabilities that let root past file permissions (they stay permitted and come
// back when it ends); for an ordinary user it changes nothing.
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace testing_support {

class WithoutFileOverride {
public:
    WithoutFileOverride() {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0) throw std::runtime_error("capget");
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            lowered[cap / 32].effective &= ~(1u << (cap % 32));
        }
        if (::syscall(SYS_capset, &m_header, lowered) != 0) throw std::runtime_error("capset");
    }
    ~WithoutFileOverride() { ::syscall(SYS_capset, &m_header, m_saved); }
    WithoutFileOverride(const WithoutFileOverride&) = delete;
    WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
};

// Takes every permission away from an existing file or folder.
inline void MakeUnreadable(const std::string& path) {
    if (::chmod(path.c_str(), 0) != 0) throw std::runtime_error("cannot chmod " + path);
}

}  // namespace testing_support
