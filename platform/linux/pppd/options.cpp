/*
 * Reads the pppd options that detection needs from a peer entry or from a command line. Both paths
 * hand a word list to Apply, which walks it in order. An option listed as taking an argument
 * consumes the next word, and "call" and "file" read further files through ApplyFile, feeding
 * their words back into Apply one level deeper. Every other non-numeric word is offered to
 * ApplyDevice. Every read goes through the PppdRoot, so a fake root covers peers, included files
 * and /dev alike.
 */
#include "platform/linux/pppd/options.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "platform/linux/pppd/words.h"

namespace tarimetar {
namespace {

constexpr std::string_view kPeersDirectory = "/etc/ppp/peers/";
// ApplyFile refuses once depth reaches 8, so a chain of call or file includes, even one that loops
// back on itself, stops after eight nested reads.
constexpr int kMaxIncludeDepth = 8;

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// pppd options that take an argument: their argument is neither a device
// nor a line speed.
bool TakesArgument(std::string_view option) {
  // Names match exactly. An option missing here would have its argument judged as a device, so
  // "user ttyS1" would set the device to /dev/ttyS1.
  static constexpr std::string_view kOptions[] = {
      "active-filter", "allow-ip", "allow-number", "asyncmap", "bsdcomp", "ca", "call", "capath",
      "cert", "chap-interval", "chap-max-challenge", "chap-restart", "child-timeout", "connect",
      "connect-delay", "crl", "crl-dir", "deflate", "defaultroute-metric", "disconnect", "domain",
      "eap-interval", "eap-max-rreq", "eap-max-sreq", "eap-restart", "eap-timeout", "endpoint",
      "escape", "file", "holdoff", "host-uniq", "idle", "ifname", "init", "ip-down-script",
      "ip-up-script", "ipcp-max-configure", "ipcp-max-failure", "ipcp-max-terminate",
      "ipcp-restart", "ipparam", "ipv6", "ipv6-down-script", "ipv6-up-script",
      "ipv6cp-max-configure", "ipv6cp-max-failure", "ipv6cp-max-terminate", "ipv6cp-restart",
      "ipx-network", "ipx-node", "ipx-router-name", "ipx-routing", "kdebug", "key",
      "lcp-echo-failure", "lcp-echo-interval", "lcp-max-configure", "lcp-max-failure",
      "lcp-max-terminate", "lcp-restart", "linkname", "logfd", "logfile", "max-tls-version",
      "maxconnect", "maxfail", "maxoctets", "mo-timeout", "mrru", "mru", "ms-dns", "ms-wins",
      "mtu", "name", "netmask", "pap-max-authreq", "pap-restart", "pap-timeout", "pass-filter",
      "password", "path", "plugin", "pppoe-ac", "pppoe-mac", "pppoe-padi-attempts",
      "pppoe-padi-timeout", "pppoe-service", "precompiled-active-filter",
      "precompiled-pass-filter", "privgroup", "pty", "record", "remotename", "remotenumber",
      "set", "socket", "srp-interval", "unit", "unset", "user", "vj-max-slots", "welcome"};
  return std::find(std::begin(kOptions), std::end(kOptions), option) != std::end(kOptions);
}

bool IsNumber(std::string_view word) {
  return !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
}

// A word that may name a device in /dev: not an address, a path or one of
// the options whose names are also found there ("modem", "lock").
bool IsPlainName(std::string_view word) {
  static constexpr std::array<std::string_view, 4> kOptionsNamedLikeDevices{
      "modem", "local", "lock", "nolock"};
  // A ':' marks a word such as an address pair and a '/' marks a path; ApplyDevice has already
  // handled absolute paths before this test.
  return word.find_first_of("/:") == std::string_view::npos &&
         std::find(kOptionsNamedLikeDevices.begin(), kOptionsNamedLikeDevices.end(), word) ==
             kOptionsNamedLikeDevices.end();
}

}  // namespace

bool IsPeerEntryName(std::string_view name) {
  static constexpr std::array<std::string_view, 6> kLeftoverSuffixes{
      "~", ".bak", ".orig", ".swp", ".rpmnew", ".rpmsave"};
  // Refusing a leading '.' also refuses "." and "..", and with '/' refused too, a name can only
  // point at a file directly inside the peers directory.
  if (name.empty() || name.front() == '.' || name.find('/') != std::string_view::npos) {
    return false;
  }
  for (std::string_view suffix : kLeftoverSuffixes) {
    if (EndsWith(name, suffix)) return false;
  }
  // Matched anywhere in the name, so "isp.dpkg-old" and "isp.ucf-dist" are both refused.
  return name.find(".dpkg-") == std::string_view::npos &&
         name.find(".ucf-") == std::string_view::npos;
}

std::vector<std::string> ListPeerEntries(const PppdRoot& root) {
  std::vector<std::string> names;
  std::error_code error;
  // Errors end the listing quietly: a missing directory gives no names, and a failure midway keeps
  // the names already found.
  std::filesystem::directory_iterator it(root.Path(kPeersDirectory), error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code statError;
    // A failed status check counts as not a regular file, so that name is skipped.
    if (IsPeerEntryName(name) && it->is_regular_file(statError)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<PppdOptions> PppdOptionReader::FromPeer(const std::string& name) const {
  if (!IsPeerEntryName(name)) return std::nullopt;
  const std::optional<std::string> text = root_.ReadFile(std::string(kPeersDirectory) + name);
  if (!text) return std::nullopt;
  PppdOptions options;
  Apply(SplitOptionWords(*text), options, 0);
  return options;
}

PppdOptions PppdOptionReader::FromCommandLine(const std::vector<std::string>& args) const {
  PppdOptions options;
  Apply(args, options, 0);
  return options;
}

void PppdOptionReader::Apply(const std::vector<std::string>& words, PppdOptions& options,
                             int depth) const {
  // Words take effect in order. A later connect, linkname, ipparam or device replaces an earlier
  // one, the last multilink or nomultilink word wins, and files read for call and file apply at
  // their position, so words after them override what they set.
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    const bool hasArgument = i + 1 < words.size();
    if (TakesArgument(word)) {
      // An option left without its argument ends only this level; the file or command line that
      // included this one carries on.
      if (!hasArgument) return;
      const std::string& argument = words[++i];
      if (word == "connect") options.connect = argument;
      if (word == "linkname") options.linkname = argument;
      if (word == "ipparam") options.ipparam = argument;
      if (word == "file") ApplyFile(argument, options, depth);
      // A call whose name is not an entry still consumes its argument, but nothing is read or
      // recorded.
      if (word == "call" && IsPeerEntryName(argument)) {
        // Set before the file is read, so with "call isp" where isp holds "call base", call stays
        // "isp".
        if (options.call.empty()) options.call = argument;
        ApplyFile(std::string(kPeersDirectory) + argument, options, depth);
      }
    } else if (word == "multilink" || word == "mp") {
      options.multilink = true;
    } else if (word == "nomultilink" || word == "nomp") {
      options.multilink = false;
    } else if (word == "demand") {
      options.demand = true;
    } else if (!IsNumber(word)) {  // a bare number is the port rate, not a device
      // Words ApplyDevice refuses, such as "noauth", are ignored; its result is not used here.
      ApplyDevice(word, options);
    }
  }
}

void PppdOptionReader::ApplyFile(std::string_view path, PppdOptions& options, int depth) const {
  if (depth >= kMaxIncludeDepth) return;
  if (const std::optional<std::string> text = root_.ReadFile(path)) {
    Apply(SplitOptionWords(*text), options, depth + 1);
  }
}

// A word naming a serial device: a path, a "tty..." name, or a name found
// in /dev.
bool PppdOptionReader::ApplyDevice(const std::string& word, PppdOptions& options) const {
  // Any "..", absolute or not, is refused, so "/dev/../etc/x" cannot become the device.
  if (word.empty() || word.find("..") != std::string::npos) return false;
  if (word.front() == '/') {
    options.device = word;
  } else if (word.rfind("tty", 0) == 0 || (IsPlainName(word) && root_.Exists("/dev/" + word))) {
    options.device = "/dev/" + word;
  } else {
    return false;
  }
  return true;
}

}  // namespace tarimetar
