#include "workbench/texto.h"

#include <QChar>
#include <QPlainTextEdit>
#include <QTextDocument>

#include "util/arquivo.h"
#include "util/cp1252.h"
#include "workbench/plataforma.h"

namespace lumivara {

namespace {

bool quebra(char16_t c) { return c == QChar::ParagraphSeparator || c == QChar::LineSeparator; }

// Line and column (1-based) of the code point at posicao, and its text.
struct Local {
  std::size_t linha = 1;
  std::size_t coluna = 1;
  char32_t caractere = 0;
};

Local localizar(QStringView bruto, std::size_t posicao) {
  Local local;
  std::size_t ponto = 0;
  for (qsizetype i = 0; i < bruto.size(); ++i, ++ponto) {
    const char16_t c = bruto[i].unicode();
    char32_t completo = c;
    const bool par = QChar::isHighSurrogate(c) && i + 1 < bruto.size() &&
                     QChar::isLowSurrogate(bruto[i + 1].unicode());
    if (par) completo = QChar::surrogateToUcs4(c, bruto[i + 1].unicode());
    if (ponto == posicao) {
      local.caractere = completo;
      return local;
    }
    if (par) ++i;
    if (quebra(c)) {
      ++local.linha;
      local.coluna = 1;
    } else {
      ++local.coluna;
    }
  }
  return local;
}

// The character at posicao (0-based, in code points) has no byte.
[[noreturn]] void semcodigo(QStringView bruto, std::size_t posicao, const QString& onde) {
  const Local local = localizar(bruto, posicao);
  const QString mostrado = QChar::isPrint(local.caractere)
                               ? QStringLiteral("\"%1\" ").arg(QString::fromUcs4(&local.caractere, 1))
                               : QString();
  const QString codigo =
      QString::number(static_cast<uint>(local.caractere), 16).toUpper().rightJustified(4, u'0');
  throw ErroBancada(
      QStringLiteral(u"Caractere %1(U+%2) sem código no Windows-1252 %3, linha %4, coluna %5")
          .arg(mostrado, codigo, onde, QString::number(local.linha),
               QString::number(local.coluna)));
}

}  // namespace

QString textodelinhas(std::string_view juntas) {
  std::u16string texto = cp1252parautf16(juntas);
  for (char16_t& c : texto) {
    if (c == u'\n')
      c = kMarcaLF;
    else if (c == u'\r')
      c = u'\n';
  }
  return QString::fromStdU16String(texto);
}

QString textodelinhas(std::span<const std::string> linhas) {
  std::string juntas;
  std::size_t total = 0;
  for (const std::string& linha : linhas) total += linha.size() + 1;
  juntas.reserve(total);
  for (const std::string& linha : linhas) {
    juntas += linha;
    juntas += '\r';
  }
  return textodelinhas(juntas);
}

namespace {

// Calls acao with the bytes of each line of the raw text, in order; the view
// is valid only during the call. The mark becomes a line feed, any other
// character its byte. The first character without a byte stops it; every
// surrogate is such a character, so up to there positions in code points are
// indexes. One buffer serves every line, since a document may be long.
// Throws for the first character without a byte, as paracadalinha would,
// without converting anything.
void verificarcodigos(QStringView bruto, const QString& onde) {
  for (qsizetype i = 0; i < bruto.size(); ++i) {
    const char16_t c = bruto[i].unicode();
    if (c < 0x80 || quebra(c) || c == kMarcaLF) continue;
    if (!unicodeparacp1252(c)) semcodigo(bruto, static_cast<std::size_t>(i), onde);
  }
}

template <class Acao>
void paracadalinha(QStringView bruto, const QString& onde, Acao&& acao) {
  std::string linha;
  const qsizetype n = bruto.size();
  for (qsizetype inicio = 0; inicio < n;) {
    qsizetype fim = inicio;
    while (fim < n && !quebra(bruto[fim].unicode())) ++fim;
    // Every character of a line gives exactly one byte.
    linha.resize(static_cast<std::size_t>(fim - inicio));
    char* byte = linha.data();
    for (qsizetype i = inicio; i < fim; ++i) {
      const char16_t c = bruto[i].unicode();
      if (c < 0x80) {
        *byte++ = static_cast<char>(c);
      } else if (c == kMarcaLF) {
        *byte++ = '\n';
      } else if (const auto codigo = unicodeparacp1252(c)) {
        *byte++ = static_cast<char>(*codigo);
      } else {
        semcodigo(bruto, static_cast<std::size_t>(i), onde);
      }
    }
    acao(std::string_view(linha));
    inicio = fim + 1;
  }
}

}  // namespace

std::vector<std::string> linhasdotexto(QStringView bruto, const QString& onde) {
  std::vector<std::string> linhas;
  linhas.reserve(contarlinhas(bruto));
  paracadalinha(bruto, onde, [&linhas](std::string_view linha) { linhas.emplace_back(linha); });
  return linhas;
}

std::vector<std::string> linhasdoeditor(const QPlainTextEdit& editor, const QString& onde) {
  return linhasdotexto(editor.document()->toRawText(), onde);
}

std::size_t contarlinhas(QStringView bruto) {
  if (bruto.isEmpty()) return 0;
  std::size_t quebras = 0;
  for (const QChar c : bruto)
    if (quebra(c.unicode())) ++quebras;
  return quebra(bruto.back().unicode()) ? quebras : quebras + 1;
}

std::size_t contarlinhas(const QPlainTextEdit& editor) {
  return contarlinhas(editor.document()->toRawText());
}

void carregareditor(QPlainTextEdit& editor, const std::filesystem::path& arquivo) {
  editor.clear();
  std::string juntas;
  try {
    lerlinhas(arquivo, [&juntas](std::string_view linha) {
      juntas += linha;
      juntas += '\r';
    });
  } catch (...) {
    if (!juntas.empty()) editor.setPlainText(textodelinhas(juntas));
    throw;
  }
  editor.setPlainText(textodelinhas(juntas));
}

void gravareditor(const QPlainTextEdit& editor, const QString& onde,
                  const std::filesystem::path& arquivo) {
  // Every character is checked before anything is written, then the lines
  // go out as they are converted: a long document never exists whole twice.
  const QString bruto = editor.document()->toRawText();
  verificarcodigos(bruto, onde);
  gravartexto(arquivo, [&](const Linhaproduzida& linha) { paracadalinha(bruto, onde, linha); });
}

}  // namespace lumivara
