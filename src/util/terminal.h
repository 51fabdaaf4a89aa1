// Texts for people (usage, help, messages) are written in Windows-1252 like
// every text of the system and converted here for the terminal's character
// set. Only these rare paths load the LC_CTYPE locale; translating a program
// never does.
#pragma once

#include <string>
#include <string_view>

namespace lumivara {

// The Windows-1252 text in the character set of LC_CTYPE: UTF-8, a Latin-1
// family set as is, anything else as ASCII with the accents taken off.
std::string paraoterminal(std::string_view texto);

}  // namespace lumivara
