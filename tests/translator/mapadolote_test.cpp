// The map from program lines to the listing lines they made, and back, as the
// workbench's batch view and the web page use it. Each row gives, for every
// program line mapped, the very batch lines it made, so that a range off by
// one line shows as a wrong text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoio.h"
#include "translator/mapadolote.h"
#include "util/literal1252.h"

using lumivara::operator""_cp;

namespace lumivara::teste {
namespace {

using Lote = std::vector<std::string>;

struct Caso {
  const char* nome;
  std::vector<std::string> programa;  // UTF-8
  std::vector<std::string> ajuda;     // UTF-8
  std::vector<Lote> daslinhas;        // UTF-8: the batch lines of each program line mapped
  std::size_t falha = 0;              // the failing program line; 0 when the build succeeds
};

const Caso kCasos[] = {
    {"VaziasUmaEVarias",
     {"MOSTRAR Oi", "", "   ", "TEXTO LEIAME.TXT", "MOSTRAR Fim"},
     {},
     {{" ECHO Oi"}, {}, {}, {"ECHO Linha um", "ECHO.", "ECHO Linha três", "  "}, {" ECHO Fim"}}},
    // The help jump makes the header one line longer; the help section after
    // the program lines belongs to none of them.
    {"ComAjuda",
     {"MOSTRAR Oi", "TEXTO LEIAME.TXT"},
     {"Uso: OI", ""},
     {{" ECHO Oi"}, {"ECHO Linha um", "ECHO.", "ECHO Linha três", "  "}}},
    {"ProgramaVazio", {}, {"Ajuda"}, {}},
    {"UltimasLinhasVazias", {"MOSTRAR a", "", ""}, {}, {{" ECHO a"}, {}, {}}},
    // A failing build maps the lines before the failing one.
    {"FalhaNoMeio", {"MOSTRAR Oi", "", "COPIAR A.TXT", "MOSTRAR x"}, {}, {{" ECHO Oi"}, {}}, 3},
    {"FalhaNaPrimeira", {"COPIAR A.TXT", "MOSTRAR x"}, {"Ajuda"}, {}, 1},
};

// One translator and one map for every row: each build maps afresh.
TEST(MapaDoLote, TabelaDeCasos) {
  LeitorNaMemoria leitor;
  leitor.arquivos["LEIAME.TXT"] = "Linha um\r\n\r\nLinha três\r\n"_cp;
  Tradutor tradutor(relogiofixo(), &leitor);
  MapaDoLote mapa(tradutor);
  for (const Caso& caso : kCasos) {
    SCOPED_TRACE(caso.nome);
    std::size_t falha = 0;
    try {
      tradutor.compilarprojeto(cp(caso.programa), cp(caso.ajuda), kPrefixoExecutar, &mapa);
    } catch (const Erro& erro) {
      falha = erro.linha();
    }
    EXPECT_EQ(falha, caso.falha);
    ASSERT_EQ(mapa.linhas(), caso.daslinhas.size());

    const std::vector<std::string> lote = tradutor.compilado().linhas();
    const std::size_t cabeca = cabecalho().size() + (caso.ajuda.empty() ? 0 : 1);
    ASSERT_FALSE(mapa.fins().empty());
    EXPECT_EQ(mapa.fins().front(), cabeca);
    for (std::size_t k = 1; k <= mapa.linhas(); ++k) {
      const LinhasDoLote l = mapa.dalinha(k);
      ASSERT_LE(l.fim, lote.size());
      EXPECT_EQ(Lote(lote.begin() + static_cast<std::ptrdiff_t>(l.primeira),
                     lote.begin() + static_cast<std::ptrdiff_t>(l.fim)),
                cp(caso.daslinhas[k - 1]))
          << "linha " << k;
    }
    EXPECT_TRUE(mapa.dalinha(0).empty());
    EXPECT_TRUE(mapa.dalinha(mapa.linhas() + 1).empty());

    // Back: every listing line names the program line whose range holds it,
    // and the header, help section and end label name none.
    for (std::size_t i = 0; i < lote.size() + 2; ++i) {
      std::size_t dono = 0;
      for (std::size_t k = 1; k <= mapa.linhas(); ++k) {
        const LinhasDoLote l = mapa.dalinha(k);
        if (l.primeira <= i && i < l.fim) dono = k;
      }
      EXPECT_EQ(mapa.linhadoprograma(i), dono)
          << "linha do lote " << i << ": " << lote.at(std::min(i, lote.size() - 1));
    }
  }
}

// The map reads sizes only: in code page 850 it is the same.
TEST(MapaDoLote, MesmoMapaEm850) {
  Tradutor tradutor(relogiofixo());
  MapaDoLote mapa(tradutor);
  const std::vector<std::string> programa =
      cp(std::vector<std::string>{"MOSTRAR Olá", "", "LETRÃO AB"});
  tradutor.compilarprojeto(programa, {}, kPrefixoExecutar, &mapa);
  const std::vector<std::size_t> em1252 = mapa.fins();
  tradutor.definirpagina(PaginaDoLote::Dos850);
  tradutor.compilarprojeto(programa, {}, kPrefixoExecutar, &mapa);
  EXPECT_EQ(mapa.fins(), em1252);
  ASSERT_EQ(mapa.linhas(), 3u);
  EXPECT_GT(mapa.dalinha(3).fim - mapa.dalinha(3).primeira, 1u);  // LETRÃO makes several
}

}  // namespace
}  // namespace lumivara::teste
