#include "translator/cores.h"
#include "util/literal1252.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using lumivara::operator""_cp;

namespace {

using lumivara::Cor;
using lumivara::Cores;
using lumivara::Mancha;

// The spans as "column:size:colour" (column from 1), which reads as the table.
std::string escrever(const std::vector<Mancha>& manchas) {
  static constexpr const char* kNomes[] = {"comando", "chave", "parametro", "comentario",
                                           "desconhecida"};
  std::string s;
  for (const Mancha& m : manchas) {
    if (!s.empty()) s += ' ';
    s += std::to_string(m.coluna + 1) + ':' + std::to_string(m.tamanho) + ':' +
         kNomes[static_cast<int>(m.cor)];
  }
  return s;
}

std::vector<Mancha> todas(Cores cores) {
  std::vector<Mancha> v;
  while (const auto m = cores.proxima()) v.push_back(*m);
  return v;
}

struct Caso {
  std::string_view linha;
  std::string_view esperado;
};

// Windows-1252 bytes: \xC3 is Ã, \xC1 is Á, \xC7 is Ç.
const Caso kCasos[] = {
    {"", ""},
    {"     ", ""},
    {"MOSTRAR Oi", "1:7:comando"},
    {"   MOSTRAR   Oi  ", "4:7:comando"},
    {"mostrar Oi", "1:7:desconhecida"},  // the tables are exact, as the translator is
    {"FAZERCAFE agora", "1:9:desconhecida"},
    {"MOSTRAR Oi | nada $SE", "1:7:comando 12:10:comentario"},
    {"| tudo comentario MOSTRAR", "1:25:comentario"},
    {"|", "1:1:comentario"},
    {"MOSTRAR a|b ||", "1:7:comando"},  // a | inside a word starts nothing
    {"MOSTRAR x |", "1:7:comando 11:1:comentario"},
    {"$SE (VAR->A) $= \"\" $ENTÃO VÁPARA FIM"_cp,
     "1:3:chave 5:8:parametro 14:2:chave 20:6:chave 27:6:chave"},
    {"MOSTRAR VAR->A e VAR->I", "1:7:comando 9:6:parametro 18:6:parametro"},
    {"MOSTRAR\tOi", "1:10:desconhecida"},  // only spaces separate words
    {"MOSTRAR MOSTRAR", "1:7:comando"},    // a command word later is plain text
};

TEST(Cores, PorPalavra) {
  for (const Caso& c : kCasos) EXPECT_EQ(escrever(todas(Cores(c.linha))), c.esperado) << c.linha;
}

// A window gives exactly the spans of the whole line that meet it, wherever
// it starts and ends, and a word longer than any keyword never gets looked up.
TEST(Cores, JanelaDaLinhaIgualALinhaInteira) {
  const std::string longa(300, 'A');
  std::vector<std::string> linhas;
  for (const Caso& c : kCasos) linhas.emplace_back(c.linha);
  linhas.push_back("  $SE " + longa + " $SE " + longa + " | fim");
  linhas.push_back(longa + " VAR->A " + longa);
  linhas.push_back("MOSTRAR " + longa + "$SE $SE");
  for (const std::string& linha : linhas) {
    const lumivara::Contexto ctx = lumivara::contexto(linha);
    const std::vector<Mancha> inteira = todas(Cores(linha, ctx));
    for (std::size_t de = 0; de <= linha.size(); ++de) {
      for (std::size_t ate = de + 1; ate <= linha.size() + 1; ate += (ate < de + 20 ? 1 : 97)) {
        std::vector<Mancha> esperadas;
        for (const Mancha& m : inteira)
          if (m.coluna < ate && m.coluna + m.tamanho > de) esperadas.push_back(m);
        ASSERT_EQ(escrever(todas(Cores(linha, ctx, de, ate))), escrever(esperadas))
            << linha.substr(0, 40) << " de " << de << " ate " << ate;
      }
    }
  }
}

TEST(Cores, PalavraLongaDemaisParaAsTabelas) {
  const std::string longa(100000, 'A');
  EXPECT_EQ(escrever(todas(Cores(longa + " $SE"))), "1:100000:desconhecida 100002:3:chave");
  EXPECT_EQ(escrever(todas(Cores("MOSTRAR " + longa + " VAR->B | x"))),
            "1:7:comando 100010:6:parametro 100017:3:comentario");
}

}  // namespace
