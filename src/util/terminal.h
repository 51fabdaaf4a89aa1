// Texts for people (usage, help, messages) are written in Windows-1252 like
// every text of the system and converted here for the terminal's character
// set. Only these rare paths load the LC_CTYPE locale; translating a program
// never does.
#pragma once

#include <string>
#include <string_view>

#include "util/formato.h"

namespace lumivara {

// The Windows-1252 text in the character set of LC_CTYPE: UTF-8, a Latin-1
// family set as is, anything else as ASCII with the accents taken off.
std::string paraoterminal(std::string_view texto);

// The message of a file's character that the system cannot hold, naming the
// character itself where the terminal can print it.
std::string paraoterminal(const ErroFormato& erro);

}  // namespace lumivara
