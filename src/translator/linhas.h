// The lines of a program or help text, as the translator reads them: in
// order, where they already are. They may be an editor's list of strings, a
// list of views, or the bytes of a whole text file split as lerlinhas splits a
// file, so that a large program costs no string per line. Linhas only views:
// the lines must outlive it.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/arquivo.h"

namespace lumivara {

class Linhas {
 public:
  Linhas() noexcept = default;
  Linhas(const std::vector<std::string>& linhas) noexcept  // NOLINT: implicit on purpose
      : tipo_(Tipo::Cadeias), cadeias_(linhas), n_(linhas.size()) {}
  Linhas(std::span<const std::string_view> linhas) noexcept  // NOLINT: implicit on purpose
      : tipo_(Tipo::Vistas), vistas_(linhas), n_(linhas.size()) {}
  Linhas(std::initializer_list<std::string_view> linhas) noexcept
      : tipo_(Tipo::Vistas), vistas_(linhas.begin(), linhas.size()), n_(linhas.size()) {}
  // The lines of a text file's bytes; at least one, as lerlinhas delivers.
  static Linhas detexto(std::string_view bytes) noexcept;

  std::size_t size() const noexcept { return n_; }
  bool empty() const noexcept { return n_ == 0; }
  // About the bytes of the text, a line end counted after every line.
  std::size_t bytes() const noexcept;

  // Calls acao(std::string_view) for every line, in order.
  template <class F>
  void percorrer(F&& acao) const {
    switch (tipo_) {
      case Tipo::Cadeias:
        for (const std::string& linha : cadeias_) acao(std::string_view(linha));
        break;
      case Tipo::Vistas:
        for (std::string_view linha : vistas_) acao(linha);
        break;
      case Tipo::Texto: partirlinhas(texto_, acao); break;
    }
  }

 private:
  enum class Tipo { Cadeias, Vistas, Texto };
  Tipo tipo_ = Tipo::Vistas;
  std::span<const std::string> cadeias_;
  std::span<const std::string_view> vistas_;
  std::string_view texto_;  // cut at its Ctrl-Z once, for both the count and the pass
  std::size_t n_ = 0;
};

}  // namespace lumivara
