/*
 * Checks the exact Portuguese texts that tell the user a character was refused: its name alone,
 * the sentence after a paste, and the sentence after a keystroke. The first table fixes the names,
 * and the sentences of the other two tests embed such names, with the first letter made a capital.
 * A change of wording in the messages must therefore be matched here, letter by letter.
 */
#include "util/recusa.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "util/cp1252.h"

namespace lumivara {
namespace {

TEST(Recusa, NomesFamiliares) {
  struct Caso {
    char32_t caractere;
    const char* nome;
  };
  const Caso casos[] = {
      {U'→', "a seta →"},
      {U'⇒', "a seta ⇒"},
      {U'😀', "o emoji 😀"},
      {U'✓', "o símbolo ✓"},
      {U'‐', "o traço ‐"},  // U+2010, a hyphen unlike the keyboard's
      {U'−', "o sinal de menos −"},
      {U'≠', "o sinal de diferente ≠"},
      {U'≤', "o sinal de menor ou igual ≤"},
      {U'≥', "o sinal de maior ou igual ≥"},
      {U'‟', "o sinal de aspas ‟"},
      {U'π', "a letra grega π"},
      {U'ж', "a letra cirílica ж"},
      {U'ő', "a letra ő"},
      {U'─', "o traço de moldura ─"},
      {U'₿', "o símbolo de moeda ₿"},
      // What draws nothing is named by its code.
      {0x200B, "um caractere invisível (U+200B)"},
      {0xFE0F, "um caractere invisível (U+FE0F)"},
      {0x2009, "um espaço especial (U+2009)"},
      {0x0301, "um acento separado da letra (U+0301)"},
      {0x0080, "um caractere de controle (U+0080)"},
      // Without a familiar name: the character itself in quotes.
      {U'中', "o caractere \"中\" (U+4E2D)"},
      {0x10FFFF, "o caractere \"\xF4\x8F\xBF\xBF\" (U+10FFFF)"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Only characters the code page lacks are ever refused and named.
    EXPECT_FALSE(unicodeparacp1252(c.caractere).has_value());
    EXPECT_EQ(nomedocaractere(c.caractere), c.nome);
  }
}

TEST(Recusa, MensagemDaColagem) {
  struct Caso {
    const char* descricao;
    std::vector<CaractereRecusado> recusados;
    // Lines in the whole pasted text, which choose the ending: one refused line out of 5 is named
    // by its number, one out of 1 means nothing was pasted, and 2 out of 2 gives "nenhuma linha".
    std::size_t linhas;
    const char* mensagem;
  };
  // At most three distinct characters are named and five lines listed; the rest are counted. Seven
  // lines with four characters end in "outro caractere" and "outras 2"; six lines with five
  // characters end in "outros 2 caracteres" and "outra".
  const Caso casos[] = {
      {"uma linha de várias",
       {{3, U'→'}},
       5,
       "A seta → não existe no DOS; a linha 3 do texto colado ficou de fora"},
      {"o texto de uma linha só",
       {{1, U'→'}},
       1,
       "A seta → não existe no DOS; o texto não foi colado"},
      {"todas as linhas",
       {{1, U'→'}, {2, U'→'}},
       2,
       "A seta → não existe no DOS; nenhuma linha do texto foi colada"},
      {"o mesmo caractere em duas linhas, fora de ordem",
       {{5, U'😀'}, {2, U'😀'}, {5, U'😀'}},
       9,
       "O emoji 😀 não existe no DOS; as linhas 2 e 5 do texto colado ficaram de fora"},
      {"dois caracteres na mesma linha",
       {{4, U'≤'}, {4, 0x200B}},
       6,
       "O sinal de menor ou igual ≤ e um caractere invisível (U+200B) não existem no DOS; a linha "
       "4 do texto colado ficou de fora"},
      {"muitos caracteres e muitas linhas",
       {{1, U'→'}, {2, U'←'}, {3, U'↑'}, {4, U'↓'}, {5, U'→'}, {6, U'→'}, {7, U'→'}},
       10,
       "A seta →, a seta ←, a seta ↑ e outro caractere não existem no DOS; as linhas 1, 2, 3, 4, 5 "
       "e outras 2 do texto colado ficaram de fora"},
      {"um a mais de cada",
       {{1, U'→'}, {2, U'←'}, {3, U'↑'}, {4, U'↓'}, {5, U'⇒'}, {6, U'→'}},
       8,
       "A seta →, a seta ←, a seta ↑ e outros 2 caracteres não existem no DOS; as linhas 1, 2, 3, "
       "4, 5 e outra do texto colado ficaram de fora"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.descricao);
    EXPECT_EQ(mensagemdacolagem(c.recusados, c.linhas), c.mensagem);
  }
}

TEST(Recusa, MensagemDaDigitacao) {
  // The place arrives with its own preposition, "no" or "na", because its gender varies; the
  // message puts it after "entrar" unchanged.
  EXPECT_EQ(mensagemdadigitacao(U'😀', "no programa"),
            "O emoji 😀 não existe no DOS e não pode entrar no programa");
  EXPECT_EQ(mensagemdadigitacao(0x200B, "na ajuda do programa"),
            "Um caractere invisível (U+200B) não existe no DOS e não pode entrar na ajuda do "
            "programa");
}

}  // namespace
}  // namespace lumivara
