/*
 * Rebuilds the text a DOS run showed from the capture log and, if needed, from the emulator's
 * memory. LeitorDaTela takes the log record by record and remembers its offset, so the growing log
 * can be handed to it again and again; finished lines collect in completas_ while the cursor's
 * line waits in pendente_. Rows found by lertextonamemoria pass through the same row logic by way
 * of acrescentarmemoria. The snapshot from tela() can then be recoded by de850, and telaparautf8
 * makes its lines printable.
 */
#include "corrigir/tela.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "util/cp1252.h"
#include "util/cp850.h"

namespace lumivara {
namespace {

// The capture's tall screen (captura.asm): rows of 80 characters and their
// colours, and the signature written right below the last row.
constexpr std::size_t kLinhas = 204;
// 80 cells of two bytes, the character and then its colour.
constexpr std::size_t kBytesDaLinha = 160;
constexpr std::string_view kAssinatura = "Lumivara:tela:01";

// Takes the even bytes, which are the characters, and skips the colours; a zero cell counts as a
// blank.
std::string linhadatela(std::string_view linha) {
  std::string texto;
  for (std::size_t i = 0; i < linha.size(); i += 2) texto += linha[i] == '\0' ? ' ' : linha[i];
  // In a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
  // erased and the line comes out empty.
  texto.erase(texto.find_last_not_of(' ') + 1);
  return texto;
}

// Code page 437 as DOSBox's screen draws it: the glyphs of the control bytes
// too, since a byte put on the screen shows as its glyph.
constexpr std::array<char16_t, 256> kGlifos437 = {
    u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
    u' ',      u'!',      u'"',      u'#',      u'$',      u'%',      u'&',      u'\'',
    u'(',      u')',      u'*',      u'+',      u',',      u'-',      u'.',      u'/',
    u'0',      u'1',      u'2',      u'3',      u'4',      u'5',      u'6',      u'7',
    u'8',      u'9',      u':',      u';',      u'<',      u'=',      u'>',      u'?',
    u'@',      u'A',      u'B',      u'C',      u'D',      u'E',      u'F',      u'G',
    u'H',      u'I',      u'J',      u'K',      u'L',      u'M',      u'N',      u'O',
    u'P',      u'Q',      u'R',      u'S',      u'T',      u'U',      u'V',      u'W',
    u'X',      u'Y',      u'Z',      u'[',      u'\\',     u']',      u'^',      u'_',
    u'`',      u'a',      u'b',      u'c',      u'd',      u'e',      u'f',      u'g',
    u'h',      u'i',      u'j',      u'k',      u'l',      u'm',      u'n',      u'o',
    u'p',      u'q',      u'r',      u's',      u't',      u'u',      u'v',      u'w',
    u'x',      u'y',      u'z',      u'{',      u'|',      u'}',      u'~',      u'\u2302',
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0',
};

}  // namespace

// A record that is not whole yet returns true with lido_ still at its start, so the next call
// reads it again from the longer log. False means an unknown record type or a row beyond the tall
// screen; the lines read before that stay.
bool LeitorDaTela::ler(std::string_view dados) {
  while (lido_ < dados.size()) {
    const std::string_view resto = dados.substr(lido_);
    switch (resto[0]) {
      case 'H': {
        if (resto.size() < 3) return true;
        const auto linha = static_cast<unsigned char>(resto[2]);
        if (linha >= kLinhas) return false;
        // The record's row counts from 0 and its rows run from the top down to it: row 4 means 5
        // rows, 800 bytes, and a record of 803 with its header.
        const std::size_t n = (linha + 1) * kBytesDaLinha;
        if (resto.size() < 3 + n) return true;
        linhas(resto.substr(3, n), linha + 1, true);
        // With the cursor on the last row the screen may have scrolled, so rows may have gone
        // unseen.
        perdeu_ = perdeu_ || linha + 1 == kLinhas;
        lido_ += 3 + n;
        break;
      }
      case 'C':
        // Nothing after a clear can continue the line before it, so a pending line is closed here.
        // The mark is the index of the first line shown afterwards: with 3 finished lines it is 3.
        if (!pendente_.empty()) completas_.push_back(pendente_);
        pendente_.clear();
        haependente_ = false;
        limpezas_.push_back(completas_.size());
        ++lido_;
        break;
      case 'W':
        esperou_ = true;
        ++lido_;
        break;
      case 'F':
        if (resto.size() < 2) return true;
        terminou_ = true;
        lido_ += 2;
        break;
      default: return false;
    }
  }
  return true;
}

// Row 0 goes on with the line the cursor was on at the last record; the last
// row is the cursor's, which may go on.
void LeitorDaTela::linhas(std::string_view rows, std::size_t n, bool ultimaincompleta) {
  for (std::size_t i = 0; i < n; ++i) {
    std::string linha = linhadatela(rows.substr(i * kBytesDaLinha, kBytesDaLinha));
    // Row 0 replaces the pending line instead of following it, so text already recorded is not
    // doubled: with "A" pending, the rows "AB" and "C" finish "AB" and leave "C" pending.
    if (i > 0) {
      completas_.push_back(std::move(pendente_));
    }
    pendente_ = std::move(linha);
    haependente_ = true;
  }
  if (!ultimaincompleta && haependente_) {
    completas_.push_back(std::move(pendente_));
    pendente_.clear();
    haependente_ = false;
  }
}

// Call it after ler has taken the log, since row 0 replaces the line left pending there. Blank
// rows at the bottom are dropped, which makes the last row with text the pending one.
void LeitorDaTela::acrescentarmemoria(std::string_view tela) {
  std::size_t n = std::min(tela.size() / kBytesDaLinha, kLinhas);
  while (n > 0 && linhadatela(tela.substr((n - 1) * kBytesDaLinha, kBytesDaLinha)).empty()) --n;
  // A blank screen leaves the pending line as it was.
  if (n == 0) return;
  // The cursor below the last row of text: at the bottom, the screen may have scrolled.
  perdeu_ = perdeu_ || n + 1 >= kLinhas;
  linhas(tela, n, true);
}

// A finished run counts as Terminou even if it waited for a key earlier. PassouDoPrazo is never
// set here, as no record tells of it. An empty pending line is left out, so a mark in limpezas may
// equal the number of lines, when nothing was shown after the clear.
Tela LeitorDaTela::tela() const {
  Tela t;
  t.linhas = completas_;
  if (!pendente_.empty()) t.linhas.push_back(pendente_);
  t.limpezas = limpezas_;
  t.perdeu = perdeu_;
  t.fim = terminou_ ? Fim::Terminou : esperou_ ? Fim::EsperouTecla : Fim::NaoRodou;
  return t;
}

// Searches the process's writable mappings one by one through /proc and stops at the first that
// holds the screen. The result is raw cells, characters and colours, as acrescentarmemoria expects
// them.
std::string lertextonamemoria(pid_t pid) {
  std::string padrao;
  for (char c : kAssinatura) {
    padrao += c;
    // In text memory a colour byte follows each character, here 7, so the signature is searched
    // for in that form and a plain copy of the string does not match.
    padrao += '\x07';
  }
  const std::string base = "/proc/" + std::to_string(pid);
  std::ifstream mapas(base + "/maps");
  std::FILE* memoria = std::fopen((base + "/mem").c_str(), "rb");
  if (memoria == nullptr) return {};
  std::string linha;
  std::string texto;
  std::string bloco;
  while (texto.empty() && std::getline(mapas, linha)) {
    unsigned long inicio = 0;
    unsigned long fim = 0;
    char permissoes[5] = {};
    if (std::sscanf(linha.c_str(), "%lx-%lx %4s", &inicio, &fim, permissoes) != 3) continue;
    if (permissoes[0] != 'r' || permissoes[1] != 'w') continue;
    bloco.resize(fim - inicio);
    if (fseeko(memoria, static_cast<off_t>(inicio), SEEK_SET) != 0) continue;
    // A mapping may be readable only in part; cutting the block to what was read keeps the search
    // off leftover bytes.
    bloco.resize(std::fread(bloco.data(), 1, bloco.size(), memoria));
    const std::size_t onde = bloco.find(padrao);
    // The signature follows the last row, so the screen is the 204 * 160 = 32640 bytes before it.
    // A match with less in front of it cannot be the screen.
    if (onde != std::string::npos && onde >= kLinhas * kBytesDaLinha) {
      texto = bloco.substr(onde - kLinhas * kBytesDaLinha, kLinhas * kBytesDaLinha);
    }
  }
  std::fclose(memoria);
  return texto;
}

// The table is the inverse of paracp850, built once by converting each Windows-1252 byte that has
// an 850 code: Ç is 0xC7 there and 0x80 in 850, so entry 0x80 becomes 0xC7. Apply it once per
// screen, since a second pass would take converted bytes for 850 codes.
void de850(Tela& tela) {
  static const std::array<char, 256> tabela = [] {
    std::array<char, 256> t{};
    for (unsigned b = 0; b < 256; ++b) t[b] = b < 0x80 ? static_cast<char>(b) : '?';
    for (unsigned b = 0x80; b < 256; ++b) {
      if (!temcodigo850(static_cast<unsigned char>(b))) continue;
      char c = static_cast<char>(b);
      paracp850(std::span<char>(&c, 1));
      t[static_cast<unsigned char>(c)] = static_cast<char>(b);
    }
    return t;
  }();
  for (std::string& l : tela.linhas) {
    for (char& c : l) c = tabela[static_cast<unsigned char>(c)];
  }
  tela.em850 = true;
}

std::string telaparautf8(std::string_view linha, bool em850) {
  std::string s;
  for (char c : linha) {
    // For an 850 screen the bytes from 0x80 on must already have gone through de850. Lower bytes
    // still use the glyph table, so control bytes show as their glyphs. The cast matters where
    // char is signed, as these bytes would be negative.
    if (em850 && static_cast<unsigned char>(c) >= 0x80) {
      acrescentarutf8(s, std::string_view(&c, 1));
      continue;
    }
    const char32_t u = kGlifos437[static_cast<unsigned char>(c)];
    poremutf8(s, static_cast<char32_t>(u));
  }
  return s;
}

}  // namespace lumivara
