/*
 * Finds the examples folder, lists the programs in it and tells whether a path lies inside it. The
 * folder found by pastadeexemplos is what the other two functions take as pasta. LEIAME.md
 * supplies only titles and order: without it the programs are still listed, by name and with no
 * title.
 */
#include "workbench/exemplos.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <system_error>

#include "workbench/pastas.h"

namespace lumivara {

namespace {

// LEIAME.md lists each example as a row of a table: | `nome.lum` | what it shows | ... |
struct LinhaDoLeiame {
  QString arquivo;
  QString titulo;
};

std::vector<LinhaDoLeiame> lerleiame(const std::filesystem::path& pasta) {
  std::vector<LinhaDoLeiame> linhas;
  QFile leiame(qtdecaminho(pasta / "LEIAME.md"));
  if (!leiame.open(QIODevice::ReadOnly)) return linhas;
  // The second group takes a backslash together with the character after it, so an escaped bar
  // does not end the cell. The row | `a.lum` | X \| Y | gives a.lum and, once the escapes are
  // undone below, the title X | Y. Rows without a .lum name in backquotes, such as the table's
  // heading, do not match.
  static const QRegularExpression linha(
      QStringLiteral(R"(^\|\s*`([^`]+\.lum)`\s*\|((?:[^|\\]|\\.)*)\|)"),
      QRegularExpression::CaseInsensitiveOption);
  for (const QByteArray& bytes : leiame.readAll().split('\n')) {
    const QRegularExpressionMatch m = linha.match(QString::fromUtf8(bytes));
    if (!m.hasMatch()) continue;
    QString titulo = m.captured(2).trimmed();
    titulo.replace(QStringLiteral("\\|"), QStringLiteral("|")).remove(u'`');
    linhas.push_back({m.captured(1), titulo});
  }
  return linhas;
}

// weakly_canonical also accepts a file that does not exist yet, as when saving under a new name.
// On an error the path is tidied by its text alone.
std::filesystem::path canonico(const std::filesystem::path& caminho) {
  std::error_code erro;
  const std::filesystem::path c = std::filesystem::weakly_canonical(caminho, erro);
  return erro ? caminho.lexically_normal() : c;
}

}  // namespace

std::filesystem::path pastadeexemplos(const std::filesystem::path& pastadoprograma) {
  // The first folder that exists wins, so the copy beside the program comes before the installed
  // one.
  for (const std::filesystem::path& pasta :
       {pastadoprograma / "exemplos", pastadoprograma / LUMIVARA_EXEMPLOS_INSTALADOS}) {
    std::error_code erro;
    if (std::filesystem::is_directory(pasta, erro)) return pasta.lexically_normal();
  }
  return {};
}

std::vector<Exemplo> listarexemplos(const std::filesystem::path& pasta) {
  std::vector<Exemplo> exemplos;
  std::error_code erro;
  for (std::filesystem::directory_iterator i(pasta, erro), fim; !erro && i != fim;
       i.increment(erro)) {
    const std::filesystem::path& arquivo = i->path();
    const QString nome = qtdecaminho(arquivo.filename());
    // An entry that cannot be examined is skipped without ending the list, since increment resets
    // erro before the loop tests it.
    if (!nome.endsWith(QStringLiteral(".lum"), Qt::CaseInsensitive) || !i->is_regular_file(erro))
      continue;
    std::filesystem::path ajuda = arquivo;
    ajuda.replace_extension(".aju");
    exemplos.push_back({arquivo, ajuda, qtdecaminho(arquivo.stem()), {}});
  }
  const std::vector<LinhaDoLeiame> leiame = lerleiame(pasta);
  // The row of LEIAME.md that names the program. A program not listed gets leiame.size(), one past
  // the last row, which means no title and a place after all the listed ones.
  const auto posicao = [&leiame](const Exemplo& e) {
    const QString nome = qtdecaminho(e.programa.filename());
    const auto i = std::find_if(leiame.begin(), leiame.end(), [&](const LinhaDoLeiame& l) {
      return l.arquivo.compare(nome, Qt::CaseInsensitive) == 0;
    });
    return i - leiame.begin();
  };
  for (Exemplo& e : exemplos) {
    const auto i = static_cast<std::size_t>(posicao(e));
    if (i < leiame.size()) e.titulo = leiame[i].titulo;
  }
  std::sort(exemplos.begin(), exemplos.end(), [&](const Exemplo& a, const Exemplo& b) {
    const auto pa = posicao(a);
    const auto pb = posicao(b);
    // With 5 rows every unlisted program has position 5, and the name decides among them.
    return pa != pb ? pa < pb : a.nome.compare(b.nome, Qt::CaseInsensitive) < 0;
  });
  return exemplos;
}

bool napastadeexemplos(const std::filesystem::path& arquivo, const std::filesystem::path& pasta) {
  if (pasta.empty()) return false;
  // Both sides are resolved first, so a link or a ".." in either path does not mislead the test.
  // For a folder /p/exemplos, /p/exemplos/a.lum gives a.lum, which is inside; /p/b/a.lum gives
  // ../b/a.lum, which starts with ".." and is outside.
  const std::filesystem::path relativo = canonico(arquivo).lexically_relative(canonico(pasta));
  return !relativo.empty() && *relativo.begin() != "..";
}

}  // namespace lumivara
