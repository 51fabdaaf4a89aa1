/*
 * Converts Windows-1252 bytes through UTF-16, and messages through UTF-8, into QString;
 * textodelinhas alone changes characters on the way.
 */
#include "editor/texto.h"

#include <string>

#include "util/cp1252.h"
#include "util/formato.h"
#include "util/recusa.h"

namespace lumivara {

QString qtdecp1252(std::string_view texto) {
  return QString::fromStdU16String(cp1252parautf16(texto));
}

QString textodelinhas(std::string_view bytes) {
  std::u16string texto = cp1252parautf16(bytes);
  for (char16_t& c : texto) {
    // Each character is converted once, so a break made from CR is not turned into the mark: CR LF
    // gives u'\n', then U+240A.
    if (c == u'\n')
      c = kMarcaLF;
    else if (c == u'\r')
      c = u'\n';
  }
  return QString::fromStdU16String(texto);
}

QString mensagemsemcodigo(char32_t caractere) {
  return QString::fromStdString(mensagemsemcodigoutf8(caractere, QChar::isPrint(caractere)));
}

QString mensagemsemcodigo(char32_t caractere, const QString& onde) {
  return QString::fromStdString(mensagemdadigitacao(caractere, onde.toStdString()));
}

}  // namespace lumivara
