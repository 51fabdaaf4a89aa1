// The vocabulary is the rule tables' own data; these tests hold its word
// counts to what the rules really read, so a rule that starts reading one
// more word cannot leave the diagnostics naming the wrong ones.
#include "translator/vocabulario.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "apoio.h"

namespace lumivara::teste {
namespace {

// The index of the missing-word failure of a line, or nothing when it
// translates.
std::optional<std::size_t> falha(const std::string& linha) {
  Tradutor tradutor(relogiofixo());
  tradutor.palavras().dividir(linha);
  try {
    tradutor.compilador();
  } catch (const ErroIndice& erro) {
    return erro.indice();
  }
  return std::nullopt;
}

std::string compalavras(std::string_view chave, std::size_t palavras, std::string antes = {}) {
  std::string linha = antes + std::string(chave);
  for (std::size_t k = 1; k <= palavras; ++k) linha += " X" + std::to_string(k);
  return linha;
}

// A line short of what a rule needs fails on one of the missing words; a
// line with all of them does not fail.
TEST(Vocabulario, PalavrasQueCadaRegraPrecisa) {
  for (const Vocabulo& v : comandos()) {
    SCOPED_TRACE(cp1252parautf8(v.chave));
    const std::size_t q = v.quantasprecisa();
    for (std::size_t j = 0; j < q; ++j) {
      const std::optional<std::size_t> indice = falha(compalavras(v.chave, j));
      ASSERT_TRUE(indice.has_value()) << j << " palavras depois do comando";
      EXPECT_GT(*indice, j);
      EXPECT_LE(*indice, q);
    }
    EXPECT_EQ(falha(compalavras(v.chave, q)), std::nullopt);
  }
  // A keyword's words count from its own place in the line.
  for (const Vocabulo& v : palavraschave()) {
    SCOPED_TRACE(cp1252parautf8(v.chave));
    const std::size_t q = v.quantasprecisa();
    for (std::size_t j = 0; j < q; ++j) {
      const std::optional<std::size_t> indice = falha(compalavras(v.chave, j, "MOSTRAR "));
      ASSERT_TRUE(indice.has_value());
      EXPECT_GT(*indice, j + 1);
      EXPECT_LE(*indice, q + 1);
    }
    EXPECT_EQ(falha(compalavras(v.chave, q, "MOSTRAR ")), std::nullopt);
  }
}

// The names go into sentences ("precisa da origem e do destino"): each one
// starts with its article.
TEST(Vocabulario, NomesComArtigo) {
  for (auto tabela : {comandos(), palavraschave()}) {
    for (const Vocabulo& v : tabela) {
      for (std::size_t k = 1; k <= v.quantasprecisa(); ++k) {
        const std::string_view nome = v.nome(k);
        EXPECT_TRUE(nome.starts_with("a ") || nome.starts_with("o ") || nome.starts_with("as ") ||
                    nome.starts_with("os "))
            << cp1252parautf8(v.chave) << " " << k << ": " << cp1252parautf8(nome);
      }
    }
  }
  const Vocabulo mover{"MOVER", "a origem|a palavra PARA|o destino"};
  EXPECT_EQ(mover.quantasprecisa(), 3u);
  EXPECT_EQ(mover.nome(1), "a origem");
  EXPECT_EQ(mover.nome(2), "a palavra PARA");
  EXPECT_EQ(mover.nome(3), "o destino");
  EXPECT_EQ((Vocabulo{"MOSTRAR", ""}.quantasprecisa()), 0u);
}

// What a replacing rule makes of its word is the rule's own text.
TEST(Vocabulario, OQueUmaTrocaFaz) {
  auto achar = [](std::span<const Vocabulo> tabela, std::string_view chave) -> const Vocabulo& {
    for (const Vocabulo& v : tabela) {
      if (v.chave == chave) return v;
    }
    throw std::runtime_error("sem regra");
  };
  EXPECT_TRUE(achar(comandos(), "MOSTRAR").troca);
  EXPECT_EQ(achar(comandos(), "MOSTRAR").vira, "ECHO");
  EXPECT_FALSE(achar(comandos(), "COPIAR").troca);
  EXPECT_TRUE(achar(palavraschave(), cp("¬")).troca);
  EXPECT_EQ(achar(palavraschave(), cp("¬")).vira, "");
  EXPECT_EQ(achar(palavraschave(), "VAR->C").vira, "%3");
  EXPECT_FALSE(achar(palavraschave(), "$BLOCO").troca);
  // Every replacing rule translates its word alone into its text.
  for (const Vocabulo& v : comandos()) {
    if (!v.troca) continue;
    Tradutor tradutor(relogiofixo());
    tradutor.palavras().dividir(std::string(v.chave));
    tradutor.compilador();
    EXPECT_EQ(tradutor.compilado()[0], " " + std::string(v.vira)) << cp1252parautf8(v.chave);
  }
}

TEST(Vocabulario, TabelasNaOrdemDasRegras) {
  ASSERT_EQ(comandos().size(), 45u);
  EXPECT_EQ(comandos().front().chave, "COPIAR");
  EXPECT_EQ(comandos().back().chave, "TEXTO");
  ASSERT_EQ(palavraschave().size(), 28u);
  EXPECT_EQ(palavraschave().front().chave, "|");
  EXPECT_EQ(palavraschave().back().chave, "$BLOCO");
}

}  // namespace
}  // namespace lumivara::teste
