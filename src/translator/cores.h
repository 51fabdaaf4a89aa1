// Colours: the kind of each word of a program line as an editor shows it,
// from the translator's own tables (vocabulario.h), so that what looks like a
// command is what the translator takes for one. A line's first word is a
// command word or no command at all; a later word is a keyword, a parameter
// (VAR->A...) or plain text, which gets no colour; a word "|" starts a comment
// that runs to the line's end. Words are separated by spaces alone, as the
// translator separates them. A line's colours depend on nothing but the line.
//
// The spans are walked one by one, without allocating, and a window of a very
// long line is walked without reading the whole line again: what the window
// depends on outside itself (where the first word lies, where the comment
// starts) is found once per line, as a Contexto.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace lumivara {

enum class Cor : unsigned char { Comando, Chave, Parametro, Comentario, Desconhecida };
// How many kinds there are: a front end's table of colours has one for each.
inline constexpr std::size_t kTiposDeCor = static_cast<std::size_t>(Cor::Desconhecida) + 1;

// A coloured span of a line; columns count bytes from 0.
struct Mancha {
  std::size_t coluna = 0;
  std::size_t tamanho = 0;
  Cor cor = Cor::Desconhecida;

  friend bool operator==(const Mancha&, const Mancha&) = default;
};

// What colours a part of a line depends on elsewhere in the line.
struct Contexto {
  std::size_t primeira = 0;     // where the first word starts (the line's size when none)
  std::size_t fimprimeira = 0;  // where it ends
  std::size_t comentario = 0;   // where the comment starts (the line's size when none)
};

// The longest word of the tables: an edit at a column changes the colour of
// no column more than this before it.
std::size_t maislonga() noexcept;

// One pass over the line, at about the cost of two memchr.
Contexto contexto(std::string_view linha) noexcept;

// Walks the spans of a line in column order: all of them, or those that meet
// the columns [de, ate), whole even where they reach outside.
class Cores {
 public:
  explicit Cores(std::string_view linha) noexcept : Cores(linha, contexto(linha)) {}
  // contexto must be the line's own.
  Cores(std::string_view linha, const Contexto& contexto, std::size_t de = 0,
        std::size_t ate = std::string_view::npos) noexcept;

  // The next span, or nothing when the walk is over.
  std::optional<Mancha> proxima() noexcept;

 private:
  std::string_view linha_;
  Contexto contexto_;
  std::size_t i_;    // where the walk stands: a space, a word's start or the end
  std::size_t ate_;  // the walk ends at the first word that starts at or past it
};

}  // namespace lumivara
