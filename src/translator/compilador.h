// The translator of Código Lumivara. A Tradutor turns a program text and a
// help text (lists of Windows-1252 lines) into the batch listing `compilado`:
// a fixed header, the translation of every program line by `compilador`, the
// optional help section for "/?" and the end label. The word list `palavras`
// and the option-menu name `nomedasopcoes` live in the same object;
// `nomedasopcoes` is never reset by a build, so the workbench keeps one
// Tradutor for its whole run. Failures throw ErroIndice or ErroES carrying
// the 1-based program line (Erro::linha()).
#pragma once

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "util/arquivo.h"
#include "util/erro.h"

namespace lumivara {

// The lines of a program or help text, read in order where they already are:
// an editor's list of strings, or the bytes of a whole text file split as
// lerlinhas splits a file (so a large program costs no string per line). The
// lines viewed must outlive the object.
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
      case Tipo::Texto:
        separarlinhas(texto_, acao);
        break;
    }
  }

 private:
  enum class Tipo { Cadeias, Vistas, Texto };
  Tipo tipo_ = Tipo::Vistas;
  std::span<const std::string> cadeias_;
  std::span<const std::string_view> vistas_;
  std::string_view texto_;
  std::size_t n_ = 0;
};

class Palavras;

// The batch listing: whole lines, only appended, stored contiguously with
// their CR LF so that writing it is a single pass.
class Listagem {
 public:
  std::size_t size() const noexcept { return fins_.size(); }
  bool empty() const noexcept { return fins_.empty(); }
  std::string_view operator[](std::size_t i) const noexcept;  // without CR LF; i < size()
  std::string_view bytes() const noexcept { return dados_; }  // CR LF after every line
  void clear() noexcept;
  void push_back(std::string_view linha);
  // Appends one line made of the pieces joined with nothing between them. No
  // piece may view into this listing.
  void juntar(std::initializer_list<std::string_view> pedacos);
  // Appends one line made of the words, each with a blank before it.
  void juntarpalavras(const Palavras& palavras);
  // Room for about `bytes` bytes (CR LF included) in `linhas` lines.
  void reserve(std::size_t bytes, std::size_t linhas);
  std::vector<std::string> linhas() const;

 private:
  void abrirespaco(std::size_t bytes);  // room for one more line of `bytes` bytes

  std::string dados_;
  std::vector<std::size_t> fins_;  // offset just past each line's CR LF
};

// The words of the program line being translated, indexed from 0. Reading an
// index past the end is the missing-word failure (ErroIndice). Emptying keeps
// the strings' capacity, so translating a long program allocates almost
// nothing per line.
class Palavras {
 public:
  using const_iterator = std::vector<std::string>::const_iterator;

  std::size_t size() const noexcept { return quantas_; }
  bool empty() const noexcept { return quantas_ == 0; }
  // The word at i; throws ErroIndice(i) when i >= size().
  const std::string& operator[](std::size_t i) const;
  // Replaces the word at i by texto (which may view any word, i included);
  // throws ErroIndice(i) when i >= size().
  void definir(std::size_t i, std::string_view texto);
  // Replaces the word at i by the pieces joined; a piece may view any word.
  void definir(std::size_t i, std::initializer_list<std::string_view> pedacos);
  void push_back(std::string_view palavra);
  void clear() noexcept { quantas_ = 0; }

  const_iterator begin() const noexcept { return itens_.begin(); }
  const_iterator end() const noexcept {
    return itens_.begin() + static_cast<std::ptrdiff_t>(quantas_);
  }
  std::vector<std::string> lista() const { return {begin(), end()}; }

  friend bool operator==(const Palavras& a, const std::vector<std::string>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }

 private:
  std::vector<std::string> itens_;  // the first quantas_ are the words
  std::size_t quantas_ = 0;
  std::string troca_;  // where definir joins pieces before it swaps them in
};

// The mouse cursors a build shows and restores.
enum class Cursor { Ampulheta, Padrao, IBeam };
// Where a cursor is set: the main window, then `programa`, then `ajuda`.
enum class Alvo { Janela, Programa, Ajuda };

// What a build shows while it runs. Every method has a do-nothing default.
class Observador {
 public:
  virtual ~Observador() = default;
  // The fixed caption "Código Lumivara - Compilando (0%)" at the start.
  virtual void legenda(const std::string& /*texto*/) {}
  virtual void cursor(Alvo /*alvo*/, Cursor /*cursor*/) {}
  // Program line k of n is done; legendadeprogresso(k, n) is the caption.
  virtual void progresso(std::size_t /*k*/, std::size_t /*n*/) {}
};

// The progress caption after line k of n: "Código Lumivara - Compilando (p%)".
std::string legendadeprogresso(std::size_t k, std::size_t n);

// Date and time texts of the header's third line.
struct DataHora {
  std::string data;  // short date, Windows-1252
  std::string hora;  // long time, Windows-1252
};
using Relogio = std::function<DataHora()>;

// The clock of the system: SOURCE_DATE_EPOCH when set, otherwise now; LC_TIME's
// %x and %X, or dd/mm/yyyy and hh:mm:ss under the C locale.
Relogio relogiodosistema();

class Tradutor {
 public:
  explicit Tradutor(Relogio relogio = relogiodosistema());

  // Builds the listing. On failure `compilado` keeps what was appended and
  // `palavras` the words of the failing line.
  void compilarprojeto(const Linhas& programa, const Linhas& ajuda,
                       std::string_view prefixodata, Observador* observador = nullptr);

  // Translates the words in `palavras` (at least one) into `compilado` and
  // empties `palavras`. On failure `palavras` keeps the words as the rules
  // left them.
  void compilador();

  const Listagem& compilado() const noexcept { return compilado_; }
  Palavras& palavras() noexcept { return palavras_; }
  const Palavras& palavras() const noexcept { return palavras_; }
  const std::string& nomedasopcoes() const noexcept { return nomedasopcoes_; }

 private:
  Relogio relogio_;
  Listagem compilado_;
  Palavras palavras_;
  std::string nomedasopcoes_;
  std::unordered_set<std::string> semarquivo_;  // TEXTO names found to be no file, this build
};

}  // namespace lumivara
