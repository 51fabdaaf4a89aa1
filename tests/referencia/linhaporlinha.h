// The classic way the system wrote a text: criararquivo once, then one
// gravarlinha per line, each call opening and closing the file. Nothing in the
// programs writes so any more (a crash in the middle left half a file); it is
// kept as the reference that the whole-text writer of util/gravacao.h must
// match byte for byte, in the tests and under the fuzzer.
#pragma once

#include <filesystem>
#include <string_view>

namespace lumivara {

// Creates nome, or cuts an existing file to zero bytes.
void criararquivo(const std::filesystem::path& nome);

// Appends linha and CR LF to the existing file nome, first cutting it at a
// Ctrl-Z found among its last 128 bytes. A missing file is an error.
void gravarlinha(const std::filesystem::path& nome, std::string_view linha);

}  // namespace lumivara
