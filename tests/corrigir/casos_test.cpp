// The cases file, the comparison of what was shown with what was expected,
// the keys, and the names a class's programs run under.
#include "corrigir/casos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "corrigir/comparacao.h"
#include "corrigir/juntar.h"
#include "corrigir/relatorio.h"
#include "corrigir/teclas.h"
#include "corrigir/tela.h"
#include "corrigir/turma.h"
#include "util/cp1252.h"
#include "util/formato.h"
#include "util/literal1252.h"

namespace lumivara {
namespace {

// Gives each test a real folder with three small files, because lercasos looks up the files a case
// sends and faults the ones it cannot find or whose names DOS cannot hold.
class Pasta : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs that go on at the same time out of each other's
    // folder, which TearDown deletes whole.
    pasta_ = std::filesystem::temp_directory_path() /
             ("casos_test." + std::to_string(::getpid()) + "." +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(pasta_);
    // "nome longo.txt" has to exist: the fault expected for it is that the name does not fit DOS,
    // not that the file is missing. "falta.txt", named in the table of faults, must stay absent.
    for (const char* nome : {"dados.txt", "leia.txt", "nome longo.txt"})
      std::ofstream(pasta_ / nome) << "x\n";
  }
  void TearDown() override { std::filesystem::remove_all(pasta_); }
  // As the program reads a file: its bytes through decodificar.
  Casos ler(std::string_view bytes) {
    // decodificar rewrites its argument in place, so the view is copied into a string first.
    std::string texto(bytes);
    decodificar(texto);
    return lercasos(texto, pasta_);
  }
  std::filesystem::path pasta_;
};

TEST_F(Pasta, ReadsEveryKindOfLine) {
  // Lines before the first "caso" set defaults for the cases after them. "Segundo" replaces pontos
  // with 1 and keeps the tempo of 3,5, while "Primeiro" keeps both, so the points add up to 2 + 1
  // = 3.
  const Casos casos =
      ler("# defaults\n"
          "pontos = 2\n"
          "tempo = 3,5\n"
          "caso = Primeiro\n"
          "teclas = S ENTER \"Ana\" espaço\n"
          "argumentos = Ana /?\n"
          "arquivo = dados.txt\n"
          "arquivo C:\\TEXTOS\\LEIA.TXT = leia.txt\n"
          "mostra = Olá\n"
          "ou = \"Ola\"\n"
          "mostra =\n"
          "    linha um\n"
          "\n"
          "    linha dois\n"
          "mostra = /nota: [0-9]+/i\n"
          "depois C:\\GUARDA\\NOTA.TXT = 10\n"
          "ou = dez\n"
          "existe = c:\\guarda\n"
          "ausente = TEMP.TXT\n"
          "caso = Segundo\n"
          "pontos = 1\n"
          "mostra = fim\n");
  ASSERT_EQ(casos.casos.size(), 2u);
  const Caso& c = casos.casos[0];
  EXPECT_EQ(c.titulo, "Primeiro");
  EXPECT_EQ(c.pontos, 2);
  EXPECT_EQ(c.prazo, 3.5);
  // A quoted word in teclas is typed letter by letter, while a bare word names one key: "Ana"
  // gives three keys and ENTER gives one, at index 1.
  EXPECT_EQ(nomesdasteclas(c.teclas), "S ENTER A n a ESPAÇO"_cp);
  EXPECT_EQ(c.teclas[1].codigo, 0x1C0D);
  EXPECT_EQ(c.argumentos, "Ana /?");
  ASSERT_EQ(c.arquivos.size(), 2u);
  // With no destination in the line, a file goes to the root of C: under its own name in capitals;
  // a path written after "arquivo" is used instead.
  EXPECT_EQ(c.arquivos[0].destino, "C:\\DADOS.TXT");
  EXPECT_EQ(c.arquivos[1].destino, "C:\\TEXTOS\\LEIA.TXT");
  // "ou" adds an alternative to the expectation just before it and does not start a new one, so
  // three "mostra" and one "ou" give three entries, the first with two alternatives.
  ASSERT_EQ(c.mostra.size(), 3u);
  ASSERT_EQ(c.mostra[0].alternativas.size(), 2u);
  EXPECT_EQ(c.mostra[0].alternativas[0].linhas, std::vector<std::string>{"Olá"_cp});
  // The way the text is written picks the form: quotes make it exact, slashes make it a regular
  // expression, and an i after the closing slash ignores case.
  EXPECT_EQ(c.mostra[0].alternativas[1].forma, Forma::Exata);
  EXPECT_EQ(c.mostra[1].alternativas[0].linhas,
            (std::vector<std::string>{"linha um", "linha dois"}));
  EXPECT_EQ(c.mostra[2].alternativas[0].forma, Forma::Expressao);
  EXPECT_TRUE(c.mostra[2].alternativas[0].semcaixa);
  // depois, existe and ausente share one list in the order of the file. The "ou = dez" after the
  // first of them belongs to that file's contents, not to the last "mostra".
  ASSERT_EQ(c.depois.size(), 3u);
  EXPECT_EQ(c.depois[0].caminho, "C:\\GUARDA\\NOTA.TXT");
  EXPECT_EQ(c.depois[0].conteudo.alternativas.size(), 2u);
  EXPECT_EQ(c.depois[1].tipo, Conferencia::Tipo::Existe);
  EXPECT_EQ(c.depois[1].caminho, "C:\\GUARDA");
  EXPECT_EQ(c.depois[2].caminho, "C:\\TEMP.TXT");
  EXPECT_EQ(casos.casos[1].pontos, 1);
  EXPECT_EQ(casos.casos[1].prazo, 3.5);
  EXPECT_EQ(casos.pontos(), 3);
}

TEST_F(Pasta, TheTemplateIsAValidCasesFile) {
  // The template is turned into UTF-8 first because ler takes the bytes of a file and decodes them
  // itself.
  const Casos casos = ler(cp1252parautf8(modelodecasos()));
  EXPECT_EQ(casos.casos.size(), 2u);
}

// The three examples of the help document's section on cases: the blocks
// indented by four under each "exemplo" heading.
TEST_F(Pasta, TheHelpDocumentsExamplesAreValidCasesFiles) {
  // If the document cannot be opened, the loop reads nothing and the count of three examples below
  // fails, so a wrong path does not pass unnoticed.
  std::ifstream documento(LUMIVARA_AJUDA);
  std::string linha;
  std::vector<std::string> exemplos;
  bool nasecao = false;
  bool noexemplo = false;
  while (std::getline(documento, linha)) {
    if (linha.starts_with("21. ")) nasecao = true;
    if (!nasecao) continue;
    if (linha.find(" exemplo: ") != std::string::npos && !linha.starts_with(" ")) {
      exemplos.emplace_back();
      noexemplo = true;
    } else if (noexemplo && !linha.empty() && !linha.starts_with("    ") &&
               !exemplos.back().empty()) {
      // A line indented by less than four closes the example once anything has been gathered, even
      // just the newline of a blank line. Before that, such a line is skipped and the example
      // stays open.
      noexemplo = linha.starts_with("  ") && exemplos.back().empty();
    } else if (noexemplo && (linha.empty() || linha.starts_with("    "))) {
      // Only four blanks are taken off, so names land in column 1 and a line indented by eight
      // keeps four, which still marks it as part of a "mostra =" block.
      exemplos.back() += linha.empty() ? "\n" : linha.substr(4) + "\n";
    }
  }
  ASSERT_EQ(exemplos.size(), 3u);
  // lercasos refuses a file that is not in the folder, so notas.txt is made before the examples
  // are read.
  std::ofstream(pasta_ / "notas.txt") << "Ana 10\n";
  const std::size_t casos[] = {2, 2, 3};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ler(exemplos[i]).casos.size(), casos[i]) << exemplos[i];
  }
}

TEST_F(Pasta, FaultsAreShownAtTheirLineAndColumn) {
  using namespace std::string_view_literals;
  // Lines and columns count from 1, and the column points at the part to blame: in "teclas = S
  // ENTRA" the S is at 10 and the unknown key at 12. A fault of the whole case, such as expecting
  // nothing, is put at its "caso" line.
  struct Caso {
    std::string_view texto;
    std::size_t linha, coluna;
    std::string_view mensagem;  // a part of it
  };
  // The texts with a NUL inside need the sv suffix; from a plain literal the view would end at the
  // first NUL and the fault would never be reached.
  const Caso casos[] = {
      {"caso = A\nmostra Olá\n", 2, 1, "falta o \"=\""},
      {"caso = A\n  sabor = doce\n", 2, 3, "nome desconhecido: \"sabor\""},
      {"teclas = S\ncaso = A\n", 1, 1, "antes do primeiro"},
      {"caso = A\nteclas = S ENTRA\n", 2, 12, "tecla desconhecida: \"ENTRA\""},
      {"caso = A\nteclas = \"abc\n", 2, 10, "falta fechar as aspas"},
      {"caso = A\nmostra = \"Ola\n", 2, 10, "falta fechar as aspas"},
      {"caso = A\nmostra = /a(b/\n", 2, 11, "expressão regular inválida"_cp},
      {"caso = A\nmostra = /abc\n", 2, 10, "termina com /"},
      {"caso = A\npontos = muitos\nmostra = x\n", 2, 10, "não é um número"_cp},
      {"caso = A\npontos = -1\nmostra = x\n", 2, 10, "não é um número"_cp},
      {"caso = A\npontos = 1e3\nmostra = x\n", 2, 10, "não é um número"_cp},
      {"caso = A\npontos = 1,5,0\nmostra = x\n", 2, 10, "não é um número"_cp},
      {"caso = A\ntempo = nan\nmostra = x\n", 2, 9, "não é um número"_cp},
      {"caso = A\ntempo = 601\nmostra = x\n", 2, 9, "não é um número"_cp},
      {"caso = A\ntempo = 0\nmostra = x\n", 2, 9, "mais de 0 segundos"},
      {"caso = A\narquivo = falta.txt\nmostra = x\n", 2, 11, "não há o arquivo"_cp},
      {"caso = A\narquivo = nome longo.txt\nmostra = x\n", 2, 11, "não cabe no DOS"_cp},
      {"caso = A\ndepois = x\n", 2, 7, "falta o arquivo"},
      {"caso = A\nausente = C:\\NOMEMUITOLONGO.TXT\n", 2, 11, "não cabe no DOS"_cp},
      {"caso = A\nou = x\n", 2, 1, "\"ou\" sem um"},
      {"caso = A\nmostra =\ncaso = B\n", 2, 1, "falta o texto"},
      {"caso = A\nmostra =\n  \"um\"\n  dois\n", 4, 3, "todas as linhas"},
      {"caso = A\nteclas = S\n", 1, 1, "não diz o que esperar"_cp},
      {"# nada\n", 1, 1, "nenhum caso"},
      {"caso = A\0B\nmostra = x\n"sv, 1, 9, "caractere de controle (código 0)"_cp},
      {"\xFF\xFE"
       "c\0a\0s\0o\0 \0=\0 \0A\0\n\0"sv,
       1, 4, "UTF-16"},
      {"caso = A\nmostra = \x1B[0m\n", 2, 10, "caractere de controle (código 27)"_cp},
  };
  for (const Caso& c : casos) {
    try {
      ler(cp1252parautf8(c.texto));
      // This does not stop the loop, so one text wrongly accepted still lets the rest be tried.
      ADD_FAILURE() << "no fault in: " << c.texto;
    } catch (const ErroNosCasos& e) {
      EXPECT_EQ(e.linha(), c.linha) << c.texto;
      EXPECT_EQ(e.coluna(), c.coluna) << c.texto;
      // The message is in Windows-1252, which is why the accented parts in the table carry _cp.
      EXPECT_NE(std::string(e.what()).find(c.mensagem), std::string::npos) << e.what();
    }
  }
}

TEST(Comparacao, LooseExactAndRegularExpressions) {
  // The rows are picked to tell the forms apart: an accent and a run of blanks for the loose one,
  // an empty row between two texts, and a capital that the exact form must respect.
  const std::vector<std::string> tela{"C:\\>ECHO OFF", "Você   tem 10 anos"_cp, "", "Tchau, Ana."};
  struct Caso {
    Forma forma;
    std::vector<std::string> linhas;
    bool atende;
  };
  // A regular expression sees the rows joined by \n, so the empty row shows up as two breaks in a
  // row: "anos\n\nTchau".
  const Caso casos[] = {
      {Forma::Solta, {"voce tem 10 ANOS"}, true},
      {Forma::Solta, {"tem 10 anos", "tchau"}, true},   // blank lines and line ends fold
      {Forma::Solta, {"tchau", "tem 10 anos"}, false},  // in order
      {Forma::Solta, {"11 anos"}, false},
      {Forma::Exata, {"Tchau, Ana."}, true},
      {Forma::Exata, {"tchau, ana."}, false},
      {Forma::Exata, {"Tchau"}, false},  // whole lines
      {Forma::Exata, {"", "Tchau, Ana."}, true},
      {Forma::Expressao, {"tem [0-9]+ anos\\n\\nTchau"}, true},
      {Forma::Expressao, {"^TCHAU"}, false},
  };
  for (const Caso& c : casos) {
    Esperado e;
    e.forma = c.forma;
    e.linhas = c.linhas;
    EXPECT_EQ(atende(e, tela), c.atende) << c.linhas.front();
  }
  Esperado semcaixa;
  semcaixa.forma = Forma::Expressao;
  semcaixa.linhas = {"TCHAU, ANA"};
  semcaixa.semcaixa = true;
  EXPECT_TRUE(atende(semcaixa, tela));
  Esperado duas;
  duas.linhas = {"tem 10 anos", "Adeus"};
  // There is one flag for each expected line, not for each row of the screen: "tem 10 anos" is
  // found and "Adeus" is not.
  EXPECT_EQ(linhasachadas(duas, tela), (std::vector<bool>{true, false}));
}

TEST(Teclas, NamesCharactersAndTheirCodes) {
  // A code holds the keyboard's scan code in the high byte and the character in the low one:
  // 0x1F73 is scan 1F with 's' (73). F10 has no character, so its low byte is 0.
  EXPECT_EQ(tecladenome("s")->codigo, 0x1F73);
  EXPECT_EQ(tecladenome("1")->codigo, 0x0231);
  EXPECT_EQ(tecladenome("enter")->codigo, 0x1C0D);
  EXPECT_EQ(tecladenome("F10")->codigo, 0x4400);
  EXPECT_FALSE(tecladenome("ENTRA"));
  EXPECT_FALSE(tecladenome("\t"));
  // Each key goes out as two bytes, character first and scan code second. The literal is split
  // because "\x01a" would be read as a single hexadecimal escape.
  EXPECT_EQ(teclasparacaptura({*tecladenome("ESC"), *tecladenome("a")}),
            "\x1B\x01"
            "a\x1E");
}

// An accented key goes as its byte in the DOS's code page; one that 850
// lacks, and the keys without a character, go as they are.
TEST(Teclas, AccentedKeysGoInTheDosCodePage) {
  const std::vector<Tecla> teclas{*tecladenome("\xC7"), *tecladenome("\xE3"), *tecladenome("\x80"),
                                  *tecladenome("ENTER")};
  // The length is given because accented keys carry a zero scan byte, where a plain literal would
  // end. In 850, Ç turns from C7 into 80 and ã from E3 into C6, while the third key has no place
  // there and stays 80.
  EXPECT_EQ(teclasparacaptura(teclas, false), std::string("\xC7\0\xE3\0\x80\0\x0D\x1C", 8));
  EXPECT_EQ(teclasparacaptura(teclas, true), std::string("\x80\0\xC6\0\x80\0\x0D\x1C", 8));
}

TEST(Turma, BatchNamesFitDos) {
  // Accents, blanks and underscores go, and the rest is cut to eight letters, with ALUNO when
  // nothing is left. Different programs can get the same name, as the two MARIACLA here, so it
  // cannot serve as a key.
  const std::pair<const char*, const char*> nomes[] = {
      {"mariaclara.lum", "MARIACLA.BAT"},
      {"joão.lum", "JOAO.BAT"},
      {"maria clara da silva.clu", "MARIACLA.BAT"},
      {"eva.lum.clu", "EVA.BAT"},
      {"___.lum", "ALUNO.BAT"},
  };
  for (const auto& [nome, lote] : nomes) EXPECT_EQ(nomedolote(nome), lote) << nome;
}

TEST(Turma, DosPathsOnDriveC) {
  // An empty result means the path is refused: another drive, a part longer than eight letters, or
  // a blank in the name.
  EXPECT_EQ(caminhodos("nota.txt"), "C:\\NOTA.TXT");
  EXPECT_EQ(caminhodos("c:\\guarda\\nota.txt"), "C:\\GUARDA\\NOTA.TXT");
  EXPECT_EQ(caminhodos("D:\\NOTA.TXT"), "");
  EXPECT_EQ(caminhodos("C:\\MUITOLONGO\\X"), "");
  EXPECT_EQ(caminhodos("a b.txt"), "");
}

TEST(Turma, PartsSplitTheClassTheSameWayEveryTime) {
  std::vector<Entrega> turma;
  for (const char* n : {"ana.lum", "bia.lum", "caio.lum", "davi.lum", "eva.lum", "fabio.lum"}) {
    turma.push_back({n, std::nullopt, n});
  }
  std::size_t soma = 0;
  for (std::size_t k = 1; k <= 3; ++k) {
    const auto p = parte(turma, k, 3);
    soma += p.size();
    // Without one of the others, a program stays in its part.
    std::vector<Entrega> menos(turma.begin() + 1, turma.end());
    // A split by position would fail here, since taking out the first program moves the others up
    // one place.
    for (const auto& e : parte(menos, k, 3)) {
      EXPECT_TRUE(
          std::any_of(p.begin(), p.end(), [&](const Entrega& x) { return x.nome == e.nome; }));
    }
  }
  EXPECT_EQ(soma, turma.size());
}

TEST(Turma, NearCopiesFoldCaseBlanksAndComments) {
  std::vector<ResultadoDoAluno> alunos(3);
  alunos[0].programa = "MOSTRAR Ola\rESCOLHA SN\rMOSTRAR Fim\r";
  alunos[1].programa =
      "mostrar   Ola | um comentario\r\r| so comentario\rescolha SN\rmostrar fim\r";
  alunos[2].programa = "MOSTRAR Bom dia\rPAUSA\r";
  // Once the comments, the empty line, the extra blanks and the case are folded away, the first
  // two programs are equal, so the proportion is exactly 1. The third stays under the 0.8 asked
  // for and forms no pair.
  const auto pares = semelhantes(alunos, 0.8);
  ASSERT_EQ(pares.size(), 1u);
  EXPECT_EQ(pares[0].a, 0u);
  EXPECT_EQ(pares[0].b, 1u);
  EXPECT_DOUBLE_EQ(pares[0].proporcao, 1.0);
}

}  // namespace
}  // namespace lumivara

namespace lumivara {
namespace {

TEST(Juntar, ScreenBytesComeBackFromTheReport) {
  std::string todos;
  // Going through all the values from 1 to 255 shows that no two bytes share a glyph; if they did,
  // one of them would come back changed. Zero is left out.
  for (int b = 1; b < 256; ++b) todos += static_cast<char>(b);
  EXPECT_EQ(utf8paratela(telaparautf8(todos)), todos);
}

TEST(Juntar, RefusesWhatCannotBeMerged) {
  const std::string parte =
      R"({"casos": [{"titulo": "A", "pontos": 1, "tempo": 3, "argumentos": "", "teclas": [], "mostra": []}],)"
      R"( "alunos": [{"nome": "ana.lum", "lote": "ANA.BAT", "erro": "", "programa": "", "diagnosticos": [], "casos": []}]})";
  // The quotes are part of the search so that it finds the title and not a letter of some other
  // word.
  std::string outroscasos = parte;
  outroscasos.replace(outroscasos.find("\"A\""), 3, "\"B\"");
  std::string outraaluna = parte;
  // Only the name changes and the lote stays ANA.BAT, so the merge at the end also shows that two
  // programs may share a batch name.
  outraaluna.replace(outraaluna.find("ana.lum"), 7, "bia.lum");
  // In order: broken JSON, JSON of the wrong kind, text after the end, parts made from different
  // cases, and the same program in two parts.
  const std::vector<std::vector<std::string>> recusados{
      {"{"}, {"[1, 2]"}, {parte + "x"}, {parte, outroscasos}, {parte, parte}};
  for (const auto& r : recusados) {
    EXPECT_THROW(juntar(r, std::vector<std::string>(r.size(), "parte.json"), true, 0.9),
                 ErroAoJuntar)
        << r.back();
  }
  // The programs of both parts are put together.
  const Juntado j = juntar({parte, outraaluna}, {"1.json", "2.json"}, true, 0.9);
  EXPECT_EQ(j.correcao.alunos.size(), 2u);
  EXPECT_EQ(j.casos.casos.front().titulo, "A");
}

}  // namespace
}  // namespace lumivara

namespace lumivara {
namespace {

// A failed case whose screen lost rows says so beside what it showed.
TEST(Relatorio, SaysWhenTheStartOfTheScreenMayBeLost) {
  Casos casos;
  casos.casos.emplace_back();
  casos.casos.back().titulo = "Longo";
  // The false turn matters as much as the true one: the notice must not appear beside a screen
  // that was kept whole.
  for (const bool perdeu : {true, false}) {
    Correcao correcao;
    correcao.alunos.emplace_back();
    ResultadoDoAluno& a = correcao.alunos.back();
    a.entrega.nome = "ana.lum";
    a.casos.emplace_back();
    // A fault in the list is what makes the case a failed one.
    a.casos.back().falhas = {"a tela não mostrou o esperado"_cp};
    a.casos.back().tela.linhas = {"linha 300"};
    a.casos.back().tela.perdeu = perdeu;
    const bool diz = relatoriohtml(correcao, casos).find("Mais de 203 linhas") != std::string::npos;
    EXPECT_EQ(diz, perdeu);
  }
}

}  // namespace
}  // namespace lumivara
