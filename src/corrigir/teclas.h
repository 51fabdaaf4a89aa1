// The keys a case types, in order: each as the word INT 16h gives a program
// (scan code and character), so that the capture hands them to CHOICE, PAUSE
// and anything else that reads the keyboard. A case names them as a teacher
// says them: one character stands for itself (S, n, 1), a name for a key
// without a character or with an invisible one (ENTER, ESC, ESPAÇO, TAB,
// RETROCESSO, F1 to F10, CIMA, BAIXO, ESQUERDA, DIREITA), and a text in
// double quotes for its characters one after another.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivara {

struct Tecla {
  std::uint16_t codigo = 0;  // scan code << 8 | character
  std::string nome;          // as the case wrote it, for the report (Windows-1252)
};

// The key a name stands for (without regard to case), or none.
std::optional<Tecla> tecladenome(std::string_view nome);

// The keys as INT 16h words, little-endian, as the capture reads them. With
// em850 the DOS runs in code page 850, where the batch file's letters are
// 850 codes: an accented character goes as its code there, as DOS's own
// Brazilian keyboard gives it, so that a CHOICE over "ÇÃ" takes it.
std::string teclasparacaptura(const std::vector<Tecla>& teclas, bool em850 = false);

// "S ENTER" for the report.
std::string nomesdasteclas(const std::vector<Tecla>& teclas);

}  // namespace lumivara
