// console.h -- the debugging channel on standard output.
#pragma once

#include "runtime/object.h"
#include "runtime/string.h"

void printInt(int n);
void printIntLine(int n);
// Writes the characters unchanged; a null handle writes nothing.
void printText(Ref<String> s);
// The text and a line break (nothing for a null handle), then a flush either way.
void printLine(Ref<String> s);
