// The batch listing a build makes: whole lines, only ever appended, stored
// contiguously with their CR LF so that writing the batch file is one pass
// over one buffer.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "translator/palavras.h"

namespace lumivara {

class Listagem {
 public:
  // A listing moved from is empty.
  Listagem() noexcept = default;
  Listagem(const Listagem& outra);
  Listagem(Listagem&& outra) noexcept;
  Listagem& operator=(const Listagem& outra);
  Listagem& operator=(Listagem&& outra) noexcept;
  ~Listagem() = default;

  std::size_t size() const noexcept { return fins_.size(); }
  bool empty() const noexcept { return fins_.empty(); }
  std::string_view operator[](std::size_t i) const noexcept;  // without CR LF; i < size()
  // CR LF after every line.
  std::string_view bytes() const noexcept { return {dados_.get(), tamanho_}; }
  void clear() noexcept;
  void push_back(std::string_view linha);
  // Appends one line made of the pieces joined with nothing between them. No
  // piece may view into this listing.
  void juntar(std::initializer_list<std::string_view> pedacos);
  // Appends one line made of the words, each with a blank before it.
  void juntarpalavras(const Palavras& palavras);
  // Offset in bytes() where line i starts; i == size() gives the end.
  std::size_t inicio(std::size_t i) const noexcept { return i == 0 ? 0 : fins_[i - 1]; }
  // Rewrites the bytes of the lines from `desde` on in code page 850; each
  // must have a code there (util/cp850.h).
  void paracp850(std::size_t desde) noexcept;
  // Room for about `bytes` bytes (CR LF included) in `linhas` lines.
  void reserve(std::size_t bytes, std::size_t linhas);
  std::vector<std::string> linhas() const;

 private:
  void abrirespaco(std::size_t bytes);   // room for one more line of `bytes` bytes
  void crescer(std::size_t capacidade);  // room for capacidade bytes in all, the bytes kept
  // A new last line of `bytes` bytes, its CR LF written: where to copy them.
  char* novalinha(std::size_t bytes);

  // A buffer of its own rather than a std::string, so that a line is written
  // in place: a string clears the room of each line first, in a library call
  // that WebAssembly does not inline, for each of a large program's lines.
  std::unique_ptr<char[]> dados_;
  std::size_t tamanho_ = 0;
  std::size_t capacidade_ = 0;
  std::vector<std::size_t> fins_;  // offset just past each line's CR LF
};

}  // namespace lumivara
