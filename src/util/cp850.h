// Code page 850, the DOS code page of Brazil and of western Europe. DOS shows
// the bytes of a batch file through it, so a Windows-1252 accent comes out
// there as another letter ("Olá" as "Olß"); a batch file meant to show its
// accents right is written in 850 instead. Every Windows-1252 character from
// A0 on has a code in 850, but of the bytes 80 to 9F only "ƒ" has one: the
// euro sign, the curly quotes, the dashes and the rest have none, and are
// never replaced silently.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace lumivara {

// Whether the character of a Windows-1252 byte has a code in 850.
bool temcodigo850(unsigned char byte) noexcept;

// Position of the first byte of texto whose character has no code in 850, or
// npos when every one has.
std::size_t semcodigo850(std::string_view texto) noexcept;

// Rewrites Windows-1252 bytes as their 850 codes, in place. Every byte must
// have one (semcodigo850 finds none); the control bytes and ASCII stay.
void paracp850(std::span<char> texto) noexcept;

}  // namespace lumivara
