// Builds in code page 850: every text the batch file shows comes out in 850,
// and a character that 850 lacks stops the build at its text, line and
// column. Without the option the bytes stay Windows-1252 (the golden tests).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apoio.h"
#include "translator/paginadolote.h"

namespace lumivara::teste {
namespace {

// The bytes of "Opção", "Você", "ação", "Ó" and "À" in code page 850.
constexpr const char* kOpcao = "Op\x87\xC6o";
constexpr const char* kVoce = "Voc\x88";
constexpr const char* kAcao = "a\x87\xC6o";

TEST(Pagina850, TodoTextoMostradoEmCp850) {
  LeitorNaMemoria leitor;
  leitor.arquivos["NOTAS.TXT"] = cp("Uma ação\r\n");
  Tradutor tradutor(relogiofixo(), &leitor);
  tradutor.definirpagina(PaginaDoLote::Dos850);
  tradutor.compilarprojeto(
      cp(std::vector<std::string>{"MOSTRAR Opção 1", "TEXTO NOTAS.TXT", "VÁPARA FIM",
                                  "MOSTRAR Até | comentário com € que não vai"}),
      cp(std::vector<std::string>{"Você"}), kPrefixoArquivoExecutavel);
  std::vector<std::string> esperado = linhasdocabecalho850(kEmDoArquivo);
  esperado.insert(esperado.end(),
                  {
                      "IF \"%1\"==\"/?\" GOTO AJUDALUMIVARA",
                      "ECHO ON",
                      std::string(" ECHO ") + kOpcao + " 1",
                      std::string("ECHO Uma ") + kAcao,
                      "  ",
                      " GOTO FIM",
                      " ECHO At\x82" + brancos(7),  // a blank for each word of the comment
                      "GOTO fimlumivara",
                      ":Ajudalumivara",
                      std::string("ECHO ") + kVoce,
                      ":fimlumivara",
                  });
  EXPECT_EQ(tradutor.compilado().linhas(), esperado);
  EXPECT_EQ(tradutor.pagina(), PaginaDoLote::Dos850);
}

struct SemCodigo {
  const char* nome;
  std::vector<std::string> programa;  // UTF-8
  std::vector<std::string> ajuda;     // UTF-8
  std::string textododata;            // Windows-1252 date text of the header
  ErroSemCodigo::Onde onde;
  std::size_t linhadoprograma;  // Erro::linha()
  std::size_t linha;            // in its own text
  std::size_t coluna;           // in the header line, for the header
  unsigned char caractere;
  std::string nome_;     // file or menu
  std::string mensagem;  // UTF-8
};

class Observado : public Observador {
 public:
  void falha(const Erro& erro) override { mensagem = erro.what(); }
  std::optional<std::string> mensagem;
};

TEST(Pagina850, CaractereSemCodigoParaNaSuaLinhaEColuna) {
  using Onde = ErroSemCodigo::Onde;
  // clang-format off
  const std::vector<SemCodigo> casos = {
      {"programa", {"MOSTRAR a", "MOSTRAR Preço: 5 €"}, {}, "05/03/2001", Onde::Programa, 2, 2,
       18, 0x80, "", "O caractere \"€\" da coluna 18 não tem código na página 850 do DOS"},
      {"aspas curvas", {"COPIAR “A.TXT” B"}, {}, "05/03/2001", Onde::Programa, 1, 1, 8, 0x93, "",
       "O caractere \"“\" da coluna 8 não tem código na página 850 do DOS"},
      {"ajuda", {"MOSTRAR a"}, {"Uso:", "Preço — 5"}, "05/03/2001", Onde::Ajuda, 0, 2, 7, 0x97, "",
       "O caractere \"—\" da linha 2, coluna 7 da ajuda não tem código na página 850 do DOS"},
      {"arquivo de TEXTO", {"MOSTRAR a", "TEXTO NOTAS.TXT"}, {}, "05/03/2001", Onde::Arquivo, 2, 2,
       3, 0x85, "NOTAS.TXT",
       "O caractere \"…\" da linha 2, coluna 3 do arquivo NOTAS.TXT não tem código na página 850 "
       "do DOS"},
      {"nome do menu", {"OPÇÕES SN €X", "OPÇÃO: 1"}, {}, "05/03/2001", Onde::Menu, 2, 2, 0, 0x80,
       "€X", "O caractere \"€\" do nome do menu €X não tem código na página 850 do DOS"},
      {"data do cabeçalho", {"MOSTRAR a"}, {}, "05\x80" "03", Onde::Cabecalho, 0, 3, 12, 0x80, "",
       "O caractere \"€\" da data do cabeçalho não tem código na página 850 do DOS"},
  };
  // clang-format on
  for (const SemCodigo& c : casos) {
    SCOPED_TRACE(c.nome);
    LeitorNaMemoria leitor;
    leitor.arquivos["NOTAS.TXT"] = cp("ok\r\nab… c\r\n");
    const std::string data = c.textododata;
    Tradutor tradutor([data] { return DataHora{data, "09:15:42"}; }, &leitor);
    tradutor.definirpagina(PaginaDoLote::Dos850);
    Observado observado;
    try {
      tradutor.compilarprojeto(cp(c.programa), cp(c.ajuda), kPrefixoExecutar, &observado);
      ADD_FAILURE() << "não falhou";
    } catch (const ErroSemCodigo& erro) {
      EXPECT_EQ(erro.onde(), c.onde);
      EXPECT_EQ(erro.linha(), c.linhadoprograma);
      EXPECT_EQ(erro.linhadotexto(), c.linha);
      EXPECT_EQ(erro.coluna(), c.coluna);
      EXPECT_EQ(erro.caractere(), c.caractere);
      EXPECT_EQ(erro.nome(), cp(c.nome_));
      EXPECT_EQ(cp1252parautf8(erro.what()), c.mensagem);
      EXPECT_EQ(observado.mensagem, erro.what());
    }
  }
}

// What never reaches the batch file needs no code: a comment, the symbols
// LETRÃO does not draw, TEXTO's file name. Without the option nothing is
// checked at all.
TEST(Pagina850, OQueNaoVaiParaOLoteNaoPrecisaDeCodigo) {
  LeitorNaMemoria leitor;
  leitor.arquivos[cp("NOTAS€.TXT")] = "ok\r\n";
  const std::vector<std::string> programa = cp(std::vector<std::string>{
      "MOSTRAR Oi | comentário com €", "LETRÃO O € I", "TEXTO NOTAS€.TXT", "MOSTRAR ¬"});
  Tradutor em850(relogiofixo(), &leitor);
  em850.definirpagina(PaginaDoLote::Dos850);
  EXPECT_NO_THROW(em850.compilarprojeto(programa, {}, kPrefixoExecutar));

  Tradutor semopcao(relogiofixo(), &leitor);
  EXPECT_NO_THROW(semopcao.compilarprojeto(cp(std::vector<std::string>{"MOSTRAR 5 €"}),
                                           cp(std::vector<std::string>{"— “x”"}),
                                           kPrefixoExecutar));
  EXPECT_EQ(semopcao.compilado()[5], " ECHO 5 \x80");
}

}  // namespace
}  // namespace lumivara::teste
