// varint_writer.h -- writes the varints of our data files: 7 bits a byte, most significant group first, bit 7 on all but the last.
#pragma once

#include <cstdint>
#include <vector>

inline void writeVarInt(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t groups[5];
  int count = 0;
  do {
    groups[count++] = static_cast<uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (count > 1) out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
  out.push_back(groups[0]);
}
