#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/linux/pppd/root.h"

// The pppd options a dial-up entry (a file in /etc/ppp/peers) or a running
// pppd's command line sets, as far as detection needs them.
namespace tarimetar {

struct PppdOptions {
  std::optional<std::string> connect;  // the connect script's command line
  std::string device;                  // "/dev/ttyS0"; empty when not given
  std::string call;                    // the first "call NAME"
  std::string linkname;
  std::string ipparam;
  bool multilink = false;
  bool demand = false;  // dials on demand: the interface stays up between calls
};

// Whether a file name in /etc/ppp/peers is a dial-up entry: not hidden and
// not an editor or package leftover (*~, *.bak, *.orig, *.swp, *.dpkg-*,
// *.ucf-*, *.rpmnew, *.rpmsave).
bool IsPeerEntryName(std::string_view name);

// The dial-up entries: the regular files in /etc/ppp/peers that are
// entries, in byte order of their names; none without the directory.
std::vector<std::string> ListPeerEntries(const PppdRoot& root);

class PppdOptionReader {
 public:
  explicit PppdOptionReader(PppdRoot root) : root_(std::move(root)) {}

  // The options of /etc/ppp/peers/NAME; nullopt when NAME is not an entry
  // that can be read.
  std::optional<PppdOptions> FromPeer(const std::string& name) const;
  // The options of a pppd command line (without the program), with the
  // files of "call" and "file" read where they stand.
  PppdOptions FromCommandLine(const std::vector<std::string>& args) const;

 private:
  void Apply(const std::vector<std::string>& words, PppdOptions& options, int depth) const;
  void ApplyFile(std::string_view path, PppdOptions& options, int depth) const;
  bool ApplyDevice(const std::string& word, PppdOptions& options) const;

  PppdRoot root_;
};

}  // namespace tarimetar
