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
  std::size_t inicio = 0;
  while (inicio < linha.size()) {
    const std::size_t branco = linha.find(' ', inicio);
    const std::size_t fim = branco == std::string_view::npos ? linha.size() : branco;
    if (fim > inicio) palavras.push_back(linha.substr(inicio, fim - inicio));
    inicio = fim + 1;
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

// Room for a listing about as long as its input, so that a large program is
// not copied again and again while its listing grows.
void reservar(Listagem& compilado, const std::vector<std::string>& programa,
              const std::vector<std::string>& ajuda, std::string_view prefixodata) {
  std::size_t bytes = 256 + prefixodata.size();
  for (const std::string& linha : programa) bytes += linha.size() + 2;
  for (const std::string& linha : ajuda) bytes += linha.size() + 7;
  compilado.reserve(bytes, programa.size() + ajuda.size() + 8);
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

void Tradutor::compilarprojeto(const std::vector<std::string>& programa,
                               const std::vector<std::string>& ajuda,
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
  const std::size_t n = programa.size();
  for (std::size_t k = 1; k <= n; ++k) {
    dividir(programa[k - 1], palavras_);
    if (!palavras_.empty()) {
      try {
        compilador();
      } catch (Erro& erro) {
        erro.definirlinha(k);
        throw;
      }
    }
    if (observador != nullptr) observador->progresso(k, n);
  }

  if (!ajuda.empty()) {
    compilado_.push_back("GOTO fimlumivara");
    compilado_.push_back(":Ajudalumivara");
    for (const std::string& linha : ajuda) acrescentarexibicao(compilado_, linha);
  }
  compilado_.push_back(":fimlumivara");
}

}  // namespace lumivara
