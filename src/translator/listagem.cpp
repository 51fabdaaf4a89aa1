#include "translator/listagem.h"

#include <algorithm>

#include "util/cp850.h"
#include "util/memoria.h"

namespace lumivara {

namespace {
constexpr std::string_view fimdelinha = "\r\n";
}

std::string_view Listagem::operator[](std::size_t i) const noexcept {
  const std::size_t inicio = i == 0 ? 0 : fins_[i - 1];
  return std::string_view(dados_).substr(inicio, fins_[i] - inicio - fimdelinha.size());
}

void Listagem::clear() noexcept {
  dados_.clear();
  fins_.clear();
}

void Listagem::push_back(std::string_view linha) {
  abrirespaco(linha.size());
  dados_.append(linha);
  dados_.append(fimdelinha);
  fins_.push_back(dados_.size());
}

void Listagem::juntar(std::initializer_list<std::string_view> pedacos) {
  std::size_t bytes = 0;
  for (std::string_view pedaco : pedacos) bytes += pedaco.size();
  abrirespaco(bytes);
  for (std::string_view pedaco : pedacos) dados_.append(pedaco);
  dados_.append(fimdelinha);
  fins_.push_back(dados_.size());
}

void Listagem::juntarpalavras(const Palavras& palavras) {
  std::size_t bytes = palavras.size();
  for (const std::string& palavra : palavras) bytes += palavra.size();
  abrirespaco(bytes);
  for (const std::string& palavra : palavras) {
    dados_ += ' ';
    dados_ += palavra;
  }
  dados_.append(fimdelinha);
  fins_.push_back(dados_.size());
}

void Listagem::reserve(std::size_t bytes, std::size_t linhas) {
  dados_.reserve(bytes);
  fins_.reserve(linhas);
  prepararmemoria(dados_.data(), dados_.capacity());
  prepararmemoria(fins_.data(), fins_.capacity() * sizeof(std::size_t));
}

// Grows by doubling as the containers would, but prepares the new room too.
void Listagem::abrirespaco(std::size_t bytes) {
  const std::size_t precisa = dados_.size() + bytes + fimdelinha.size();
  if (precisa > dados_.capacity()) {
    dados_.reserve(std::max(precisa, 2 * dados_.capacity()));
    prepararmemoria(dados_.data(), dados_.capacity());
  }
  if (fins_.size() == fins_.capacity()) {
    fins_.reserve(std::max<std::size_t>(16, 2 * fins_.capacity()));
    prepararmemoria(fins_.data(), fins_.capacity() * sizeof(std::size_t));
  }
}

void Listagem::paracp850(std::size_t desde) noexcept {
  const std::size_t de = inicio(desde);
  lumivara::paracp850(std::span<char>(dados_.data() + de, dados_.size() - de));
}

std::vector<std::string> Listagem::linhas() const {
  std::vector<std::string> resultado;
  resultado.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) resultado.emplace_back((*this)[i]);
  return resultado;
}

}  // namespace lumivara
