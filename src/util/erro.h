// Failures of the system. Every command that fails throws an Erro whose what()
// is its message in Windows-1252, as the CLI prints it; no other exception
// type leaves the translator or the utilities, save std::bad_alloc. Each kind
// is declared beside what fails, and carries what a front end can show
// besides the message (a line, a column, the character itself):
//   ErroES           here: an input/output error, the operating system's code
//                    mapped to the classic table, or a refusal found before
//                    the system would meet it, with its Portuguese line;
//   ErroIndice       here: the translator's missing-word failure;
//   ErroFormato      util/formato.h: a byte or character of a file that the
//                    system cannot hold, at its line and column;
//   ErroCodificacao  util/cp1252.h: a character without a Windows-1252 byte;
//   ErroSemCodigo    translator/paginadolote.h: a character without a code in
//                    DOS's code page 850;
//   ErroBancada      workbench/caixadeerro.h: a failure of the workbench's
//                    own, whose message may name a character the code page
//                    lacks.
// One thing is no failure of a command but of the program itself: a rule
// table without a word the diagnostics give a meaning to. The first
// diagnostics pass throws std::logic_error for it, so every test run finds it.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lumivara {

class Erro : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  // 1-based program line on which a build failed; 0 when not known.
  std::size_t linha() const noexcept { return linha_; }
  void definirlinha(std::size_t linha) noexcept { linha_ = linha; }

 private:
  std::size_t linha_ = 0;
};

// The codes of the classic table, each with its fixed message.
enum class CodigoES : int {
  ArquivoNaoEncontrado = 2,  // "File not found"
  NomeInvalido = 3,          // "Invalid filename"
  ArquivosDemais = 4,        // "Too many open files"
  AcessoNegado = 5,          // "File access denied"
};

// Input/output error. The errno values that mean one of the table's causes
// become its code (deerrno); any other errno passes through as its own
// number, with the message "I/O error N" even where N happens to equal a
// code of the table (EIO is 5, and is no denied access).
class ErroES : public Erro {
 public:
  explicit ErroES(CodigoES codigo);
  // The table's message and, on the line below it, why in Portuguese, for a
  // refusal the system's own code does not explain.
  ErroES(CodigoES codigo, const std::string& explicacao);
  // The code shown: a CodigoES value, or the errno passed through.
  int codigo() const noexcept { return codigo_; }
  // The errno it came from; 0 when it was made from a code.
  int numero() const noexcept { return numero_; }

  // The message the table gives for a code: its text, or "I/O error N".
  static std::string mensagem(int codigo);
  // The error for an errno value of this system.
  static ErroES deerrno(int numero);

 private:
  ErroES(int codigo, const std::string& mensagem);
  int codigo_;
  int numero_ = 0;
};

// The missing-word failure: "List index out of bounds (%d)".
class ErroIndice : public Erro {
 public:
  explicit ErroIndice(std::size_t indice);
  std::size_t indice() const noexcept { return indice_; }

 private:
  std::size_t indice_;
};

// What a failure means and what to do, in Portuguese (Windows-1252): the
// line that every front end shows under what()'s first, which scripts read
// and therefore never changes. Empty when what() says it all, or holds its
// own explanation on a line below.
std::string_view explicacao(const Erro& erro);

}  // namespace lumivara
