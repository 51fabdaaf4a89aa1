/*
 * Walks a program line and hands out its coloured spans one by one, looking words up in the rule
 * tables. The context pass finds the first word and the comment; the constructor uses both to move
 * a window's start column back to where a span begins, and each call of proxima continues from
 * there. The longest table word bounds every lookup and step back, so a huge word costs little.
 */
#include "translator/cores.h"

#include <algorithm>
#include <cstring>

#include "translator/vocabulario.h"

namespace lumivara {

namespace {

// The first space in [de, ate), or ate.
std::size_t espaco(std::string_view linha, std::size_t de, std::size_t ate) noexcept {
  if (de >= ate) return ate;
  const void* p = std::memchr(linha.data() + de, ' ', ate - de);
  return p ? static_cast<std::size_t>(static_cast<const char*>(p) - linha.data()) : ate;
}

std::optional<Cor> corde(const Vocabulo* chave) noexcept {
  if (chave == nullptr) return std::nullopt;
  return chave->chave.find("VAR->") != std::string_view::npos ? Cor::Parametro : Cor::Chave;
}

}  // namespace

// A longer word is looked up in no table, which keeps a word of millions of
// letters from being hashed.
std::size_t maislonga() noexcept {
  static const std::size_t n = [] {
    std::size_t m = 0;
    for (const Vocabulo& v : comandos()) m = std::max(m, v.chave.size());
    for (const Vocabulo& v : palavraschave()) m = std::max(m, v.chave.size());
    return m;
  }();
  return n;
}

Contexto contexto(std::string_view linha) noexcept {
  Contexto c;
  const std::size_t n = linha.size();
  // On a blank line the search gives npos, clamped to n, so all three positions equal the line's
  // size.
  c.primeira = std::min(linha.find_first_not_of(' '), n);
  c.fimprimeira = espaco(linha, c.primeira, n);
  c.comentario = n;
  for (std::size_t p = linha.find('|', c.primeira); p != std::string_view::npos;
       p = linha.find('|', p + 1)) {
    // A bar inside a word does not count: in "A|B | C" column 1 fails and column 4 starts the
    // comment.
    if ((p == 0 || linha[p - 1] == ' ') && (p + 1 == n || linha[p + 1] == ' ')) {
      c.comentario = p;
      break;
    }
  }
  return c;
}

Cores::Cores(std::string_view linha, const Contexto& contexto, std::size_t de,
             std::size_t ate) noexcept
    : linha_(linha), contexto_(contexto), i_(0), ate_(ate) {
  const std::size_t n = linha_.size();
  if (de == 0) return;
  if (de >= n) {
    i_ = n;
  } else if (de >= contexto_.comentario) {
    i_ = contexto_.comentario;
  } else if (de < contexto_.fimprimeira) {
    // A column inside the first word goes back to its start, because proxima recognises that word
    // only at exactly primeira; a column in the leading blanks stays.
    i_ = std::min(de, contexto_.primeira);
  } else if (de < n && linha_[de] != ' ') {
    // Back to the start of the word that holds de, as far as a keyword reaches.
    std::size_t s = de;
    while (s > contexto_.fimprimeira && linha_[s - 1] != ' ' && de - s <= maislonga()) --s;
    // True when the step back ran out of length before reaching the word's start: no table holds
    // such a word, so the walk skips it.
    const bool longa = s > contexto_.fimprimeira && linha_[s - 1] != ' ';
    i_ = longa ? espaco(linha_, de, std::min(n, ate_)) : s;
  } else {
    i_ = de;
  }
}

std::optional<Mancha> Cores::proxima() noexcept {
  const std::size_t n = linha_.size();
  for (;;) {
    const std::size_t fim = std::min(n, ate_);
    while (i_ < fim && linha_[i_] == ' ') ++i_;
    if (i_ >= fim) return std::nullopt;
    const std::size_t s = i_;
    if (s >= contexto_.comentario) {
      i_ = n;
      return Mancha{contexto_.comentario, n - contexto_.comentario, Cor::Comentario};
    }
    if (s == contexto_.primeira) {
      const std::size_t e = contexto_.fimprimeira;
      i_ = e;
      const std::string_view palavra = linha_.substr(s, e - s);
      Cor cor = Cor::Desconhecida;
      if (palavra.size() <= maislonga()) {
        // Keywords are tried first, so a word in both tables gets the keyword's colour.
        if (const auto chave = corde(palavrachave(palavra)))
          cor = *chave;
        else if (comando(palavra) != nullptr)
          cor = Cor::Comando;
      }
      return Mancha{s, e - s, cor};
    }
    // A later word has a colour only when it is a keyword, which is short.
    const std::size_t limite = std::min(n, s + maislonga() + 1);
    const std::size_t e = espaco(linha_, s, limite);
    // No blank within maislonga() + 1 letters means the word is too long for the tables; it is
    // skipped, searching no further than the window's end.
    if (e == limite && e < n && linha_[e] != ' ') {
      i_ = espaco(linha_, limite, fim);
      continue;
    }
    i_ = e;
    if (const auto cor = corde(palavrachave(linha_.substr(s, e - s))))
      return Mancha{s, e - s, *cor};
  }
}

}  // namespace lumivara
