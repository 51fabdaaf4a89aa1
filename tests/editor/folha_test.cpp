/*
 * Checks a text buffer that stores its text as pieces divided by kQuebra, the CR byte, and
 * addresses it by line and column. The first tests use tables of small texts to fix the rules for
 * loading, clamping, extracting and replacing, and later ones follow how edits group into undo
 * steps. The last test sends a long random sequence of edits, undos and redos both to the buffer
 * and to a plain string model, then compares the two. The model works in byte offsets and converts
 * them to positions, so its answers do not depend on the buffer's own arithmetic.
 */
#include "editor/folha.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "posicaoimpressa.h"
#include "util/arquivo.h"
#include "util/literal1252.h"

namespace lumivara {
namespace {

using namespace std::string_view_literals;
using Textos = std::vector<std::string>;

// Copies the pieces into strings, so the result outlives later edits of f. The last piece is
// included even when empty, which is why a loaded "abc" gives two entries.
Textos pedacosde(const Folha& f) {
  Textos t;
  for (std::size_t i = 0; i < f.pedacos(); ++i) t.emplace_back(f.pedaco(i));
  return t;
}

// A text has one piece more than it has breaks: "a\r\rb" has two breaks and the pieces "a", "" and
// "b".
std::size_t quebras(std::string_view texto) {
  return static_cast<std::size_t>(std::count(texto.begin(), texto.end(), Folha::kQuebra));
}

// Types texto at p as the editor does for a key; gives the place after it.
Posicao digitar(Folha& f, Posicao p, std::string_view texto) {
  // Equal ends make this a pure insertion. The next key joins the same step only if it starts
  // where this one ended, so callers pass the returned place to the next call.
  return f.substituir(p, p, texto, Juntar::digitacao);
}

// The text after each undo step, undoing the whole history.
Textos desfazertudo(Folha& f) {
  // The newest step is undone first, so the last entry is the text from before the oldest step.
  // The steps stay available to redo afterwards.
  Textos t;
  Posicao de, ate;
  while (f.desfazer(de, ate)) t.push_back(f.tudo());
  return t;
}

// ---- Loading a file's bytes -------------------------------------------------

struct CasoCarga {
  std::string_view bytes;
  Textos pedacos;  // the lines, then the empty piece after the last break
};

// CR and CRLF end a line, while an LF without a CR before it is ordinary content. The byte 0x1A
// ends the text and drops what follows. In "a\r\r\nb" the lone CR closes "a", the CRLF closes an
// empty line, and "b" gets the break it lacked. Empty input still loads as one empty line.
TEST(FolhaCarregar, RegrasDeLinha) {
  // The literals with \x1A before "cd" or "abc" are split in two because a hex escape swallows all
  // the hex digits that follow it. The case with a zero byte needs the sv suffix and an explicit
  // length of 3, or the text would stop at the zero.
  const CasoCarga casos[] = {
      {""sv, {"", ""}},
      {"abc"sv, {"abc", ""}},
      {"abc\r\n"sv, {"abc", ""}},
      {"abc\r"sv, {"abc", ""}},
      {"a\r\nb\r\n"sv, {"a", "b", ""}},
      {"a\rb\r\nc"sv, {"a", "b", "c", ""}},
      {"\r\n\r\n"sv, {"", "", ""}},
      {"a\r\r\nb"sv, {"a", "", "b", ""}},
      {"a\nb\r\n"sv, {"a\nb", ""}},
      {"\n"sv, {"\n", ""}},
      {"a\r\n\nb"sv, {"a", "\nb", ""}},
      {"a\n\rb"sv, {"a\n", "b", ""}},
      {"ab\x1A"
       "cd\r\nef"sv,
       {"ab", ""}},
      {"a\r\n\x1A\r\nb"sv, {"a", ""}},
      {"\x1A"
       "abc"sv,
       {"", ""}},
      {"a\0b\r\n\t\xE7\xE3o\xFF"sv, {std::string("a\0b", 3), "\t\xE7\xE3o\xFF", ""}},
  };
  for (const CasoCarga& c : casos) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    Folha f;
    f.carregar(std::string(c.bytes));
    EXPECT_EQ(pedacosde(f), c.pedacos);
    // The empty piece after the last break is a place for the cursor but not a line, so linhas and
    // percorrerlinhas both leave it out.
    EXPECT_EQ(f.linhas(), c.pedacos.size() - 1);
    Textos vistas;
    f.percorrerlinhas([&](std::string_view l) { vistas.emplace_back(l); });
    EXPECT_EQ(vistas, Textos(c.pedacos.begin(), c.pedacos.end() - 1));
    EXPECT_EQ(f.fim(), (Posicao{c.pedacos.size() - 1, 0}));
    EXPECT_FALSE(f.podedesfazer());
  }
}

// Loading must split bytes exactly as separarlinhas does, so the expected pieces come from that
// function and not from a table. The buffer adds only the empty piece after the last break.
TEST(FolhaCarregar, MesmasLinhasQueSepararLinhas) {
  const std::string_view entradas[] = {
      ""sv,
      "x"sv,
      "um\r\ndois\r\ntrês\r\n"_cp,
      "\r\r\n\n\r"sv,
      "a\nb\nc"sv,
      "linha\r\n\x1A"sv,
      "\n\n\r\n\r\r"sv,
      "sem fim\r\nda última"_cp,
  };
  for (std::string_view bytes : entradas) {
    SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
    Textos linhas;
    separarlinhas(bytes, [&](std::string_view l) { linhas.emplace_back(l); });
    Folha f;
    f.carregar(std::string(bytes));
    // An assertion that stops the test, because the loop below reads pieces by index up to this
    // count.
    ASSERT_EQ(f.pedacos(), linhas.size() + 1);
    EXPECT_EQ(f.linhas(), linhas.size());
    for (std::size_t i = 0; i < linhas.size(); ++i) EXPECT_EQ(f.pedaco(i), linhas[i]) << i;
    EXPECT_EQ(f.pedaco(linhas.size()), "");
    std::string junto;
    for (const std::string& l : linhas) junto += l + Folha::kQuebra;
    EXPECT_EQ(f.tudo(), junto);
  }
}

TEST(FolhaCarregar, SubstituiOTextoEEsqueceOHistorico) {
  Folha f;
  f.definir("velho\rtexto");
  // Creates an undo step first, so that the checks after the load show that it was really
  // discarded.
  f.substituir({0, 0}, {0, 0}, "x");
  f.carregar("novo\r\n");
  EXPECT_EQ(pedacosde(f), (Textos{"novo", ""}));
  EXPECT_FALSE(f.podedesfazer());
  EXPECT_FALSE(f.poderefazer());
  Posicao de, ate;
  EXPECT_FALSE(f.desfazer(de, ate));
  EXPECT_EQ(f.tudo(), "novo\r");

  // Edits after a load undo back to the loaded text, never past it.
  f.substituir({0, 4}, {1, 0}, "");
  EXPECT_EQ(f.tudo(), "novo");
  EXPECT_EQ(desfazertudo(f), (Textos{"novo\r"}));
}

// The deletion joins the first two lines into an empty one, so the maximum has to fall from 300 to
// the 5 bytes of "abcd\n". The LF counts because it is content.
TEST(FolhaCarregar, MaiorPedaco) {
  Folha f;
  EXPECT_EQ(f.maiorpedaco(), 0u);
  f.carregar("ab\r\n" + std::string(300, 'x') + "\r\nabcd\n\r\n");
  EXPECT_EQ(f.maiorpedaco(), 300u);
  f.substituir({0, 0}, {1, 300}, "");
  EXPECT_EQ(f.maiorpedaco(), 5u);  // "abcd\n"
}

// ---- Whole text and parts of it --------------------------------------------

TEST(FolhaTexto, DefinirETudoIdaEVolta) {
  struct Caso {
    std::string_view texto;
    std::size_t linhas;
  };
  // Unlike carregar, definir takes the bytes as they are: an LF after a CR starts the next piece,
  // 0x1A is kept, and no final break is added. "a\r\r" has three pieces but two lines, since the
  // empty last piece is not counted.
  const Caso casos[] = {
      {""sv, 0},       {"abc"sv, 1},   {"abc\r"sv, 1},  {"\r"sv, 1},
      {"a\r\rb"sv, 3}, {"a\r\r"sv, 2}, {"\n\r\n"sv, 2}, {"\x80\x00\xFF\r\x1A"sv, 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.texto)));
    Folha f;
    f.substituir({0, 0}, {0, 0}, "historico");
    f.definir(c.texto);
    EXPECT_EQ(f.tudo(), c.texto);
    EXPECT_EQ(f.pedacos(), quebras(c.texto) + 1);
    EXPECT_EQ(f.linhas(), c.linhas);
    EXPECT_FALSE(f.podedesfazer());
  }
}

TEST(FolhaTexto, Trecho) {
  Folha f;
  f.definir("abc\rdefgh\r\rij");  // pieces "abc", "defgh", "", "ij"
  struct Caso {
    Posicao de, ate;
    std::string_view esperado;
  };
  // Both ends are clamped before the text is taken. {2, 5} lies on an empty piece and becomes {2,
  // 0}, so the range up to {3, 1} gives "\ri". {9, 9} becomes the end of the text, {3, 2}.
  const Caso casos[] = {
      {{0, 0}, {0, 3}, "abc"},      {{1, 1}, {1, 4}, "efg"},
      {{0, 2}, {0, 2}, ""},         {{0, 1}, {1, 2}, "bc\rde"},
      {{0, 3}, {1, 0}, "\r"},       {{1, 2}, {3, 1}, "fgh\r\ri"},
      {{3, 1}, {1, 2}, "fgh\r\ri"},                           // either order
      {{1, 4}, {1, 1}, "efg"},      {{0, 1}, {0, 99}, "bc"},  // column past the piece
      {{2, 5}, {3, 1}, "\ri"},                                // column past an empty piece
      {{3, 0}, {9, 9}, "ij"},                                 // line past the end
      {{9, 0}, {12, 5}, ""},        {{0, 0}, {3, 2}, "abc\rdefgh\r\rij"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::PrintToString(c.de) + " " + testing::PrintToString(c.ate));
    EXPECT_EQ(f.trecho(c.de, c.ate), c.esperado);
  }
}

TEST(FolhaTexto, Limitar) {
  Folha f;
  f.definir("abc\rdefgh\r\rij");
  // A column too large goes to the end of its own piece, but a line too large goes to the end of
  // the whole text: {4, 0} becomes {3, 2}, not {3, 0}.
  const std::pair<Posicao, Posicao> casos[] = {
      {{0, 2}, {0, 2}}, {{0, 9}, {0, 3}}, {{2, 1}, {2, 0}},   {{3, 2}, {3, 2}},
      {{3, 3}, {3, 2}}, {{4, 0}, {3, 2}}, {{99, 99}, {3, 2}},
  };
  for (const auto& [p, esperado] : casos)
    EXPECT_EQ(f.limitar(p), esperado) << testing::PrintToString(p);
  EXPECT_EQ(f.fim(), (Posicao{3, 2}));
}

// Without a break the length is added to the starting column. With breaks the column restarts
// after the last one: from {2, 3}, "a\r\rbc" goes down two lines and ends at column 2, giving {4,
// 2}. An LF is one more column, not a new line.
TEST(FolhaTexto, FimDoTexto) {
  const Posicao de{2, 3};
  const std::pair<std::string_view, Posicao> casos[] = {
      {"", {2, 3}},        {"ab", {2, 5}}, {"\r", {3, 0}},
      {"a\r\rbc", {4, 2}}, {"\n", {2, 4}}, {"x\r", {3, 0}},
  };
  for (const auto& [texto, esperado] : casos) {
    EXPECT_EQ(fimdotexto(de, texto), esperado) << testing::PrintToString(std::string(texto));
  }
}

// ---- Replacing --------------------------------------------------------------

struct CasoTroca {
  // Also becomes part of the test's name, so it must be unique and hold only ASCII letters, digits
  // and spaces.
  const char* nome;
  std::string_view antes;
  Posicao de, ate;
  std::string_view texto;
  std::string_view depois;
  Posicao fim;  // what substituir gives back
};

// clang-format off
const CasoTroca kTrocas[] = {
    {"insere no meio", "abc\rdefgh\rij", {0, 1}, {0, 1}, "XY", "aXYbc\rdefgh\rij", {0, 3}},
    {"insere no comeco", "abc\rdefgh\rij", {0, 0}, {0, 0}, "X", "Xabc\rdefgh\rij", {0, 1}},
    {"insere no fim", "abc\rdefgh\rij", {2, 2}, {2, 2}, "X", "abc\rdefgh\rijX", {2, 3}},
    {"insere em texto vazio", "", {0, 0}, {0, 0}, "a\rb", "a\rb", {1, 1}},
    {"apaga dentro do pedaco", "abc\rdefgh\rij", {1, 1}, {1, 3}, "", "abc\rdgh\rij", {1, 1}},
    {"troca dentro do pedaco", "abc\rdefgh\rij", {1, 1}, {1, 3}, "ZZZZ", "abc\rdZZZZgh\rij", {1, 5}},
    {"apaga atraves de pedacos", "abc\rdefgh\rij", {0, 2}, {1, 1}, "", "abefgh\rij", {0, 2}},
    {"apaga so a quebra", "abc\rdefgh\rij", {0, 3}, {1, 0}, "", "abcdefgh\rij", {0, 3}},
    {"apaga a ultima quebra", "abc\r", {0, 3}, {1, 0}, "", "abc", {0, 3}},
    {"troca atraves com quebras", "abc\rdefgh\rij", {0, 1}, {2, 1}, "1\r2\r3", "a1\r2\r3j", {2, 1}},
    {"varias quebras no meio", "abc\rdefgh\rij", {1, 2}, {1, 2}, "x\ry\rz", "abc\rdex\ry\rzfgh\rij", {3, 1}},
    {"quebras seguidas", "ab", {0, 1}, {0, 1}, "\r\r\r", "a\r\r\rb", {3, 0}},
    {"quebra no comeco do pedaco", "abc\rdefgh\rij", {1, 0}, {1, 0}, "\r", "abc\r\rdefgh\rij", {2, 0}},
    {"quebra no fim do texto", "abc\rdefgh\rij", {2, 2}, {2, 2}, "\r", "abc\rdefgh\rij\r", {3, 0}},
    {"apaga tudo", "abc\rdefgh\rij", {0, 0}, {2, 2}, "", "", {0, 0}},
    {"troca tudo", "abc\rdefgh\rij", {0, 0}, {2, 2}, "\r", "\r", {1, 0}},
    {"argumentos invertidos", "abc\rdefgh\rij", {1, 3}, {0, 1}, "-", "a-gh\rij", {0, 2}},
    {"alem do fim", "abc\rdefgh\rij", {1, 99}, {7, 0}, "!", "abc\rdefgh!", {1, 6}},
    {"LF sozinho e bytes altos", "abc", {0, 1}, {0, 2}, "\n\xE7\xFF", "a\n\xE7\xFF" "c", {0, 4}},
};
// clang-format on

class FolhaTroca : public testing::TestWithParam<CasoTroca> {};

// Runs one replacement forward, back and forward again, checking the text, the reported range and
// the ends of the history at each stage. For the case "alem do fim", {1, 99} and {7, 0} clamp to
// {1, 5} and {2, 2}. So "\rij" is replaced by "!", and the edit ends at {1, 6}.
TEST_P(FolhaTroca, SubstituirDesfazerRefazer) {
  const CasoTroca& c = GetParam();
  Folha f;
  f.definir(c.antes);
  // The start and the removed text must be taken before the edit, because clamping depends on the
  // text as it stands. std::min puts reversed arguments in order.
  const Posicao inicio = std::min(f.limitar(c.de), f.limitar(c.ate));
  const std::string removido = f.trecho(c.de, c.ate);

  EXPECT_EQ(f.substituir(c.de, c.ate, c.texto), c.fim);
  EXPECT_EQ(f.tudo(), c.depois);
  EXPECT_EQ(f.pedacos(), quebras(c.depois) + 1);
  EXPECT_EQ(f.trecho(inicio, c.fim), c.texto);
  EXPECT_EQ(fimdotexto(inicio, c.texto), c.fim);

  // Places that no case uses, so an undo that failed to write its outputs would be noticed.
  Posicao de{77, 77}, ate{77, 77};
  ASSERT_TRUE(f.desfazer(de, ate));
  EXPECT_EQ(f.tudo(), c.antes);
  EXPECT_EQ(de, inicio);
  // After an undo the range covers the text that came back; after a redo it covers the text
  // inserted again.
  EXPECT_EQ(f.trecho(de, ate), removido);
  EXPECT_EQ(ate, fimdotexto(inicio, removido));
  EXPECT_FALSE(f.podedesfazer());
  EXPECT_TRUE(f.poderefazer());

  ASSERT_TRUE(f.refazer(de, ate));
  EXPECT_EQ(f.tudo(), c.depois);
  EXPECT_EQ(de, inicio);
  EXPECT_EQ(ate, c.fim);
  EXPECT_TRUE(f.podedesfazer());
  EXPECT_FALSE(f.poderefazer());
}

INSTANTIATE_TEST_SUITE_P(Casos, FolhaTroca, testing::ValuesIn(kTrocas), [](const auto& info) {
  // GoogleTest accepts no spaces in the names of parameterized tests.
  std::string nome = info.param.nome;
  std::replace(nome.begin(), nome.end(), ' ', '_');
  return nome;
});

// Column 9 clamps to 3, which leaves an empty range and an empty text. Such an edit changes
// nothing and must not leave a step that would undo to the same text.
TEST(FolhaTrocaVazia, NaoViraPasso) {
  Folha f;
  f.definir("abc");
  EXPECT_EQ(f.substituir({0, 9}, {0, 3}, ""), (Posicao{0, 3}));
  EXPECT_EQ(f.tudo(), "abc");
  EXPECT_FALSE(f.podedesfazer());
}

// A new editor starts with no storage block at all.
TEST(FolhaTrocaVazia, PrimeiraEdicaoDeUmaFolhaNova) {
  Folha f;
  EXPECT_EQ(f.pedacos(), 1u);
  EXPECT_EQ(f.linhas(), 0u);
  EXPECT_EQ(f.tudo(), "");
  EXPECT_EQ(f.substituir({0, 0}, {0, 0}, "ab\r"), (Posicao{1, 0}));
  EXPECT_EQ(pedacosde(f), (Textos{"ab", ""}));
  EXPECT_EQ(f.linhas(), 1u);
}

// ---- Undo and redo ------------------------------------------------------------

TEST(FolhaHistorico, SemPassosNadaMuda) {
  Folha f;
  f.definir("abc");
  Posicao de{1, 2}, ate{3, 4};
  EXPECT_FALSE(f.desfazer(de, ate));
  EXPECT_FALSE(f.refazer(de, ate));
  EXPECT_EQ(f.tudo(), "abc");
}

// The snapshots run from "um\rdois" to "um\rdois\rtrês", "is\rtrês", "is\rx\ry" and finally
// "i\ns\rx\ry". Index i is the text after i edits, so undoing step i must give the snapshot i - 1.
TEST(FolhaHistorico, DesfazEmOrdemERefazAteOFim) {
  Folha f;
  f.definir("um\rdois");
  Textos fotos{f.tudo()};
  f.substituir({1, 4}, {1, 4}, "\rtrês"_cp);
  fotos.push_back(f.tudo());
  f.substituir({0, 0}, {1, 2}, "");
  fotos.push_back(f.tudo());
  f.substituir({1, 0}, {1, 4}, "x\ry");
  fotos.push_back(f.tudo());
  f.substituir({0, 1}, {0, 1}, "\n");
  fotos.push_back(f.tudo());

  Posicao de, ate;
  for (std::size_t i = fotos.size() - 1; i > 0; --i) {
    ASSERT_TRUE(f.desfazer(de, ate));
    EXPECT_EQ(f.tudo(), fotos[i - 1]) << i;
  }
  EXPECT_FALSE(f.desfazer(de, ate));
  for (std::size_t i = 1; i < fotos.size(); ++i) {
    ASSERT_TRUE(f.refazer(de, ate));
    EXPECT_EQ(f.tudo(), fotos[i]) << i;
  }
  EXPECT_FALSE(f.refazer(de, ate));

  // A new edit after undoing drops the undone steps for good.
  ASSERT_TRUE(f.desfazer(de, ate));
  // The second undo in a row goes from snapshot 4 to snapshot 2, leaving two steps that the new
  // edit has to discard.
  ASSERT_TRUE(f.desfazer(de, ate));
  EXPECT_EQ(f.tudo(), fotos[2]);
  f.substituir({0, 0}, {0, 0}, "novo");
  EXPECT_FALSE(f.poderefazer());
  EXPECT_FALSE(f.refazer(de, ate));
  const std::string depois = "novo" + fotos[2];
  EXPECT_EQ(f.tudo(), depois);
  EXPECT_EQ(desfazertudo(f), (Textos{fotos[2], fotos[1], fotos[0]}));
  // Three steps remain after the branch: the first two edits and the insertion of "novo".
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(f.refazer(de, ate));
  EXPECT_EQ(f.tudo(), depois);
  EXPECT_FALSE(f.poderefazer());
}

// The four keys form one step, so a single undo empties the text. That step removed nothing, hence
// the empty range at {0, 0}. In these bytes "ç" is one column, so the redo ends at column 4.
TEST(FolhaDigitacao, TeclasSeguidasSaoUmPasso) {
  Folha f;
  Posicao p{};
  for (std::string_view tecla : {"a"_cp, "b"_cp, "ç"_cp, "\t"_cp}) p = digitar(f, p, tecla);
  EXPECT_EQ(f.tudo(), "abç\t"_cp);
  Posicao de, ate;
  ASSERT_TRUE(f.desfazer(de, ate));
  EXPECT_EQ(f.tudo(), "");
  EXPECT_EQ(de, (Posicao{0, 0}));
  EXPECT_EQ(ate, (Posicao{0, 0}));
  EXPECT_FALSE(f.podedesfazer());
  ASSERT_TRUE(f.refazer(de, ate));
  EXPECT_EQ(f.tudo(), "abç\t"_cp);
  EXPECT_EQ(ate, (Posicao{0, 4}));
  EXPECT_FALSE(f.poderefazer());
}

// Each block shows one thing that ends a typing run, and reads the resulting steps from the texts
// that undoing goes through.
TEST(FolhaDigitacao, OQueInterrompeUmPasso) {
  {
    SCOPED_TRACE("cursor saltou");
    Folha f;
    // The inner call runs first and its result is where the outer one types, so "a" and "b" make
    // one run ending at {0, 2}.
    digitar(f, digitar(f, {0, 0}, "a"), "b");
    digitar(f, {0, 0}, "X");
    EXPECT_EQ(desfazertudo(f), (Textos{"ab", ""}));
  }
  {
    SCOPED_TRACE("fecharpasso");
    Folha f;
    const Posicao p = digitar(f, digitar(f, {0, 0}, "a"), "b");
    f.fecharpasso();
    digitar(f, p, "c");
    EXPECT_EQ(desfazertudo(f), (Textos{"ab", ""}));
  }
  {
    SCOPED_TRACE("quebra");
    Folha f;
    Posicao p{};
    // The break is a step by itself: it neither joins "ab" before it nor takes in "cd" after it,
    // which makes three steps.
    for (std::string_view tecla : {"a"sv, "b"sv, "\r"sv, "c"sv, "d"sv}) p = digitar(f, p, tecla);
    EXPECT_EQ(f.tudo(), "ab\rcd");
    EXPECT_EQ(desfazertudo(f), (Textos{"ab\r", "ab", ""}));
  }
  {
    SCOPED_TRACE("edicao que nao e digitacao");
    Folha f;
    const Posicao p = f.substituir({0, 0}, {0, 0}, "a");
    f.substituir(p, p, "b");  // continues it, but as a step of its own
    digitar(f, {0, 2}, "c");
    EXPECT_EQ(desfazertudo(f), (Textos{"ab", "a", ""}));
  }
  {
    SCOPED_TRACE("apagar com digitacao");
    Folha f;
    f.definir("xyz");
    digitar(f, {0, 3}, "a");
    // Asking for digitacao is not enough to merge: an edit that removes text is a step of its own,
    // even right after the typing it erases.
    f.substituir({0, 3}, {0, 4}, "", Juntar::digitacao);
    EXPECT_EQ(f.tudo(), "xyz");
    EXPECT_EQ(desfazertudo(f), (Textos{"xyza", "xyz"}));
  }
}

TEST(FolhaDigitacao, DepoisDeDesfazerOuRefazerComecaOutroPasso) {
  Folha f;
  f.substituir({0, 0}, {0, 0}, "x");
  digitar(f, digitar(f, {0, 1}, "a"), "b");
  Posicao de, ate;
  ASSERT_TRUE(f.desfazer(de, ate));
  EXPECT_EQ(f.tudo(), "x");
  // Continues the paste step positionally, but the typing run was undone.
  digitar(f, {0, 1}, "c");
  EXPECT_EQ(desfazertudo(f), (Textos{"x", ""}));

  Folha g;
  // Here the run is undone and then redone, so the text and the cursor are just as they were. The
  // next key must still open a new step.
  digitar(g, digitar(g, {0, 0}, "a"), "b");
  ASSERT_TRUE(g.desfazer(de, ate));
  ASSERT_TRUE(g.refazer(de, ate));
  digitar(g, {0, 2}, "c");
  EXPECT_EQ(desfazertudo(g), (Textos{"ab", ""}));
}

TEST(FolhaDigitacao, SobreUmaSelecao) {
  {
    SCOPED_TRACE("digitar sobre a selecao e continuar");
    Folha f;
    f.definir("abcdef");
    // The reversed range removes "bcd" and puts "1" in its place. The keys after it join this
    // step, so one undo brings "bcd" back and reports {0, 1} to {0, 4}.
    Posicao p = f.substituir({0, 4}, {0, 1}, "1", Juntar::digitacao);
    p = digitar(f, p, "2");
    digitar(f, p, "3");
    EXPECT_EQ(f.tudo(), "a123ef");
    Posicao de, ate;
    ASSERT_TRUE(f.desfazer(de, ate));
    EXPECT_EQ(f.tudo(), "abcdef");
    EXPECT_EQ(de, (Posicao{0, 1}));
    EXPECT_EQ(ate, (Posicao{0, 4}));
    EXPECT_FALSE(f.podedesfazer());
  }
  {
    SCOPED_TRACE("colar sobre a selecao e digitar depois");
    Folha f;
    f.definir("abc\rdef");
    const Posicao p = f.substituir({0, 1}, {1, 1}, "P");
    EXPECT_EQ(f.tudo(), "aPef");
    digitar(f, p, "q");
    EXPECT_EQ(desfazertudo(f), (Textos{"aPef", "abc\rdef"}));
  }
  {
    SCOPED_TRACE("selecao depois de digitar");
    Folha f;
    const Posicao p = digitar(f, digitar(f, {0, 0}, "a"), "b");
    // The replacement starts inside the run and not at its end, so it becomes a separate step
    // although it is marked as typing.
    f.substituir({0, 1}, p, "Z", Juntar::digitacao);  // replaces the "b"
    EXPECT_EQ(f.tudo(), "aZ");
    EXPECT_EQ(desfazertudo(f), (Textos{"ab", ""}));
  }
}

// ---- Storage ----------------------------------------------------------------

// The text given to an edit may view the text's own pieces, in blocks that
// the edit itself compacts away.
TEST(FolhaArmazenamento, TextoDaPropriaFolhaAtravessaACompactacao) {
  // Three mebibytes, enough for the dropped line to outweigh the few bytes still in use and bring
  // about a compaction within the edit.
  const std::size_t longa = std::size_t{3} << 20;
  const std::string xs(longa, 'x'), ys(longa, 'y');
  Folha f;
  f.definir(xs + "\rabc");
  // Dropping the long line leaves almost every stored byte dead.
  EXPECT_EQ(f.substituir({0, 0}, {0, longa}, f.pedaco(1)), (Posicao{0, 3}));
  EXPECT_EQ(f.tudo(), "abc\rabc");
  Posicao de, ate;
  ASSERT_TRUE(f.desfazer(de, ate));
  // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
  EXPECT_TRUE(f.pedaco(0) == xs);
  EXPECT_EQ(f.pedaco(1), "abc");
  ASSERT_TRUE(f.refazer(de, ate));
  EXPECT_EQ(f.tudo(), "abc\rabc");

  // Typing, which merges what it gets into the step before: every key at
  // the end of a long line rewrites the line, so the second one compacts.
  f.definir(ys + "\rq");
  const Posicao p = digitar(f, {0, longa}, "a");
  EXPECT_EQ(digitar(f, p, f.pedaco(1)), (Posicao{0, longa + 2}));
  EXPECT_TRUE(f.pedaco(0) == ys + "aq");
  EXPECT_EQ(f.pedaco(1), "q");
  ASSERT_TRUE(f.desfazer(de, ate));
  EXPECT_TRUE(f.pedaco(0) == ys);
  EXPECT_FALSE(f.podedesfazer());
  ASSERT_TRUE(f.refazer(de, ate));
  EXPECT_TRUE(f.pedaco(0) == ys + "aq");
}

// A flat model of the text: one string, pieces separated by kQuebra, with
// its own undo history in byte offsets.
class Modelo {
 public:
  struct Passo {
    // The offset holds both before and after the change, because a replacement leaves the bytes
    // before it alone.
    std::size_t em;
    std::string removido, inserido;
  };

  explicit Modelo(std::string texto) : texto_(std::move(texto)) {}
  const std::string& texto() const { return texto_; }

  // Counts the breaks before em for the line and measures from the last of them for the column. In
  // "abc\rde", offset 5 has its break at 3, which gives {1, 1}. Offset 3 is still {0, 3}, and
  // offset 4 is {1, 0}.
  Posicao posicao(std::size_t em) const {
    const std::string_view antes = std::string_view(texto_).substr(0, em);
    const std::size_t quebra = antes.rfind(Folha::kQuebra);
    if (quebra == std::string_view::npos) return {0, em};
    return {quebras(antes), em - quebra - 1};
  }
  // Counts pieces, an empty last one included, so it corresponds to the buffer's pedacos and not
  // to its linhas.
  std::size_t linhas() const { return quebras(texto_) + 1; }

  void trocar(std::size_t em, std::size_t n, std::string inserido) {
    // The removed text has to be copied before the string changes. inserido is moved into the
    // step, so the replacement below reads it from there.
    feitos_.push_back({em, texto_.substr(em, n), std::move(inserido)});
    desfeitos_.clear();
    texto_.replace(em, n, feitos_.back().inserido);
  }
  // Moves the step to the redo list and returns a pointer into that list, or null when nothing is
  // left. The pointer holds only until the next change to the history.
  const Passo* desfazer() {
    if (feitos_.empty()) return nullptr;
    desfeitos_.push_back(std::move(feitos_.back()));
    feitos_.pop_back();
    const Passo& p = desfeitos_.back();
    texto_.replace(p.em, p.inserido.size(), p.removido);
    return &p;
  }
  const Passo* refazer() {
    if (desfeitos_.empty()) return nullptr;
    feitos_.push_back(std::move(desfeitos_.back()));
    desfeitos_.pop_back();
    const Passo& p = feitos_.back();
    texto_.replace(p.em, p.removido.size(), p.inserido);
    return &p;
  }
  bool podedesfazer() const { return !feitos_.empty(); }
  bool poderefazer() const { return !desfeitos_.empty(); }

 private:
  std::string texto_;
  std::vector<Passo> feitos_, desfeitos_;
};

// Where the first difference lies, for a failure message that does not print
// hundreds of kilobytes.
std::string diferenca(const std::string& obtido, const std::string& esperado) {
  if (obtido == esperado) return {};
  // This form of std::mismatch stops at the end of the shorter string. If one text is the
  // beginning of the other, the reported offset is the shorter length.
  const auto [a, b] = std::mismatch(obtido.begin(), obtido.end(), esperado.begin(), esperado.end());
  const auto em = static_cast<std::size_t>(a - obtido.begin());
  return "differ at byte " + std::to_string(em) + " of " + std::to_string(obtido.size()) +
         " (expected " + std::to_string(esperado.size()) + ")";
}

class FolhaAleatoria : public testing::Test {
 protected:
  std::size_t sorteio(std::size_t de, std::size_t ate) {
    // Both ends are included, and de must not be greater than ate.
    return std::uniform_int_distribution<std::size_t>(de, ate)(rng_);
  }
  // Random bytes but CR, with a break now and then when comquebras is set.
  std::string texto(std::size_t n, bool comquebras) {
    std::string t(n, ' ');
    // clang-format off
    for (char& c : t) {
      // With breaks allowed, 0 to 5 gives a break, 6 to 8 an LF, 9 to 19 a high byte, 20 and 21 a
      // control byte, and the rest a letter. The control bytes stop at 0x0C, just below CR. 0x1A
      // is not drawn either, as it would cut the loaded file short.
      const std::size_t r = sorteio(0, 99);
      if (comquebras && r < 6) c = Folha::kQuebra;
      else if (r < 9) c = '\n';
      else if (r < 20) c = static_cast<char>(sorteio(0x80, 0xFF));
      else if (r < 22) c = static_cast<char>(sorteio(0, 0x0C));
      else c = static_cast<char>(sorteio('a', 'z'));
    }
    // clang-format on
    return t;
  }

  // The state checks after every step: the whole text and the history's ends.
  void conferir(const Folha& f, const Modelo& m, std::size_t passo) {
    // A failed ASSERT returns only from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    ASSERT_EQ(diferenca(f.tudo(), m.texto()), "") << "step " << passo;
    ASSERT_EQ(f.pedacos(), m.linhas()) << "step " << passo;
    ASSERT_EQ(f.fim(), m.posicao(m.texto().size())) << "step " << passo;
    ASSERT_EQ(f.podedesfazer(), m.podedesfazer()) << "step " << passo;
    ASSERT_EQ(f.poderefazer(), m.poderefazer()) << "step " << passo;
  }

  // A pointer into the storage of a piece that the next change, starting at
  // line linha, leaves alone; it moves only when the blocks are compacted.
  static const char* vigia(const Folha& f, std::size_t linha) {
    // Only pieces before the changed line will do, since the change may rewrite the others. Empty
    // ones are passed over for having no bytes to watch, and null means that there is nothing to
    // compare.
    for (std::size_t i = 0; i < linha && i < f.pedacos(); ++i) {
      if (!f.pedaco(i).empty()) return f.pedaco(i).data();
    }
    return nullptr;
  }
  void contarcompactacao(const Folha& f, const char* antes, std::size_t primeiro) {
    // A compaction goes uncounted when no piece could be watched, as for an edit on the first
    // line, so the total is a lower bound.
    if (antes != nullptr && vigia(f, primeiro) != antes) ++compactacoes_;
  }

  // The fixed seed makes a run repeatable. The distributions are left to the standard library, so
  // another one may draw different edits.
  std::mt19937_64 rng_{0x5EED'F01A};
  std::size_t compactacoes_ = 0;
};

TEST_F(FolhaAleatoria, EdicoesDesfazerERefazerBatemComOModelo) {
  // A loaded file with every kind of line end and a few long lines.
  Textos linhas;
  for (std::size_t i = 0; i < 400; ++i) {
    linhas.push_back(texto(i % 37 == 0 ? sorteio(20'000, 60'000) : sorteio(0, 60), false));
  }
  std::string arquivo, plano;
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    arquivo += linhas[i];
    // A lone CR before a line that starts with LF would join the two.
    const bool lf = i + 1 < linhas.size() && !linhas[i + 1].empty() && linhas[i + 1][0] == '\n';
    // The conditional applies to the whole || expression: CRLF is forced before a line starting
    // with LF, and otherwise chosen half of the time.
    arquivo += lf || sorteio(0, 1) == 0 ? "\r\n" : "\r";
    plano += linhas[i] + Folha::kQuebra;
  }
  // Loading must drop the mark and what follows it, so none of this goes into plano.
  arquivo +=
      "\x1A"
      "resto depois do fim\r\n";

  Folha f;
  f.carregar(std::move(arquivo));
  Modelo m(plano);
  ASSERT_NO_FATAL_FAILURE(conferir(f, m, 0));
  ASSERT_EQ(f.linhas(), linhas.size());

  const std::size_t kPassos = 2500;
  Posicao de, ate;
  for (std::size_t passo = 1; passo <= kPassos; ++passo) {
    const std::size_t r = sorteio(0, 99);
    const std::size_t total = m.texto().size();
    const bool grande = total > 600'000;
    // With nothing to undo, a low draw falls through to the small edits below.
    if (r < 10 && m.podedesfazer()) {
      // A burst of undos, then maybe some redos.
      const std::size_t n = sorteio(1, 4);
      for (std::size_t i = 0; i < n && m.podedesfazer(); ++i) {
        const Modelo::Passo* p = m.desfazer();
        // The model has already stepped back, but the text before the step's offset is the same in
        // both states, so the line is also right for the buffer that has yet to be undone.
        const char* v = vigia(f, m.posicao(p->em).linha);
        ASSERT_TRUE(f.desfazer(de, ate)) << "step " << passo;
        contarcompactacao(f, v, m.posicao(p->em).linha);
        ASSERT_EQ(de, m.posicao(p->em)) << "step " << passo;
        ASSERT_EQ(ate, m.posicao(p->em + p->removido.size())) << "step " << passo;
        ASSERT_NO_FATAL_FAILURE(conferir(f, m, passo));
      }
      for (std::size_t i = sorteio(0, n); i > 0 && m.poderefazer(); --i) {
        const Modelo::Passo* p = m.refazer();
        ASSERT_TRUE(f.refazer(de, ate)) << "step " << passo;
        ASSERT_EQ(de, m.posicao(p->em)) << "step " << passo;
        ASSERT_EQ(ate, m.posicao(p->em + p->inserido.size())) << "step " << passo;
        ASSERT_NO_FATAL_FAILURE(conferir(f, m, passo));
      }
      continue;
    }

    std::size_t em = sorteio(0, total);
    std::size_t n = 0;
    std::string novo;
    if (r < 60) {  // small edits, mostly inside the long lines
      n = std::min(total - em, sorteio(0, 6));
      novo = texto(sorteio(0, 5), true);
    } else if (r < 72 && !grande) {  // a long insertion, mostly one line
      novo = texto(sorteio(5'000, 50'000), false);
      if (sorteio(0, 2) == 0) novo[novo.size() / 2] = Folha::kQuebra;
    } else if (r < 95 || grande) {  // a long deletion, sometimes replaced
      // Above the size limit, draws from 60 up all come here, which keeps the text from growing
      // without bound.
      n = std::min(total - em, sorteio(1'000, 90'000));
      if (sorteio(0, 3) == 0) novo = texto(sorteio(1, 40), true);
    } else {  // a whole range of lines replaced by a few
      em = sorteio(0, total / 2);
      n = sorteio(0, total - em);
      novo = texto(sorteio(0, 30), true);
    }
    // The buffer records no step for an edit that changes nothing, but the model would, and the
    // two histories would then fall out of line.
    if (n == 0 && novo.empty()) novo = "!";

    // Both places must be worked out before the model changes, since they refer to the text before
    // the edit.
    const Posicao pde = m.posicao(em), pate = m.posicao(em + n);
    const std::string removido = m.texto().substr(em, n);
    const char* v = vigia(f, pde.linha);
    // Every few steps the range comes reversed.
    Posicao a = pde, b = pate;
    if (passo % 7 == 0) std::swap(a, b);
    // Made without Juntar::digitacao, so it stays a step of its own, as in the model, which does
    // not merge.
    const Posicao fim = f.substituir(a, b, novo);
    contarcompactacao(f, v, pde.linha);
    m.trocar(em, n, novo);
    ASSERT_EQ(fim, m.posicao(em + novo.size())) << "step " << passo;
    ASSERT_NO_FATAL_FAILURE(conferir(f, m, passo));
    if (passo % 100 == 0) {
      // Piece by piece too, and the lines' view.
      std::size_t i = 0, inicio = 0;
      std::size_t maior = 0;
      for (;;) {
        const std::size_t q = m.texto().find(Folha::kQuebra, inicio);
        // On the last piece q is npos, and the huge length that results is cut by substr at the
        // end of the text. For "ab\rc" this gives "ab", then "c".
        const std::string_view esperado = std::string_view(m.texto()).substr(inicio, q - inicio);
        ASSERT_EQ(f.pedaco(i), esperado) << "step " << passo << " piece " << i;
        maior = std::max(maior, esperado.size());
        ++i;
        if (q == std::string::npos) break;
        inicio = q + 1;
      }
      ASSERT_EQ(f.maiorpedaco(), maior);
      // An empty last piece is not a line, whether the whole text is empty or it ends in a break.
      const bool vazio = m.texto().empty() || m.texto().back() == Folha::kQuebra;
      ASSERT_EQ(f.linhas(), i - (vazio ? 1 : 0));
    }
  }
  // Makes sure that the random run really went through compactions, without which it would say
  // little about the storage.
  EXPECT_GE(compactacoes_, 5u);

  // All the way back to the loaded file, then all the way forward again.
  const std::string final = m.texto();
  std::size_t passos = 0;
  while (const Modelo::Passo* p = m.desfazer()) {
    ASSERT_TRUE(f.desfazer(de, ate));
    ASSERT_EQ(de, m.posicao(p->em));
    ASSERT_EQ(ate, m.posicao(p->em + p->removido.size()));
    ASSERT_NO_FATAL_FAILURE(conferir(f, m, ++passos));
  }
  // The buffer must run out of steps exactly when the model does, here and after the redos.
  EXPECT_FALSE(f.desfazer(de, ate));
  EXPECT_EQ(diferenca(f.tudo(), plano), "");
  while (const Modelo::Passo* p = m.refazer()) {
    ASSERT_TRUE(f.refazer(de, ate));
    ASSERT_EQ(ate, m.posicao(p->em + p->inserido.size()));
    ASSERT_NO_FATAL_FAILURE(conferir(f, m, ++passos));
  }
  EXPECT_FALSE(f.refazer(de, ate));
  EXPECT_EQ(diferenca(f.tudo(), final), "");
}

}  // namespace
}  // namespace lumivara
