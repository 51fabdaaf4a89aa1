/*
 * Stores a text as views (pedacos_) into byte blocks and performs each edit by writing whole new
 * pieces into a block and pointing the views there. The public edits clamp and order their places,
 * then go through trocar, as undo and redo do with the places kept in their steps; trocar alone
 * keeps the byte counts and decides when to compact. pedacos_ holds at least one piece between
 * calls, possibly empty, so its back() can be read without a check.
 */
#include "editor/folha.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "util/arquivo.h"

namespace lumivara {

namespace {

// Edits write into blocks of at least this much, so that typing does not
// allocate once per key.
constexpr std::size_t kBloco = std::size_t{64} << 10;
// Dead bytes tolerated beyond the live ones before the blocks are compacted.
constexpr std::size_t kFolga = std::size_t{1} << 20;

// Appends the pieces of texto, separated by Folha::kQuebra, to pedacos.
void partir(std::string_view texto, std::vector<std::string_view>& pedacos) {
  // At least one piece is pushed, even for an empty texto, and a final break gives a last empty
  // piece: "a\r" becomes "a" and "".
  for (;;) {
    const std::size_t fim = texto.find(Folha::kQuebra);
    pedacos.push_back(texto.substr(0, fim));
    if (fim == std::string_view::npos) return;
    texto.remove_prefix(fim + 1);
  }
}

}  // namespace

Posicao fimdotexto(Posicao de, std::string_view texto) {
  const std::size_t ultima = texto.rfind(Folha::kQuebra);
  // Without a break the column just advances; with one, it counts from the last break. From {2,
  // 4}, "ab" ends at {2, 6}, and "ab\rcde" at {3, 3}.
  if (ultima == std::string_view::npos) return {de.linha, de.coluna + texto.size()};
  const auto quebras =
      static_cast<std::size_t>(std::count(texto.begin(), texto.end(), Folha::kQuebra));
  return {de.linha + quebras, texto.size() - ultima - 1};
}

Folha::Folha() { pedacos_.emplace_back(); }

std::size_t Folha::linhas() const noexcept {
  // A new text has one empty piece, hence zero lines.
  return pedacos_.back().empty() ? pedacos_.size() - 1 : pedacos_.size();
}

std::size_t Folha::maiorpedaco() const {
  std::size_t maior = 0;
  for (std::string_view p : pedacos_) maior = std::max(maior, p.size());
  return maior;
}

void Folha::esvaziar() {
  pedacos_.clear();
  blocos_.clear();
  vivos_ = 0;
  guardados_ = 0;
  historico_.clear();
  desfeitos_ = 0;
  aberto_ = false;
}

// The views are made from the string once it is in blocos_, not from the parameter: moving a short
// string may copy its bytes elsewhere.
void Folha::carregar(std::string bytes) {
  esvaziar();
  const std::string& bloco = blocos_.emplace_back(std::move(bytes));
  // Counts the break bytes too, which no piece views, so a freshly loaded block already has some
  // dead bytes.
  guardados_ = bloco.size();
  pedacos_.reserve(bloco.size() / 32 + 2);
  separarlinhas(std::string_view(bloco), [this](std::string_view linha) {
    pedacos_.push_back(linha);
    vivos_ += linha.size();
  });
  pedacos_.emplace_back();  // after the break that ends the last line
}

// The old blocks are freed before texto is read, so texto must not view the current pieces.
void Folha::definir(std::string_view texto) {
  esvaziar();
  char* dados = reservar(texto.size());
  if (!texto.empty()) std::memcpy(dados, texto.data(), texto.size());
  partir(std::string_view(dados, texto.size()), pedacos_);
  // The breaks are stored but not viewed: "a\rb" stores 3 bytes in 2 pieces, of which 2 are live.
  vivos_ = texto.size() - (pedacos_.size() - 1);
}

Posicao Folha::fim() const noexcept { return {pedacos_.size() - 1, pedacos_.back().size()}; }

Posicao Folha::limitar(Posicao p) const noexcept {
  // A line past the end gives the end of the text, whatever the column; otherwise only the column
  // is cut to its piece.
  if (p.linha >= pedacos_.size()) return fim();
  p.coluna = std::min(p.coluna, pedacos_[p.linha].size());
  return p;
}

std::string Folha::trecho(Posicao de, Posicao ate) const {
  de = limitar(de);
  ate = limitar(ate);
  if (ate < de) std::swap(de, ate);
  if (de.linha == ate.linha)
    return std::string(pedacos_[de.linha].substr(de.coluna, ate.coluna - de.coluna));
  // The exact size is summed first, one break for each piece boundary crossed, so that the appends
  // below allocate once.
  std::size_t total = pedacos_[de.linha].size() - de.coluna + 1 + ate.coluna;
  for (std::size_t i = de.linha + 1; i < ate.linha; ++i) total += pedacos_[i].size() + 1;
  std::string texto;
  texto.reserve(total);
  texto += pedacos_[de.linha].substr(de.coluna);
  for (std::size_t i = de.linha + 1; i < ate.linha; ++i) {
    texto += kQuebra;
    texto += pedacos_[i];
  }
  texto += kQuebra;
  texto += pedacos_[ate.linha].substr(0, ate.coluna);
  return texto;
}

char* Folha::reservar(std::size_t n) {
  // Appending within the capacity never moves a block's bytes.
  if (blocos_.empty() || blocos_.back().capacity() - blocos_.back().size() < n) {
    // A new block is opened rather than the last one enlarged, since growing a string past its
    // capacity would move bytes that pieces view. The deque keeps its existing elements in place
    // when one is added at the end.
    blocos_.emplace_back().reserve(std::max(n, kBloco));
  }
  std::string& bloco = blocos_.back();
  const std::size_t inicio = bloco.size();
  bloco.resize(inicio + n);
  guardados_ += n;
  return bloco.data() + inicio;
}

void Folha::compactar() {
  std::deque<std::string> novos;
  std::string& bloco = novos.emplace_back();
  // Reserving all the live bytes keeps the appends from reallocating, which would leave the views
  // already redirected pointing at freed memory. The old blocks live on in blocos_ until the loop
  // has read every piece.
  bloco.reserve(vivos_);
  for (std::string_view& p : pedacos_) {
    const std::size_t inicio = bloco.size();
    bloco += p;
    p = std::string_view(bloco.data() + inicio, p.size());
  }
  blocos_.swap(novos);  // swapping moves no element
  guardados_ = vivos_;
}

// Needs places that exist, with de not after ate. The first piece's head, texto and the last
// piece's tail are joined and split again: replacing columns 2 to 4 of "abcdef" with "X\rY" joins
// "abX\rYef" and gives "abX" and "Yef".
Posicao Folha::trocar(Posicao de, Posicao ate, std::string_view texto) {
  const std::string_view antes = pedacos_[de.linha].substr(0, de.coluna);
  const std::string_view depois = pedacos_[ate.linha].substr(ate.coluna);
  const std::size_t n = antes.size() + texto.size() + depois.size();
  // The old bytes stay where they are until the views are replaced.
  char* dados = reservar(n);
  // An empty view may have no data at all (a new text's only piece), which
  // memcpy must not be given even for zero bytes.
  if (!antes.empty()) std::memcpy(dados, antes.data(), antes.size());
  if (!texto.empty()) std::memcpy(dados + antes.size(), texto.data(), texto.size());
  if (!depois.empty())
    std::memcpy(dados + antes.size() + texto.size(), depois.data(), depois.size());

  std::vector<std::string_view> novos;
  partir(std::string_view(dados, n), novos);
  // The count must drop by the old pieces before they are overwritten below.
  for (std::size_t i = de.linha; i <= ate.linha; ++i) vivos_ -= pedacos_[i].size();
  vivos_ += n - (novos.size() - 1);

  const auto primeiro = pedacos_.begin() + static_cast<std::ptrdiff_t>(de.linha);
  const std::size_t velhos = ate.linha - de.linha + 1;
  // Pieces present on both sides are overwritten in place, so an edit that keeps their number
  // shifts none of those after it.
  const std::size_t comuns = std::min(velhos, novos.size());
  std::copy_n(novos.begin(), comuns, primeiro);
  if (novos.size() > velhos) {
    pedacos_.insert(primeiro + static_cast<std::ptrdiff_t>(comuns),
                    novos.begin() + static_cast<std::ptrdiff_t>(comuns), novos.end());
  } else if (velhos > novos.size()) {
    pedacos_.erase(primeiro + static_cast<std::ptrdiff_t>(comuns),
                   primeiro + static_cast<std::ptrdiff_t>(velhos));
  }
  // Compacting costs a copy of the whole text, so it waits until the dead bytes exceed the live
  // ones by more than kFolga.
  if (guardados_ - vivos_ > vivos_ + kFolga) compactar();
  return fimdotexto(de, texto);
}

Posicao Folha::reescrever(Posicao de, Posicao ate, std::string_view texto) {
  // The steps hold places in the text as it was, which would no longer fit after a change they do
  // not record.
  historico_.clear();
  desfeitos_ = 0;
  aberto_ = false;
  de = limitar(de);
  ate = limitar(ate);
  if (ate < de) std::swap(de, ate);
  if (de == ate && texto.empty()) return de;
  return trocar(de, ate, texto);
}

Posicao Folha::substituir(Posicao de, Posicao ate, std::string_view texto, Juntar juntar) {
  de = limitar(de);
  ate = limitar(ate);
  if (ate < de) std::swap(de, ate);
  if (de == ate && texto.empty()) return de;
  std::string removido = trecho(de, ate);
  // texto may view this text's own pieces, whose blocks trocar may compact away.
  std::string inserido(texto);
  const Posicao fim = trocar(de, ate, inserido);

  // A new edit drops the undone steps: they can't be redone on a text that has taken another
  // course.
  historico_.resize(historico_.size() - desfeitos_);
  desfeitos_ = 0;
  const bool digitando = juntar == Juntar::digitacao;
  // A typed break ends the typing step: what follows it is a step of its own.
  const bool quebra = inserido.find(kQuebra) != std::string::npos;
  // Typing merges only if it removes nothing and starts where the last step's text ends: after
  // "ab" typed at column 3, a key at column 5 joins it, one at column 4 does not.
  if (digitando && aberto_ && !historico_.empty() && removido.empty() && !quebra &&
      fimdotexto(historico_.back().de, historico_.back().inserido) == de) {
    historico_.back().inserido += inserido;
  } else {
    historico_.push_back({de, std::move(removido), std::move(inserido), digitando});
  }
  aberto_ = digitando && !quebra;
  return fim;
}

bool Folha::desfazer(Posicao& de, Posicao& ate) {
  if (!podedesfazer()) return false;
  // With 3 steps and 1 undone, this is index 1, while refazer would take index 2. The places kept
  // in a step fit because the text is then as that step left it.
  const Passo& passo = historico_[historico_.size() - 1 - desfeitos_];
  ate = trocar(passo.de, fimdotexto(passo.de, passo.inserido), passo.removido);
  de = passo.de;
  ++desfeitos_;
  aberto_ = false;
  return true;
}

bool Folha::refazer(Posicao& de, Posicao& ate) {
  if (!poderefazer()) return false;
  const Passo& passo = historico_[historico_.size() - desfeitos_];
  ate = trocar(passo.de, fimdotexto(passo.de, passo.removido), passo.inserido);
  de = passo.de;
  --desfeitos_;
  aberto_ = false;
  return true;
}

}  // namespace lumivara
