/*
 * Keeps the words in string slots that outlive clear(): quantas_ marks how many are current, and
 * push_back overwrites a leftover slot before growing the vector.
 */
#include "translator/palavras.h"

namespace lumivara {

const std::string& Palavras::operator[](std::size_t i) const {
  if (i >= quantas_) throw ErroIndice(i);
  return itens_[i];
}

void Palavras::definir(std::size_t i, std::string_view texto) {
  if (i >= quantas_) throw ErroIndice(i);
  itens_[i].assign(texto);  // assign copes with a view of itself
}

void Palavras::definir(std::size_t i, std::initializer_list<std::string_view> pedacos) {
  if (i >= quantas_) throw ErroIndice(i);
  // Joined apart because a piece may view word i itself; the swap leaves the old word's buffer in
  // troca_ for the next call.
  troca_.clear();
  for (std::string_view pedaco : pedacos) troca_.append(pedaco);
  itens_[i].swap(troca_);
}

void Palavras::push_back(std::string_view palavra) {
  if (quantas_ < itens_.size()) {
    itens_[quantas_].assign(palavra);
  } else {
    itens_.emplace_back(palavra);
  }
  ++quantas_;
}

void Palavras::dividir(std::string_view linha) {
  clear();
  const char* p = linha.data();
  const char* const fim = p + linha.size();
  while (p < fim) {
    // Words are short: a plain scan beats a library call per word.
    const char* inicio = p;
    while (p < fim && *p != ' ') ++p;
    // With two blanks in "A  B", the second scan stops where it began, so only A and B are stored.
    if (p > inicio) push_back(std::string_view(inicio, static_cast<std::size_t>(p - inicio)));
    ++p;
  }
}

}  // namespace lumivara
