/*
 * Builds FakeSystem's files: a fresh temporary directory is the root, and every helper writes or
 * removes files at the absolute path it is given, joined to the root as text. Processes, pid files
 * and interface flags are plain files laid out like /proc, /run and /sys, for PppdRoot to read.
 * Destruction removes the directory and all it holds.
 */
#include "tests/platform/linux/fake_system.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tarimetar {

FakeSystem::FakeSystem() {
  const char* tmp = std::getenv("TMPDIR");
  // TMPDIR is used only when set and non-empty. mkdtemp fills in the six X characters in place,
  // which is why pattern's own buffer is passed and then kept as the root.
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                        "/tarimetar-sysroot-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
}

FakeSystem::~FakeSystem() {
  std::error_code error;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(root_, error);
}

void FakeSystem::Write(const std::string& path, const std::string& text) const {
  // path must begin with '/', since it is appended to the root as a string.
  const std::filesystem::path file = root_ + path;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

void FakeSystem::Remove(const std::string& path) const {
  std::filesystem::remove_all(root_ + path);
}

void FakeSystem::Peer(const std::string& name, const std::string& text) const {
  Write("/etc/ppp/peers/" + name, text);
}

void FakeSystem::Pppd(int pid, const std::vector<std::string>& args) const {
  // A pppd always has argv[0] /usr/sbin/pppd and parent 1.
  std::vector<std::string> command{"/usr/sbin/pppd"};
  command.insert(command.end(), args.begin(), args.end());
  Process(pid, 1, command);
}

void FakeSystem::Process(int pid, int parent, const std::vector<std::string>& args) const {
  std::string cmdline;
  // Each argument is followed by a NUL, as in /proc cmdline: {pppd, call} gives "pppd\0call\0".
  for (const std::string& arg : args) {
    cmdline += arg;
    cmdline += '\0';
  }
  const std::string directory = "/proc/" + std::to_string(pid);
  Write(directory + "/cmdline", cmdline);
  Write(directory + "/stat",
        std::to_string(pid) + " (a) b) S " + std::to_string(parent) + " 1 1 0 -1\n");
}

void FakeSystem::EndProcess(int pid) const { Remove("/proc/" + std::to_string(pid)); }

void FakeSystem::Interface(const std::string& name, int pid, bool up) const {
  Write("/run/" + name + ".pid", std::to_string(pid) + "\n");
  InterfaceUp(name, up);
}

void FakeSystem::InterfaceUp(const std::string& name, bool up) const {
  // The two values differ only in bit 0x1, Linux's interface-up flag.
  Write("/sys/class/net/" + name + "/flags", up ? "0x1091\n" : "0x1090\n");
}

void AddProviderPeer(const FakeSystem& system) {
  system.Peer("provider", "connect \"/usr/sbin/chat -f /etc/chatscripts/provider -T 0,77100000\"\n/dev/ttyS0\n");
  system.Write("/etc/chatscripts/provider", "'' ATZ OK ATDT\\T CONNECT ''\n");
}

void ProviderLinkUp(const FakeSystem& system) {
  AddProviderPeer(system);
  system.Pppd(5150, {"call", "provider"});
  system.Interface("ppp0", 5150, true);
}

}  // namespace tarimetar
