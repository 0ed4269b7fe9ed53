#include "platform/linux/pppd/links.h"

#include <dirent.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <tuple>

namespace tarimetar {
namespace {

constexpr unsigned long kInterfaceUp = 0x1;  // IFF_UP
constexpr std::size_t kMaxInterfaceName = 15;

std::optional<int> ParseNumber(std::string_view text) {
  if (text.empty() || text.size() > 9 ||
      text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::optional<int> ParsePid(std::string_view text) {
  const std::optional<int> pid = ParseNumber(text);
  return pid && *pid > 0 ? pid : std::nullopt;
}

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  const std::size_t start = text.find_first_not_of(kSpace);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(kSpace) - start + 1);
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

bool IsInterfaceName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxInterfaceName && name != "." && name != ".." &&
         name.find('/') == std::string_view::npos;
}

// "ppp12" -> 12; names of other forms sort after every pppN.
int UnitOf(const std::string& interfaceName) {
  const std::optional<int> unit =
      interfaceName.rfind("ppp", 0) == 0 ? ParseNumber(interfaceName.substr(3)) : std::nullopt;
  return unit.value_or(1 << 30);
}

std::vector<std::string> SplitCmdline(const std::string& cmdline) {
  std::vector<std::string> args;
  std::size_t start = 0;
  while (start < cmdline.size()) {
    std::size_t end = cmdline.find('\0', start);
    if (end == std::string::npos) end = cmdline.size();
    args.push_back(cmdline.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

std::string ProgramName(const std::vector<std::string>& args) {
  if (args.empty()) return {};
  const std::size_t slash = args[0].rfind('/');
  return args[0].substr(slash == std::string::npos ? 0 : slash + 1);
}

bool IsPppd(const std::vector<std::string>& args) { return ProgramName(args) == "pppd"; }

// chat, or a shell running a command line as pppd runs its connect script.
bool IsScript(const std::vector<std::string>& args) {
  const std::string program = ProgramName(args);
  const bool shell = program.size() >= 2 && program.substr(program.size() - 2) == "sh";
  return program == "chat" || (shell && args.size() >= 3 && args[1] == "-c");
}

std::string EntryNameOf(const PppdOptions& options, const std::string& linkName,
                        const std::string& interfaceName) {
  for (const std::string* name : {&options.call, &options.linkname, &options.ipparam, &linkName,
                                  &interfaceName}) {
    if (!name->empty()) return *name;
  }
  return "pppd";
}

bool Before(const PppdLink& a, const PppdLink& b) {
  const bool aDialing = a.interfaceName.empty();
  const bool bDialing = b.interfaceName.empty();
  return std::make_tuple(aDialing, UnitOf(a.interfaceName), a.interfaceName, a.pid) <
         std::make_tuple(bDialing, UnitOf(b.interfaceName), b.interfaceName, b.pid);
}

// A link without an interface of its own that joins the bundle of a
// connection of the same entry.
bool JoinsBundle(const PppdLink& link, const PppdConnection& bundle) {
  return link.interfaceName.empty() && !bundle.link.interfaceName.empty() &&
         link.entryName == bundle.link.entryName &&
         (link.options.multilink || bundle.link.options.multilink);
}

// The names in a directory, read with readdir: the scan runs every second,
// and a directory_iterator builds a path object per entry.
void ForEachEntryName(const std::string& directory,
                      const std::function<void(std::string_view)>& visit) {
  DIR* listing = ::opendir(directory.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) visit(entry->d_name);
  ::closedir(listing);
}

std::vector<int> ProcessIds(const std::string& proc) {
  std::vector<int> pids;
  ForEachEntryName(proc, [&pids](std::string_view name) {
    if (const std::optional<int> pid = ParsePid(name)) pids.push_back(*pid);
  });
  return pids;
}

}  // namespace

std::vector<PppdConnection> PppdScanner::Scan() const {
  const auto now = std::chrono::steady_clock::now();
  if (reuseWindow_.count() > 0 && lastScanAt_ && now - *lastScanAt_ < reuseWindow_) return lastScan_;
  lastScan_ = ScanNow();
  lastScanAt_ = now;
  return lastScan_;
}

std::vector<PppdConnection> PppdScanner::ScanNow() const {
  std::vector<PppdLink> links = Processes();
  std::sort(links.begin(), links.end(), Before);
  std::vector<PppdConnection> connections;
  for (PppdLink& link : links) {
    auto bundle = std::find_if(connections.begin(), connections.end(),
                               [&](const PppdConnection& c) { return JoinsBundle(link, c); });
    if (bundle == connections.end()) {
      connections.push_back({std::move(link), {}});
    } else {
      link.state = bundle->link.state;  // pppd shows no phases for a joined link
      bundle->furtherLinks.push_back(std::move(link));
    }
  }
  return connections;
}

std::optional<PppdConnection> PppdScanner::Find(int pid) const {
  for (PppdConnection& connection : Scan()) {
    if (connection.link.pid == pid) return std::move(connection);
  }
  return std::nullopt;
}

std::vector<PppdLink> PppdScanner::Processes() const {
  std::vector<PppdLink> links;
  std::vector<ScriptProcess> scripts;
  const std::map<int, PidFileInfo> pidFiles = PidFiles();
  for (const int pid : ProcessIds(root_.PathText("/proc"))) {
    const std::optional<std::string> cmdline =
        root_.ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
    if (!cmdline) continue;
    const std::vector<std::string> args = SplitCmdline(*cmdline);
    if (std::optional<PppdLink> link = Process(pid, args, pidFiles)) {
      links.push_back(std::move(*link));
    } else if (IsScript(args)) {
      scripts.push_back({pid, 0});
    }
  }
  MarkDialingOnDemand(links, scripts);
  return links;
}

// A demand pppd holds its modem's lock from the moment it opens it to dial:
// while its connect script (chat, or the shell running it) is its child,
// the call is still being dialed.
void PppdScanner::MarkDialingOnDemand(std::vector<PppdLink>& links,
                                      std::vector<ScriptProcess>& scripts) const {
  for (PppdLink& link : links) {
    if (!link.options.demand || link.waitingOnDemand) continue;
    for (ScriptProcess& script : scripts) {
      if (script.parent == 0) script.parent = ParentOf(script.pid);
      if (script.parent == link.pid) link.state = PppdLinkState::Dialing;
    }
  }
}

// The parent pid in /proc/PID/stat ("PID (NAME) STATE PARENT ..."); -1 when
// it cannot be read.
int PppdScanner::ParentOf(int pid) const {
  const std::optional<std::string> stat = root_.ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t nameEnd = stat ? stat->rfind(')') : std::string::npos;
  if (nameEnd == std::string::npos) return -1;
  std::istringstream fields(stat->substr(nameEnd + 1));
  std::string state;
  int parent = -1;
  return fields >> state >> parent && parent > 0 ? parent : -1;
}

std::optional<PppdLink> PppdScanner::Process(int pid, const std::vector<std::string>& args,
                                             const std::map<int, PidFileInfo>& pidFiles) const {
  if (!IsPppd(args)) return std::nullopt;
  PppdLink link;
  link.pid = pid;
  link.options = reader_.FromCommandLine({args.begin() + 1, args.end()});
  const auto files = pidFiles.find(pid);
  const PidFileInfo info = files == pidFiles.end() ? PidFileInfo{} : files->second;
  link.entryName = EntryNameOf(link.options, info.linkName, info.interfaceName);
  link.state = InterfaceState(info.interfaceName);
  if (link.state != PppdLinkState::Dialing) link.interfaceName = info.interfaceName;
  // A demand pppd keeps its interface up between calls; a call is up only
  // while pppd holds its modem.
  if (link.options.demand && !HoldsModemLock(pid, link.options.device)) {
    link.state = PppdLinkState::Waiting;
    link.waitingOnDemand = true;
  }
  return link;
}

// pppd's UUCP lock of the modem: "LCK.." + the device's base name in
// /var/lock or /run/lock, holding the owner's pid in ASCII (HDB style,
// padded with spaces). A lock of another process is not pppd's call.
bool PppdScanner::HoldsModemLock(int pid, const std::string& device) const {
  const std::string baseName = device.substr(device.rfind('/') + 1);
  if (baseName.empty() || baseName == "." || baseName == "..") return false;
  for (const char* directory : {"/var/lock/LCK..", "/run/lock/LCK.."}) {
    const std::optional<std::string> text = root_.ReadFile(directory + baseName);
    if (text && ParsePid(Trimmed(*text)) == pid) return true;
  }
  return false;
}

// pid -> interface and link name from pppd's pid files: "pppN.pid" holds
// the pid of the pppd owning pppN, "ppp-NAME.pid" the pid and interface
// of the link named NAME.
std::map<int, PppdScanner::PidFileInfo> PppdScanner::PidFiles() const {
  std::map<int, PidFileInfo> info;
  ReadPidDirectory("/run", info);
  ReadPidDirectory("/var/run", info);
  return info;
}

void PppdScanner::ReadPidDirectory(const std::string& directory,
                                   std::map<int, PidFileInfo>& info) const {
  std::vector<std::string> names;
  ForEachEntryName(root_.PathText(directory), [&names](std::string_view name) {
    if (name.size() > 7 && name.starts_with("ppp") && name.ends_with(".pid")) {
      names.emplace_back(name);
    }
  });
  for (const std::string& name : names) {
    const std::optional<std::string> text = root_.ReadFile(directory + "/" + name);
    const std::vector<std::string> lines = text ? Lines(*text) : std::vector<std::string>{};
    const std::optional<int> pid = lines.empty() ? std::nullopt : ParsePid(lines[0]);
    if (!pid) continue;
    const std::string stem = name.substr(0, name.size() - 4);
    PidFileInfo& entry = info[*pid];
    if (stem[3] == '-') {
      if (entry.linkName.empty()) entry.linkName = stem.substr(4);
      if (entry.interfaceName.empty() && lines.size() > 1 && IsInterfaceName(lines[1])) {
        entry.interfaceName = lines[1];
      }
    } else if (ParseNumber(stem.substr(3))) {
      entry.interfaceName = stem;
    }
  }
}

// Dialing while pppd has no interface; authentication once the interface
// exists (pppd creates it down); connected once it is up.
PppdLinkState PppdScanner::InterfaceState(const std::string& interfaceName) const {
  if (!IsInterfaceName(interfaceName)) return PppdLinkState::Dialing;
  const std::string directory = "/sys/class/net/" + interfaceName;
  if (!root_.IsDirectory(directory)) return PppdLinkState::Dialing;
  const std::optional<std::string> flags = root_.ReadFile(directory + "/flags");
  const unsigned long value = flags ? std::strtoul(flags->c_str(), nullptr, 16) : 0;
  return (value & kInterfaceUp) != 0 ? PppdLinkState::Connected : PppdLinkState::Authenticating;
}

}  // namespace tarimetar
