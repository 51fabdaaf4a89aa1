// The build driver: header, one call of `compilador` per program line that
// has words, progress after every line, the help section and the end label.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "translator/compilador.h"
#include "translator/interno.h"
#include "util/strnum.h"

namespace lumivara {

namespace {

constexpr std::string_view inicio_da_legenda = "C\xF3" "digo Lumivara - Compilando (";

// Splits a program line at blanks (code 32 only; a tab belongs to its word)
// and appends the non-empty pieces.
void dividir(std::string_view linha, Palavras& palavras) {
  const char* p = linha.data();
  const char* const fim = p + linha.size();
  while (p < fim) {
    // Words are short: a plain scan beats a library call per word.
    const char* inicio = p;
    while (p < fim && *p != ' ') ++p;
    if (p > inicio) palavras.push_back(std::string_view(inicio, static_cast<std::size_t>(p - inicio)));
    ++p;
  }
}

// A line count as the caption computes with it: written as an integer and
// read back as a real. A count beyond 32 bits cannot come from an editor; it
// skips the round trip, which gives the same value.
long double contagem(std::size_t valor) {
  if (valor > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    return static_cast<long double>(valor);
  }
  return textoparareal(inteiroparatexto(static_cast<std::int32_t>(valor)));
}

// Room for the listing at once, so that a large program's listing is not
// copied again and again while it grows: a translated line is mostly its
// program line with a blank before it, but commands that become longer words
// or extra lines make a listing up to about twice its program.
void reservar(Listagem& compilado, const Linhas& programa, const Linhas& ajuda,
              std::string_view prefixodata) {
  const std::size_t bytes = 256 + prefixodata.size() + 2 * programa.bytes() + ajuda.bytes() +
                            5 * ajuda.size();
  compilado.reserve(bytes, 2 * programa.size() + ajuda.size() + 8);
}

// The CRs of a text, counted in blocks of 64 bytes: a loop of fixed length
// the compiler turns into vector compares, several times faster than
// std::count over a large program.
std::size_t contarcr(std::string_view texto) {
  std::size_t n = 0;
  std::size_t i = 0;
  for (; i + 64 <= texto.size(); i += 64) {
    unsigned bloco = 0;
    for (std::size_t j = 0; j < 64; ++j) bloco += texto[i + j] == '\r';
    n += bloco;
  }
  for (; i < texto.size(); ++i) n += texto[i] == '\r';
  return n;
}

}  // namespace

std::string legendadeprogresso(std::size_t k, std::size_t n) {
  // The quotient is rounded to extended precision before it is multiplied:
  // (100 * k) / n would give other last digits.
  const long double q = 100.0L / contagem(n);
  const long double p = q * contagem(k);
  std::string legenda(inicio_da_legenda);
  legenda += realparatexto(p);
  legenda += "%)";
  return legenda;
}

Tradutor::Tradutor(Relogio relogio) : relogio_(std::move(relogio)) {}

Linhas Linhas::detexto(std::string_view bytes) noexcept {
  Linhas linhas;
  linhas.tipo_ = Tipo::Texto;
  linhas.texto_ = bytes;
  // As many lines as CRs, and one more for text after the last line end.
  const std::string_view texto = bytes.substr(0, bytes.find('\x1A'));
  const std::size_t cr = texto.rfind('\r');
  if (cr == std::string_view::npos) {
    linhas.n_ = 1;
  } else {
    const std::size_t resto = texto.size() - cr - 1;
    const bool lf = resto > 0 && texto[cr + 1] == '\n';
    linhas.n_ = contarcr(texto) + (resto > (lf ? 1u : 0u) ? 1 : 0);
  }
  return linhas;
}

std::size_t Linhas::bytes() const noexcept {
  if (tipo_ == Tipo::Texto) return texto_.size() + 2;
  std::size_t total = 0;
  percorrer([&total](std::string_view linha) { total += linha.size() + 2; });
  return total;
}

void Tradutor::compilarprojeto(const Linhas& programa, const Linhas& ajuda,
                               std::string_view prefixodata, Observador* observador) {
  if (observador != nullptr) {
    observador->legenda(std::string(inicio_da_legenda) + "0%)");
    observador->cursor(Alvo::Janela, Cursor::Ampulheta);
    observador->cursor(Alvo::Programa, Cursor::Ampulheta);
    observador->cursor(Alvo::Ajuda, Cursor::Ampulheta);
  }

  compilado_.clear();
  reservar(compilado_, programa, ajuda, prefixodata);
  compilado_.push_back("ECHO OFF");
  compilado_.push_back("REM --CRIADO EM C\xD3" "DIGO LUMIVARA--");
  const DataHora agora = relogio_();
  compilado_.juntar({prefixodata, agora.data, " \xC0" "S ", agora.hora, "--"});
  if (!ajuda.empty()) compilado_.push_back("IF \"%1\"==\"/?\" GOTO AJUDALUMIVARA");
  compilado_.push_back("ECHO ON");

  palavras_.clear();
  semarquivo_.clear();
  const std::size_t n = programa.size();
  std::size_t k = 0;
  programa.percorrer([&](std::string_view linha) {
    ++k;
    dividir(linha, palavras_);
    if (!palavras_.empty()) {
      try {
        compilador();
      } catch (Erro& erro) {
        erro.definirlinha(k);
        throw;
      }
    }
    if (observador != nullptr) observador->progresso(k, n);
  });

  if (!ajuda.empty()) {
    compilado_.push_back("GOTO fimlumivara");
    compilado_.push_back(":Ajudalumivara");
    ajuda.percorrer([this](std::string_view linha) { acrescentarexibicao(compilado_, linha); });
  }
  compilado_.push_back(":fimlumivara");
}

}  // namespace lumivara
