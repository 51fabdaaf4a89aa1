/*
 * Turns the key names of a case into INT 16h words, and those words into the bytes the capture
 * reads. A name of one character gets its word from the character itself and its place on the
 * keyboard; a longer one is upper-cased and looked up in a fixed table. Both ways give a Tecla,
 * whose list then serves the run as bytes and the report as names.
 */
#include "corrigir/teclas.h"

#include <array>

#include "util/cp850.h"
#include "util/literal1252.h"

namespace lumivara {
namespace {

struct NomeDeTecla {
  std::string_view nome;  // upper case, Windows-1252
  std::uint16_t codigo;
};

// tecladenome compares upper-cased names with these, so an entry with a lower-case letter would
// never match.
constexpr std::array kNomes{
    NomeDeTecla{"ENTER", 0x1C0D},   NomeDeTecla{"ESC", 0x011B},   NomeDeTecla{"ESPAÇO"_cp, 0x3920},
    NomeDeTecla{"ESPACO", 0x3920},  NomeDeTecla{"TAB", 0x0F09},   NomeDeTecla{"RETROCESSO", 0x0E08},
    NomeDeTecla{"CIMA", 0x4800},    NomeDeTecla{"BAIXO", 0x5000}, NomeDeTecla{"ESQUERDA", 0x4B00},
    NomeDeTecla{"DIREITA", 0x4D00}, NomeDeTecla{"F1", 0x3B00},    NomeDeTecla{"F2", 0x3C00},
    NomeDeTecla{"F3", 0x3D00},      NomeDeTecla{"F4", 0x3E00},    NomeDeTecla{"F5", 0x3F00},
    NomeDeTecla{"F6", 0x4000},      NomeDeTecla{"F7", 0x4100},    NomeDeTecla{"F8", 0x4200},
    NomeDeTecla{"F9", 0x4300},      NomeDeTecla{"F10", 0x4400},
};

// Scan codes of the letters and digits of a US keyboard, which DOSBox's
// BIOS gives with them; programs that read the character ignore them.
constexpr std::string_view kLinhaDasLetras = "qwertyuiop";
constexpr std::string_view kLinhaDoMeio = "asdfghjkl";
constexpr std::string_view kLinhaDeBaixo = "zxcvbnm";

// The place in a keyboard row is added to the row's first scan code: 'S' becomes 's', at 1 in the
// middle row, so 0x1E + 1 = 0x1F. Other characters, accented ones included, give 0.
std::uint8_t codigodeletra(char c) {
  const char m = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (m >= '1' && m <= '9') return static_cast<std::uint8_t>(0x02 + (m - '1'));
  if (m == '0') return 0x0B;
  if (auto i = kLinhaDasLetras.find(m); i != std::string_view::npos) return 0x10 + i;
  if (auto i = kLinhaDoMeio.find(m); i != std::string_view::npos) return 0x1E + i;
  if (auto i = kLinhaDeBaixo.find(m); i != std::string_view::npos) return 0x2C + i;
  return 0;
}

char maiuscula(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
  // Windows-1252 keeps accented capitals 32 below their small letters; 0xF7 (÷) and 0xFF (ÿ) have
  // no such partner.
  if (b >= 0xE0 && b != 0xF7 && b != 0xFF) return static_cast<char>(b - 32);
  return c;
}

}  // namespace

std::optional<Tecla> tecladenome(std::string_view nome) {
  if (nome.size() == 1) {
    const auto c = static_cast<unsigned char>(nome[0]);
    if (c < 0x20 || c == 0x7F) return std::nullopt;
    // The character keeps its case: "s" gives 0x1F73, "S" 0x1F53.
    return Tecla{static_cast<std::uint16_t>(codigodeletra(nome[0]) << 8 | c), std::string(nome)};
  }
  std::string m;
  for (char c : nome) m += maiuscula(c);
  for (const NomeDeTecla& n : kNomes) {
    if (n.nome == m) return Tecla{n.codigo, m};
  }
  return std::nullopt;
}

std::string teclasparacaptura(const std::vector<Tecla>& teclas, bool em850) {
  std::string bytes;
  for (const Tecla& t : teclas) {
    char c = static_cast<char>(t.codigo & 0xFF);
    // A character without a code in 850 stays itself: no letter of 850 is it.
    if (em850 && temcodigo850(static_cast<unsigned char>(c))) paracp850(std::span<char>(&c, 1));
    bytes += c;
    // Low byte first: ENTER, 0x1C0D, goes out as 0D 1C.
    bytes += static_cast<char>(t.codigo >> 8);
  }
  return bytes;
}

std::string nomesdasteclas(const std::vector<Tecla>& teclas) {
  std::string s;
  for (const Tecla& t : teclas) {
    if (!s.empty()) s += ' ';
    s += t.nome;
  }
  return s;
}

}  // namespace lumivara
