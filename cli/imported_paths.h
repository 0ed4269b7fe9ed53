#pragma once

#include <optional>
#include <string>

#include "domain/ports/settings_store.h"

// Values of an imported settings export that hold paths, made usable on
// this machine: an export written on Windows names files as "C:\...".
namespace tarimetar::cli {

struct ImportDirectories {
  std::string program;  // with a trailing '/': Lng/ and Sound/ are here
  std::string data;     // with a trailing '/': the tariff file is here
};

// What becomes of one imported value.
struct ImportedValue {
  enum class Action { Keep, Map, Skip };
  Action action = Action::Keep;
  StoredValue value;  // what is stored (Keep and Map)
  std::string note;   // why it was mapped or skipped, for the report
};

// Text values naming an existing file by an absolute path are kept, as is
// any value that holds no path. Otherwise: the tariff file becomes its file
// name in the data directory; a language file its file name in Lng/ (letter
// case ignored; skipped when Lng/ has no such file) and a language
// directory Lng/ itself; a sound file its file name in Sound/ when Sound/ has
// it, else the built-in sound (an empty value); a program to start is
// skipped.
ImportedValue MapImportedValue(const std::string& name, const StoredValue& value,
                               const ImportDirectories& dirs);

}  // namespace tarimetar::cli
