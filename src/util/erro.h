// Failures of the system. Every command that fails throws an Erro whose what()
// is exactly the message the user sees; no other exception type leaves the
// translator or the utilities. There are two kinds: ErroES, an input/output
// error with the operating system's code mapped to the classic table, and
// ErroIndice, the translator's missing-word failure.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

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

// Input/output error: code 2, 3, 4, 5 with their fixed messages, or any other
// code with "I/O error %d".
class ErroES : public Erro {
 public:
  explicit ErroES(int codigo);
  int codigo() const noexcept { return codigo_; }

  // The message the table gives for a code.
  static std::string mensagem(int codigo);
  // Maps an errno value of this system to the table's code.
  static ErroES deerrno(int numero);

 private:
  int codigo_;
};

// The missing-word failure: "List index out of bounds (%d)".
class ErroIndice : public Erro {
 public:
  explicit ErroIndice(std::size_t indice);
  std::size_t indice() const noexcept { return indice_; }

 private:
  std::size_t indice_;
};

}  // namespace lumivara
