// The format of a program or help file: its encoding and its line end. The
// system's own is Windows-1252 with CR LF; a Linux text editor writes UTF-8
// with LF. Reading finds out which, and turns the file's bytes in place into
// the system's text, which the rules of lerlinhas then split into lines; so a
// Windows-1252 CR LF file, the common case, is not touched nor copied.
// Writing gives each line back in the file's own format.
//
// The line end is LF when the text has an LF and no CR at all; otherwise it
// is CR LF, read as lerlinhas reads it (a lone LF stays a character of its
// line). The encoding is UTF-8 when the text is valid UTF-8 with at least one
// multi-byte sequence, or starts with the byte-order mark; otherwise
// Windows-1252, so that a pure ASCII text stays Windows-1252. The text is what
// comes before the first Ctrl-Z.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "util/erro.h"

namespace lumivara {

enum class Codificacao { Cp1252, Utf8 };
enum class FimDeLinha { CrLf, Lf };

struct Formato {
  Codificacao codificacao = Codificacao::Cp1252;
  FimDeLinha fimdelinha = FimDeLinha::CrLf;
  // UTF-8 that began with a byte-order mark (EF BB BF), which some Windows
  // editors write: read without it, written back with it.
  bool marca = false;
  bool operator==(const Formato&) const = default;
};

// The bytes before the first line of a file of formato: the byte-order mark,
// or none.
std::string_view inicio(const Formato& formato) noexcept;

// Where a file's text ends at a Ctrl-Z that more bytes follow, which reading
// leaves out: the Ctrl-Z's line and column (from 1, the column in characters,
// as ErroFormato counts them) and how many bytes follow it.
struct CorteNoCtrlZ {
  std::size_t linha;
  std::size_t coluna;
  std::size_t depois;
};

// The cut of a file's bytes at its first Ctrl-Z; nothing when there is no
// Ctrl-Z, or it is the last byte (the old end-of-file mark, which loses
// nothing).
std::optional<CorteNoCtrlZ> cortenoctrlz(std::string_view bytes) noexcept;

// The format of a file's bytes.
Formato detectarformato(std::string_view bytes) noexcept;

// Turns a file's bytes, in place, into Windows-1252 text split by the rules of
// lerlinhas, and returns the format they were in. codificacao, when given,
// takes the place of the detected encoding. Throws ErroFormato for a
// character without a Windows-1252 byte, or for bytes that are no UTF-8 when
// UTF-8 was asked for; bytes is then left in no useful state.
Formato decodificar(std::string& bytes, std::optional<Codificacao> codificacao = std::nullopt);

// How a line ends in a file of formato.
std::string_view fimdelinha(const Formato& formato) noexcept;

// A line of the system's text in formato's encoding: the line itself for
// Windows-1252, else its conversion, made in memoria.
std::string_view codificar(std::string_view linha, const Formato& formato, std::string& memoria);

// A character of a file that the system cannot hold, at a line and a column
// counted from 1, the column in characters. what() is the Windows-1252
// message, which cannot show the character itself (it has no byte there):
// "Caractere (U+2192) sem código no Windows-1252".
class ErroFormato : public Erro {
 public:
  // caractere has no Windows-1252 byte.
  static ErroFormato semcodigo(char32_t caractere, std::size_t linha, std::size_t coluna);
  // The bytes from byte on are no UTF-8.
  static ErroFormato invalido(unsigned char byte, std::size_t linha, std::size_t coluna);

  std::size_t coluna() const noexcept { return coluna_; }
  // The character without a byte; nothing for bytes that are no UTF-8.
  std::optional<char32_t> caractere() const noexcept { return caractere_; }

 private:
  ErroFormato(const std::string& mensagem, std::optional<char32_t> caractere, std::size_t linha,
              std::size_t coluna);
  std::optional<char32_t> caractere_;
  std::size_t coluna_;
};

// The message for a character without a Windows-1252 byte, in UTF-8, the one
// text of the system that must name a character outside the code page. With
// mostrar, the character itself comes quoted before its code:
// "Caractere \"→\" (U+2192) sem código no Windows-1252".
std::string mensagemsemcodigoutf8(char32_t caractere, bool mostrar);

}  // namespace lumivara
