#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "storage/file_io.h"
#include "storage/result.h"

// Whole-file replacements for the files the user keeps (tariff file,
// settings store, autostart entry, consumption export).
namespace tarimetar {

bool FileExists(const std::string& path);

// Replaces the file's content so that a crash or a full disk leaves either
// the old or the new content, never a mix: the bytes go to a temporary file
// in the same directory, are flushed to disk and renamed over the file. An
// existing file keeps its permissions; a symbolic link keeps pointing at the
// file it names, which is the one replaced.
Status ReplaceFileAtomically(const std::string& path, std::string_view bytes);

// Writes a new file that must not exist yet (used to keep copies aside).
Status WriteNewFile(const std::string& path, std::string_view bytes);

}  // namespace tarimetar
