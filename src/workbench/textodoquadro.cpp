#include "workbench/textodoquadro.h"

#include <sys/stat.h>

#include <QString>
#include <QStringList>

#include <string>
#include <utility>

#include "editor/quadro.h"
#include "util/arquivo.h"
#include "util/buscacr.h"
#include "util/formato.h"
#include "util/gravacao.h"
#include "util/literal1252.h"
#include "workbench/caixadeerro.h"

namespace lumivara {

std::span<const std::string_view> linhasdoeditor(const Quadro& editor) {
  return editor.folha().linhasvistas();
}

std::size_t contarlinhas(const Quadro& editor) { return editor.folha().linhas(); }

namespace {

// What a name that is no regular file stands for, by its type.
struct TipoDeNome {
  mode_t tipo;
  std::string_view nome;
};

constexpr TipoDeNome kTipos[] = {
    {S_IFDIR, "uma pasta"},
    {S_IFIFO, "um FIFO (um cano com nome, por onde um programa passa dados a outro)"},
    {S_IFCHR, "um dispositivo"},
    {S_IFBLK, "um dispositivo"},
    {S_IFSOCK, "um soquete"},
};

}  // namespace

void exigirarquivocomum(const std::filesystem::path& arquivo) {
  struct stat st;
  // A name that is not there, or cannot be looked at, fails as the reading
  // or writing itself will.
  if (arquivo.empty() || ::stat(arquivo.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return;
  std::string_view oque = "algo que não é um arquivo"_cp;
  for (const TipoDeNome& t : kTipos)
    if ((st.st_mode & S_IFMT) == t.tipo) oque = t.nome;
  throw ErroES(CodigoES::AcessoNegado, "O nome é de "_cp + std::string(oque) +
                                           ", não de um arquivo comum, e nada foi lido nem "
                                           "gravado nele: dê o nome de um arquivo."_cp);
}

QString MudancasAoSalvar::descrever() const {
  QStringList frases;
  if (linhadoctrlz > 0)
    frases << QStringLiteral(
                  u"Na linha %1, coluna %2, há um Ctrl-Z (o byte 26): o texto termina "
                  u"nele, e os %3 bytes depois dele não foram abertos e não voltam ao "
                  u"arquivo.")
                  .arg(linhadoctrlz)
                  .arg(colunadoctrlz)
                  .arg(depoisdoctrlz);
  if (crssozinhos > 0)
    frases << QStringLiteral(
                  u"%1 CR sem LF depois (o primeiro no fim da linha %2) terminam "
                  u"linhas e são gravados como CR LF.")
                  .arg(crssozinhos)
                  .arg(linhadoprimeirocr);
  if (semfimdelinha)
    frases << QStringLiteral(u"A última linha não termina com uma quebra de linha, e ganha uma.");
  return frases.join(u'\n');
}

namespace {

// What a save changes in bytes, the whole file read before its text is
// turned into the system's; tamanho is the file's size.
MudancasAoSalvar mudancas(std::string_view bytes, std::uint64_t tamanho) {
  MudancasAoSalvar m;
  const std::size_t z = bytes.find('\x1A');
  const std::string_view texto = bytes.substr(0, z);
  if (z != std::string_view::npos) {
    m.depoisdoctrlz = tamanho > z ? tamanho - z - 1 : 0;
    m.linhadoctrlz = 1;  // counted with the line ends below
  }
  // The text's line ends as lerlinhas reads them: a CR, with the LF after it
  // if there is one. A text with LFs and no CR at all ends its lines with LF.
  std::size_t linhas = 0;
  std::size_t iniciodalinha = 0;
  BuscaCR busca(texto.data(), texto.data() + texto.size());
  for (const char* cr; (cr = busca.proximo()) != nullptr;) {
    const std::size_t i = static_cast<std::size_t>(cr - texto.data());
    ++linhas;
    if (i + 1 >= texto.size() || texto[i + 1] != '\n') {
      if (m.crssozinhos++ == 0) m.linhadoprimeirocr = linhas;
      iniciodalinha = i + 1;
    } else {
      iniciodalinha = i + 2;
    }
  }
  const bool lf = linhas == 0 && texto.find('\n') != std::string_view::npos;
  if (lf) {
    for (std::size_t i = 0; (i = texto.find('\n', i)) != std::string_view::npos; ++i) {
      ++linhas;
      iniciodalinha = i + 1;
    }
  }
  m.semfimdelinha = !texto.empty() && iniciodalinha < texto.size();
  if (m.linhadoctrlz > 0) m.linhadoctrlz = linhas + 1;
  return m;
}

}  // namespace

MudancasAoSalvar carregareditor(Quadro& editor, const std::filesystem::path& arquivo,
                                Formato& formato) {
  std::string bytes;
  try {
    lerconteudo(arquivo, bytes);
  } catch (...) {
    editor.clear();
    formato = {};
    if (!bytes.empty()) editor.carregar(std::move(bytes));
    throw;
  }
  std::error_code erro;
  const std::uintmax_t tamanho = std::filesystem::file_size(arquivo, erro);
  MudancasAoSalvar m = mudancas(bytes, erro ? bytes.size() : tamanho);
  const Formato lido = decodificar(bytes);
  if (m.linhadoctrlz > 0) {
    // In characters, as the editor shows the line the Ctrl-Z ends.
    const std::string_view texto = textoantesdoctrlz(bytes);
    const std::size_t cr = texto.rfind('\r');
    std::size_t inicio = cr == std::string_view::npos ? 0 : cr + 1;
    if (inicio < texto.size() && texto[inicio] == '\n') ++inicio;
    m.colunadoctrlz = texto.size() - inicio + 1;
  }
  editor.carregar(std::move(bytes));
  formato = lido;
  return m;
}

void gravareditor(const Quadro& editor, const std::filesystem::path& arquivo,
                  const Formato& formato) {
  const std::span<const std::string_view> linhas = linhasdoeditor(editor);
  gravartexto(
      arquivo,
      [linhas, &formato](const Linhaproduzida& linha) {
        std::string memoria;
        std::string primeira;
        bool comeco = true;
        for (std::string_view l : linhas) {
          std::string_view bytes = codificar(l, formato, memoria);
          if (std::exchange(comeco, false) && !inicio(formato).empty()) {
            primeira = std::string(inicio(formato)).append(bytes);
            bytes = primeira;
          }
          linha(bytes);
        }
      },
      fimdelinha(formato));
}

}  // namespace lumivara
