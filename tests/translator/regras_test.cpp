// Program lines in, appended listing lines out: the per-word rules, the 45
// command words, the layout commands and the option menus.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoio.h"
#include "translator/letrasgrandes.h"

namespace lumivara::teste {
namespace {

// One program and the listing lines it must append. Only saida goes through cp before the
// comparison; programa is handed to traduzir as written. A program needs at least one line,
// because verificar labels each case with front().
struct Caso {
  std::vector<std::string> programa;  // UTF-8
  std::vector<std::string> saida;     // UTF-8, what the lines append
};

void verificar(const std::vector<Caso>& casos) {
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.programa.front());
    // A new translator for each case: the menu name outlives a build, so a shared one would let an
    // OPÇÕES case change the labels expected from later cases.
    Tradutor tradutor(relogiofixo());
    EXPECT_EQ(traduzir(tradutor, caso.programa), cp(caso.saida));
    // The word list must be empty again once the last line is done, whichever rule handled it.
    EXPECT_TRUE(tradutor.palavras().empty());
  }
}

// A translated line is its words, each with one blank before it, so a word that becomes empty
// still leaves its blank. The four words of "| só um comentário" give four blanks, and the emptied
// $ENTÃO gives the two blanks before GOTO FIM. The bar opens a comment only as a word by itself,
// which is why "|nota" survives.
TEST(SubstituicaoDePalavras, ExemplosEMargens) {
  verificar({
      {{"MOSTRAR"}, {" ECHO"}},
      {{"MOSTRAR Olá mundo | comentário"}, {" ECHO Olá mundo  "}},
      {{"| só um comentário"}, {"    "}},
      {{"|nota"}, {" |nota"}},
      {{"vápara X"}, {" vápara X"}},
      {{"$FIMX VÁPARAX"}, {" $FIMX VÁPARAX"}},
      {{"$SE (VAR->A) $= (VAR->B) $ENTÃO VÁPARA FIM"}, {R"( IF "%1" == "%2"  GOTO FIM)"}},
      {{"$SE $ESCOLHA 2 VÁPARA SAIDA"}, {" IF ERRORLEVEL 2 GOTO SAIDA"}},
      {{"VÁPARA $FIM"}, {" GOTO GOTO fimlumivara"}},
      {{"MOSTRAR ¬ Olá"}, {" ECHO  Olá"}},
      {{"MOSTRAR VAR->A VAR->B VAR->C VAR->D VAR->E VAR->F VAR->G VAR->H VAR->I VAR->J"},
       {" ECHO %1 %2 %3 %4 %5 %6 %7 %8 %9 VAR->J"}},
      {{"MOSTRAR (VAR->A) (VAR->B) (VAR->C) (VAR->D) (VAR->E) (VAR->F) (VAR->G) (VAR->H) "
        "(VAR->I) (VAR->a)"},
       {R"( ECHO "%1" "%2" "%3" "%4" "%5" "%6" "%7" "%8" "%9" (VAR->a))"}},
      // A comment swallows a block opening, so nothing goes missing.
      {{"| $BLOCO"}, {"  "}},
      // Words emptied by the comment are no keywords any more.
      {{"MOSTRAR | VÁPARA"}, {" ECHO  "}},
  });
}

// A condition that holds jumps to the block's label; otherwise the next line, GOTO BL plus the
// name, skips to the label that /BLOCO writes. Only the first $BLOCO of a line opens a block, and
// a command word before it stays untranslated. The line of blanks after the label holds two per
// word of the source line: six words in the $SE case give 12.
TEST(SubstituicaoDePalavras, AberturaDeBloco) {
  verificar({
      {{"$SE $EXISTE ARQ.TXT $ENTÃO $BLOCO LER"},
       {"IF EXIST ARQ.TXT  GOTO LER ", "GOTO BLLER", ":LER", brancos(12)}},
      {{"$BLOCO X VAR->A"}, {"GOTO X VAR->A ", "GOTO BLX", ":X", brancos(6)}},
      {{"MOSTRAR $BLOCO X"}, {"MOSTRAR GOTO X ", "GOTO BLX", ":X", brancos(6)}},
      {{"$BLOCO A $BLOCO B"}, {"GOTO A $BLOCO B ", "GOTO BLA", ":A", brancos(8)}},
      // The block name is taken as written, never substituted.
      {{"$BLOCO $FIM"}, {"GOTO $FIM ", "GOTO BL$FIM", ":$FIM", brancos(4)}},
      {{"$BLOCO LER", "MOSTRAR dentro", "/BLOCO LER"},
       {"GOTO LER ", "GOTO BLLER", ":LER", brancos(4), " ECHO dentro", " :BLLER "}},
  });
}

// Commands that need two listing lines put the extra one first, without a leading blank, and the
// source line follows with its used words emptied. MOVER takes its destination from word 3
// whatever word 2 is, but empties word 2 only when it is PARA, so the X stays on the DEL line.
TEST(PalavrasDeComando, TabelaDeExemplos) {
  verificar({
      {{"COPIAR A.TXT PARA B:"}, {" COPY A.TXT  B:"}},
      {{"COPIAR A.TXT B:"}, {" COPY A.TXT B:"}},
      {{"ENTRAR PROG"}, {"  PROG"}},
      {{"ENTRARESP OUTRO.BAT"}, {" CALL OUTRO.BAT"}},
      {{"APAGAR VELHO.TXT"}, {" DEL VELHO.TXT"}},
      {{"APAGAR TEMP"}, {" RD TEMP"}},
      {{"APAGAR ..\\X"}, {" DEL ..\\X"}},
      {{"APAGARSUBNÍVEIS C:\\TEMP"}, {" DELTREE C:\\TEMP"}},
      {{"MOVER A.TXT PARA C:\\B"}, {"COPY A.TXT C:\\B", " DEL A.TXT  "}},
      {{"MOVER A.TXT X C:\\B"}, {"COPY A.TXT C:\\B", " DEL A.TXT X "}},
      {{"CRIAR\\ C:\\JOGOS"}, {" MD C:\\JOGOS"}},
      {{"CRIAR. NOTAS.TXT"}, {" MORE > NOTAS.TXT"}},
      {{"CRIARFIM"}, {" ECHO ^C"}},
      {{"LIGARTELA"}, {" ECHO ON"}},
      {{"DESLTELA"}, {" ECHO OFF"}},
      {{"LIMPARTELA"}, {" CLS"}},
      {{"MOSTRAR Bom dia"}, {" ECHO Bom dia"}},
      {{"PRÓX.LINHA"}, {" ECHO."}},
      {{"MOSTRAR\\ C:\\ PÁG SUBNÍVEIS"}, {" DIR C:\\ /P /S"}},
      {{"MOSTRAR\\"}, {" DIR"}},
      {{"MOSTRAR\\ SUBNÍVEIS PÁG X PÁG SUBNÍVEIS"}, {" DIR /S /P X /P /S"}},
      {{"PAUSA"}, {"ECHO Pressione Ctrl+Break para sair", " PAUSE"}},
      {{"PASTA JOGOS"}, {"CD\\JOGOS", "  "}},
      {{"PASTA A B"}, {"CD\\A", "   B"}},
      {{"UNIDADE A:"}, {"  A:"}},
      {{"RENOMEAR A.TXT B.TXT"}, {" REN A.TXT B.TXT"}},
      {{"FORMATAR A:"}, {" FORMAT A:"}},
      {{"RÓTULO A:"}, {" LABEL A:"}},
      {{"MOSTRAR. LEIA.TXT"}, {" TYPE LEIA.TXT"}},
      {{"VERSÃO"}, {" VER"}},
      {{"TIPOS *.BAT ABRA-OS"}, {" FOR %%A IN ( *.BAT ) DO %%A"}},
      {{"TIPOS *.BAT ABRA-OS(ESP)"}, {" FOR %%A IN ( *.BAT ) DO CALL %%A"}},
      {{"TIPOS *.TXT X"}, {" FOR %%A IN ( *.TXT X"}},
      {{"IMPRIMIR1 Olá mundo"}, {" ECHO Olá > LPT1 mundo"}},
      {{"IMPRIMIR CARTA.TXT"}, {" TYPE CARTA.TXT > LPT1"}},
      {{"/BLOCO LER"}, {" :BLLER "}},
      {{"ESCOLHA SN"}, {" CHOICE/C:SN/N "}},
      {{"COMPARAR A.TXT B.TXT"}, {" FC A.TXT B.TXT"}},
      {{"COMANDO_DE_LOTE: SET X=1"}, {"  SET X=1"}},
      {{"COMANDO_DE_LOTE: ECHO VAR->A"}, {"  ECHO %1"}},
      {{"COMANDO_DE_LOTE: ECHO | resto"}, {"  ECHO  "}},
  });
}

// The match is exact in case and covers the whole word. A first word that is no command passes
// through unchanged, with just its leading blank.
TEST(PalavrasDeComando, SoAPalavraInteiraNoCasoCerto) {
  verificar({
      {{"MOSTRARX oi"}, {" MOSTRARX oi"}},
      {{"mostrar oi"}, {" mostrar oi"}},
      {{"Mostrar oi"}, {" Mostrar oi"}},
      {{"XMOSTRAR oi"}, {" XMOSTRAR oi"}},
      {{">mostrar< oi"}, {" >mostrar< oi"}},
      {{"Letrão A"}, {" Letrão A"}},
      {{"opções SN R"}, {" opções SN R"}},
      // Only word 0 is a command word.
      {{"X MOSTRAR"}, {" X MOSTRAR"}},
      // A tab glued to the command word makes another word.
      {{"MOSTRAR\tBom"}, {" MOSTRAR\tBom"}},
  });
}

// Each rule line is "ECHO", eleven blanks and 59 characters of its pattern.
TEST(PalavrasDeComando, LinhasDeEnfeite) {
  const std::vector<std::pair<std::string, std::string>> linhas = {
      {"LINHA", "_"},    {"LINHA-", "-"},     {"LINHA.", "."},   {"LINHA-.", "-."},
      {"LINHA-:", "-:"}, {"LINHA--:", "--:"}, {"LINHA-O", "-O"},
  };
  for (const auto& [comando, padrao] : linhas) {
    // Whole patterns are added until 59 is reached or passed, then the excess is cut: "--:" grows
    // to 60 characters and loses its last colon.
    std::string enfeite;
    while (enfeite.size() < 59) enfeite += padrao;
    enfeite.resize(59);
    const std::string regra = "ECHO" + brancos(11) + enfeite;
    ASSERT_EQ(regra.size(), 74u);
    verificar({{{comando}, {" " + regra}}, {{comando + " fim"}, {" " + regra + " fim"}}});
  }
}

// The text counts as L, the length of each word plus one blank, within a width of 80. Centred text
// gets (80 - L) / 2 blanks and right-aligned text 80 - L. "Bom dia" has L = 8, so 36 blanks; "Fim"
// has L = 4, so 76. From L = 80 on there is no padding: the 79-character word reaches that
// exactly, and adding " z" makes 82, which must not go negative.
TEST(TextoAlinhado, CentralizadoEADireita) {
  const std::string palavra78(78, 'x');
  const std::string palavra79(79, 'y');
  verificar({
      {{">MOSTRAR< Bom dia"}, {" ECHO " + brancos(36) + "Bom dia"}},
      {{">>MOSTRAR Fim"}, {" ECHO " + brancos(76) + "Fim"}},
      {{">MOSTRAR< X"}, {" ECHO " + brancos(39) + "X"}},
      {{">>MOSTRAR X"}, {" ECHO " + brancos(78) + "X"}},
      // L = 9: the odd remainder is dropped.
      {{">MOSTRAR< ABCDEFGH"}, {" ECHO " + brancos(35) + "ABCDEFGH"}},
      {{">MOSTRAR< " + palavra78}, {" ECHO " + palavra78}},
      {{">>MOSTRAR " + palavra78}, {" ECHO  " + palavra78}},
      {{">MOSTRAR< " + palavra79}, {" ECHO " + palavra79}},
      {{">>MOSTRAR " + palavra79}, {" ECHO " + palavra79}},
      {{">>MOSTRAR " + palavra79 + " z"}, {" ECHO " + palavra79 + " z"}},
      // Empty words each count one blank and keep their blank.
      {{">MOSTRAR< |"}, {" ECHO " + brancos(39)}},
      {{">MOSTRAR< | a b"}, {" ECHO " + brancos(38) + "  "}},
      {{">>MOSTRAR ¬ Fim"}, {" ECHO " + brancos(75) + " Fim"}},
      // Stage 1 ran first: the parameter is measured as %1.
      {{">>MOSTRAR VAR->A"}, {" ECHO " + brancos(77) + "%1"}},
  });
}

// Five ECHO lines carry the rows of the glyphs side by side, four columns per symbol, and a last
// line keeps one blank per source word. A word that is not exactly one known symbol draws nothing,
// so OI and a vanish beside the 7, while @ takes up four blank columns and serves as a space.
TEST(Letrao, Faixas) {
  verificar({
      {{"LETRÃO O I"},
       {"ECHO  O   I  ", "ECHO O O  I  ", "ECHO O O  I  ", "ECHO O O  I  ", "ECHO  O   I  ",
        "   "}},
      {{"LETRÃO"}, {"ECHO ", "ECHO ", "ECHO ", "ECHO ", "ECHO ", " "}},
      {{"LETRÃO OI a 7"},
       {"ECHO 777 ", "ECHO   7 ", "ECHO   7 ", "ECHO   7 ", "ECHO   7 ", "    "}},
      {{"LETRÃO 1 @ 2"},
       {"ECHO   1     222 ", "ECHO   1       2 ", "ECHO   1     222 ", "ECHO   1     2   ",
        "ECHO   1     222 ", "    "}},
      {{"LETRÃO ¢ _ \""},
       {"ECHO  ¢" + brancos(6) + "\" \" ", "ECHO  ¢¢" + brancos(5) + "\" \" ",
        "ECHO ¢" + brancos(11), "ECHO  ¢¢" + brancos(9), "ECHO  ¢  ____" + brancos(4), "    "}},
      {{"LETRÃO ª º \\"},
       {"ECHO " + brancos(8) + "\\   ", "ECHO  A   O  \\   ", "ECHO  -   -   \\  ",
        "ECHO " + brancos(10) + "\\ ", "ECHO " + brancos(10) + "\\ ", "    "}},
      // $= became == before the rule looked: two characters, no symbol.
      {{"LETRÃO $= ="}, {"ECHO     ", "ECHO === ", "ECHO     ", "ECHO === ", "ECHO     ", "   "}},
  });
}

TEST(Letrao, TabelaDeGlifos) {
  std::string simbolos;
  for (const Letra& letra : letrasgrandes) {
    simbolos += letra.simbolo;
    for (std::size_t r = 0; r < 5; ++r) {
      SCOPED_TRACE(std::string(1, letra.simbolo) + " linha " + std::to_string(r + 1));
      // An assertion rather than an expectation, since the check below reads the fourth column.
      ASSERT_EQ(letra.linhas[r].size(), 4u);
      // The fourth column separates neighbouring letters. The bottom row of the underscore fills
      // it, so that consecutive underscores join into one line.
      if (letra.simbolo != '_' || r != 4) {
        EXPECT_EQ(letra.linhas[r][3], ' ');
      }
    }
    // Comparing addresses also catches a symbol entered twice, as one of the two entries could not
    // be the one found.
    EXPECT_EQ(letragrande(std::string(1, letra.simbolo)), &letra);
  }
  EXPECT_EQ(simbolos, cp("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-.,;:!?$¢ªº(){}[]@_=+*></\\\""));
  EXPECT_EQ(letragrande("a"), nullptr);
  EXPECT_EQ(letragrande("AB"), nullptr);
  EXPECT_EQ(letragrande(""), nullptr);
}

// OPÇÕES stores the menu name that the later lines build their labels from: A, name and number
// open an option, B, name and number lie past its end. FIMDAOPÇÃO first jumps to the menu's
// closing label, so a finished option does not run into the next test. Option 2 comes before
// option 1 because IF ERRORLEVEL n also holds for higher values: with 1 first, answer 2 would
// enter option 1.
TEST(MenuDeOpcoes, MenuInteiro) {
  verificar({
      {{"OPÇÕES SN RESPOSTA", "OPÇÃO: 2", "MOSTRAR Não", "FIMDAOPÇÃO 2", "OPÇÃO: 1", "MOSTRAR Sim",
        "FIMDAOPÇÃO 1", "FIMDASOPÇÕES"},
       {" CHOICE /C:SN  ", "IF ERRORLEVEL == 2 GOTO ARESPOSTA2", "GOTO BRESPOSTA2", ":ARESPOSTA2",
        "  ", " ECHO Não", "GOTO RESPOSTA", " :BRESPOSTA2 ", "IF ERRORLEVEL == 1 GOTO ARESPOSTA1",
        "GOTO BRESPOSTA1", ":ARESPOSTA1", "  ", " ECHO Sim", "GOTO RESPOSTA", " :BRESPOSTA1 ",
        " :RESPOSTA"}},
  });
}

// Words beyond those a command uses are kept after the blanks of the emptied ones, as with EXTRA
// and X Y. A second OPÇÕES replaces the name, so the closing labels are :A and then :B.
TEST(MenuDeOpcoes, Margens) {
  verificar({
      // A fresh translator has no menu name yet.
      {{"OPÇÃO: 1", "FIMDAOPÇÃO 1", "FIMDASOPÇÕES"},
       {"IF ERRORLEVEL == 1 GOTO A1", "GOTO B1", ":A1", "  ", "GOTO ", " :B1 ", " :"}},
      {{"OPÇÕES SN RESPOSTA EXTRA"}, {" CHOICE /C:SN   EXTRA"}},
      {{"OPÇÕES SN RESPOSTA", "FIMDAOPÇÃO 2 X"},
       {" CHOICE /C:SN  ", "GOTO RESPOSTA", " :BRESPOSTA2  X"}},
      {{"OPÇÕES SN RESPOSTA", "OPÇÃO: 3 X Y"},
       {" CHOICE /C:SN  ", "IF ERRORLEVEL == 3 GOTO ARESPOSTA3", "GOTO BRESPOSTA3", ":ARESPOSTA3",
        "   X Y"}},
      {{"OPÇÕES SN A", "FIMDASOPÇÕES X", "OPÇÕES XY B", "FIMDASOPÇÕES"},
       {" CHOICE /C:SN  ", " :A X", " CHOICE /C:XY  ", " :B"}},
      // The name is word 2 after stage 1.
      {{"OPÇÕES SN VAR->A", "FIMDASOPÇÕES"}, {" CHOICE /C:SN  ", " :%1"}},
  });
}

}  // namespace
}  // namespace lumivara::teste
