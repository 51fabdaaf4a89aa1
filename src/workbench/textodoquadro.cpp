#include "workbench/textodoquadro.h"

#include <sys/stat.h>

#include <QString>

#include <string>
#include <utility>

#include "editor/quadro.h"
#include "util/arquivo.h"
#include "util/formato.h"
#include "util/gravacao.h"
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
  const char16_t* nome;
};

constexpr TipoDeNome kTipos[] = {
    {S_IFDIR, u"uma pasta"},
    {S_IFIFO, u"um FIFO (um cano com nome, por onde um programa passa dados a outro)"},
    {S_IFCHR, u"um dispositivo"},
    {S_IFBLK, u"um dispositivo"},
    {S_IFSOCK, u"um soquete"},
};

}  // namespace

void exigirarquivocomum(const std::filesystem::path& arquivo) {
  struct stat st;
  // A name that is not there, or cannot be looked at, fails as the reading
  // or writing itself will.
  if (arquivo.empty() || ::stat(arquivo.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return;
  QString oque = QStringLiteral(u"algo que não é um arquivo");
  for (const TipoDeNome& t : kTipos)
    if ((st.st_mode & S_IFMT) == t.tipo) oque = QString::fromUtf16(t.nome);
  throw ErroESExplicado(CodigoES::AcessoNegado,
                        QStringLiteral(u"O nome é de %1, não de um arquivo comum, e nada foi lido "
                                       u"nem gravado nele: dê o nome de um arquivo.")
                            .arg(oque));
}

void carregareditor(Quadro& editor, const std::filesystem::path& arquivo, Formato& formato) {
  std::string bytes;
  try {
    lerconteudo(arquivo, bytes);
  } catch (...) {
    editor.clear();
    formato = {};
    if (!bytes.empty()) editor.carregar(std::move(bytes));
    throw;
  }
  const Formato lido = decodificar(bytes);
  editor.carregar(std::move(bytes));
  formato = lido;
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
