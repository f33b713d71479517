// folders.h -- where the data files and the saved game live on the desktop.
#pragma once

#include <string>

// The folder of an executable path: everything up to and including the last
// '/', or "" for a path without one.
std::string folderOfPath(const std::string& path);

// The running executable's folder (from /proc/self/exe), ending with '/'.
std::string executableFolder();

// Where the data files are read from: dataDir (--data) when given; else the
// executable's folder, unless that holds none of the game's data files and
// an installed share/tolvane/ sits beside it (<prefix>/bin/tolvane reads
// <prefix>/share/tolvane/). The build tree, whose data files lie beside the
// executable, reads them there.
std::string dataFolder(const std::string& dataDir, const std::string& executableFolder);

// $XDG_DATA_HOME/tolvane/, else $HOME/.local/share/tolvane/, else "" (the
// working directory). Only names the folder: the save writer creates it.
std::string defaultSaveFolder();

// At start-up, before the game reads or writes anything: one line on stderr
// when the data folder is missing or holds none of the game's files (the game
// then plays on without them), and the leftovers of saves killed part way
// cleared from the save folder.
void prepareFolders(const std::string& dataFolder, const std::string& saveFolder);
