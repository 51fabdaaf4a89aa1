// The text of an editor: its pieces, the text split at its line breaks, held
// as Windows-1252 bytes exactly as the files and the translator see them, so
// that opening a long document costs one read and one scan and saving one
// write. A piece may hold any byte but CR, including a lone LF read from a
// file. The line view of the system drops a last empty piece: an editor's
// lines are its pieces but that one.
//
// The pieces are views into storage blocks that only grow: a loaded file is
// one block, every edit writes the pieces it makes into a new one, and the
// blocks are compacted when the dead bytes outweigh the live ones. Every edit
// is kept for undo and redo; typing runs merge into one step.
//
// Positions count bytes, which are also characters: every byte of the code
// page stands for one character on screen. Plain C++, no Qt.
#pragma once

#include <compare>
#include <cstddef>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumivara {

// A place between two characters: a piece and a byte offset in it.
struct Posicao {
  std::size_t linha = 0;
  std::size_t coluna = 0;
  friend auto operator<=>(const Posicao&, const Posicao&) = default;
};

// How an edit joins the undo history.
enum class Juntar {
  nao,       // a step of its own
  digitacao  // merges with the typing step just before, when it continues it
};

class Folha {
 public:
  // The separator of pieces in the texts that edits take and give.
  static constexpr char kQuebra = '\r';

  Folha();
  // A copy's pieces would view the original's blocks.
  Folha(const Folha&) = delete;
  Folha& operator=(const Folha&) = delete;

  std::size_t pedacos() const noexcept { return pedacos_.size(); }
  std::string_view pedaco(std::size_t i) const noexcept { return pedacos_[i]; }
  // The number of lines: the pieces but a last empty one.
  std::size_t linhas() const noexcept;
  // Calls acao(std::string_view) for each line, in order.
  template <class F>
  void percorrerlinhas(F&& acao) const {
    const std::size_t n = linhas();
    for (std::size_t i = 0; i < n; ++i) acao(pedacos_[i]);
  }
  // The lines, viewed in place: valid until the next change.
  std::span<const std::string_view> linhasvistas() const noexcept {
    return {pedacos_.data(), linhas()};
  }
  // The longest piece, in bytes (for the width of the view).
  std::size_t maiorpedaco() const;

  // Replaces the whole text with the lines of a text file's bytes, split by the
  // rules of lerlinhas, each line followed by a break, as loading a file into
  // an editor gives. Forgets the undo history.
  void carregar(std::string bytes);
  // Replaces the whole text with texto (pieces separated by kQuebra) and
  // forgets the undo history.
  void definir(std::string_view texto);

  Posicao fim() const noexcept;
  // p moved to the nearest existing place.
  Posicao limitar(Posicao p) const noexcept;
  // The text between two places, pieces separated by kQuebra.
  std::string trecho(Posicao de, Posicao ate) const;
  std::string tudo() const { return trecho({}, fim()); }

  // Replaces the text between de and ate (in either order) with texto
  // (pieces separated by kQuebra); returns the end of the inserted text.
  Posicao substituir(Posicao de, Posicao ate, std::string_view texto, Juntar juntar = Juntar::nao);

  // The same without a step for undo, forgetting the undo history: for an
  // owner that changes a text it shows and the user only reads. texto must
  // not view this text's own pieces.
  Posicao reescrever(Posicao de, Posicao ate, std::string_view texto);

  bool podedesfazer() const noexcept { return desfeitos_ < historico_.size(); }
  bool poderefazer() const noexcept { return desfeitos_ > 0; }
  // Undoes or redoes one step; false when there is none. The step's range is
  // given back as it is after the change: the restored text lies between de
  // and ate.
  bool desfazer(Posicao& de, Posicao& ate);
  bool refazer(Posicao& de, Posicao& ate);
  // Ends the current typing step, so that the next edit starts a new one.
  void fecharpasso() noexcept { aberto_ = false; }

 private:
  struct Passo {
    Posicao de;
    std::string removido;
    std::string inserido;
    bool digitacao = false;
  };

  // The replacement itself, without history.
  Posicao trocar(Posicao de, Posicao ate, std::string_view texto);
  // Room for n bytes that stays put for as long as the views into it live.
  char* reservar(std::size_t n);
  void compactar();
  void esvaziar();

  std::vector<std::string_view> pedacos_;
  std::deque<std::string> blocos_;  // never moved: the views point into them
  std::size_t vivos_ = 0;           // bytes the pieces view
  std::size_t guardados_ = 0;       // bytes in blocos_
  std::vector<Passo> historico_;
  std::size_t desfeitos_ = 0;  // steps at the end of historico_ that were undone
  bool aberto_ = false;        // the last step is typing that may continue
};

// The place after the text texto (pieces separated by Folha::kQuebra) when it
// is inserted at de.
Posicao fimdotexto(Posicao de, std::string_view texto);

}  // namespace lumivara
