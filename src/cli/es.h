// Standard input and output of lumivara-compilar through plain POSIX calls:
// no stream objects, so that starting the program costs as little as
// possible. Reading and writing go to the end whatever the descriptor does
// (interrupted calls, partial writes, non-blocking descriptors); failures
// throw ErroES with the table's code for the errno.
#pragma once

#include <string>
#include <string_view>

#include "util/erro.h"

namespace lumivara {

// Every byte that the descriptor delivers up to its end.
std::string lerdescritor(int fd);

// Writes all of bytes to the descriptor.
void gravardescritor(int fd, std::string_view bytes);

}  // namespace lumivara
