// Files that a replay brings with it: while one is given, the game reads it from memory and its
// saves go into memory, never to the disk, so that watching or proving a replay plays from the
// files the session found and writes none of the player's.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace platform {

// From now on the file of this name is found with these contents, or not found.
void memory_file_give(const std::string& name, bool found, const std::string& contents);
// Every file is the host's again.
void memory_files_forget();

// When the name is a given file: true, with file open on its contents (null, errno ENOENT, when
// it is not found).
bool memory_file_open(const char* name, std::FILE*& file);
// When the name is a given file: true, with its contents changed in memory (up to limit bytes,
// and cut or filled to exactly that when whole is false), and ok.
bool memory_file_update(const char* name, size_t limit, bool whole,
                        const std::function<void(std::string& contents, bool found)>& change, bool& ok);

}  // namespace platform
