// The words of the program line being translated, indexed from 0: the line
// split at blanks. The rules read and replace words but never add or remove
// one, and reading an index past the end is the failure the user sees when a
// command lacks a word (ErroIndice). Emptying keeps the strings' capacity, so
// translating a long program allocates almost nothing per line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "util/erro.h"

namespace lumivara {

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

  // Replaces the words by those of linha, split at blanks (code 32 only: a tab
  // belongs to its word); empty pieces are no words.
  void dividir(std::string_view linha);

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

}  // namespace lumivara
