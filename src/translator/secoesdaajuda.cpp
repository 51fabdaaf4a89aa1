#include "translator/secoesdaajuda.h"

#include <algorithm>
#include <array>
#include <utility>

#include "util/cp1252.h"
#include "util/dobra.h"
#include "util/formato.h"

namespace lumivara {
namespace {

bool digito(char c) noexcept { return c >= '0' && c <= '9'; }

bool letra(char c) noexcept {
  const auto b = static_cast<unsigned char>(c);
  const char d = dobrar(c);
  return (d >= 'a' && d <= 'z') || (b >= 0xC0 && b != 0xD7 && b != 0xF7);
}

bool branco(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\xA0';
}

// The digits from i on; i is left past them.
std::string_view digitos(std::string_view texto, std::size_t& i) noexcept {
  const std::size_t inicio = i;
  while (i < texto.size() && digito(texto[i])) ++i;
  return texto.substr(inicio, i - inicio);
}

// A line of "=" signs only (blanks may follow), as the document rules a
// section's heading off.
bool regua(std::string_view linha) noexcept {
  while (!linha.empty() && branco(linha.back())) linha.remove_suffix(1);
  return linha.size() >= 3 && linha.find_first_not_of('=') == std::string_view::npos;
}

std::string_view semfinal(std::string_view texto) noexcept {
  while (!texto.empty() && branco(texto.back())) texto.remove_suffix(1);
  return texto;
}

// The words that point to a heading, folded, the longer of two alike first.
constexpr std::array<std::string_view, 4> kPalavras{"secoes", "secao", "armadilhas", "armadilha"};

// The length of the word of kPalavras that starts texto[i] as a word of its
// own; 0 when none does.
std::size_t palavraem(std::string_view texto, std::size_t i) noexcept {
  if (i > 0 && (letra(texto[i - 1]) || digito(texto[i - 1]))) return 0;
  for (std::string_view palavra : kPalavras) {
    if (texto.size() - i < palavra.size()) continue;
    bool igual = true;
    for (std::size_t k = 0; igual && k < palavra.size(); ++k)
      igual = dobrar(texto[i + k]) == palavra[k];
    const std::size_t fim = i + palavra.size();
    if (igual && (fim == texto.size() || !(letra(texto[fim]) || digito(texto[fim]))))
      return palavra.size();
  }
  return 0;
}

// The number "9" or "18.6" at texto[i], as a word of its own; i is left past
// it. Empty when there is none.
std::string_view numeroem(std::string_view texto, std::size_t& i) noexcept {
  std::size_t j = i;
  const std::size_t inicio = j;
  if (digitos(texto, j).empty()) return {};
  if (j + 1 < texto.size() && texto[j] == '.' && digito(texto[j + 1])) {
    ++j;
    digitos(texto, j);
  }
  if (j < texto.size() && (letra(texto[j]) || digito(texto[j]))) return {};
  i = j;
  return texto.substr(inicio, j - inicio);
}

// Past the blanks from i on.
std::size_t depoisdosbrancos(std::string_view texto, std::size_t i) noexcept {
  while (i < texto.size() && branco(texto[i])) ++i;
  return i;
}

// Where the next number of a list starts after its separator at texto[i]
// (", ", " e ", " ou "); npos when no separator is there.
std::size_t seguinte(std::string_view texto, std::size_t i) noexcept {
  constexpr auto npos = std::string_view::npos;
  if (i < texto.size() && texto[i] == ',') return depoisdosbrancos(texto, i + 1);
  const std::size_t palavra = depoisdosbrancos(texto, i);
  if (palavra == i) return npos;
  for (std::string_view conjuncao : {std::string_view("e"), std::string_view("ou")}) {
    if (texto.substr(palavra).starts_with(conjuncao)) {
      const std::size_t depois = palavra + conjuncao.size();
      const std::size_t numero = depoisdosbrancos(texto, depois);
      if (numero > depois) return numero;
    }
  }
  return npos;
}

}  // namespace

std::string textodaajuda(std::string bytes) {
  if (detectarformato(bytes).codificacao == Codificacao::Utf8) {
    std::string texto;
    texto.reserve(bytes.size());
    std::size_t i = std::string_view(bytes).starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size()) {
      char32_t c = 0;
      const std::size_t n = lerutf8(bytes, i, c);
      const auto byte = n == 0 ? std::nullopt : unicodeparacp1252(c);
      texto += byte ? static_cast<char>(*byte) : '?';
      i += n == 0 ? 1 : n;
    }
    bytes = std::move(texto);
  }
  decodificar(bytes, Codificacao::Cp1252);  // only the line ends are left to mend
  return bytes;
}

std::vector<SecaoDaAjuda> lersecoes(const Linhas& documento) {
  std::vector<SecaoDaAjuda> secoes;
  std::string atual;  // the number of the section the lines are in
  bool depoisdaregua = false;
  std::size_t numero = 0;
  documento.percorrer([&](std::string_view linha) {
    ++numero;
    const bool sobregua = std::exchange(depoisdaregua, regua(linha));
    std::size_t i = 0;
    const std::string_view primeiro = digitos(linha, i);
    if (primeiro.empty() || i >= linha.size() || linha[i] != '.') return;
    ++i;
    std::string_view segundo = digitos(linha, i);
    if (i + 1 >= linha.size() || linha[i] != ' ' || branco(linha[i + 1])) return;
    const std::string_view titulo = semfinal(linha.substr(i + 1));
    if (segundo.empty() && sobregua) {
      atual = primeiro;
      secoes.push_back({atual, std::string(titulo), numero});
    } else if (!segundo.empty() && primeiro == atual) {
      secoes.push_back({atual + "." + std::string(segundo), std::string(titulo), numero});
    }
  });
  return secoes;
}

const SecaoDaAjuda* acharsecao(std::span<const SecaoDaAjuda> secoes,
                               std::string_view numero) noexcept {
  const auto s = std::find_if(secoes.begin(), secoes.end(),
                              [numero](const SecaoDaAjuda& x) { return x.numero == numero; });
  return s == secoes.end() ? nullptr : &*s;
}

const SecaoDaAjuda* secaodalinha(std::span<const SecaoDaAjuda> secoes, std::size_t linha) noexcept {
  const auto depois =
      std::upper_bound(secoes.begin(), secoes.end(), linha,
                       [](std::size_t l, const SecaoDaAjuda& s) { return l < s.linha; });
  return depois == secoes.begin() ? nullptr : &*(depois - 1);
}

std::vector<ReferenciaDeSecao> acharreferencias(std::string_view texto) {
  std::vector<ReferenciaDeSecao> referencias;
  for (std::size_t i = 0; i < texto.size();) {
    const std::size_t palavra = palavraem(texto, i);
    if (palavra == 0) {
      ++i;
      continue;
    }
    std::size_t j = depoisdosbrancos(texto, i + palavra);
    std::size_t inicio = i;
    i += palavra;
    if (j == i) continue;
    for (std::string_view numero; !(numero = numeroem(texto, j)).empty();) {
      referencias.push_back({inicio, j - inicio, std::string(numero)});
      i = j;
      j = seguinte(texto, j);
      if (j == std::string_view::npos) break;
      inicio = j;
    }
  }
  return referencias;
}

}  // namespace lumivara
