// safe_file.h -- how the game writes files: never through a planted link, never blocking, whole or not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Makes every missing folder along folder (mode 0700: the save folder holds
// the player's progress and the instance lock). True when folder is a folder
// at the end, false with *why naming the part that is in the way.
bool makeFolders(const std::string& folder, std::string* why);

// Replaces the file at path with the bytes. They go to a temporary created
// exclusively beside it (a name planted there, link or file, is never
// opened), are made durable, and are renamed over path only when all are on
// disk, so a failed or killed write leaves the old file as it was, and a link
// planted at path is replaced, not followed. makeMissingFolders makes path's
// folder first. False with a one-line reason in *why.
bool writeFileAtomically(const std::string& path, const uint8_t* bytes, size_t length, bool makeMissingFolders,
                         std::string* why);

// Creates or truncates path for a file written as it goes (a recording):
// a link at path is refused rather than followed, the open never blocks, and
// anything but a regular file is refused before it is truncated. Null with
// a one-line reason in *why.
std::FILE* createRegularFile(const std::string& path, std::string* why);

// Removes what saves of processes that no longer run left in folder: their
// temporaries ("NAME.tmpPID", with or without a suffix) of a killed write.
// Those of running processes, and anything not ours, are left alone.
// Returns how many it removed.
int removeDeadTemporaries(const std::string& folder);

// The writes above stop with a failure, not the process, when a file-size
// limit is reached: SIGXFSZ is ignored. Called once at start-up.
void ignoreFileSizeSignal();

// The devices' file writing (Device::writeFile): the file replaced
// atomically, its folder made if missing, one line on stderr when it fails.
bool writeDeviceFile(const std::string& path, const uint8_t* bytes, int32_t length);

// The devices' renaming (Device::renameFile): from to to, unless something
// already lies at to (a link at from is renamed, not followed). False, with
// nothing renamed, otherwise.
bool renameWithoutReplacing(const std::string& from, const std::string& to);

// Today on the machine's calendar in its time zone, as days since
// 1 January 1970 (Device::currentDay); -1 when the clock cannot say.
int32_t localDay();
