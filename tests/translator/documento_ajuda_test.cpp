// The help document shipped with the workbench teaches the language by
// example. Every example in it is run through the real translator here, so
// the document cannot drift from the rule tables.
//
// An example is a run of consecutive lines indented by exactly four blanks,
// each "Tag: text":
//   Arquivo NOME: a line of the text file NOME, present while building
//   Exemplo:      a program line
//   Ajuda:        a line of the help text
//   Resultado:    a batch line of the program part (between "ECHO ON" and the
//                 help section or the end label)
//   Lote:         a line of the whole listing, header included
//   Erro:         the message of the failed build
// The document promises that blanks at both ends of these texts are not
// shown, so both sides are compared with leading and trailing blanks removed;
// inner blanks must match exactly. The header's date and time are the fixed
// 05/03/2001 and 09:15:42.
//
// The index and the cross-references ("seção N", "armadilha N.M") are
// checked against the numbered sections, so that moving a section cannot
// leave a reader pointed at the wrong place.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
// GCC 12 finds a maybe-uninitialized std::function inside libstdc++'s regex
// compiler when it builds with the sanitizers: a false alarm in the library.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "translator/diagnosticos.h"
#include "translator/leitordedisco.h"
#include "translator/tradutor.h"
#include "util/cp1252.h"
#include "util/literal1252.h"

namespace lumivara {
namespace {

namespace fs = std::filesystem;

const fs::path& caminhododocumento() {
  static const fs::path caminho =
      fs::path(__FILE__).parent_path() / ".." / ".." / "doc" / "ajuda-lumivara.txt";
  return caminho;
}

std::vector<std::string> linhasdodocumento() {
  std::ifstream arquivo(caminhododocumento(), std::ios::binary);
  std::vector<std::string> linhas;
  std::string linha;
  while (std::getline(arquivo, linha)) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    linhas.push_back(linha);
  }
  return linhas;
}

std::string_view aparar(std::string_view texto) {
  const auto inicio = texto.find_first_not_of(' ');
  if (inicio == std::string_view::npos) return {};
  return texto.substr(inicio, texto.find_last_not_of(' ') - inicio + 1);
}

enum class Marca { Arquivo, Exemplo, Ajuda, Resultado, Lote, Erro };

struct LinhaMarcada {
  Marca marca;
  std::string arquivo;  // only for Marca::Arquivo
  std::string texto;    // UTF-8, trimmed
};

// Reads "Tag: text" after the four-blank indent; false for any other line.
bool lermarca(std::string_view linha, LinhaMarcada& saida) {
  static const std::vector<std::pair<std::string_view, Marca>> marcas = {
      {"Exemplo:", Marca::Exemplo},
      {"Ajuda:", Marca::Ajuda},
      {"Resultado:", Marca::Resultado},
      {"Lote:", Marca::Lote},
      {"Erro:", Marca::Erro}};
  if (!linha.starts_with("    ") || linha.size() < 5 || linha[4] == ' ') return false;
  std::string_view resto = linha.substr(4);
  for (const auto& [etiqueta, marca] : marcas) {
    if (resto.starts_with(etiqueta)) {
      saida = {marca, {}, std::string(aparar(resto.substr(etiqueta.size())))};
      return true;
    }
  }
  if (resto.starts_with("Arquivo ")) {
    const auto doispontos = resto.find(':');
    if (doispontos == std::string_view::npos) return false;
    std::string_view nome = resto.substr(8, doispontos - 8);
    if (nome.empty() || nome.find(' ') != std::string_view::npos) return false;
    saida = {Marca::Arquivo, std::string(nome), std::string(aparar(resto.substr(doispontos + 1)))};
    return true;
  }
  return false;
}

struct Caso {
  std::size_t linha = 0;  // 1-based line of the document where it starts
  std::map<std::string, std::vector<std::string>> arquivos;
  std::vector<std::string> programa;
  std::vector<std::string> ajuda;
  std::vector<std::string> resultado;
  std::vector<std::string> lote;
  std::string erro;
  bool temerro = false;
  std::string defeito;  // why the block is malformed; empty when it is sound
};

// The blocks of marked lines, in order. Order inside a block: Arquivo lines,
// Exemplo lines, Ajuda lines, then either Resultado lines, Lote lines or one
// Erro line.
std::vector<Caso> lercasos(const std::vector<std::string>& linhas) {
  std::vector<Caso> casos;
  std::size_t i = 0;
  while (i < linhas.size()) {
    LinhaMarcada m;
    if (!lermarca(linhas[i], m)) {
      ++i;
      continue;
    }
    Caso caso;
    caso.linha = i + 1;
    int fase = 0;  // 0 files, 1 program, 2 help, 3 outcome
    std::set<Marca> desfechos;
    for (; i < linhas.size() && lermarca(linhas[i], m); ++i) {
      const int fasedamarca = m.marca == Marca::Arquivo   ? 0
                              : m.marca == Marca::Exemplo ? 1
                              : m.marca == Marca::Ajuda   ? 2
                                                          : 3;
      if (fasedamarca < fase && caso.defeito.empty())
        caso.defeito = "marca fora de ordem na linha " + std::to_string(i + 1);
      fase = std::max(fase, fasedamarca);
      switch (m.marca) {
        case Marca::Arquivo: caso.arquivos[m.arquivo].push_back(m.texto); break;
        case Marca::Exemplo: caso.programa.push_back(m.texto); break;
        case Marca::Ajuda: caso.ajuda.push_back(m.texto); break;
        case Marca::Resultado: caso.resultado.push_back(m.texto); break;
        case Marca::Lote: caso.lote.push_back(m.texto); break;
        case Marca::Erro:
          if (caso.temerro && caso.defeito.empty()) caso.defeito = "dois Erro:";
          caso.temerro = true;
          caso.erro = m.texto;
          break;
      }
      if (fasedamarca == 3) desfechos.insert(m.marca);
    }
    if (caso.defeito.empty()) {
      if (caso.programa.empty())
        caso.defeito = "sem Exemplo:";
      else if (desfechos.size() != 1)
        caso.defeito = "precisa de um só tipo de Resultado:, Lote: ou Erro:";
    }
    casos.push_back(std::move(caso));
  }
  return casos;
}

void PrintTo(const Caso& caso, std::ostream* saida) { *saida << "exemplo da linha " << caso.linha; }

const std::vector<Caso>& casos() {
  static const std::vector<Caso> todos = lercasos(linhasdodocumento());
  return todos;
}

std::vector<std::string> cp(const std::vector<std::string>& utf8) {
  std::vector<std::string> saida;
  for (const auto& linha : utf8) saida.push_back(utf8paracp1252(linha));
  return saida;
}

std::vector<std::string> aparadas(const std::vector<std::string>& linhas) {
  std::vector<std::string> saida;
  for (const auto& linha : linhas) saida.emplace_back(aparar(linha));
  return saida;
}

// Runs a build inside a fresh folder holding the example's text files, so that
// TEXTO finds them by their bare names; the working folder is restored.
class PastaDoExemplo {
 public:
  explicit PastaDoExemplo(const std::map<std::string, std::vector<std::string>>& arquivos)
      : anterior_(fs::current_path()) {
    std::string modelo = (fs::temp_directory_path() / "lumivara-ajuda-XXXXXX").string();
    if (::mkdtemp(modelo.data()) == nullptr) throw std::runtime_error("mkdtemp falhou");
    pasta_ = modelo;
    for (const auto& [nome, linhas] : arquivos) {
      std::ofstream saida(pasta_ / nome, std::ios::binary);
      for (const auto& linha : linhas) saida << utf8paracp1252(linha) << "\r\n";
    }
    fs::current_path(pasta_);
  }
  ~PastaDoExemplo() {
    std::error_code ignorado;
    fs::current_path(anterior_, ignorado);
    fs::remove_all(pasta_, ignorado);
  }
  PastaDoExemplo(const PastaDoExemplo&) = delete;
  PastaDoExemplo& operator=(const PastaDoExemplo&) = delete;

 private:
  fs::path anterior_;
  fs::path pasta_;
};

std::string nomedocaso(const ::testing::TestParamInfo<Caso>& info) {
  return "linha_" + std::to_string(info.param.linha);
}

class ExemploDaAjuda : public ::testing::TestWithParam<Caso> {};

TEST_P(ExemploDaAjuda, ConfereComOTradutor) {
  const Caso& caso = GetParam();
  SCOPED_TRACE(caminhododocumento().string() + ":" + std::to_string(caso.linha));
  ASSERT_EQ(caso.defeito, "");

  LeitorDeDisco leitor;  // the working folder, where PastaDoExemplo puts the files
  Tradutor tradutor([] { return DataHora{"05/03/2001", "09:15:42"}; }, &leitor);
  const std::vector<std::string> ajuda = cp(caso.ajuda);
  std::string mensagem;
  bool falhou = false;
  {
    PastaDoExemplo pasta(caso.arquivos);
    try {
      tradutor.compilarprojeto(cp(caso.programa), ajuda, "REM --EM ");
    } catch (const Erro& erro) {
      falhou = true;
      mensagem = erro.what();
    }
  }

  if (caso.temerro) {
    ASSERT_TRUE(falhou) << "o exemplo deveria falhar com: " << caso.erro;
    EXPECT_EQ(mensagem, utf8paracp1252(caso.erro));
    return;
  }
  ASSERT_FALSE(falhou) << "o tradutor falhou: " << cp1252parautf8(mensagem);

  const std::vector<std::string> listagem = aparadas(tradutor.compilado().linhas());
  if (!caso.lote.empty()) {
    EXPECT_EQ(listagem, cp(caso.lote));
    return;
  }
  // Header: 3 lines, the "/?" jump when there is help, then "ECHO ON". Footer:
  // the help section when there is help, then the end label.
  const std::size_t inicio = ajuda.empty() ? 4 : 5;
  const std::size_t rodape = 1 + (ajuda.empty() ? 0 : 2 + ajuda.size());
  ASSERT_GE(listagem.size(), inicio + rodape);
  const std::vector<std::string> programa(listagem.begin() + static_cast<std::ptrdiff_t>(inicio),
                                          listagem.end() - static_cast<std::ptrdiff_t>(rodape));
  EXPECT_EQ(programa, cp(caso.resultado));
}

// The diagnostics an example of the document carries on purpose, by its
// first program line (" + ajuda" when it has help text). Every other example
// must carry none. Most teach the mistake they show; a fragment jumps to a
// label or opens a block that the reader's whole program would have.
struct DiagnosticoEnsinado {
  std::string_view exemplo;  // UTF-8
  std::vector<std::string_view> codigos;
  std::string_view motivo;
};

const std::vector<DiagnosticoEnsinado>& ensinados() {
  static const std::vector<DiagnosticoEnsinado> tabela = {
      {"mostrar Bom dia", {"parece-comando"}, "ensina: só maiúsculas"},
      {"vápara FIM", {"parece-palavra-chave"}, "ensina: só maiúsculas"},
      {"VÁPARA $FIM", {"vapara-fim"}, "ensina"},
      {"$BLOCO", {"falta-palavra"}, "ensina"},
      {"APAGAR", {"falta-palavra"}, "ensina"},
      {"COPIAR A.TXT", {"falta-palavra"}, "ensina"},
      {"MOVER A.TXT PARA", {"falta-palavra"}, "ensina"},
      {"TEXTO NADA.TXT", {"texto-sem-arquivo"}, "ensina"},
      {"OPÇÕES SN RESP", {"opcoes-fora-de-ordem"}, "ensina 18.1"},
      {"OPÇÕES SN RESPOSTA", {"rotulo-confundido"}, "ensina 18.2"},
      {"MOSTRAR Desconto de 10% hoje", {"sinal-do-dos"}, "ensina 18.3"},
      {"MOSTRAR 100% de 50% hoje", {"sinal-do-dos", "sinal-do-dos"}, "ensina 18.3"},
      {"MOSTRAR 5 > 3", {"sinal-do-dos"}, "ensina 18.3"},
      {"MOSTRAR sim|não", {"sinal-do-dos"}, "ensina 18.3"},
      {"LETRÃO O I !", {"sinal-do-dos"}, "ensina 18.3"},
      {"MOSTRAR", {"mostrar-vazio"}, "ensina 18.4"},
      {"MOSTRAR ¬", {"mostrar-vazio"}, "ensina 18.4"},
      {"MOSTRAR OFF", {"mostrar-on-off"}, "ensina 18.4"},
      {"$SE $EXISTE A.TXT $ENTÃO MOSTRAR Achei", {"comando-depois-de-entao"}, "ensina 18.5"},
      {"$SE VAR->A $= SIM $ENTÃO VÁPARA OK",
       {"parametro-sem-parenteses", "rotulo-inexistente"},
       "ensina 18.6, num trecho"},
      {"APAGAR ..\\VELHA", {"apagar-com-ponto"}, "ensina 18.9"},
      {"VÁPARA INICIO", {"rotulo-inexistente"}, "trecho"},
      {"$SE $EXISTE DADOS.TXT $ENTÃO VÁPARA ACHOU", {"rotulo-inexistente"}, "trecho"},
      {"$SE $ESCOLHA 2 $ENTÃO VÁPARA SAIDA", {"rotulo-inexistente"}, "trecho"},
      {"$SE (VAR->A) $= (VAR->B) $ENTÃO VÁPARA IGUAIS", {"rotulo-inexistente"}, "trecho"},
      {"$SE (VAR->A) $= \"SIM\" $ENTÃO VÁPARA OK", {"rotulo-inexistente"}, "trecho"},
      {"$BLOCO X", {"bloco-sem-fim"}, "trecho"},
      {"$BLOCO COPIAS", {"bloco-sem-fim"}, "trecho"},
  };
  return tabela;
}

std::string chavedocaso(const Caso& caso) {
  return caso.programa.front() + (caso.ajuda.empty() ? "" : " + ajuda");
}

TEST_P(ExemploDaAjuda, SoOsDiagnosticosQueEnsina) {
  const Caso& caso = GetParam();
  SCOPED_TRACE(caminhododocumento().string() + ":" + std::to_string(caso.linha));
  if (!caso.defeito.empty()) return;  // reported by ConfereComOTradutor
  std::vector<std::string_view> esperados;
  for (const DiagnosticoEnsinado& e : ensinados()) {
    if (e.exemplo == chavedocaso(caso)) esperados = e.codigos;
  }
  std::vector<std::string_view> codigos;
  std::vector<std::string> mensagens;
  {
    LeitorDeDisco leitor;
    PastaDoExemplo pasta(caso.arquivos);
    for (const Diagnostico& d : diagnosticar(cp(caso.programa), cp(caso.ajuda), &leitor)) {
      codigos.push_back(d.codigo);
      mensagens.push_back(cp1252parautf8(d.mensagem));
    }
  }
  std::sort(codigos.begin(), codigos.end());
  std::sort(esperados.begin(), esperados.end());
  EXPECT_EQ(codigos, esperados) << ::testing::PrintToString(mensagens);
}

// A row whose example left the document would hide nothing, but would no
// longer say anything either.
TEST(DocumentoAjuda, CadaDiagnosticoEnsinadoTemSeuExemplo) {
  for (const DiagnosticoEnsinado& e : ensinados()) {
    const bool achou = std::any_of(casos().begin(), casos().end(),
                                   [&](const Caso& c) { return chavedocaso(c) == e.exemplo; });
    EXPECT_TRUE(achou) << "sem exemplo no documento: " << e.exemplo;
  }
}

// The messages send the reader to sections of this document by number;
// each one named must be there. The program makes every kind of message.
TEST(DocumentoAjuda, DiagnosticosCitamSecoesQueExistem) {
  std::set<std::string> secoes;
  for (const std::string& linha : linhasdodocumento()) {
    std::size_t fim = 0;
    while (fim < linha.size() && (std::isdigit(static_cast<unsigned char>(linha[fim])) ||
                                  (linha[fim] == '.' && fim > 0))) {
      ++fim;
    }
    if (fim > 0 && fim < linha.size() && linha[fim] == ' ') {
      std::string numero = linha.substr(0, fim);
      if (numero.back() == '.') numero.pop_back();
      secoes.insert(numero);
    }
  }
  const std::vector<std::string> programa = {"mostrar a",
                                             "FAZERCAFE",
                                             "MOSTRAR\tOla",
                                             "MOSTRAR 10%",
                                             "MOSTRAR",
                                             "LETRÃO ola",
                                             "$SE $EXISTE A $ENTÃO MOSTRAR x",
                                             "$SE VAR->A $= B $ENTÃO VÁPARA X",
                                             "APAGAR ..\\V",
                                             "TEXTO NADA.TXT",
                                             "VÁPARA $FIM",
                                             "$BLOCO COPIAS1 x",
                                             "/BLOCO COPIAS1",
                                             "$BLOCO COPIAS2",
                                             "/BLOCO COPIAS2",
                                             "/BLOCO Y",
                                             "OPÇÕES SN R",
                                             "OPÇÃO: 1",
                                             "FIMDAOPÇÃO 1",
                                             "OPÇÃO: 2"};
  std::set<std::string_view> codigos;
  for (const Diagnostico& d : diagnosticar(cp(programa), {})) {
    codigos.insert(d.codigo);
    const std::string mensagem = cp1252parautf8(d.mensagem);
    const std::string marca = "seção ";
    const std::size_t i = mensagem.find(marca);
    ASSERT_NE(i, std::string::npos) << mensagem;
    const std::string numero =
        mensagem.substr(i + marca.size(), mensagem.find(' ', i + marca.size()) - i - marca.size());
    EXPECT_TRUE(secoes.count(numero)) << "seção " << numero << " não existe: " << mensagem;
  }
  // Every section a message names: 3, 7, 9, 11, 12, 14 and the traps of 17.
  EXPECT_EQ(codigos,
            (std::set<std::string_view>{
                "apagar-com-ponto", "bloco-sem-abertura", "comando-depois-de-entao",
                "comando-desconhecido", "letrao-sem-desenho", "menu-sem-fim", "mostrar-vazio",
                "opcao-sem-fim", "opcoes-fora-de-ordem", "palavras-depois-do-bloco",
                "parametro-sem-parenteses", "parece-comando", "rotulo-confundido",
                "rotulo-inexistente", "sinal-do-dos", "tab", "texto-sem-arquivo", "vapara-fim"}));
}

// Every file but NADA.TXT is there and cannot be read, for "texto-ilegivel".
class LeitorQueFalha : public Leitor {
 public:
  bool existe(std::string_view nome) override { return nome != "NADA.TXT"; }
  void lerlinhas(std::string_view, const std::function<void(std::string_view)>&) override {
    throw ErroES(CodigoES::AcessoNegado);
  }
};

// The document lists every diagnostic code, so that a teacher who greps a
// class's output for one finds what it means. Each row is a small program
// that makes its code.
TEST(DocumentoAjuda, ExplicaCadaCodigoDeDiagnostico) {
  struct Linha {
    std::string_view codigo;
    std::vector<std::string> programa;  // UTF-8
  };
  const std::vector<Linha> tabela = {
      {"falta-palavra", {"APAGAR"}},
      {"texto-ilegivel", {"TEXTO A.TXT"}},
      {"parece-comando", {"mostrar a"}},
      {"parece-palavra-chave", {"MOSTRAR $se"}},
      {"comando-desconhecido", {"FAZERCAFE"}},
      {"tab", {"MOSTRAR\tOla"}},
      {"comando-depois-de-entao", {"$SE $EXISTE A $ENTÃO MOSTRAR x"}},
      {"parametro-sem-parenteses", {"$SE VAR->A $= B $ENTÃO $FIM"}},
      {"vapara-fim", {"VÁPARA $FIM"}},
      {"vapara-sem-rotulo", {"VÁPARA"}},
      {"rotulo-inexistente", {"VÁPARA LONGE"}},
      {"letrao-sem-desenho", {"LETRÃO O ç"}},
      {"apagar-com-ponto", {"APAGAR ..\\V"}},
      {"texto-sem-arquivo", {"TEXTO NADA.TXT"}},
      {"dosbox-fora-do-c", {"MOUNT D /home"}},
      {"sinal-do-dos", {"MOSTRAR 10%"}},
      {"mostrar-vazio", {"MOSTRAR"}},
      {"mostrar-on-off", {"MOSTRAR OFF"}},
      {"bloco-sem-fim", {"$BLOCO X"}},
      {"bloco-sem-abertura", {"/BLOCO X"}},
      {"bloco-fechado-duas-vezes", {"$BLOCO X", "/BLOCO X", "/BLOCO X"}},
      {"bloco-repetido", {"$BLOCO X", "/BLOCO X", "$BLOCO X", "/BLOCO X"}},
      {"palavras-depois-do-bloco", {"$BLOCO X y", "/BLOCO X"}},
      {"menu-sem-fim", {"OPÇÕES SN R", "OPÇÃO: 1", "FIMDAOPÇÃO 1"}},
      {"menu-sem-abertura", {"FIMDASOPÇÕES"}},
      {"menu-repetido",
       {"OPÇÕES SN R", "OPÇÃO: 1", "FIMDAOPÇÃO 1", "FIMDASOPÇÕES", "OPÇÕES SN R", "OPÇÃO: 1",
        "FIMDAOPÇÃO 1", "FIMDASOPÇÕES"}},
      {"opcao-fora-do-menu", {"OPÇÃO: 1", "FIMDAOPÇÃO 1"}},
      {"opcao-sem-fim", {"OPÇÕES SN R", "OPÇÃO: 1", "FIMDASOPÇÕES"}},
      {"opcao-repetida",
       {"OPÇÕES SN R", "OPÇÃO: 1", "FIMDAOPÇÃO 1", "OPÇÃO: 1", "FIMDAOPÇÃO 1", "FIMDASOPÇÕES"}},
      {"opcao-trocada", {"OPÇÕES SN R", "OPÇÃO: 2", "FIMDAOPÇÃO 1", "FIMDASOPÇÕES"}},
      {"fim-de-opcao-sem-opcao", {"OPÇÕES SN R", "FIMDAOPÇÃO 1", "FIMDASOPÇÕES"}},
      {"opcoes-fora-de-ordem",
       {"OPÇÕES SN R", "OPÇÃO: 1", "FIMDAOPÇÃO 1", "OPÇÃO: 2", "FIMDAOPÇÃO 2", "FIMDASOPÇÕES"}},
      {"rotulo-confundido",
       {"$BLOCO COPIAS1", "/BLOCO COPIAS1", "$BLOCO COPIAS2", "/BLOCO COPIAS2"}},
  };
  std::string documento;
  for (const std::string& linha : linhasdodocumento()) documento += linha + "\n";
  for (const Linha& linha : tabela) {
    SCOPED_TRACE(std::string(linha.codigo));
    LeitorQueFalha leitor;
    std::set<std::string_view> codigos;
    for (const Diagnostico& d : diagnosticar(cp(linha.programa), {}, &leitor)) {
      codigos.insert(d.codigo);
    }
    EXPECT_TRUE(codigos.count(linha.codigo)) << "o programa da tabela não dá o código";
    // The code as a whole word: "opcao-sem-fim" is not found in "opcao-sem-fim-x".
    const auto parte = [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; };
    bool achou = false;
    for (std::size_t i = documento.find(linha.codigo); i != std::string::npos && !achou;
         i = documento.find(linha.codigo, i + 1)) {
      const std::size_t fim = i + linha.codigo.size();
      achou = (i == 0 || !parte(documento[i - 1])) &&
              (fim == documento.size() || !parte(documento[fim]));
    }
    EXPECT_TRUE(achou) << "o documento não explica o código";
  }
}

INSTANTIATE_TEST_SUITE_P(Documento, ExemploDaAjuda, ::testing::ValuesIn(casos()), nomedocaso);

// Everything the document lists as marked must parse: a mistyped tag or
// indent would otherwise silently drop an example from the checks above.
TEST(DocumentoAjuda, TodaMarcaEstaNoFormato) {
  const std::vector<std::string> linhas = linhasdodocumento();
  ASSERT_FALSE(linhas.empty()) << "documento ausente: " << caminhododocumento();
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    const std::string_view texto = aparar(linhas[i]);
    const bool pareceexemplo = texto.starts_with("Exemplo:") || texto.starts_with("Resultado:") ||
                               texto.starts_with("Lote:") || texto.starts_with("Ajuda:") ||
                               texto.starts_with("Erro:");
    LinhaMarcada m;
    if (pareceexemplo) {
      EXPECT_TRUE(lermarca(linhas[i], m)) << "linha " << i + 1 << ": " << linhas[i];
    }
  }
}

// The words of every program line of the examples, in Windows-1252.
std::vector<std::vector<std::string>> palavrasdosexemplos() {
  std::vector<std::vector<std::string>> saida;
  for (const Caso& caso : casos()) {
    for (const std::string& linha : caso.programa) {
      std::istringstream leitor(utf8paracp1252(linha));
      std::vector<std::string> palavras;
      for (std::string palavra; leitor >> palavra;) palavras.push_back(palavra);
      saida.push_back(std::move(palavras));
    }
  }
  return saida;
}

// A reference for beginners has to show every command word at work: each one
// stands as the first word of at least one example.
TEST(DocumentoAjuda, CadaComandoTemExemplo) {
  // clang-format off
  static const std::string_view comandos[] = {
      "COPIAR", "ENTRAR", "ENTRARESP", "APAGAR", "APAGARSUBNÍVEIS"_cp, "MOVER", "CRIAR\\",
      "CRIAR.", "CRIARFIM", "LIGARTELA", "DESLTELA", "LIMPARTELA", "MOSTRAR", "LINHA",
      "LINHA-", "LINHA.", "LINHA-.", "LINHA-:", "LINHA--:", "LINHA-O", "PRÓX.LINHA"_cp,
      "MOSTRAR\\", "PAUSA", "PASTA", "UNIDADE", "RENOMEAR", "FORMATAR", "RÓTULO"_cp,
      "MOSTRAR.", "VERSÃO"_cp, "TIPOS", "IMPRIMIR1", "IMPRIMIR", "/BLOCO", "ESCOLHA",
      "COMPARAR", ">MOSTRAR<", ">>MOSTRAR", "COMANDO_DE_LOTE:", "LETRÃO"_cp,
      "OPÇÕES"_cp, "OPÇÃO:"_cp, "FIMDAOPÇÃO"_cp, "FIMDASOPÇÕES"_cp, "TEXTO"};
  // clang-format on
  std::set<std::string> primeiras;
  for (const auto& palavras : palavrasdosexemplos())
    if (!palavras.empty()) primeiras.insert(palavras.front());
  for (const std::string_view comando : comandos)
    EXPECT_TRUE(primeiras.count(std::string(comando)))
        << "sem exemplo: " << cp1252parautf8(comando);
}

// Likewise every keyword, parameter and sign of the word pass, anywhere in a
// line, and the two switches of the directory listing and of TIPOS.
TEST(DocumentoAjuda, CadaPalavraChaveTemExemplo) {
  static const std::string_view chaves[] = {
      "|",         "$FIM",         "$ESCOLHA", "$EXISTE",      "$=",       "$SE",      "$ENTÃO"_cp,
      "VÁPARA"_cp, "VAR->A",       "VAR->B",   "VAR->C",       "VAR->D",   "VAR->E",   "VAR->F",
      "VAR->G",    "VAR->H",       "VAR->I",   "(VAR->A)",     "(VAR->B)", "(VAR->C)", "(VAR->D)",
      "(VAR->E)",  "(VAR->F)",     "(VAR->G)", "(VAR->H)",     "(VAR->I)", "¬"_cp,     "$BLOCO",
      "PÁG"_cp,    "SUBNÍVEIS"_cp, "ABRA-OS",  "ABRA-OS(ESP)", "PARA"};
  std::set<std::string> todas;
  for (const auto& palavras : palavrasdosexemplos()) todas.insert(palavras.begin(), palavras.end());
  for (const std::string_view chave : chaves)
    EXPECT_TRUE(todas.count(std::string(chave))) << "sem exemplo: " << cp1252parautf8(chave);
}

// The document's own structure: its numbered sections ("N. TITLE" under a
// rule of "="), their subsections ("N.M Title" at the margin) and the index.
struct Estrutura {
  std::map<int, std::string> secoes;  // number -> title, UTF-8
  std::vector<std::pair<int, std::string>> indice;
  std::set<std::string> subsecoes;  // "18.3"
  std::vector<std::string> defeitos;
};

Estrutura lerestrutura(const std::vector<std::string>& linhas) {
  static const std::regex secao(R"(^(\d+)\. (\S.*)$)");
  static const std::regex entrada(R"(^ +(\d+)\. (\S.*)$)");
  static const std::regex subsecao(R"(^(\d+)\.(\d+) \S)");
  Estrutura e;
  int atual = 0;
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    std::smatch m;
    if (i > 0 && linhas[i - 1].starts_with("=====") && std::regex_match(linhas[i], m, secao)) {
      atual = std::stoi(m[1]);
      if (!e.secoes.emplace(atual, m[2]).second)
        e.defeitos.push_back("seção " + m[1].str() + " repetida");
    } else if (atual == 0 && std::regex_match(linhas[i], m, entrada)) {
      e.indice.emplace_back(std::stoi(m[1]), m[2]);
    } else if (std::regex_search(linhas[i], m, subsecao)) {
      if (std::stoi(m[1]) != atual)
        e.defeitos.push_back("linha " + std::to_string(i + 1) + ": " + m[1].str() + "." +
                             m[2].str() + " fora da seção " + std::to_string(atual));
      e.subsecoes.insert(m[1].str() + "." + m[2].str());
    }
  }
  return e;
}

// Upper case as the section titles are written: ASCII and the accented
// letters of Windows-1252.
std::string maiusculas(const std::string& utf8) {
  std::string texto = utf8paracp1252(utf8);
  for (char& c : texto) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
      c = static_cast<char>(b - 0x20);
  }
  return texto;
}

// After a reordering, the index must still list the sections as they stand,
// numbered from 1 without gaps.
TEST(DocumentoAjuda, IndiceListaAsSecoes) {
  const Estrutura e = lerestrutura(linhasdodocumento());
  EXPECT_EQ(e.defeitos, std::vector<std::string>{});
  ASSERT_FALSE(e.secoes.empty());
  ASSERT_EQ(e.indice.size(), e.secoes.size());
  int esperado = 1;
  for (const auto& [numero, titulo] : e.indice) {
    EXPECT_EQ(numero, esperado++);
    const auto secao = e.secoes.find(numero);
    ASSERT_NE(secao, e.secoes.end()) << "o índice lista a seção " << numero;
    EXPECT_EQ(cp1252parautf8(maiusculas(titulo)), cp1252parautf8(maiusculas(secao->second)))
        << "seção " << numero;
  }
}

// Every "seção N" and "armadilha N.M" the text points a reader to exists, and
// an "armadilha" is one of the traps.
TEST(DocumentoAjuda, ReferenciasApontamParaSecoesQueExistem) {
  const std::vector<std::string> linhas = linhasdodocumento();
  const Estrutura e = lerestrutura(linhas);
  int armadilhas = 0;
  for (const auto& [numero, titulo] : e.secoes)
    if (titulo.starts_with("ARMADILHAS")) armadilhas = numero;
  ASSERT_NE(armadilhas, 0) << "sem a seção das armadilhas";

  // A reference may break across lines: read the text as one line.
  std::string texto;
  for (const std::string& linha : linhas) texto += linha + ' ';
  static const std::regex referencia(
      R"(([Ss]eç(?:ão|ões)|[Aa]rmadilhas?)\s+(\d+(?:\.\d+)?(?:(?:,\s*|\s+e\s+)\d+(?:\.\d+)?)*))");
  static const std::regex numero(R"((\d+)(?:\.(\d+))?)");
  int vistas = 0;
  for (std::sregex_iterator r(texto.begin(), texto.end(), referencia), fim; r != fim; ++r) {
    const std::string palavra = (*r)[1];
    const bool armadilha = palavra.starts_with("A") || palavra.starts_with("a");
    const std::string lista = (*r)[2];
    for (std::sregex_iterator n(lista.begin(), lista.end(), numero); n != fim; ++n) {
      ++vistas;
      const std::string alvo = (*n)[0];
      if ((*n)[2].matched) {
        EXPECT_TRUE(e.subsecoes.count(alvo)) << palavra << " " << alvo << " não existe";
        if (armadilha) {
          EXPECT_EQ(std::stoi((*n)[1]), armadilhas) << palavra << " " << alvo;
        }
      } else {
        EXPECT_FALSE(armadilha) << palavra << " " << alvo << ": uma armadilha tem número N.M";
        EXPECT_TRUE(e.secoes.count(std::stoi(alvo))) << palavra << " " << alvo << " não existe";
      }
    }
  }
  EXPECT_GT(vistas, 0);
}

}  // namespace
}  // namespace lumivara
