// The full stop of an error box. A failure's message is written without one
// (the fixed messages of the classic table, "File not found", are what
// scripts read), and the box adds it: a message gets a final "." when its
// last character comes after "." in the character codes, so one that ends in
// ".", ",", "-", ")", "!", a quote or a space keeps its end, and one that
// ends in a letter or a digit gets the stop. Every character past ASCII comes
// after ".", and so does every byte of one in UTF-8, so the rule reads
// Windows-1252 and UTF-8 alike, byte by byte.
#pragma once

#include <string>
#include <string_view>

namespace lumivara {

// mensagem (Windows-1252 or UTF-8) as the error box shows it.
std::string compontofinal(std::string_view mensagem);

}  // namespace lumivara
