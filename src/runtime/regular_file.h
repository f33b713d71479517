// regular_file.h -- opening a file the game reads: never blocking, regular files only, one line for a refusal.
#pragma once

#include <cstdio>
#include <string>

// Opens path for binary reading. The open itself never blocks (a FIFO or a
// device planted as a data file would otherwise stall the game before its
// first frame), and anything but a regular file is refused: null, with one
// line on stderr naming the path. A missing or unreadable file is null
// without a line; its caller decides what to say.
std::FILE* openRegularFile(const std::string& path);

// The same, silent, with the refusal's reason in *why ("" for a plain failed
// open) for callers that report it themselves.
std::FILE* openRegularFile(const std::string& path, std::string* why);
