// replay_file.cpp -- the replay file's chunks, start record and takes: writing them, and reading them back with every check.
#include "session/replay_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "session/shell_options.h"

namespace {

// Take tags. A clock reading within 127 ms of the one before is its one
// byte; everything else starts with one of these.
constexpr uint8_t kClockShortLast = 0x7F;
constexpr uint8_t kClockLong = 0x80;       // + zigzag varint change
constexpr uint8_t kKeyNone = 0x81;         // no key queued, the stylus where it was
constexpr uint8_t kKeyCode = 0x82;         // + code byte, the stylus where it was
// Also used when the stylus moved but no key was queued; the code byte is then 0.
constexpr uint8_t kKeyCodeStylus = 0x83;   // + code byte, zigzag varint x, y
constexpr uint8_t kHeldSame = 0x84;        // the held keys as before
constexpr uint8_t kHeldNew = 0x85;         // + varint of the held bits
constexpr uint8_t kSizeSame = 0x86;        // no new size this frame
constexpr uint8_t kSizeNew = 0x87;         // + varint width, height
constexpr uint8_t kSoundPlayed = 0x88;
constexpr uint8_t kSoundCannot = 0x89;
constexpr uint8_t kStop = 0x8A;            // + varint running answers

// Key codes 0 to 57 have a held bit.
constexpr uint64_t kHeldMask = (uint64_t{1} << 58) - 1;
// Start record flags.
constexpr uint8_t kFlagPocketPC = 1;
constexpr uint8_t kFlagSavedGame = 2;
constexpr uint8_t kFlagHistory = 4;
constexpr uint8_t kFlagDay = 8;
// At 7 bits a byte, 5 bytes carry 35 bits and 10 carry 70. A 5-byte varint can therefore exceed 32
// bits, and its readers must check the range before narrowing.
constexpr int kVarint32Bytes = 5;
constexpr int kVarint64Bytes = 10;

// Most significant group first, 7 bits a byte, bit 7 on all but the last:
// the varints of the game's data files.
void putVarint(uint64_t value, std::vector<uint8_t>* out) {
  // Groups come off lowest first and are written in reverse. 300 splits into 44 and 2 and is
  // written 0x82 0x2C; 0 still takes one byte.
  uint8_t group[kVarint64Bytes];
  int n = 0;
  do {
    group[n++] = static_cast<uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (n > 1) out->push_back(static_cast<uint8_t>(group[--n] | 0x80));
  out->push_back(group[0]);
}

// Stops at end or after maxBytes, whichever comes first. On failure *value is untouched but *pos
// stays past the bytes read; parseReplay uses that to tell a length cut off by the end of the file
// from one that runs too long.
bool getVarint(const uint8_t* bytes, size_t end, size_t* pos, int maxBytes, uint64_t* value) {
  uint64_t v = 0;
  for (int i = 0; i < maxBytes; ++i) {
    if (*pos >= end) return false;
    uint8_t b = bytes[(*pos)++];
    v = (v << 7) | (b & 0x7F);
    if ((b & 0x80) == 0) {
      *value = v;
      return true;
    }
  }
  return false;
}

// Moves the sign into the lowest bit so that small changes either way give short varints: 0, -1,
// 1, -2 become 0, 1, 2, 3.
uint32_t zigzag(int32_t v) { return (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31); }
// For an odd u the right-hand side is all ones and flips the halved value: 3 halves to 1, which
// flips to -2.
int32_t unzigzag(uint32_t u) { return static_cast<int32_t>((u >> 1) ^ (0u - (u & 1))); }

bool getSigned(const uint8_t* bytes, size_t end, size_t* pos, int32_t* value) {
  uint64_t u = 0;
  if (!getVarint(bytes, end, pos, kVarint32Bytes, &u) || u > UINT32_MAX) return false;
  *value = unzigzag(static_cast<uint32_t>(u));
  return true;
}

bool getSide(const uint8_t* bytes, size_t end, size_t* pos, int32_t* side) {
  uint64_t u = 0;
  if (!getVarint(bytes, end, pos, kVarint32Bytes, &u) || u < kMinGameSide || u > kMaxReplaySide) return false;
  *side = static_cast<int32_t>(u);
  return true;
}

// Subtracts as unsigned, where wrapping is defined: a clock going from 2147483647 to -2147483648
// has changed by 1. The decoder adds the change back the same way.
int32_t wrappingChange(int32_t from, int32_t to) {
  return static_cast<int32_t>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from));
}

// Reads the fields in the order replayHeader writes them, so the two must change together. Each
// length is checked against its limit and the bytes left before it is used, and the last field
// must end exactly at end.
std::string parseStart(const uint8_t* p, size_t end, ReplayStart* start) {
  size_t pos = 0;
  if (!getSide(p, end, &pos, &start->gameWidth) || !getSide(p, end, &pos, &start->gameHeight))
    return "the start record's game size is not one from 128 to 16384 pixels a side";
  if (pos >= end) return "the start record ends early";
  uint8_t flags = p[pos++];
  // An unknown flag may stand for a field that this reader cannot place, so the record is refused
  // rather than misread.
  if (flags & ~(kFlagPocketPC | kFlagSavedGame | kFlagHistory | kFlagDay)) return "the start record has unknown flags";
  start->pocketPC = flags & kFlagPocketPC;
  start->hasSavedGame = flags & kFlagSavedGame;
  uint64_t n = 0;
  // pos is at most end here, so end - pos cannot wrap, and comparing n with it avoids a sum that
  // could.
  if (!getVarint(p, end, &pos, kVarint32Bytes, &n) || n > kMaxVersionBytes || n > end - pos)
    return "the start record's program version is longer than 64 bytes or cut short";
  start->version.assign(reinterpret_cast<const char*>(p + pos), n);
  pos += n;
  if (!getVarint(p, end, &pos, kVarint32Bytes, &n) || n > kMaxSavedGameBytes || n > end - pos)
    return "the start record's saved game is longer than 4096 bytes or cut short";
  // The saved game's length is present even without the flag, and must then be 0. With the flag, 0
  // means a saved-game file that was empty.
  if (!start->hasSavedGame && n != 0) return "the start record has saved-game bytes but no saved game";
  start->savedGame.assign(p + pos, p + pos + n);
  pos += n;
  start->hasHistory = flags & kFlagHistory;
  // Unlike the saved game's, this length is in the record only when its flag is set.
  if (start->hasHistory) {
    if (!getVarint(p, end, &pos, kVarint32Bytes, &n) || n > kMaxRecordedHistoryBytes || n > end - pos)
      return "the start record's round history is longer than 16384 bytes or cut short";
    start->history.assign(p + pos, p + pos + n);
    pos += n;
  }
  // Without the flag the day keeps the -1 that parseReplay's reset gave it.
  if ((flags & kFlagDay) && (!getSigned(p, end, &pos, &start->day) || start->day < -1))
    return "the start record's day is cut short or before 1970";
  if (pos != end) return "the start record has bytes after its end";
  return "";
}

}  // namespace

const char* takeKindName(TakeKind kind) {
  switch (kind) {
    case TakeKind::Clock: return "a clock reading";
    case TakeKind::Key: return "a key";
    case TakeKind::Held: return "the held keys";
    case TakeKind::Size: return "a frame's size";
    case TakeKind::Sound: return "a sound";
    case TakeKind::Stop: return "the stop";
  }
  return "?";
}

uint32_t crc32(const uint8_t* bytes, size_t size) {
  // The reflected polygon 0xEDB88320 of zlib and PNG, a bit at a time: a
  // chunk is checked once, so speed does not matter.
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    // The bracket is all ones when the low bit is set and 0 otherwise, so the polynomial is mixed
    // in only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// The running state must change exactly as it does in TakeDecoder::decode. Both start from zero,
// so one encoder has to see all the takes of a file in order, across chunk boundaries.
void TakeEncoder::encode(const Take& take, std::vector<uint8_t>* out) {
  switch (take.kind) {
    case TakeKind::Clock: {
      int32_t change = wrappingChange(lastClock_, take.value);
      lastClock_ = take.value;
      // A change of 16 is the single byte 0x10. A change of 300 becomes zigzag 600, written 0x80
      // 0x84 0x58, and a step back of 1 is written 0x80 0x01.
      if (change >= 0 && change <= kClockShortLast) {
        out->push_back(static_cast<uint8_t>(change));
      } else {
        out->push_back(kClockLong);
        putVarint(zigzag(change), out);
      }
      break;
    }
    case TakeKind::Key:
      // Tested before the code, so that a stylus move is kept even when no key was queued.
      if (take.x != lastX_ || take.y != lastY_) {
        out->push_back(kKeyCodeStylus);
        out->push_back(static_cast<uint8_t>(take.value));
        putVarint(zigzag(take.x), out);
        putVarint(zigzag(take.y), out);
        lastX_ = take.x;
        lastY_ = take.y;
      } else if (take.value == 0) {
        out->push_back(kKeyNone);
      } else {
        out->push_back(kKeyCode);
        // One byte holds the code, and the decoder reads it as signed: -23 is written 0xE9 and
        // comes back as -23.
        out->push_back(static_cast<uint8_t>(take.value));
      }
      break;
    case TakeKind::Held:
      // Bits above 57 are dropped before comparing and storing, because the decoder refuses a take
      // that has them.
      if ((take.held & kHeldMask) == lastHeld_) {
        out->push_back(kHeldSame);
      } else {
        lastHeld_ = take.held & kHeldMask;
        out->push_back(kHeldNew);
        putVarint(lastHeld_, out);
      }
      break;
    case TakeKind::Size:
      // The width alone marks a frame without a new size; the height is then not looked at.
      if (take.x == 0) {
        out->push_back(kSizeSame);
      } else {
        out->push_back(kSizeNew);
        putVarint(static_cast<uint32_t>(take.x), out);
        putVarint(static_cast<uint32_t>(take.y), out);
      }
      break;
    case TakeKind::Sound:
      out->push_back(take.value ? kSoundPlayed : kSoundCannot);
      break;
    case TakeKind::Stop:
      out->push_back(kStop);
      putVarint(static_cast<uint32_t>(take.value), out);
      break;
  }
}

// Works on a local position and take, so a failure leaves *pos and *take as they were. The running
// state may have changed by then, so decoding cannot resume with this decoder after a failure.
bool TakeDecoder::decode(const uint8_t* bytes, size_t end, size_t* pos, Take* take, std::string* error) {
  size_t at = *pos;
  auto fail = [&](const char* why) {
    *error = why;
    return false;
  };
  if (at >= end) return fail("a take is cut short");
  uint8_t tag = bytes[at++];
  Take t;
  if (tag <= kClockShortLast) {
    t.kind = TakeKind::Clock;
    // The tag is itself the change. Adding as unsigned lets the clock wrap as it did when
    // recorded.
    lastClock_ = t.value = static_cast<int32_t>(static_cast<uint32_t>(lastClock_) + tag);
  } else {
    switch (tag) {
      case kClockLong: {
        int32_t change = 0;
        if (!getSigned(bytes, end, &at, &change)) return fail("a clock reading is cut short or too long");
        t.kind = TakeKind::Clock;
        lastClock_ = t.value = static_cast<int32_t>(static_cast<uint32_t>(lastClock_) + static_cast<uint32_t>(change));
        break;
      }
      case kKeyNone:
      case kKeyCode:
      case kKeyCodeStylus:
        t.kind = TakeKind::Key;
        // For kKeyNone the value stays 0, which means no key was queued.
        if (tag != kKeyNone) {
          if (at >= end) return fail("a key take is cut short");
          t.value = static_cast<int8_t>(bytes[at++]);
        }
        // The encoder writes this case as kKeyNone. Code 0 is accepted with a stylus position,
        // where it records a move without a key.
        if (tag == kKeyCode && t.value == 0) return fail("a key take has code 0 where a key was queued");
        // Read straight into the running position, so that later key takes without coordinates
        // repeat it.
        if (tag == kKeyCodeStylus &&
            (!getSigned(bytes, end, &at, &lastX_) || !getSigned(bytes, end, &at, &lastY_)))
          return fail("a key take's stylus position is cut short or too long");
        t.x = lastX_;
        t.y = lastY_;
        break;
      case kHeldSame:
      case kHeldNew:
        t.kind = TakeKind::Held;
        if (tag == kHeldNew) {
          uint64_t bits = 0;
          if (!getVarint(bytes, end, &at, kVarint64Bytes, &bits) || (bits & ~kHeldMask) != 0)
            return fail("a held-keys take names a key code above 57 or is cut short");
          lastHeld_ = bits;
        }
        t.held = lastHeld_;
        break;
      case kSizeSame:
        // Width and height stay 0, the mark of no new size.
        t.kind = TakeKind::Size;
        break;
      case kSizeNew:
        t.kind = TakeKind::Size;
        if (!getSide(bytes, end, &at, &t.x) || !getSide(bytes, end, &at, &t.y))
          return fail("a size take is not from 128 to 16384 pixels a side");
        break;
      case kSoundPlayed:
      case kSoundCannot:
        t.kind = TakeKind::Sound;
        t.value = tag == kSoundPlayed;
        break;
      case kStop: {
        uint64_t n = 0;
        // Five bytes can hold more than an int32_t, so the count is checked before it is narrowed.
        if (!getVarint(bytes, end, &at, kVarint32Bytes, &n) || n > INT32_MAX)
          return fail("the stop take is cut short or too long");
        t.kind = TakeKind::Stop;
        t.value = static_cast<int32_t>(n);
        break;
      }
      default:
        return fail("a take has an unknown tag");
    }
  }
  *take = t;
  *pos = at;
  return true;
}

// Cuts the version, saved game and history to the limits parseStart enforces, so an oversized file
// still gives a header that reads back. At all three limits they come to 20544 bytes, so the
// record stays well inside kMaxChunkBytes.
std::vector<uint8_t> replayHeader(const ReplayStart& start) {
  std::vector<uint8_t> out(kReplayMagic, kReplayMagic + sizeof kReplayMagic);
  out.push_back(kReplayFormat);
  std::vector<uint8_t> record;
  putVarint(static_cast<uint32_t>(start.gameWidth), &record);
  putVarint(static_cast<uint32_t>(start.gameHeight), &record);
  // The day's flag is set in every header written here, even when the day is -1 for none.
  record.push_back(static_cast<uint8_t>((start.pocketPC ? kFlagPocketPC : 0) | (start.hasSavedGame ? kFlagSavedGame : 0) |
                                        (start.hasHistory ? kFlagHistory : 0) | kFlagDay));
  size_t versionBytes = std::min(start.version.size(), static_cast<size_t>(kMaxVersionBytes));
  putVarint(versionBytes, &record);
  record.insert(record.end(), start.version.begin(), start.version.begin() + versionBytes);
  size_t savedBytes = start.hasSavedGame ? std::min(start.savedGame.size(), static_cast<size_t>(kMaxSavedGameBytes)) : 0;
  putVarint(savedBytes, &record);
  record.insert(record.end(), start.savedGame.begin(), start.savedGame.begin() + savedBytes);
  if (start.hasHistory) {
    size_t historyBytes = std::min(start.history.size(), static_cast<size_t>(kMaxRecordedHistoryBytes));
    putVarint(historyBytes, &record);
    record.insert(record.end(), start.history.begin(), start.history.begin() + historyBytes);
  }
  // Anything below -1 becomes -1, since parseStart refuses smaller days.
  putVarint(zigzag(start.day < -1 ? -1 : start.day), &record);
  appendChunk(record.data(), record.size(), &out);
  return out;
}

// Does not check the size: the caller keeps it from 1 to kMaxChunkBytes, as parseReplay refuses
// other lengths. The payload must not lie inside out, which may move its storage while growing.
void appendChunk(const uint8_t* payload, size_t size, std::vector<uint8_t>* out) {
  putVarint(size, out);
  out->insert(out->end(), payload, payload + size);
  uint32_t crc = crc32(payload, size);
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(crc >> (8 * i)));
}

std::string parseReplay(const uint8_t* bytes, size_t size, ReplayData* data) {
  *data = ReplayData();
  // The size comes first, so that neither the comparison nor the format byte is read past the end.
  if (size < kReplayHeaderBytes || std::memcmp(bytes, kReplayMagic, sizeof kReplayMagic) != 0)
    return "not a Tolvane replay file";
  if (bytes[sizeof kReplayMagic] != kReplayFormat)
    return "a replay of format " + std::to_string(bytes[sizeof kReplayMagic]) + "; this Tolvane reads format " +
           std::to_string(kReplayFormat);
  if (static_cast<int64_t>(size) > kMaxReplayBytes) return "longer than a replay file can be (1 GiB)";
  size_t pos = kReplayHeaderBytes;
  bool haveStart = false;
  // One decoder serves all chunks, because a take may be stored as a change from one in an earlier
  // chunk.
  TakeDecoder decoder;
  for (int64_t chunk = 0; pos < size; ++chunk) {
    size_t chunkAt = pos;
    uint64_t length = 0;
    bool lengthRead = getVarint(bytes, size, &pos, kVarint32Bytes, &length);
    // Bytes left over mean the length itself is malformed. If the file simply ran out, this is a
    // cut-off chunk, handled below.
    if (!lengthRead && pos < size)
      return "damaged: chunk " + std::to_string(chunk) + " at byte " + std::to_string(chunkAt) + " has no length";
    if (lengthRead && (length == 0 || length > kMaxChunkBytes))
      return "damaged: chunk " + std::to_string(chunk) + " at byte " + std::to_string(chunkAt) + " claims " +
             std::to_string(length) + " bytes";
    // The 4 is the CRC after the payload. The length is at most kMaxChunkBytes by now, so the sum
    // cannot overflow.
    if (!lengthRead || length + 4 > size - pos) {
      // The last chunk was being written when the recording ended.
      if (!haveStart) return "damaged: the start record is cut short";
      data->cutOff = true;
      break;
    }
    const uint8_t* payload = bytes + pos;
    pos += length;
    uint32_t stored = 0;
    for (int i = 0; i < 4; ++i) stored |= static_cast<uint32_t>(bytes[pos++]) << (8 * i);
    // Checked before anything in the payload is interpreted, so changed bytes are reported as such
    // and not as an odd take.
    if (crc32(payload, length) != stored)
      return "damaged: chunk " + std::to_string(chunk) + " at byte " + std::to_string(chunkAt) + " fails its check";
    if (!haveStart) {
      std::string error = parseStart(payload, length, &data->start);
      if (!error.empty()) return "damaged: " + error;
      haveStart = true;
      continue;
    }
    // Catches a further chunk after the stop; the check inside the loop below catches further
    // takes in the stop's own chunk.
    if (data->stopped) return "damaged: takes after the stop at byte " + std::to_string(chunkAt);
    // Every take is checked now, so that playing back never meets a bad one.
    for (size_t at = 0; at < length;) {
      Take take;
      std::string error;
      if (!decoder.decode(payload, length, &at, &take, &error))
        return "damaged: take " + std::to_string(data->takeCount) + " in chunk " + std::to_string(chunk) + ": " + error;
      if (data->stopped) return "damaged: takes after the stop in chunk " + std::to_string(chunk);
      data->takeCount++;
      if (take.kind == TakeKind::Size) data->frameCount++;
      if (take.kind == TakeKind::Stop) data->stopped = true;
    }
    // Payloads are joined without their lengths and CRCs, so the takes form one stream that a
    // single fresh decoder can read from start to end.
    data->takes.insert(data->takes.end(), payload, payload + length);
  }
  // Reached when the file holds nothing but the magic and format byte, as the loop then does not
  // run.
  if (!haveStart) return "damaged: there is no start record";
  return "";
}

std::string loadReplay(const std::string& path, ReplayData* data) {
  // A pipe is welcome here (a replay may come through one), so the file is
  // opened as it is.
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return "cannot be read";
  // The magic and format come first: a file that is no replay is refused
  // before the rest of it (up to a GiB) is read.
  uint8_t header[kReplayHeaderBytes];
  size_t headerBytes = std::fread(header, 1, sizeof header, in);
  if (headerBytes < sizeof header || std::memcmp(header, kReplayMagic, sizeof kReplayMagic) != 0 ||
      header[sizeof kReplayMagic] != kReplayFormat) {
    // Asked before fclose, after which the stream may no longer be used.
    bool readError = std::ferror(in);
    std::fclose(in);
    if (readError) return "cannot be read";
    // Called for its message: the header has failed the same tests, so parseReplay refuses it as
    // no replay or as another format.
    return parseReplay(header, headerBytes, data);
  }
  std::vector<uint8_t> bytes(header, header + headerBytes);
  uint8_t block[1 << 16];
  bool tooLong = false;
  for (size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) {
    bytes.insert(bytes.end(), block, block + n);
    // Checked after each block, so an endless pipe is given up at most one block past the limit.
    if (static_cast<int64_t>(bytes.size()) > kMaxReplayBytes) {
      tooLong = true;
      break;
    }
  }
  bool readError = std::ferror(in);
  std::fclose(in);
  // fread returns 0 both at the end and on an error; without this, a failed read would pass for a
  // recording that was cut off.
  if (readError) return "cannot be read";
  if (tooLong) return "longer than a replay file can be (1 GiB)";
  return parseReplay(bytes.data(), bytes.size(), data);
}
