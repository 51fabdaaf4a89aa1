#include "translator/listagem.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "util/cp850.h"
#include "util/memoria.h"

namespace lumivara {

namespace {
constexpr std::string_view fimdelinha = "\r\n";

// Copies texto to q and returns the end of the copy.
char* copiar(char* q, std::string_view texto) noexcept {
  if (!texto.empty()) std::memcpy(q, texto.data(), texto.size());
  return q + texto.size();
}
}  // namespace

Listagem::Listagem(const Listagem& outra) : fins_(outra.fins_) {
  crescer(outra.tamanho_);
  copiar(dados_.get(), outra.bytes());
  tamanho_ = outra.tamanho_;
}

Listagem::Listagem(Listagem&& outra) noexcept
    : dados_(std::move(outra.dados_)),
      tamanho_(std::exchange(outra.tamanho_, 0)),
      capacidade_(std::exchange(outra.capacidade_, 0)),
      fins_(std::move(outra.fins_)) {
  outra.fins_.clear();
}

Listagem& Listagem::operator=(const Listagem& outra) {
  if (this != &outra) *this = Listagem(outra);
  return *this;
}

Listagem& Listagem::operator=(Listagem&& outra) noexcept {
  dados_ = std::move(outra.dados_);
  tamanho_ = std::exchange(outra.tamanho_, 0);
  capacidade_ = std::exchange(outra.capacidade_, 0);
  fins_ = std::move(outra.fins_);
  outra.fins_.clear();
  return *this;
}

std::string_view Listagem::operator[](std::size_t i) const noexcept {
  const std::size_t inicio = i == 0 ? 0 : fins_[i - 1];
  return bytes().substr(inicio, fins_[i] - inicio - fimdelinha.size());
}

void Listagem::clear() noexcept {
  tamanho_ = 0;
  fins_.clear();
}

// The room grows once for the whole line and the pieces are copied into it:
// an append per piece is a call into the C++ library, which WebAssembly does
// not inline, for each of the millions of words of a large program.
char* Listagem::novalinha(std::size_t bytes) {
  abrirespaco(bytes);
  char* linha = dados_.get() + tamanho_;
  tamanho_ += bytes + fimdelinha.size();
  copiar(linha + bytes, fimdelinha);
  fins_.push_back(tamanho_);
  return linha;
}

void Listagem::push_back(std::string_view linha) { copiar(novalinha(linha.size()), linha); }

void Listagem::juntar(std::initializer_list<std::string_view> pedacos) {
  std::size_t bytes = 0;
  for (std::string_view pedaco : pedacos) bytes += pedaco.size();
  char* q = novalinha(bytes);
  for (std::string_view pedaco : pedacos) q = copiar(q, pedaco);
}

void Listagem::juntarpalavras(const Palavras& palavras) {
  std::size_t bytes = palavras.size();
  for (const std::string& palavra : palavras) bytes += palavra.size();
  char* q = novalinha(bytes);
  for (const std::string& palavra : palavras) {
    *q++ = ' ';
    q = copiar(q, palavra);
  }
}

void Listagem::reserve(std::size_t bytes, std::size_t linhas) {
  if (bytes > capacidade_) crescer(bytes);
  fins_.reserve(linhas);
  prepararmemoria(fins_.data(), fins_.capacity() * sizeof(std::size_t));
}

// The new room is left as it comes (a line is written before it is read)
// and prepared for its faults.
void Listagem::crescer(std::size_t capacidade) {
  std::unique_ptr<char[]> novos(new char[capacidade]);
  prepararmemoria(novos.get(), capacidade);
  copiar(novos.get(), bytes());
  dados_ = std::move(novos);
  capacidade_ = capacidade;
}

// Grows by doubling as the containers would, but prepares the new room too.
void Listagem::abrirespaco(std::size_t bytes) {
  const std::size_t precisa = tamanho_ + bytes + fimdelinha.size();
  if (precisa > capacidade_) crescer(std::max(precisa, 2 * capacidade_));
  if (fins_.size() == fins_.capacity()) {
    fins_.reserve(std::max<std::size_t>(16, 2 * fins_.capacity()));
    prepararmemoria(fins_.data(), fins_.capacity() * sizeof(std::size_t));
  }
}

void Listagem::paracp850(std::size_t desde) noexcept {
  const std::size_t de = inicio(desde);
  lumivara::paracp850(std::span<char>(dados_.get() + de, tamanho_ - de));
}

std::vector<std::string> Listagem::linhas() const {
  std::vector<std::string> resultado;
  resultado.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) resultado.emplace_back((*this)[i]);
  return resultado;
}

}  // namespace lumivara
