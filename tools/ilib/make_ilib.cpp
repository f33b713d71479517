// make_ilib.cpp -- builds an image-library file from a manifest of PNG pictures and their anchors.
//
//   make_ilib MANIFEST OUT.bin
//
// One picture a line, in library order (image 0 first); '#' starts a comment:
//
//   path.png anchorX anchorY             run-length image ("r")
//   path.png anchorX anchorY jpeg        JPEG image ("j"), colours encoded here
//   path.png anchorX anchorY jpeg:p.jpg  JPEG image with the colours of p.jpg
//
// The PNG's alpha gives the coverage levels (and a JPEG image's mask).
// Relative paths are from the manifest's folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ilib/ilib_writer.h"

namespace {

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "make_ilib: %s\n", message.c_str());
  std::exit(1);
}

std::string besideManifest(const std::filesystem::path& folder, const std::string& path) {
  std::filesystem::path p(path);
  return p.is_absolute() ? path : (folder / p).string();
}

bool readAll(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool parseInt(const std::string& text, int& value) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < -32768 || v > 65535) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) fail("usage: make_ilib MANIFEST OUT.bin");
  const std::string manifestPath = argv[1];
  const std::string outPath = argv[2];
  std::ifstream manifest(manifestPath);
  if (!manifest) fail(manifestPath + ": cannot be read");
  const std::filesystem::path folder = std::filesystem::path(manifestPath).parent_path();

  std::vector<ilib::Picture> pictures;
  std::string line;
  for (int lineNumber = 1; std::getline(manifest, line); ++lineNumber) {
    std::string where = manifestPath + ":" + std::to_string(lineNumber) + ": ";
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string w; fields >> w;) words.push_back(w);
    if (words.empty()) continue;
    if (words.size() < 3 || words.size() > 4) fail(where + "expected: path.png anchorX anchorY [jpeg[:path.jpg]]");

    ilib::Picture picture;
    std::string error;
    if (!readPng(besideManifest(folder, words[0]), picture.image, error)) fail(where + error);
    if (!parseInt(words[1], picture.anchorX) || !parseInt(words[2], picture.anchorY)) {
      fail(where + "an anchor is a whole number from -32768 to 65535");
    }
    if (words.size() == 4) {
      const std::string& option = words[3];
      if (option.rfind("jpeg", 0) != 0 || (option.size() > 4 && option[4] != ':')) {
        fail(where + "unknown option '" + option + "' (jpeg or jpeg:path.jpg)");
      }
      picture.kind = ilib::Kind::Jpeg;
      if (option.size() > 5) {
        std::string jpegPath = besideManifest(folder, option.substr(5));
        if (!readAll(jpegPath, picture.jpeg)) fail(where + jpegPath + ": cannot be read");
      }
    }
    pictures.push_back(std::move(picture));
  }

  std::vector<uint8_t> file;
  std::string error;
  if (!ilib::writeImageLibrary(pictures, file, error)) fail(manifestPath + ": " + error);

  // Written beside and renamed, so a failed run never leaves half a library.
  std::string temporary = outPath + ".part";
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  if (!out) fail(temporary + ": cannot be written");
  bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  written = std::fclose(out) == 0 && written;
  if (!written || std::rename(temporary.c_str(), outPath.c_str()) != 0) {
    std::remove(temporary.c_str());
    fail(outPath + ": cannot be written");
  }
  return 0;
}
