// Reading the text files of lines that every document of the system is:
// Windows-1252 bytes, a line ended by CR (a following LF belongs to the line
// end), a lone LF kept as an ordinary character, and nothing read from the
// first Ctrl-Z on. File names are given in the operating system's encoding;
// failures throw ErroES. Writing is in gravacao.h.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "util/buscacr.h"
#include "util/erro.h"

namespace lumivara {

// The byte that ends a text file: nothing from the first one on is text.
inline constexpr char kCtrlZ = '\x1A';

// Calls acao for each line of nome, in order; at least one line is delivered.
// The view passed to acao is valid only during the call. A folder is refused
// as access denied. Opening never waits, whatever nome has become since it was
// looked at: a FIFO is read while a program writes into it, and one that
// gives nothing (no program wrote into it) is refused as access denied.
void lerlinhas(const std::filesystem::path& nome,
               const std::function<void(std::string_view)>& acao);

// The most bytes a whole text may have, far above any real program, so that
// an endless device or pipe fails with EFBIG ("I/O error 27") before the
// memory runs out.
constexpr std::size_t kMaiorTexto = std::size_t{1} << 30;

// Every byte of nome, in one buffer, for a caller that keeps the whole text.
// Refuses what lerlinhas refuses, with the same codes, and a text longer than
// kMaiorTexto, before reading it when it is a regular file.
std::string lerconteudo(const std::filesystem::path& nome);
// The same into dados, which on a failure while reading holds the bytes read
// before it, as lerlinhas has delivered the lines before it; after a text too
// long it is empty.
void lerconteudo(const std::filesystem::path& nome, std::string& dados);

// Reads an open descriptor (standard input, say) into dados until its end or
// a Ctrl-Z, waiting while a non-blocking one has nothing yet; at most
// kMaiorTexto bytes.
void lerdescritor(int fd, std::string& dados);

// The text of a whole file's bytes: those before the first Ctrl-Z.
inline std::string_view textoantesdoctrlz(std::string_view bytes) noexcept {
  return bytes.substr(0, bytes.find(kCtrlZ));
}

// separarlinhas for a text that has no Ctrl-Z (textoantesdoctrlz's), which
// a caller that splits it again need not search again.
template <class F>
void partirlinhas(std::string_view texto, F&& acao) {
  const char* p = texto.data();
  const char* const fim = p + texto.size();
  BuscaCR busca(p, fim);
  for (;;) {
    const char* cr = busca.proximo();
    if (cr == nullptr) {
      acao(std::string_view(p, static_cast<std::size_t>(fim - p)));
      return;
    }
    acao(std::string_view(p, static_cast<std::size_t>(cr - p)));
    p = cr + 1;
    if (p < fim && *p == '\n') ++p;
    if (p == fim) return;
  }
}

// Splits the bytes of a whole text file into its lines by the rules of
// lerlinhas, calling acao(std::string_view) for each.
template <class F>
void separarlinhas(std::string_view bytes, F&& acao) {
  partirlinhas(textoantesdoctrlz(bytes), std::forward<F>(acao));
}

// How many lines partirlinhas delivers for a text without Ctrl-Z, without
// delivering them.
std::size_t contarpartes(std::string_view texto) noexcept;
// How many lines separarlinhas delivers for bytes.
inline std::size_t contarlinhas(std::string_view bytes) noexcept {
  return contarpartes(textoantesdoctrlz(bytes));
}

// Whether nome names an existing regular file (following symbolic links).
// A folder, FIFO or device is no file.
bool arquivoexiste(const std::filesystem::path& nome);

}  // namespace lumivara
