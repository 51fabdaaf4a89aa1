// Fuzz target for reading a document in its own format and writing it back.
// Random bytes are a file; decodificar must give exactly the lines that a
// plain reading of the format rules gives (each line decoded on its own by
// the codec), or fail where that reading first meets a character it cannot
// hold, at the same line and column. The lines written back in the format
// found must read back as the same lines in the same format. Once more with
// UTF-8 asked for, so that bytes that are no UTF-8 are met too. A leading
// byte-order mark is left out of the text and written back before it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/arquivo.h"
#include "util/cp1252.h"
#include "util/formato.h"

namespace {

using lumivara::Codificacao;
using lumivara::FimDeLinha;
using lumivara::Formato;

void falhar(const char* o_que) {
  std::fprintf(stderr, "divergencia: %s\n", o_que);
  std::abort();
}

// The lines of a text in formato, read as plainly as possible: the text ends
// at the first Ctrl-Z; with LF, every LF ends a line; with CR LF, a CR does,
// and an LF right after it belongs to the line end; the end is tested only
// after a line, so at least one comes.
std::vector<std::string> pedacos(std::string_view bytes, FimDeLinha fim) {
  std::string_view texto = bytes.substr(0, bytes.find('\x1A'));
  const char quebra = fim == FimDeLinha::Lf ? '\n' : '\r';
  std::vector<std::string> linhas;
  std::size_t i = 0;
  while (true) {
    std::size_t f = texto.find(quebra, i);
    if (f == std::string_view::npos) f = texto.size();
    linhas.emplace_back(texto.substr(i, f - i));
    i = f;
    if (i < texto.size()) ++i;
    if (fim == FimDeLinha::CrLf && i < texto.size() && texto[i] == '\n') ++i;
    if (i >= texto.size()) break;
  }
  return linhas;
}

struct Falha {
  std::size_t linha, coluna;
  std::optional<char32_t> caractere;  // none: bytes that are no UTF-8
};

// The reference reading: the lines, or where the first failure lies.
std::vector<std::string> referencia(std::string_view bytes, const Formato& formato,
                                    std::optional<Falha>& falha) {
  std::vector<std::string> linhas = pedacos(bytes, formato.fimdelinha);
  if (formato.codificacao == Codificacao::Cp1252) return linhas;
  for (std::size_t n = 0; n < linhas.size(); ++n) {
    try {
      linhas[n] = lumivara::utf8paracp1252(linhas[n]);
    } catch (const lumivara::ErroCodificacao& e) {
      // The codec names a valid character, or U+FFFD where no UTF-8 starts.
      char32_t c = 0;
      std::string_view linha = linhas[n];
      std::size_t i = 0;
      for (std::size_t k = 0; k < e.posicao(); ++k) i += lumivara::lerutf8(linha, i, c);
      const bool valido = lumivara::lerutf8(linha, i, c) != 0;
      falha = Falha{n + 1, e.posicao() + 1, valido ? std::optional<char32_t>(c) : std::nullopt};
      return {};
    }
  }
  return linhas;
}

std::vector<std::string> linhasde(std::string_view texto) {
  std::vector<std::string> linhas;
  lumivara::separarlinhas(texto, [&](std::string_view l) { linhas.emplace_back(l); });
  return linhas;
}

void conferir(std::string_view bytes, std::optional<Codificacao> pedida) {
  Formato formato = lumivara::detectarformato(bytes);
  if (pedida) formato.codificacao = *pedida;
  std::optional<Falha> falha;
  // A byte-order mark is no text.
  const std::string_view semmarca = formato.marca ? bytes.substr(3) : bytes;
  const std::vector<std::string> esperadas = referencia(semmarca, formato, falha);

  std::string texto(bytes);
  try {
    if (lumivara::decodificar(texto, pedida) != formato) falhar("formato");
  } catch (const lumivara::ErroFormato& e) {
    if (!falha) falhar("erro que a leitura simples nao tem");
    if (e.linha() != falha->linha || e.coluna() != falha->coluna) falhar("lugar do erro");
    if (e.caractere() != falha->caractere) falhar("caractere do erro");
    return;
  }
  if (falha) falhar("erro que faltou");
  if (formato == Formato{} && texto != bytes) falhar("Windows-1252 com CR LF mudou");
  const std::vector<std::string> lidas = linhasde(texto);
  if (lidas != esperadas) falhar("linhas");

  // Written back in its format, the text reads back the same.
  std::string arquivo(lumivara::inicio(formato)), memoria;
  for (const std::string& l : lidas) {
    arquivo += lumivara::codificar(l, formato, memoria);
    arquivo += lumivara::fimdelinha(formato);
  }
  std::string denovo = arquivo;
  if (lumivara::decodificar(denovo, pedida) != formato) falhar("formato gravado");
  if (linhasde(denovo) != lidas) falhar("linhas gravadas");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const std::string_view bytes(reinterpret_cast<const char*>(dados), tamanho);
  conferir(bytes, std::nullopt);
  conferir(bytes, Codificacao::Utf8);
  return 0;
}
