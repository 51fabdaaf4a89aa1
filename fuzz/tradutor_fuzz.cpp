// Fuzz target for the whole translator. An input is a program text and a help
// text: the bytes before the first 0x1E are the program, the bytes after it
// the help, and each is split into lines at LF (a last empty piece is no
// line, as in the editors). The program's folder (also drive C) holds a few TEXTO
// files and also a folder, a FIFO and links to a device and to nowhere, so
// that the names a program can reach behave as on a real disk. An input of
// odd length builds in code page 850. A build must either complete with a
// well-formed listing or fail with one of the errors of the system; anything
// else aborts. The diagnostics of the same texts must stay inside them and
// agree with the build: an erro where it failed, none when it did not.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "lote.h"
#include "translator/diagnosticos.h"
#include "translator/leitordedisco.h"
#include "translator/tradutor.h"
#include "util/cp850.h"
#include "util/erro.h"
#include "util/literal1252.h"

using lumivara::operator""_cp;

namespace fs = std::filesystem;

namespace {

fs::path pasta;  // the program's folder, where TEXTO finds its files; also drive C

void criar(const fs::path& nome, std::string_view bytes) {
  std::ofstream f(nome, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) std::abort();
}

std::string repetir(std::string_view linha, int vezes) {
  std::string r;
  for (int i = 1; i <= vezes; ++i) r += std::string(linha) + std::to_string(i) + "\r\n";
  return r;
}

std::vector<std::string> separar(std::string_view texto) {
  std::vector<std::string> linhas;
  std::size_t i = 0;
  while (i < texto.size()) {
    std::size_t fim = texto.find('\n', i);
    if (fim == std::string_view::npos) fim = texto.size();
    linhas.emplace_back(texto.substr(i, fim - i));
    i = fim + 1;
  }
  return linhas;
}

std::vector<std::string> palavrasde(std::string_view linha) {
  std::vector<std::string> r;
  std::size_t i = 0;
  while (i < linha.size()) {
    std::size_t fim = linha.find(' ', i);
    if (fim == std::string_view::npos) fim = linha.size();
    if (fim > i) r.emplace_back(linha.substr(i, fim - i));
    i = fim + 1;
  }
  return r;
}

[[noreturn]] void falhar(const char* o_que) {
  std::fprintf(stderr, "falha do tradutor: %s\n", o_que);
  std::abort();
}

void conferirlistagem(const lumivara::Listagem& l) {
  std::string juntas;
  for (std::size_t i = 0; i < l.size(); ++i) {
    juntas += l[i];
    juntas += "\r\n";
  }
  if (juntas != l.bytes()) falhar("as linhas da listagem diferem dos seus bytes");
}

// Every diagnostic inside its text; an erro on the line the build failed on
// (or, for a menu's name, before it), and none when it did not fail.
void conferirdiagnosticos(const std::vector<std::string>& programa,
                          const std::vector<std::string>& ajuda, lumivara::PaginaDoLote pagina,
                          const lumivara::Erro* falha) {
  lumivara::LeitorDeDisco leitor(pasta);
  const std::vector<lumivara::Diagnostico> ds =
      lumivara::diagnosticar(programa, ajuda, &leitor, pagina);
  bool explicada = false;
  for (const lumivara::Diagnostico& d : ds) {
    const auto& texto = d.naajuda ? ajuda : programa;
    if (d.linha < 1 || d.linha > texto.size()) falhar("diagnostico fora das linhas");
    if (d.coluna < 1 || d.coluna - 1 + d.tamanho > texto[d.linha - 1].size())
      falhar("diagnostico fora da linha");
    if (d.codigo.empty() || d.mensagem.empty()) falhar("diagnostico sem codigo ou mensagem");
    if (d.gravidade != lumivara::Gravidade::Erro) continue;
    if (falha == nullptr) falhar("erro nos diagnosticos de uma traducao que deu certo");
    const auto* semcodigo = dynamic_cast<const lumivara::ErroSemCodigo*>(falha);
    if (semcodigo != nullptr && semcodigo->onde() == lumivara::ErroSemCodigo::Onde::Ajuda) {
      explicada = explicada || (d.naajuda && d.linha == semcodigo->linhadotexto());
    } else if (semcodigo != nullptr && semcodigo->onde() == lumivara::ErroSemCodigo::Onde::Menu) {
      explicada = explicada || (!d.naajuda && d.linha < falha->linha());
    } else {
      explicada = explicada || (!d.naajuda && d.linha == falha->linha());
    }
  }
  if (falha != nullptr && !explicada) falhar("falha sem erro nos diagnosticos");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmp = std::getenv("TMPDIR");
  std::string modelo = std::string(tmp && *tmp ? tmp : "/tmp") + "/tradutor-fuzz-XXXXXX";
  if (!::mkdtemp(modelo.data())) std::abort();
  pasta = modelo;
  criar(pasta / "LEIAME.TXT", "Linha um\r\n\r\nLinha três\r\n"_cp);
  criar(pasta / "VAZIO.TXT", "");
  criar(pasta / "P16.TXT", repetir("linha ", 16));
  criar(pasta / "P30.TXT", repetir("linha ", 30));
  criar(pasta / "CTRLZ.TXT",
        "a\r\n\x1A"
        "b\r\n");
  criar(pasta / "BRANCOS.TXT", "   \r\n\n\r");
  criar(pasta / "ÁGUA.TXT", "Água\r\n"_cp);  // the Windows-1252 name \xC1GUA.TXT
  fs::create_directory(pasta / "PASTA");
  if (::mkfifo((pasta / "FIFO").c_str(), 0600) != 0) std::abort();
  fs::create_symlink("/dev/zero", pasta / "ZERO");
  fs::create_symlink("NADA.TXT", pasta / "QUEBRADO");
  fs::create_symlink("LEIAME.TXT", pasta / "ELO.TXT");
  ::setenv("LUMIVARA_UNIDADE_C", pasta.c_str(), 1);
  std::atexit([] {
    std::error_code e;
    fs::remove_all(pasta, e);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  std::string_view bytes(reinterpret_cast<const char*>(dados), tamanho);
  std::size_t corte = bytes.find('\x1E');
  std::vector<std::string> programa = separar(bytes.substr(0, corte));
  std::vector<std::string> ajuda = corte == std::string_view::npos
                                       ? std::vector<std::string>{}
                                       : separar(bytes.substr(corte + 1));

  const lumivara::PaginaDoLote pagina =
      tamanho % 2 == 1 ? lumivara::PaginaDoLote::Dos850 : lumivara::PaginaDoLote::Windows1252;
  lumivara::LeitorDeDisco leitor(pasta);
  lumivara::Tradutor tradutor([] { return lumivara::DataHora{"05/03/2001", "09:15:42"}; }, &leitor);
  tradutor.definirpagina(pagina);
  try {
    tradutor.compilarprojeto(programa, ajuda, lumivara::kPrefixoArquivoExecutavel);
  } catch (const lumivara::ErroIndice& e) {
    if (e.linha() < 1 || e.linha() > programa.size()) falhar("linha fora do programa");
    conferirlistagem(tradutor.compilado());
    conferirdiagnosticos(programa, ajuda, pagina, &e);
    return 0;
  } catch (const lumivara::ErroES& e) {
    // Only a TEXTO line reads a file, and no substitution makes that word.
    if (e.linha() < 1 || e.linha() > programa.size()) falhar("linha fora do programa");
    auto palavras = palavrasde(programa[e.linha() - 1]);
    if (palavras.empty() || palavras[0] != "TEXTO") falhar("erro de E/S fora de uma linha TEXTO");
    conferirlistagem(tradutor.compilado());
    conferirdiagnosticos(programa, ajuda, pagina, &e);
    return 0;
  } catch (const lumivara::ErroSemCodigo& e) {
    if (pagina != lumivara::PaginaDoLote::Dos850) falhar("pagina 850 sem a opcao");
    conferirlistagem(tradutor.compilado());
    conferirdiagnosticos(programa, ajuda, pagina, &e);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "excecao inesperada: %s\n", e.what());
    std::abort();
  } catch (...) {
    falhar("excecao de tipo desconhecido");
  }
  conferirdiagnosticos(programa, ajuda, pagina, nullptr);

  const auto& l = tradutor.compilado();
  conferirlistagem(l);
  if (!tradutor.palavras().empty()) falhar("palavras nao ficou vazia");
  // In code page 850, "Ó" is E0 and "À" B7, and the help lines are converted.
  const bool em850 = pagina == lumivara::PaginaDoLote::Dos850;
  auto nalista = [em850](std::string texto) {
    if (em850) lumivara::paracp850(texto);
    return texto;
  };
  const std::vector<std::string> cabeca =
      lumivara::teste::linhasdocabecalho(lumivara::teste::kEmDoArquivo);
  if (l.size() < 5 || l[0] != cabeca[0] || l[1] != nalista(cabeca[1]) ||
      l[2] != nalista(cabeca[2]) || l[l.size() - 1] != ":fimlumivara")
    falhar("cabecalho ou rodape errado");
  // Help lines are copied, never translated, just before the end label.
  if (!ajuda.empty()) {
    if (l.size() < 8 + ajuda.size()) falhar("faltam linhas da ajuda");
    std::size_t base = l.size() - 1 - ajuda.size();
    if (l[base - 1] != ":Ajudalumivara" || l[base - 2] != "GOTO fimlumivara")
      falhar("secao de ajuda sem seus rotulos");
    for (std::size_t i = 0; i < ajuda.size(); ++i)
      if (l[base + i] != (ajuda[i].empty() ? std::string("ECHO.") : "ECHO " + nalista(ajuda[i])))
        falhar("linha de ajuda alterada");
  }
  return 0;
}
