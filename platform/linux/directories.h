#pragma once

#include <string>

namespace tarimetar {

// Where the programs find what the system ships and where they write.
struct Directories {
  // The executable's real directory (links resolved), with a trailing '/':
  // libraries, Lng/, Sound/, help, the other executables. Read-only.
  std::string program;
  // What the counter writes (tariff file, connection log, exports), with a
  // trailing '/': $TARIMETAR_HOME when set, else the program directory when
  // it is writable and not an installed one (a portable copy, a build tree),
  // else $XDG_DATA_HOME/Tarimetar/ (~/.local/share/Tarimetar/).
  std::string data;
  // The settings store's directory: $XDG_CONFIG_HOME/Tarimetar/
  // (~/.config/Tarimetar/), with a trailing '/'.
  std::string config;
};

// Resolves the directories from the running executable and the environment,
// creating the data and config directories when missing.
Directories ResolveDirectories();

// What the directories are resolved from; ResolveDirectories() takes it from
// /proc/self/exe and the environment.
struct DirectoryInputs {
  std::string executable;        // real path of the running executable
  bool programWritable = false;  // whether its directory is writable
  std::string tarimetarHome;     // $TARIMETAR_HOME
  std::string xdgDataHome;       // $XDG_DATA_HOME
  std::string xdgConfigHome;     // $XDG_CONFIG_HOME
  std::string home;              // $HOME, else the user's home from the passwd database
  std::string workingDirectory;  // for a relative $TARIMETAR_HOME
};

DirectoryInputs CurrentDirectoryInputs();
// The directories for the inputs; touches nothing on disk.
Directories ComputeDirectories(const DirectoryInputs& inputs);

// Whether a program directory is the installed layout <prefix>/lib/tarimetar,
// which belongs to the package manager even when it is writable (as root).
bool IsInstalledProgramDirectory(const std::string& directory);

// Creates the directory and its missing parents (mode 0700), as mkdir -p.
void MakeDirectories(const std::string& path);

// $XDG_CONFIG_HOME, or ~/.config when unset or not absolute; trailing '/'.
std::string ConfigHome(const DirectoryInputs& inputs);

}  // namespace tarimetar
