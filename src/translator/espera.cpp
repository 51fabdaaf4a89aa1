#include "translator/espera.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "translator/passoapasso.h"

namespace lumivara {

namespace {

constexpr bool branco(char c) { return c == ' ' || c == '\t'; }

constexpr char maiuscula(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether linha, past its blanks and @, runs PAUSE: DOS ends a command's
// name at a blank, a switch or the line's end.
bool pausa(std::string_view linha) {
  std::size_t i = 0;
  while (i < linha.size() && (branco(linha[i]) || linha[i] == '@')) ++i;
  constexpr std::string_view kPause = "PAUSE";
  for (const char c : kPause) {
    if (i >= linha.size() || maiuscula(linha[i]) != c) return false;
    ++i;
  }
  return i == linha.size() || branco(linha[i]) || linha[i] == '/';
}

}  // namespace

TeclasDaEspera esperadalinha(std::string_view linha) {
  if (pausa(linha)) return {Espera::QualquerTecla, {}};
  const TeclasDaEscolha escolha = teclasdaescolha(linha);
  if (!escolha.escolha) return {};
  // A key written twice, in either case, is one: CHOICE takes the first.
  std::string teclas;
  for (const char c : escolha.teclas) {
    if (std::none_of(teclas.begin(), teclas.end(),
                     [c](char t) { return maiuscula(t) == maiuscula(c); }))
      teclas += c;
  }
  if (teclas.empty()) return {};
  return {Espera::Escolha, std::move(teclas)};
}

}  // namespace lumivara
