// replay_file.h -- the replay file: how a session started and every input the game thread took, in checked chunks.
//
// A session is the list of "takes": each time the game thread read the clock,
// took a key from its queue (with the stylus position it then found), asked
// whether a key was held, took a window size at the start of a frame, learnt
// whether a sound could play, and, last, found the game stopped. Played back
// in order, the takes make the game do exactly what it did.
//
// The file: the 8 bytes "TLVREPLY", a format byte (1), then chunks. A chunk
// is its payload's length as a varint (1 to kMaxChunkBytes), the payload,
// and the payload's CRC-32 (4 bytes, least significant first). The first
// chunk is the start record; every later one holds whole takes. The recorder
// writes a chunk whenever a take brings input, so a game that crashes leaves
// a file that ends in a complete chunk, up to the key that crashed it; a
// last chunk cut short is such an end, not damage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/saved_game.h"

constexpr char kReplayMagic[8] = {'T', 'L', 'V', 'R', 'E', 'P', 'L', 'Y'};
constexpr uint8_t kReplayFormat = 1;
constexpr size_t kReplayHeaderBytes = sizeof kReplayMagic + 1;
constexpr int32_t kMaxChunkBytes = 1 << 16;
// Far beyond any session (an hour of play is a few megabytes); a larger file is refused.
constexpr int64_t kMaxReplayBytes = int64_t{1} << 30;
// The saved game is 6 bytes; a longer file is kept up to this much, which is
// more than the game ever reads of it.
constexpr int32_t kMaxSavedGameBytes = 4096;
constexpr int32_t kMaxVersionBytes = 64;
// Sides of the game in a start record or a size take.
constexpr int32_t kMaxReplaySide = 16384;
// The game's saved-game file in the save folder.
constexpr const char* kSavedGameName = saved_game::kFileName;
// The rounds kept beside it, which the scorecard's "Best here" and the
// Records screen show; kept up to this much (the game's own is under 9 KB).
constexpr const char* kHistoryName = "tolvane-history";
constexpr int32_t kMaxRecordedHistoryBytes = 16384;

struct ReplayStart {
  int32_t gameWidth = 0;   // the size the game was given at start-up
  int32_t gameHeight = 0;
  bool pocketPC = false;
  std::string version;     // the program that recorded it
  bool hasSavedGame = false;
  std::vector<uint8_t> savedGame;  // the saved-game file as it was at the start
  // Recordings since the rounds were kept: the history file as it was at
  // the start, and the day the game's calendar gave (-1: none). Older ones
  // have neither.
  bool hasHistory = false;
  std::vector<uint8_t> history;
  int32_t day = -1;
};

enum class TakeKind : uint8_t { Clock, Key, Held, Size, Sound, Stop };

// What one take gave the game. Only the fields of its kind mean anything.
struct Take {
  TakeKind kind = TakeKind::Clock;
  int32_t value = 0;  // Clock: the tick; Key: the code (0: none queued);
                      // Sound: 1 played, 0 cannot; Stop: how many times the
                      // game was still found running since the take before
  int32_t x = 0;      // Key: stylusX; Size: the new width (0: no new size)
  int32_t y = 0;      // Key: stylusY; Size: the new height
  uint64_t held = 0;  // Held: bit n set while key code n was held (n 0 to 57)
};

const char* takeKindName(TakeKind kind);

// Turns takes into payload bytes. Clock readings are stored as the change
// from the one before; stylus positions and held keys only when they change.
class TakeEncoder {
 public:
  void encode(const Take& take, std::vector<uint8_t>* out);

 private:
  int32_t lastClock_ = 0;
  int32_t lastX_ = 0, lastY_ = 0;
  uint64_t lastHeld_ = 0;
};

// Reads takes back from payload bytes, with the same running state.
class TakeDecoder {
 public:
  // The take at *pos (advanced past it); false with a reason when the bytes
  // up to end do not hold a whole, well-formed take.
  bool decode(const uint8_t* bytes, size_t end, size_t* pos, Take* take, std::string* error);

 private:
  int32_t lastClock_ = 0;
  int32_t lastX_ = 0, lastY_ = 0;
  uint64_t lastHeld_ = 0;
};

// A whole replay file, checked.
struct ReplayData {
  ReplayStart start;
  std::vector<uint8_t> takes;  // every take chunk's payload, in order
  int64_t takeCount = 0;
  int64_t frameCount = 0;      // size takes: one at the start of every frame
  bool stopped = false;        // ends with the stop take, as a finished session does
  bool cutOff = false;         // the last chunk was cut short (the game crashed, say)
};

// The bytes of a file, checked from end to end: the magic, the format, every
// chunk's length and CRC, the start record's fields and ranges, and every
// take. An empty string when good; else one line saying what is wrong.
std::string parseReplay(const uint8_t* bytes, size_t size, ReplayData* data);
// Reads and checks the file at path; the message names no path.
std::string loadReplay(const std::string& path, ReplayData* data);

// The bytes the file starts with: magic, format and the start record's chunk.
std::vector<uint8_t> replayHeader(const ReplayStart& start);
// Frames a payload as a chunk and appends it to out.
void appendChunk(const uint8_t* payload, size_t size, std::vector<uint8_t>* out);

uint32_t crc32(const uint8_t* bytes, size_t size);
