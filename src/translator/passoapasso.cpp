/*
 * Turns a plain listing into a step listing by copying its lines in order and putting a stop's
 * lines ahead of those where DOS can enter a program line. The small text tests decide which lines
 * run, are labels or hold a CHOICE; the LoteDoPasso constructor applies them in a single pass.
 * That pass fills the new listing, its map, the original indexes, the stops and the questions
 * together, and the queries then only read them.
 */
#include "translator/passoapasso.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace lumivara {

namespace {

constexpr std::string_view kMarcaDaLinha = "{linha}";
constexpr std::string_view kMarcaDaParada = "{parada}";

bool branco(char c) noexcept { return c == ' ' || c == '\t'; }

char maiuscula(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

std::string_view semrecuo(std::string_view linha) noexcept {
  std::size_t i = 0;
  while (i < linha.size() && branco(linha[i])) ++i;
  return linha.substr(i);
}

// A label as GOTO finds it: ':' first, after any blanks.
bool rotulo(std::string_view linha) noexcept {
  const std::string_view resto = semrecuo(linha);
  return !resto.empty() && resto.front() == ':';
}

bool iguaissemcaixa(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (maiuscula(a[i]) != maiuscula(b[i])) return false;
  }
  return true;
}

// A stop's line for program line k, stop number p.
std::string preencher(std::string_view forma, std::size_t k, std::size_t p) {
  // Values go straight to the result and are not scanned again; braces that match no mark are
  // copied as text. With k = 12 and p = 3, "{linha}/{parada}" becomes "12/3".
  const struct {
    std::string_view marca;
    std::string valor;
  } marcas[] = {{kMarcaDaLinha, std::to_string(k)}, {kMarcaDaParada, std::to_string(p)}};
  std::string linha;
  for (std::size_t i = 0; i < forma.size();) {
    const auto m = std::find_if(std::begin(marcas), std::end(marcas), [&](const auto& c) {
      return forma.substr(i).starts_with(c.marca);
    });
    if (m == std::end(marcas)) {
      linha += forma[i++];
    } else {
      linha += m->valor;
      i += m->marca.size();
    }
  }
  return linha;
}

}  // namespace

// Stricter than rotulo: " :A" starts with a blank, so it runs here, yet rotulo takes it as a place
// where GOTO can land.
bool rodanodos(std::string_view linha) noexcept {
  if (!linha.empty() && linha.front() == ':') return false;
  return !semrecuo(linha).empty();
}

TeclasDaEscolha teclasdaescolha(std::string_view linha) {
  std::string_view resto = semrecuo(linha);
  if (!resto.empty() && resto.front() == '@') resto = semrecuo(resto.substr(1));
  constexpr std::string_view kChoice = "CHOICE";
  if (resto.size() < kChoice.size() || !iguaissemcaixa(resto.substr(0, kChoice.size()), kChoice)) {
    return {};
  }
  resto.remove_prefix(kChoice.size());
  // The word must end here: "CHOICE/C:SN" passes, "CHOICES" does not.
  if (!resto.empty() && !branco(resto.front()) && resto.front() != '/') return {};
  // /C[:]keys, up to the next switch or blank; without it, CHOICE asks Y or N.
  for (std::size_t barra = resto.find('/'); barra != std::string_view::npos;
       barra = resto.find('/', barra + 1)) {
    if (barra + 1 >= resto.size() || maiuscula(resto[barra + 1]) != 'C') continue;
    std::size_t i = barra + 2;
    if (i < resto.size() && resto[i] == ':') ++i;
    std::size_t fim = i;
    while (fim < resto.size() && resto[fim] != '/' && !branco(resto[fim])) ++fim;
    return {true, std::string(resto.substr(i, fim - i))};
  }
  return {true, "YN"};
}

int Pergunta::errorlevel(char tecla) const noexcept {
  for (std::size_t i = 0; i < teclas.size(); ++i) {
    // The first match wins, so a repeated key gives its lower number; with "SN", 'n' gives 2.
    if (maiuscula(teclas[i]) == maiuscula(tecla)) return static_cast<int>(i) + 1;
  }
  return 0;
}

LoteDoPasso::LoteDoPasso(const Listagem& lote, const MapaDoLote& mapa, const FormaDoPasso& forma)
    : mapa_(std::vector<std::size_t>{}) {
  const std::vector<std::size_t>& fins = mapa.fins();
  std::size_t bytesdaforma = 0;
  for (const std::string& l : forma.linhas) bytesdaforma += l.size() + 8;
  listagem_.reserve(lote.bytes().size() + bytesdaforma * mapa.linhas(),
                    lote.size() + forma.linhas.size() * mapa.linhas());
  originais_.reserve(lote.size() + forma.linhas.size() * mapa.linhas());

  // Shared by copiar and the loop over the ranges, so no plain line is copied twice.
  std::size_t i = 0;
  const auto copiar = [&](std::size_t ate) {
    for (; i < ate && i < lote.size(); ++i) {
      listagem_.push_back(lote[i]);
      originais_.push_back(i);
    }
  };
  std::vector<std::size_t> novosfins;
  // Without a header end there are no ranges: the new map stays empty and the last copiar takes
  // the whole listing.
  if (!fins.empty()) {
    copiar(fins.front());
    novosfins.push_back(listagem_.size());
  }
  for (std::size_t k = 1; k < fins.size(); ++k) {
    // The range's start is entered as the line after a label is.
    bool aposrotulo = true;
    bool parou = false;  // this range has a stop already
    for (; i < fins[k] && i < lote.size(); ++i) {
      const std::string_view linha = lote[i];
      if (aposrotulo && rodanodos(linha)) {
        const std::size_t p = paradas_.size();
        // Noted before the stop's lines are pushed, while size() is still the index of its first
        // line.
        paradas_.push_back({k, listagem_.size(), parou});
        parou = true;
        for (const std::string& l : forma.linhas) {
          listagem_.push_back(preencher(l, k, p));
          originais_.push_back(std::string_view::npos);
        }
      }
      // A blank line leaves the flag alone. In a range of ":A", an empty line, "ECHO 1" and "ECHO
      // 2", the stop goes before "ECHO 1" and none before "ECHO 2".
      if (!semrecuo(linha).empty()) aposrotulo = rotulo(linha);
      if (TeclasDaEscolha e = teclasdaescolha(linha); e.escolha) {
        perguntas_.push_back({k, std::move(e.teclas)});
      }
      listagem_.push_back(linha);
      originais_.push_back(i);
    }
    // Measured after the stops went in, so they fall in line k's range: ends 4 and 6 with one
    // three-line stop become 4 and 9.
    novosfins.push_back(listagem_.size());
  }
  copiar(lote.size());
  mapa_ = MapaDoLote(std::move(novosfins));
}

std::size_t LoteDoPasso::original(std::size_t i) const noexcept {
  return i < originais_.size() ? originais_[i] : std::string_view::npos;
}

}  // namespace lumivara
