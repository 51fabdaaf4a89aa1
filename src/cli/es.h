// Standard input and output of lumivara-compilar through plain POSIX calls:
// no stream objects, so that starting the program costs as little as
// possible. Reading and writing go to the end whatever the descriptor does
// (interrupted calls, partial writes, non-blocking descriptors); failures
// throw ErroES with the table's code for the errno.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "util/erro.h"

namespace lumivara {

// Every byte that the descriptor delivers up to its end.
std::string lerdescritor(int fd);

// Writes all of bytes to the descriptor.
void gravardescritor(int fd, std::string_view bytes);

// Splits the bytes of a text file into its lines by the rules of lerlinhas:
// CR (with a following LF) ends a line, a lone LF is a character, the first
// Ctrl-Z ends the text, and at least one line is delivered.
void separarlinhas(std::string_view bytes, const std::function<void(std::string_view)>& acao);

}  // namespace lumivara
