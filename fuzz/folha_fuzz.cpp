// Fuzz target for `Folha`, the text of an editor. The input is read as a
// list of operations (replacements at any places, typing runs, undo, redo,
// closing a typing step, loading a file's bytes, setting a text, and large
// insertions that make the blocks compact), each done on a Folha and on a
// plain model: one std::string, pieces separated by the break, with its own
// undo history in byte offsets. After each operation the Folha must hold the
// model's text piece by piece, give the same places back, and agree on what
// can be undone and redone.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/folha.h"

namespace {

using lumivara::Folha;
using lumivara::Juntar;
using lumivara::Posicao;

constexpr char kQuebra = Folha::kQuebra;
// The model's text is kept below this, so that an input stays fast.
constexpr std::size_t kTeto = std::size_t{3} << 19;
// Texts up to this size are compared after every operation; longer ones
// every few operations and at the end.
constexpr std::size_t kSempre = std::size_t{64} << 10;

void falhar(const char* o_que, std::size_t operacao) {
  std::fprintf(stderr, "divergencia na operacao %zu: %s\n", operacao, o_que);
  std::abort();
}

// The input, taken a byte, a number or a text at a time; zeros once it ends.
class Leitor {
 public:
  Leitor(const uint8_t* dados, std::size_t tamanho) : dados_(dados), resta_(tamanho) {}
  bool fim() const { return resta_ == 0; }
  uint8_t byte() {
    if (resta_ == 0) return 0;
    --resta_;
    return *dados_++;
  }
  std::size_t numero() {
    const std::size_t alto = byte();
    return alto << 8 | byte();
  }
  // Up to 15 bytes, any of them a break.
  std::string texto() {
    const std::size_t n = byte() % 16;
    std::string t;
    for (std::size_t i = 0; i < n; ++i) t += static_cast<char>(byte());
    return t;
  }

 private:
  const uint8_t* dados_;
  std::size_t resta_;
};

// The text as plain bytes, with the history of the Folha's rules: a typing
// edit that continues the open typing step joins it unless it removes text
// or holds a break.
class Modelo {
 public:
  struct Passo {
    std::size_t em;
    std::string removido, inserido;
  };

  const std::string& texto() const { return texto_; }

  // Breaks are found with memchr, which the fuzzer does not trace byte by
  // byte: the model's work stays small next to the Folha's.
  Posicao posicao(std::size_t em) const {
    Posicao p{0, em};
    const char* inicio = texto_.data();
    const char* fim = texto_.data() + em;
    while (const void* q = std::memchr(inicio, kQuebra, static_cast<std::size_t>(fim - inicio))) {
      inicio = static_cast<const char*>(q) + 1;
      ++p.linha;
    }
    p.coluna = static_cast<std::size_t>(fim - inicio);
    return p;
  }
  // The offset of a place, moved to the nearest existing place first.
  std::size_t deslocamento(Posicao p) const {
    std::size_t inicio = 0;
    for (std::size_t i = 0; i < p.linha; ++i) {
      const std::size_t q = texto_.find(kQuebra, inicio);
      if (q == std::string::npos) return texto_.size();
      inicio = q + 1;
    }
    const std::size_t q = texto_.find(kQuebra, inicio);
    const std::size_t fim = q == std::string::npos ? texto_.size() : q;
    return std::min(inicio + p.coluna, fim);
  }
  std::vector<std::string_view> pedacos() const {
    std::vector<std::string_view> p;
    std::string_view resto = texto_;
    for (;;) {
      const std::size_t q = resto.find(kQuebra);
      p.push_back(resto.substr(0, q));
      if (q == std::string_view::npos) return p;
      resto.remove_prefix(q + 1);
    }
  }

  void definir(std::string texto) {
    texto_ = std::move(texto);
    historico_.clear();
    desfeitos_ = 0;
    aberto_ = false;
  }
  std::size_t substituir(std::size_t de, std::size_t ate, const std::string& inserido,
                         bool digitando) {
    if (ate < de) std::swap(de, ate);
    if (de == ate && inserido.empty()) return de;
    std::string removido = texto_.substr(de, ate - de);
    texto_.replace(de, ate - de, inserido);
    historico_.resize(historico_.size() - desfeitos_);
    desfeitos_ = 0;
    const bool quebra = inserido.find(kQuebra) != std::string::npos;
    if (digitando && aberto_ && !historico_.empty() && removido.empty() && !quebra &&
        historico_.back().em + historico_.back().inserido.size() == de) {
      historico_.back().inserido += inserido;
    } else {
      historico_.push_back({de, std::move(removido), inserido});
    }
    aberto_ = digitando && !quebra;
    return de + inserido.size();
  }
  const Passo* desfazer() {
    if (desfeitos_ == historico_.size()) return nullptr;
    const Passo& p = historico_[historico_.size() - 1 - desfeitos_++];
    texto_.replace(p.em, p.inserido.size(), p.removido);
    aberto_ = false;
    return &p;
  }
  const Passo* refazer() {
    if (desfeitos_ == 0) return nullptr;
    const Passo& p = historico_[historico_.size() - desfeitos_--];
    texto_.replace(p.em, p.removido.size(), p.inserido);
    aberto_ = false;
    return &p;
  }
  void fecharpasso() { aberto_ = false; }
  bool podedesfazer() const { return desfeitos_ < historico_.size(); }
  bool poderefazer() const { return desfeitos_ > 0; }

 private:
  std::string texto_;
  std::vector<Passo> historico_;
  std::size_t desfeitos_ = 0;
  bool aberto_ = false;
};

// The lines of a file's bytes by the reading rules, written plainly: the
// text ends at the first Ctrl-Z; a line ends at CR, an LF right after it
// belongs to the line end, and at least one line comes. Each line is
// followed by a break, as loading gives it.
std::string lido(std::string_view bytes) {
  const std::string_view texto = bytes.substr(0, bytes.find('\x1A'));
  std::string r;
  std::size_t i = 0;
  for (;;) {
    std::size_t fim = texto.find('\r', i);
    if (fim == std::string_view::npos) fim = texto.size();
    r += texto.substr(i, fim - i);
    r += kQuebra;
    i = fim;
    if (i < texto.size() && texto[i] == '\r') ++i;
    if (i < texto.size() && texto[i] == '\n') ++i;
    if (i >= texto.size()) return r;
  }
}

// A place from the input: mostly an offset of the text, near its start or in
// proportion to its length (so that a text of megabytes is reached all
// over), sometimes a line and a column that may lie beyond the text.
Posicao lugar(Leitor& l, const Modelo& m) {
  const uint8_t tipo = l.byte();
  const std::size_t n = l.numero();
  const std::size_t total = m.texto().size() + 1;
  if (tipo % 8 == 0) return {n >> 8, n & 0xFF};
  if (tipo % 8 == 1) return m.posicao(n * total >> 16);
  return m.posicao(n % total);
}

void conferir(const Folha& f, const Modelo& m, std::size_t op) {
  if (f.tudo() != m.texto()) falhar("texto", op);
  const std::vector<std::string_view> pedacos = m.pedacos();
  if (f.pedacos() != pedacos.size()) falhar("numero de pedacos", op);
  std::size_t maior = 0;
  for (std::size_t i = 0; i < pedacos.size(); ++i) {
    if (f.pedaco(i) != pedacos[i]) falhar("pedaco", op);
    maior = std::max(maior, pedacos[i].size());
  }
  if (f.maiorpedaco() != maior) falhar("maior pedaco", op);
  const std::size_t linhas = pedacos.back().empty() ? pedacos.size() - 1 : pedacos.size();
  if (f.linhas() != linhas || f.linhasvistas().size() != linhas) falhar("linhas", op);
  if (f.fim() != m.posicao(m.texto().size())) falhar("fim", op);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  Leitor l(dados, tamanho);
  Folha f;
  Modelo m;
  m.definir({});
  Posicao de, ate;
  std::size_t op = 0;
  while (!l.fim()) {
    ++op;
    const uint8_t codigo = l.byte();
    switch (codigo % 12) {
      case 0:
      case 1:
      case 2: {  // a replacement between two places
        const Posicao a = lugar(l, m), b = lugar(l, m);
        const std::string t = l.texto();
        const bool digitando = codigo & 0x80;
        const std::size_t fim = m.substituir(m.deslocamento(a), m.deslocamento(b), t, digitando);
        if (f.substituir(a, b, t, digitando ? Juntar::digitacao : Juntar::nao) != m.posicao(fim))
          falhar("fim da troca", op);
        break;
      }
      case 3: {  // a typing run, one byte at a time, maybe after a selection
        Posicao p = lugar(l, m);
        const std::string t = l.texto();
        for (const char c : t) {
          const std::string um(1, c);
          const std::size_t fim = m.substituir(m.deslocamento(p), m.deslocamento(p), um, true);
          p = f.substituir(p, p, um, Juntar::digitacao);
          if (p != m.posicao(fim)) falhar("fim da digitacao", op);
        }
        break;
      }
      case 4:
      case 5: {
        const Modelo::Passo* p = m.desfazer();
        if (f.desfazer(de, ate) != (p != nullptr)) falhar("desfazer", op);
        if (p && (de != m.posicao(p->em) || ate != m.posicao(p->em + p->removido.size())))
          falhar("lugar do desfeito", op);
        break;
      }
      case 6: {
        const Modelo::Passo* p = m.refazer();
        if (f.refazer(de, ate) != (p != nullptr)) falhar("refazer", op);
        if (p && (de != m.posicao(p->em) || ate != m.posicao(p->em + p->inserido.size())))
          falhar("lugar do refeito", op);
        break;
      }
      case 7:
        f.fecharpasso();
        m.fecharpasso();
        break;
      case 8: {  // a file's bytes, or a text, in place of everything
        std::string t = l.texto() + l.texto();
        if (codigo & 0x80) {
          m.definir(lido(t));
          f.carregar(std::move(t));
        } else {
          f.definir(t);
          m.definir(std::move(t));
        }
        break;
      }
      case 9: {  // a long run, which leaves long lines and dead blocks behind
        const Posicao a = lugar(l, m), b = lugar(l, m);
        std::string parte = l.texto();
        if (parte.empty()) parte = "x";
        // Up to a megabyte now and then; mostly a few kilobytes, so that the
        // fuzzer stays fast.
        const std::size_t n = l.numero();
        const std::size_t vezes = ((codigo & 0x80) ? n << 4 : n & 0x3FF) / parte.size() + 1;
        std::string t;
        if (m.texto().size() + vezes * parte.size() < kTeto)
          for (std::size_t i = 0; i < vezes; ++i) t += parte;
        const std::size_t fim = m.substituir(m.deslocamento(a), m.deslocamento(b), t, false);
        if (f.substituir(a, b, t) != m.posicao(fim)) falhar("fim da troca longa", op);
        break;
      }
      case 10: {  // the text given views the Folha's own pieces
        const Posicao a = lugar(l, m), b = lugar(l, m);
        const std::size_t i = l.numero() % f.pedacos();
        // Under the same ceiling as the long runs: a text that re-inserts
        // its own longest piece doubles at every step.
        if (m.texto().size() + f.pedaco(i).size() >= kTeto) break;
        const std::string t(f.pedaco(i));
        const std::size_t fim = m.substituir(m.deslocamento(a), m.deslocamento(b), t, false);
        if (f.substituir(a, b, f.pedaco(i)) != m.posicao(fim)) falhar("fim da troca propria", op);
        break;
      }
      case 11: {  // reading without changing: a stretch and a limited place
        const Posicao a = lugar(l, m), b = lugar(l, m);
        const std::size_t da = m.deslocamento(a), db = m.deslocamento(b);
        const std::size_t menor = std::min(da, db), maior = std::max(da, db);
        if (f.trecho(a, b) != m.texto().substr(menor, maior - menor)) falhar("trecho", op);
        if (f.limitar(a) != m.posicao(da)) falhar("limitar", op);
        break;
      }
    }
    if (f.podedesfazer() != m.podedesfazer() || f.poderefazer() != m.poderefazer())
      falhar("historico", op);
    if (m.texto().size() <= kSempre || op % 8 == 0 || l.fim()) conferir(f, m, op);
  }
  conferir(f, m, op);
  return 0;
}
