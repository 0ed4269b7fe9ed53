/*
 * Builds and updates the fake system's files under root_ by appending each absolute path to the
 * root string. Prepare lays out the directories plus the static files of each peer. Write is the
 * single way any file is made: it writes a hidden temporary file next to the target and renames it
 * over the target. Process, InterfaceFlags and InterfaceCounters build /proc and /sys/class/net
 * content on top of Write.
 */
#include "sim/fake_root.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tarimetar::sim {

namespace fs = std::filesystem;

std::string PeerFileText(const PeerDefinition& peer) {
  std::string text = "# dial-up peer of the simulated system\n";
  text += "connect \"/usr/sbin/chat -v -r " + FakeRoot::ReportFile(peer.name) + " -f /etc/chatscripts/" +
          peer.name + " -T " + peer.number + "\"\n";
  text += "/dev/" + peer.device + "\n115200\nnoauth\ndefaultroute\n";
  if (peer.demand) text += "demand\nidle 120\n";
  if (peer.multilink) text += "multilink\n";
  return text;
}

// The C escape "\\T" puts \T into the file, which chat replaces with the number given by -T.
std::string ChatScriptText() {
  return "ABORT BUSY\n"
         "ABORT 'NO CARRIER'\n"
         "REPORT CONNECT\n"
         "'' ATZ\n"
         "OK ATDT\\T\n"
         "CONNECT ''\n";
}

bool FakeRoot::Prepare(const std::vector<PeerDefinition>& peers, std::string& error) const {
  for (const char* directory : {"/proc", "/run/lock", "/sys/class/net", "/var/log", "/etc/chatscripts"}) {
    std::error_code failed;
    fs::create_directories(root_ + directory, failed);
    if (failed) {
      error = "cannot make " + root_ + directory + ": " + failed.message();
      return false;
    }
  }
  // From here on, && stops at the first failed write and skips all later files.
  bool written = Write("/etc/ppp/options", "lock\n") && Write("/usr/sbin/pppd", "") &&
                 Write("/usr/sbin/chat", "") && Write(ControlDirectory() + "/.keep", "");
  for (const PeerDefinition& peer : peers) {
    written = written && Write("/etc/ppp/peers/" + peer.name, PeerFileText(peer)) &&
              Write("/etc/chatscripts/" + peer.name, ChatScriptText()) && Write("/dev/" + peer.device, "");
  }
  // The message names only the root, not the file that failed.
  if (!written) error = "cannot write the fake system under " + root_;
  return written;
}

bool FakeRoot::Write(const std::string& path, const std::string& text) const {
  const fs::path file = root_ + path;
  std::error_code failed;
  // A failure to create the parent is not reported here; it shows up when the stream below cannot
  // open.
  fs::create_directories(file.parent_path(), failed);
  // Hidden, so that no reader of the directory takes it for an entry.
  const fs::path temporary =
      file.parent_path() / ("." + file.filename().string() + ".new" + std::to_string(::getpid()));
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  // Within one filesystem, rename swaps the file in one step, so a reader sees either the old
  // content or the new.
  fs::rename(temporary, file, failed);
  if (failed) fs::remove(temporary, failed);
  return !failed;
}

// This removes whole directories too, such as /proc/PID. Errors, including a missing path, are
// ignored.
void FakeRoot::Remove(const std::string& path) const {
  std::error_code ignored;
  fs::remove_all(root_ + path, ignored);
}

bool FakeRoot::Exists(const std::string& path) const {
  std::error_code ignored;
  // An error while checking counts as the path not existing.
  return fs::exists(root_ + path, ignored);
}

bool FakeRoot::Process(int pid, int parent, const std::vector<std::string>& args) const {
  std::string cmdline;
  for (const std::string& arg : args) {
    cmdline += arg;
    // This matches the kernel's layout: {"/usr/sbin/pppd","call","isp"} becomes
    // "/usr/sbin/pppd\0call\0isp\0".
    cmdline += '\0';
  }
  const std::string directory = "/proc/" + std::to_string(pid);
  // The stat name is the last part of argv[0], so this gives lines like "20040 (pppd) S 1 1 1 0
  // -1".
  const std::string name = fs::path(args.empty() ? "" : args.front()).filename().string();
  // The parent first: a process is looked at by its command line.
  return Write(directory + "/stat",
               std::to_string(pid) + " (" + name + ") S " + std::to_string(parent) + " 1 1 0 -1\n") &&
         Write(directory + "/cmdline", cmdline);
}

bool FakeRoot::InterfaceFlags(const std::string& name, bool up) const {
  // The two values differ only in bit 0x1, which is IFF_UP.
  return Write("/sys/class/net/" + name + "/flags", up ? "0x1091\n" : "0x1090\n");
}

bool FakeRoot::InterfaceCounters(const std::string& name, std::uint64_t rx, std::uint64_t tx) const {
  // Each counter file holds a decimal number and a newline, as sysfs shows it.
  const std::string directory = "/sys/class/net/" + name + "/statistics/";
  return Write(directory + "rx_bytes", std::to_string(rx) + "\n") &&
         Write(directory + "tx_bytes", std::to_string(tx) + "\n");
}

}  // namespace tarimetar::sim
