// The step build: where the stops go in the listings the language makes, that
// the plain listing survives inside it line for line, the map of its lines
// and the CHOICEs it finds. Each row writes out the whole program part of the
// step listing, so that a stop one line off (before a label a jump passes
// over, inside an IF ... GOTO pair) shows as a wrong text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoio.h"
#include "translator/passoapasso.h"

namespace lumivara::teste {
namespace {

using Lote = std::vector<std::string>;

const FormaDoPasso kForma{{"REM PASSO {linha}", "PAUSE >NUL"}};

// The stop of program line k in kForma.
Lote parada(int k) { return {"REM PASSO " + std::to_string(k), "PAUSE >NUL"}; }

Lote juntar(const std::vector<Lote>& partes) {
  Lote lote;
  for (const Lote& p : partes) lote.insert(lote.end(), p.begin(), p.end());
  return lote;
}

struct Caso {
  const char* nome;
  std::vector<std::string> programa;  // UTF-8
  Lote passo;                         // UTF-8: the step listing between the header and the end
  std::vector<Pergunta> perguntas;
};

const Caso kCasos[] = {
    // A comment and an empty line run nothing and get no stop.
    {"ComentarioEVazia",
     {"MOSTRAR a", "| nada", "", "MOSTRAR b"},
     juntar({parada(1), {" ECHO a", brancos(2)}, parada(4), {" ECHO b"}}),
     {}},
    // The IF ... GOTO pair stays whole; the label the IF jumps to is followed
    // only by blanks, so the jump lands in no new line; the block's end is a
    // label that begins with a blank, which DOS runs when it falls on it.
    {"Bloco",
     {"ESCOLHA SN", "$SE $ESCOLHA 2 $ENTÃO $BLOCO T", "MOSTRAR sim", "/BLOCO T", "MOSTRAR fim"},
     juntar({parada(1),
             {" CHOICE/C:SN/N "},
             parada(2),
             {"IF ERRORLEVEL 2  GOTO T ", "GOTO BLT", ":T", brancos(12)},
             parada(3),
             {" ECHO sim"},
             parada(4),
             {" :BLT "},
             parada(5),
             {" ECHO fim"}}),
     {{1, "SN"}}},
    // A menu: each option's test stops before its IF, the jump past an option
    // lands on the next option's stop, and the menu's label at the end runs
    // when the last option falls through to it.
    {"Menu",
     {"OPÇÕES AB M", "OPÇÃO: 2", "MOSTRAR dois", "FIMDAOPÇÃO 2", "OPÇÃO: 1", "MOSTRAR um",
      "FIMDAOPÇÃO 1", "FIMDASOPÇÕES"},
     juntar({parada(1),
             {" CHOICE /C:AB  "},
             parada(2),
             {"IF ERRORLEVEL == 2 GOTO AM2", "GOTO BM2", ":AM2", brancos(2)},
             parada(3),
             {" ECHO dois"},
             parada(4),
             {"GOTO M", " :BM2 "},
             parada(5),
             {"IF ERRORLEVEL == 1 GOTO AM1", "GOTO BM1", ":AM1", brancos(2)},
             parada(6),
             {" ECHO um"},
             parada(7),
             {"GOTO M", " :BM1 "},
             parada(8),
             {" :M"}}),
     {{1, "AB"}}},
    // A line of several batch lines stops once, before the first.
    {"VariasLinhasDoLote",
     {"MOVER A.TXT PARA B.TXT", "COMANDO_DE_LOTE: CHOICE /N Continuar"},
     juntar(
         {parada(1), {"COPY A.TXT B.TXT", " DEL A.TXT  "}, parada(2), {"  CHOICE /N Continuar"}}),
     {{2, "YN"}}},
};

TEST(LoteDoPasso, TabelaDeCasos) {
  Tradutor tradutor(relogiofixo());
  MapaDoLote mapa(tradutor);
  for (const Caso& caso : kCasos) {
    SCOPED_TRACE(caso.nome);
    tradutor.compilarprojeto(cp(caso.programa), {}, kPrefixoExecutar, &mapa);
    const Listagem& plano = tradutor.compilado();
    const LoteDoPasso passo(plano, mapa, kForma);
    const Lote linhas = passo.listagem().linhas();
    const std::size_t cabeca = cabecalho().size();
    ASSERT_GT(linhas.size(), cabeca);
    EXPECT_EQ(Lote(linhas.begin(), linhas.begin() + static_cast<std::ptrdiff_t>(cabeca)),
              cabecalho());
    EXPECT_EQ(Lote(linhas.begin() + static_cast<std::ptrdiff_t>(cabeca), linhas.end() - 1),
              cp(caso.passo));
    EXPECT_EQ(linhas.back(), ":fimlumivara");
    EXPECT_EQ(passo.perguntas(), caso.perguntas);
    for (const Parada& p : passo.paradas()) EXPECT_FALSE(p.reentrada) << "linha " << p.linha;

    // The plain listing is the step listing without its stops, line for
    // line, and each of its lines maps to the program line it mapped to.
    Lote semparadas;
    for (std::size_t i = 0; i < linhas.size(); ++i) {
      const std::size_t j = passo.original(i);
      if (j == std::string_view::npos) continue;
      ASSERT_LT(j, plano.size());
      EXPECT_EQ(linhas[i], plano[j]) << "linha " << i;
      EXPECT_EQ(passo.mapa().linhadoprograma(i), mapa.linhadoprograma(j)) << "linha " << i;
      semparadas.push_back(linhas[i]);
    }
    EXPECT_EQ(semparadas, plano.linhas());

    // Every stop lies inside its program line's range, and its lines are
    // the only ones of the listing that are no plain line.
    std::size_t dasparadas = 0;
    for (const Parada& p : passo.paradas()) {
      const LinhasDoLote l = passo.mapa().dalinha(p.linha);
      EXPECT_GE(p.primeira, l.primeira);
      EXPECT_LE(p.primeira + kForma.linhas.size(), l.fim);
      for (std::size_t m = 0; m < kForma.linhas.size(); ++m) {
        EXPECT_EQ(passo.original(p.primeira + m), std::string_view::npos);
      }
      dasparadas += kForma.linhas.size();
    }
    EXPECT_EQ(linhas.size(), plano.size() + dasparadas);
  }
}

// A jump that lands inside a range, after a label followed by a line that
// runs, must meet a stop there; falling through the label meets a second
// stop of the same line, marked as a return. No command of the language makes such a range
// today: a listing written here shows it.
TEST(LoteDoPasso, RotuloNoMeioDaFaixa) {
  Listagem lote;
  for (const char* l : {"ECHO ON", " ECHO a", ":X", "   ", " ECHO b", ":fimlumivara"}) {
    lote.push_back(l);
  }
  const MapaDoLote mapa(std::vector<std::size_t>{1, 5});
  const LoteDoPasso passo(lote, mapa, {{"REM {linha} {parada} {linha}{parada}"}});
  EXPECT_EQ(passo.listagem().linhas(), (Lote{"ECHO ON", "REM 1 0 10", " ECHO a", ":X", "   ",
                                             "REM 1 1 11", " ECHO b", ":fimlumivara"}));
  EXPECT_EQ(passo.paradas(), (std::vector<Parada>{{1, 1, false}, {1, 5, true}}));
  EXPECT_EQ(passo.mapa().linhadoprograma(5), 1u);
  EXPECT_EQ(passo.mapa().linhadoprograma(7), 0u);
  EXPECT_EQ(passo.original(5), std::string_view::npos);
  EXPECT_EQ(passo.original(6), 4u);
  EXPECT_EQ(passo.original(8), std::string_view::npos);
}

// A map of nothing (a header that failed) copies the listing and stops nowhere.
TEST(LoteDoPasso, SemMapa) {
  Listagem lote;
  lote.push_back("ECHO OFF");
  const LoteDoPasso passo(lote, MapaDoLote(std::vector<std::size_t>{}), kForma);
  EXPECT_EQ(passo.listagem().linhas(), Lote{"ECHO OFF"});
  EXPECT_TRUE(passo.paradas().empty());
}

TEST(LoteDoPasso, TeclasDaEscolha) {
  struct Linha {
    const char* linha;
    bool escolha;
    const char* teclas;
  };
  for (const Linha& l : std::vector<Linha>{
           {" CHOICE/C:SN/N ", true, "SN"},
           {" CHOICE /C:123 MENU", true, "123"},
           {"@choice /cab /n", true, "ab"},
           {"CHOICE /N Continuar", true, "YN"},
           {"CHOICE", true, "YN"},
           {"CHOICES /C:AB", false, ""},
           {" ECHO CHOICE /C:AB", false, ""},
           {"", false, ""},
       }) {
    SCOPED_TRACE(l.linha);
    const TeclasDaEscolha t = teclasdaescolha(l.linha);
    EXPECT_EQ(t.escolha, l.escolha);
    EXPECT_EQ(t.teclas, l.teclas);
  }
  const Pergunta p{1, "SnX"};
  EXPECT_EQ(p.errorlevel('S'), 1);
  EXPECT_EQ(p.errorlevel('s'), 1);
  EXPECT_EQ(p.errorlevel('N'), 2);
  EXPECT_EQ(p.errorlevel('x'), 3);
  EXPECT_EQ(p.errorlevel('Z'), 0);
}

TEST(LoteDoPasso, RodaNoDos) {
  for (const char* l : {" ECHO a", "ECHO", " :BLX ", "@PAUSE"}) EXPECT_TRUE(rodanodos(l)) << l;
  for (const char* l : {"", "   ", "\t ", ":X", ":fimlumivara"}) EXPECT_FALSE(rodanodos(l)) << l;
}

}  // namespace
}  // namespace lumivara::teste
