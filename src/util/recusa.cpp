#include "util/recusa.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "util/cp1252.h"

namespace lumivara {

namespace {

// A run of code points a beginner calls by one name. Only characters without
// a Windows-1252 byte are ever looked up: the curly quotes, the en and em
// dashes, the bullet, the ellipsis and the euro sign have one and never come
// here. visivel: the character draws something, so the message shows it;
// otherwise its code stands in its place.
struct Nome {
  char32_t de, ate;
  const char* nome;
  bool visivel;
};

// The first row that holds a character names it: single characters before
// the blocks around them.
constexpr Nome kNomes[] = {
    {0x2260, 0x2260, "o sinal de diferente", true},
    {0x2264, 0x2264, "o sinal de menor ou igual", true},
    {0x2265, 0x2265, "o sinal de maior ou igual", true},
    {0x2248, 0x2248, "o sinal de aproximadamente", true},
    {0x2212, 0x2212, "o sinal de menos", true},
    {0x2010, 0x2012, "o traço", true},
    {0x2015, 0x2015, "o traço", true},
    {0x201B, 0x201B, "o sinal de aspas", true},
    {0x201F, 0x201F, "o sinal de aspas", true},
    {0x2032, 0x2037, "o sinal de aspas", true},
    {0x2190, 0x21FF, "a seta", true},
    {0x27F0, 0x27FF, "a seta", true},
    {0x2900, 0x297F, "a seta", true},
    {0x2B00, 0x2B11, "a seta", true},
    {0x2B50, 0x2B55, "o emoji", true},
    {0x1F000, 0x1FAFF, "o emoji", true},
    {0x2600, 0x27BF, "o símbolo", true},
    {0x25A0, 0x25FF, "o símbolo", true},
    {0x2500, 0x257F, "o traço de moldura", true},
    {0x2580, 0x259F, "o bloco", true},
    {0x2200, 0x22FF, "o símbolo matemático", true},
    {0x20A0, 0x20CF, "o símbolo de moeda", true},
    {0x2150, 0x215F, "a fração", true},
    {0x0370, 0x03FF, "a letra grega", true},
    {0x0400, 0x04FF, "a letra cirílica", true},
    {0x0100, 0x024F, "a letra", true},
    {0x1E00, 0x1EFF, "a letra", true},
    // Characters that draw nothing, which a copy from a web page or a word
    // processor often brings along unseen.
    {0x0300, 0x036F, "um acento separado da letra", false},
    {0x2000, 0x200A, "um espaço especial", false},
    {0x202F, 0x202F, "um espaço especial", false},
    {0x205F, 0x205F, "um espaço especial", false},
    {0x3000, 0x3000, "um espaço especial", false},
    {0x200B, 0x200F, "um caractere invisível", false},
    {0x2028, 0x202E, "um caractere invisível", false},
    {0x2060, 0x206F, "um caractere invisível", false},
    {0xFE00, 0xFE0F, "um caractere invisível", false},
    {0xFEFF, 0xFEFF, "um caractere invisível", false},
    {0xE0000, 0xE007F, "um caractere invisível", false},
    {0x0080, 0x009F, "um caractere de controle", false},
    {0xD800, 0xDFFF, "um caractere inválido", false},
};

std::string codigo(char32_t caractere) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "U+%04X", static_cast<unsigned>(caractere));
  return texto;
}

std::string maiuscula(std::string texto) {
  if (!texto.empty())
    texto[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(texto[0])));
  return texto;
}

// "a, b e c".
std::string enumerar(const std::vector<std::string>& partes) {
  std::string texto;
  for (std::size_t i = 0; i < partes.size(); ++i) {
    if (i > 0) texto += i + 1 == partes.size() ? " e " : ", ";
    texto += partes[i];
  }
  return texto;
}

// Of a list, how many are named; the others are counted.
constexpr std::size_t kCaracteresNomeados = 3;
constexpr std::size_t kLinhasNomeadas = 5;

}  // namespace

std::string nomedocaractere(char32_t caractere) {
  const auto nome = std::find_if(std::begin(kNomes), std::end(kNomes), [caractere](const Nome& n) {
    return n.de <= caractere && caractere <= n.ate;
  });
  if (nome == std::end(kNomes)) {
    std::string glifo;
    poremutf8(glifo, caractere);
    return "o caractere \"" + glifo + "\" (" + codigo(caractere) + ")";
  }
  if (!nome->visivel) return std::string(nome->nome) + " (" + codigo(caractere) + ")";
  std::string texto = std::string(nome->nome) + " ";
  poremutf8(texto, caractere);
  return texto;
}

std::string mensagemdacolagem(std::span<const CaractereRecusado> recusados, std::size_t linhas) {
  std::vector<CaractereRecusado> ordem(recusados.begin(), recusados.end());
  std::stable_sort(ordem.begin(), ordem.end(),
                   [](const auto& a, const auto& b) { return a.linha < b.linha; });
  std::vector<char32_t> caracteres;
  std::vector<std::size_t> fora;
  for (const CaractereRecusado& r : ordem) {
    if (std::find(caracteres.begin(), caracteres.end(), r.caractere) == caracteres.end())
      caracteres.push_back(r.caractere);
    if (fora.empty() || fora.back() != r.linha) fora.push_back(r.linha);
  }

  std::vector<std::string> nomes;
  for (std::size_t i = 0; i < std::min(caracteres.size(), kCaracteresNomeados); ++i)
    nomes.push_back(nomedocaractere(caracteres[i]));
  if (const std::size_t mais = caracteres.size() - nomes.size(); mais > 0)
    nomes.push_back(mais == 1 ? "outro caractere"
                              : "outros " + std::to_string(mais) + " caracteres");
  std::string texto = maiuscula(enumerar(nomes)) +
                      (caracteres.size() == 1 ? " não existe no DOS; " : " não existem no DOS; ");

  if (linhas <= 1) return texto + "o texto não foi colado";
  if (fora.size() >= linhas) return texto + "nenhuma linha do texto foi colada";
  if (fora.size() == 1)
    return texto + "a linha " + std::to_string(fora[0]) + " do texto colado ficou de fora";
  std::vector<std::string> numeros;
  for (std::size_t i = 0; i < std::min(fora.size(), kLinhasNomeadas); ++i)
    numeros.push_back(std::to_string(fora[i]));
  if (const std::size_t mais = fora.size() - numeros.size(); mais > 0)
    numeros.push_back(mais == 1 ? "outra" : "outras " + std::to_string(mais));
  return texto + "as linhas " + enumerar(numeros) + " do texto colado ficaram de fora";
}

std::string mensagemdadigitacao(char32_t caractere, std::string_view onde) {
  return maiuscula(nomedocaractere(caractere)) + " não existe no DOS e não pode entrar " +
         std::string(onde);
}

}  // namespace lumivara
