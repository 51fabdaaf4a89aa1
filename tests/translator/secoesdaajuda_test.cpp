// The headings of the help document and the references to them, on small
// documents that show each rule and on the document that ships.
#include "translator/secoesdaajuda.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "apoio.h"
#include "translator/diagnosticos.h"
#include "util/cp1252.h"

namespace lumivara {

void PrintTo(const SecaoDaAjuda& s, std::ostream* saida) {
  *saida << s.numero << " \"" << cp1252parautf8(s.titulo) << "\" linha " << s.linha;
}
void PrintTo(const ReferenciaDeSecao& r, std::ostream* saida) {
  *saida << r.numero << " em " << r.inicio << "+" << r.tamanho;
}

namespace {

using teste::cp;
using teste::u;

// The document that ships, as the front ends read it.
std::string documento() {
  const auto caminho =
      std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "doc" / "ajuda-lumivara.txt";
  std::ifstream arquivo(caminho, std::ios::binary);
  return textodaajuda(std::string{std::istreambuf_iterator<char>(arquivo), {}});
}

struct CasoDeSecoes {
  const char* nome;
  std::vector<std::string> linhas;      // UTF-8
  std::vector<SecaoDaAjuda> esperadas;  // titles UTF-8
};

TEST(SecoesDaAjuda, LeOsTitulos) {
  const std::string regua(40, '=');
  const std::vector<CasoDeSecoes> casos = {
      {"seção sob a régua e subseções dela",
       {regua, "1. PRIMEIROS PASSOS", regua, "texto", "1.1 Começo", "", "1.2 Fim  "},
       {{"1", "PRIMEIROS PASSOS", 2}, {"1.1", "Começo", 5}, {"1.2", "Fim", 7}}},
      {"o índice, recuado, não é título",
       {"ÍNDICE", "   1. Primeiros passos", "   2. Outros", regua, "1. PRIMEIROS", regua},
       {{"1", "PRIMEIROS", 5}}},
      {"sem régua acima, \"N.\" é texto",
       {"2. passo: escreva", regua, "3. TERCEIRA"},
       {{"3", "TERCEIRA", 3}}},
      {"\"18.6):\" no fim de uma frase não é título",
       {regua, "18. ARMADILHAS", regua, "(armadilha", "18.6):", "18.6 Parâmetros"},
       {{"18", "ARMADILHAS", 2}, {"18.6", "Parâmetros", 6}}},
      {"subseção de outra seção é texto",
       {regua, "3. REGRAS", "3.5 metros", "4.1 de outra", " 3.2 recuada", "3.3  dois brancos"},
       {{"3", "REGRAS", 2}, {"3.5", "metros", 3}}},
      {"número sem título, ou sem branco", {regua, "5.", regua, "6.X", regua, "7. "}, {}},
      {"subseção antes de qualquer seção", {"1.1 Solta", regua, "1. UM"}, {{"1", "UM", 3}}},
      {"documento vazio", {""}, {}},
  };
  for (const CasoDeSecoes& caso : casos) {
    std::vector<SecaoDaAjuda> esperadas = caso.esperadas;
    for (SecaoDaAjuda& s : esperadas) s.titulo = cp(s.titulo);
    EXPECT_EQ(lersecoes(u(caso.linhas)), esperadas) << caso.nome;
  }
}

// A file's bytes in each format a help document may come in: the same
// headings at the same lines, the text in Windows-1252.
TEST(SecoesDaAjuda, LeOArquivoEmQualquerFormato) {
  const struct {
    const char* nome;
    std::string bytes;
    std::string titulo;  // of section 2, Windows-1252
  } casos[] = {
      {"Windows-1252, CR LF", "====\r\n1. UM\r\n1.1 Sub\r\n\r\n====\r\n2. A\xC7\xC3O\r\n",
       "A\xC7\xC3O"},
      {"UTF-8, LF", "====\n1. UM\n1.1 Sub\n\n====\n2. A\xC3\x87\xC3\x83O\n", "A\xC7\xC3O"},
      {"UTF-8 com marca, CR LF", "\xEF\xBB\xBF====\r\n1. UM\r\n1.1 Sub\r\n\r\n====\r\n2. AÇÃO",
       "A\xC7\xC3O"},
      // What DOS shows of "ação": Greek letters the code page lacks.
      {"UTF-8 sem código", "====\n1. UM\n1.1 Sub\n\n====\n2. A\xCF\x84\xCF\x80O\n", "A??O"},
  };
  for (const auto& caso : casos) {
    const std::string texto = textodaajuda(caso.bytes);
    EXPECT_EQ(lersecoes(Linhas::detexto(texto)),
              (std::vector<SecaoDaAjuda>{{"1", "UM", 2}, {"1.1", "Sub", 3}, {"2", caso.titulo, 6}}))
        << caso.nome;
  }
}

TEST(SecoesDaAjuda, AchaPorNumeroEPorLinha) {
  const std::vector<SecaoDaAjuda> secoes = {
      {"1", "UM", 10}, {"1.1", "Sub", 15}, {"2", "DOIS", 30}, {"12", "DOZE", 50}};
  EXPECT_EQ(acharsecao(secoes, "1.1"), &secoes[1]);
  EXPECT_EQ(acharsecao(secoes, "12"), &secoes[3]);
  EXPECT_EQ(acharsecao(secoes, "1.2"), nullptr);
  EXPECT_EQ(acharsecao(secoes, ""), nullptr);
  struct {
    std::size_t linha;
    const SecaoDaAjuda* secao;
  } const linhas[] = {{1, nullptr},     {9, nullptr},     {10, &secoes[0]}, {14, &secoes[0]},
                      {15, &secoes[1]}, {29, &secoes[1]}, {30, &secoes[2]}, {1000, &secoes[3]}};
  for (const auto& [linha, secao] : linhas)
    EXPECT_EQ(secaodalinha(secoes, linha), secao) << "linha " << linha;
  EXPECT_EQ(secaodalinha({}, 5), nullptr);
}

struct CasoDeReferencias {
  const char* texto;  // UTF-8
  // Each reference as the text it covers and its number.
  std::vector<std::pair<std::string, std::string>> esperadas;
};

TEST(SecoesDaAjuda, AchaAsReferencias) {
  const std::vector<CasoDeReferencias> casos = {
      {"Rótulo errado (veja a seção 9 da ajuda).", {{"seção 9", "9"}}},
      {"veja a seção 16.4.", {{"seção 16.4", "16.4"}}},
      {"(armadilha 18.6):", {{"armadilha 18.6", "18.6"}}},
      {"Seção 3 e SEÇÃO 7", {{"Seção 3", "3"}, {"SEÇÃO 7", "7"}}},
      {"veja a secao 9 da ajuda", {{"secao 9", "9"}}},
      {"as seções 3 e 7", {{"seções 3", "3"}, {"7", "7"}}},
      {"armadilhas 18.3, 18.4 e 18.5 ou 18.6",
       {{"armadilhas 18.3", "18.3"}, {"18.4", "18.4"}, {"18.5", "18.5"}, {"18.6", "18.6"}}},
      {"a seção 13, a seção 15", {{"seção 13", "13"}, {"seção 15", "15"}}},
      {"seção\n  9", {{"seção\n  9", "9"}}},
      {"seção 9, 10 vezes", {{"seção 9", "9"}, {"10", "10"}}},
      // Not references.
      {"subseção 9, interseção 3, seçãox 4", {}},
      {"seção9, seção 9a, seção x, seção", {}},
      {"na seção é 3", {}},
      {"armadilha 18.", {{"armadilha 18", "18"}}},
      {"", {}},
  };
  for (const CasoDeReferencias& caso : casos) {
    const std::string texto = cp(caso.texto);
    std::vector<std::pair<std::string, std::string>> achadas;
    for (const ReferenciaDeSecao& r : acharreferencias(texto))
      achadas.emplace_back(cp1252parautf8(texto.substr(r.inicio, r.tamanho)), r.numero);
    EXPECT_EQ(achadas, caso.esperadas) << caso.texto;
  }
}

// The document that ships: its 21 sections in order, the subsections of 16
// and 18, each at its heading's line, and no sentence taken for a heading.
TEST(SecoesDaAjuda, NoDocumento) {
  const std::string texto = documento();
  std::vector<std::string> linhas;
  Linhas::detexto(texto).percorrer([&](std::string_view l) { linhas.emplace_back(l); });
  const std::vector<SecaoDaAjuda> secoes = lersecoes(Linhas::detexto(texto));
  std::vector<std::string> numeros;
  for (const SecaoDaAjuda& s : secoes) {
    if (!s.subsecao()) numeros.push_back(s.numero);
    ASSERT_LE(s.linha, linhas.size());
    EXPECT_TRUE(linhas[s.linha - 1].starts_with(s.numero + (s.subsecao() ? " " : ". ") + s.titulo))
        << cp1252parautf8(linhas[s.linha - 1]);
  }
  std::vector<std::string> esperados;
  for (int n = 1; n <= 22; ++n) esperados.push_back(std::to_string(n));
  EXPECT_EQ(numeros, esperados);
  for (const char* numero : {"16.1", "16.5", "18.1", "18.6", "18.9"})
    EXPECT_NE(acharsecao(secoes, numero), nullptr) << numero;
  ASSERT_NE(acharsecao(secoes, "9"), nullptr);
  EXPECT_TRUE(acharsecao(secoes, "9")->titulo.starts_with("MENUS DE OP"));
  EXPECT_TRUE(acharsecao(secoes, "18.6")->titulo.starts_with("Compare"));
  // The line "18.6):" ends a sentence of section 10.
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    if (linhas[i] != "18.6):") continue;
    const SecaoDaAjuda* s = secaodalinha(secoes, i + 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->numero, "10");
  }

  // Every reference of the document leads to a heading; the index and the
  // first pages have some.
  std::size_t achadas = 0;
  for (const ReferenciaDeSecao& r : acharreferencias(texto)) {
    ++achadas;
    EXPECT_NE(acharsecao(secoes, r.numero), nullptr)
        << r.numero << ": " << cp1252parautf8(texto.substr(r.inicio, 40));
  }
  EXPECT_GT(achadas, 0u);
}

// A diagnostic's message names the section that explains it, and that
// section is in the document.
TEST(SecoesDaAjuda, NaMensagemDeUmDiagnostico) {
  const std::vector<SecaoDaAjuda> secoes = lersecoes(Linhas::detexto(documento()));
  const std::vector<Diagnostico> d = diagnosticar(u({"MOSTRAR 100%"}), {});
  ASSERT_FALSE(d.empty());
  const std::vector<ReferenciaDeSecao> r = acharreferencias(d.front().mensagem);
  ASSERT_EQ(r.size(), 1u) << cp1252parautf8(d.front().mensagem);
  EXPECT_EQ(r[0].numero, "18.3");
  EXPECT_EQ(d.front().mensagem.substr(r[0].inicio, r[0].tamanho), cp("seção 18.3"));
  EXPECT_NE(acharsecao(secoes, r[0].numero), nullptr);
}

}  // namespace
}  // namespace lumivara
