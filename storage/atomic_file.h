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
// in the same directory, are flushed to disk and renamed over the file. The
// temporary file has an unguessable name and is created with O_EXCL |
// O_NOFOLLOW, so nothing planted under a name in the directory is followed,
// truncated or replaced. An existing file keeps its permissions; a symbolic
// link at path itself keeps pointing at the file it names, which is the one
// replaced (its temporary file is made in that file's directory).
Status ReplaceFileAtomically(const std::string& path, std::string_view bytes);

// Writes a new file that must not exist yet (used to keep copies aside);
// a symbolic link under the name is not followed.
Status WriteNewFile(const std::string& path, std::string_view bytes);

}  // namespace tarimetar
