#include "util/formato.h"

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "util/arquivo.h"
#include "util/gravacao.h"
#include "util/literal1252.h"

namespace lumivara {
namespace {

namespace fs = std::filesystem;

constexpr Formato kCp1252CrLf{Codificacao::Cp1252, FimDeLinha::CrLf};
constexpr Formato kCp1252Lf{Codificacao::Cp1252, FimDeLinha::Lf};
constexpr Formato kUtf8CrLf{Codificacao::Utf8, FimDeLinha::CrLf};
constexpr Formato kUtf8Lf{Codificacao::Utf8, FimDeLinha::Lf};

std::string nome(const Formato& f) {
  return std::string(f.codificacao == Codificacao::Utf8 ? "UTF-8" : "Windows-1252") +
         (f.fimdelinha == FimDeLinha::Lf ? "/LF" : "/CR LF");
}

// A long ASCII run, so that the interesting byte lies past the first blocks
// that the scan takes at once.
const std::string longe(100, 'a');

TEST(Formato, Detectar) {
  struct Caso {
    std::string bytes;
    Formato formato;
  };
  const Caso casos[] = {
      {"", kCp1252CrLf},
      {"MOSTRAR a\r\nMOSTRAR b\r\n", kCp1252CrLf},
      {"MOSTRAR a\nMOSTRAR b\n", kCp1252Lf},
      {"OPÇÕES SN\n", kUtf8Lf},
      {"OPÇÕES SN\r\n", kUtf8CrLf},
      {"OPÇÕES SN\n"_cp, kCp1252Lf},
      {"OPÇÕES SN\r\n"_cp, kCp1252CrLf},
      // Windows-1252 that happens to be valid UTF-8 only in ASCII.
      {"MOSTRAR ola\r\n", kCp1252CrLf},
      {longe + "é", kUtf8CrLf},
      {longe + "é"_cp, kCp1252CrLf},
      {longe + "é" + longe + "é"_cp, kCp1252CrLf},
      {"\xE2\x86\x92 \xF0\x9F\x98\x80", kUtf8CrLf},  // UTF-8 even without Windows-1252 bytes
      // Any CR makes it CR LF; a lone LF then stays inside its line.
      {"a\nb\r", kCp1252CrLf},
      {"a\rb\n", kCp1252CrLf},
      // Bytes that are no UTF-8.
      {"é \xC3", kCp1252CrLf},              // cut short
      {"é \xC0\xAF", kCp1252CrLf},          // overlong
      {"é \xED\xA0\x80", kCp1252CrLf},      // surrogate
      {"é \xF4\x90\x80\x80", kCp1252CrLf},  // above U+10FFFF
      {"é \x80", kCp1252CrLf},              // lone continuation byte
      // Nothing from the first Ctrl-Z on is text.
      {"a\n\x1A\r", kCp1252Lf},
      {longe + "\n" + longe + "\x1A\r", kCp1252Lf},
      {"a\r\x1A\n", kCp1252CrLf},
      {"a\x1Aé", kCp1252CrLf},
      {"é\x1A\xFF", kUtf8CrLf},
      {longe + "\x1A" + "é", kCp1252CrLf},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(nome(detectarformato(c.bytes)), nome(c.formato)) << testing::PrintToString(c.bytes);
  }
}

// The scan goes by groups of bytes: what decides must count wherever it lies.
TEST(Formato, DetectarEmQualquerLugar) {
  for (std::size_t lugar = 0; lugar < 200; ++lugar) {
    SCOPED_TRACE(lugar);
    const std::string antes(lugar, 'a'), depois(200 - lugar, 'b');
    EXPECT_EQ(nome(detectarformato(antes + "é" + depois)), nome(kUtf8CrLf));
    EXPECT_EQ(nome(detectarformato(antes + "é"_cp + depois)), nome(kCp1252CrLf));
    EXPECT_EQ(nome(detectarformato(antes + "\x1Aé" + depois)), nome(kCp1252CrLf));
    EXPECT_EQ(nome(detectarformato("é" + antes + "\x1Aé"_cp + depois)), nome(kUtf8CrLf));
    EXPECT_EQ(nome(detectarformato("é" + antes + "é"_cp + depois)), nome(kCp1252CrLf));
    EXPECT_EQ(nome(detectarformato(antes + "\n" + depois)), nome(kCp1252Lf));
  }
}

TEST(Formato, DecodificarDaOTextoDoSistema) {
  struct Caso {
    std::string bytes;
    std::optional<Codificacao> pedida;
    std::string texto;
    Formato formato;
  };
  const Caso casos[] = {
      {"OPÇÕES SN\nVÁPARA FIM\n", {}, "OPÇÕES SN\rVÁPARA FIM\r"_cp, kUtf8Lf},
      {"OPÇÕES SN\r\nVÁPARA FIM\r\n", {}, "OPÇÕES SN\r\nVÁPARA FIM\r\n"_cp, kUtf8CrLf},
      {"a\nb\n\nc", {}, "a\rb\r\rc", kCp1252Lf},
      {longe + "\n" + longe + "é\n", {}, longe + "\r" + longe + "é\r"_cp, kUtf8Lf},
      // A lone LF in a CR LF text stays in its line.
      {"á\nb\r\nc\r\n", {}, "á\nb\r\nc\r\n"_cp, kUtf8CrLf},
      // The text ends at the first Ctrl-Z.
      {"a\nb\x1A\nc\xFF", {}, "a\rb", kCp1252Lf},
      {"é\n\x1A\xFF\n", {}, "é\r"_cp, kUtf8Lf},
      // The characters of the bytes 80 to 9F, and the C1 controls of the five
      // bytes the code page leaves undefined.
      {"\xE2\x82\xAC \xE2\x80\x9C\xC5\xA0\xE2\x80\x9D \xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D",
       {},
       "\x80 \x93\x8A\x94 \x81\x8D\x8F\x90\x9D",
       kUtf8CrLf},
      // Asked for, the encoding is not detected; the line end still is.
      {"olá\n", Codificacao::Cp1252, "olá\r", kCp1252Lf},
      {"ola\nfim", Codificacao::Utf8, "ola\rfim", kUtf8Lf},
      {"olá\r\n", Codificacao::Utf8, "olá\r\n"_cp, kUtf8CrLf},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    std::string bytes = c.bytes;
    EXPECT_EQ(nome(decodificar(bytes, c.pedida)), nome(c.formato));
    EXPECT_EQ(bytes, c.texto);
  }
}

// The system's own format is read where it lies: a large document costs no copy.
TEST(Formato, Windows1252ComCrLfFicaComoEsta) {
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes += "MOSTRAR linha \xE9 \xC3\r\n";
  const std::string copia = bytes;
  const char* const dados = bytes.data();
  EXPECT_EQ(nome(decodificar(bytes)), nome(kCp1252CrLf));
  EXPECT_EQ(bytes.data(), dados);
  EXPECT_TRUE(bytes == copia);
}

// A character without a Windows-1252 byte, or bytes that are no UTF-8 when
// UTF-8 is asked for: where, counted as a user counts in the file.
// A UTF-8 file that starts with a byte-order mark is read as UTF-8 without
// it, and its format keeps the mark for the save; read as Windows-1252, its
// bytes stay.
TEST(Formato, MarcaDeOrdemDosBytes) {
  const std::string marca = "\xEF\xBB\xBF";
  struct Caso {
    std::string bytes;
    std::optional<Codificacao> pedida;
    std::string texto;
    Formato formato;
  };
  const Caso casos[] = {
      {marca + "MOSTRAR Olá\n", {}, "MOSTRAR Olá\r"_cp, {Codificacao::Utf8, FimDeLinha::Lf, true}},
      {marca + "MOSTRAR a\r\n", {}, "MOSTRAR a\r\n", {Codificacao::Utf8, FimDeLinha::CrLf, true}},
      {marca, {}, "", {Codificacao::Utf8, FimDeLinha::CrLf, true}},
      {marca + "a\r\n", Codificacao::Utf8, "a\r\n", {Codificacao::Utf8, FimDeLinha::CrLf, true}},
      {marca + "a\r\n", Codificacao::Cp1252, marca + "a\r\n", kCp1252CrLf},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.bytes);
    std::string bytes = c.bytes;
    EXPECT_EQ(decodificar(bytes, c.pedida), c.formato);
    EXPECT_EQ(bytes, c.texto);
    if (!c.pedida) {
      EXPECT_EQ(detectarformato(c.bytes), c.formato);
    }
  }
  EXPECT_EQ(inicio({Codificacao::Utf8, FimDeLinha::Lf, true}), marca);
  EXPECT_EQ(inicio(kUtf8Lf), "");
}

// Where the text stops at a Ctrl-Z that more bytes follow, counted as the
// errors count: lines by the file's own line end, columns in characters.
TEST(Formato, CorteNoCtrlZ) {
  struct Caso {
    std::string bytes;
    std::optional<CorteNoCtrlZ> corte;
  };
  const Caso casos[] = {
      {"MOSTRAR a\r\n\x1AMOSTRAR depois\r\n", CorteNoCtrlZ{2, 1, 16}},
      {"MOSTRAR a\r\nab\x1A"
       "cd",
       CorteNoCtrlZ{2, 3, 2}},
      {"a\rb\rc\x1A\x1A", CorteNoCtrlZ{3, 2, 1}},
      {"um\ndois\x1Ax", CorteNoCtrlZ{2, 5, 1}},       // LF lines
      {"Olá é\x1Axy", CorteNoCtrlZ{1, 6, 2}},         // UTF-8: characters, not bytes
      {"\xEF\xBB\xBF\x1Axy", CorteNoCtrlZ{1, 1, 2}},  // the mark is no character
      {"MOSTRAR a\r\n\x1A", std::nullopt},            // the old end-of-file mark
      {"MOSTRAR a\r\n", std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.bytes);
    const std::optional<CorteNoCtrlZ> corte = cortenoctrlz(c.bytes);
    ASSERT_EQ(corte.has_value(), c.corte.has_value());
    if (!corte) continue;
    EXPECT_EQ(corte->linha, c.corte->linha);
    EXPECT_EQ(corte->coluna, c.corte->coluna);
    EXPECT_EQ(corte->depois, c.corte->depois);
  }
}

TEST(Formato, ErrosDizemLinhaEColuna) {
  struct Caso {
    const char* descricao;
    std::string bytes;
    std::optional<Codificacao> pedida;
    std::optional<char32_t> caractere;
    std::size_t linha, coluna;
    std::string mensagem;
  };
  const std::string seta = "Caractere (U+2192) sem código no Windows-1252"_cp;
  const Caso casos[] = {
      {"columns count characters", "MOSTRAR Olá \xE2\x86\x92 mundo\n", {}, 0x2192, 1, 13, seta},
      {"LF lines",
       "a\nb\n\xC3\xA9\xF0\x9F\x98\x80\n",
       {},
       0x1F600,
       3,
       2,
       "Caractere (U+1F600) sem código no Windows-1252"_cp},
      {"CR LF lines", "a\r\nb\r\nxy\xE2\x86\x92\r\n", {}, 0x2192, 3, 3, seta},
      {"a lone CR ends a line", "a\rb\r\xE2\x86\x92", {}, 0x2192, 3, 1, seta},
      {"a lone LF is a character of its line", "a\nb\xE2\x86\x92\r\n", {}, 0x2192, 1, 4, seta},
      {"...also first in the text", "\n\xE2\x86\x92\r\n", {}, 0x2192, 1, 2, seta},
      {"first character", "\xE2\x86\x92", {}, 0x2192, 1, 1, seta},
      {"a C1 control whose byte another character has",
       "\xC2\x80\n",
       {},
       0x80,
       1,
       1,
       "Caractere (U+0080) sem código no Windows-1252"_cp},
      // Only at the very start is it the file's mark; a second is text.
      {"a second byte-order mark",
       "\xEF\xBB\xBF\xEF\xBB\xBF"
       "a\n",
       {},
       0xFEFF,
       1,
       1,
       "Caractere (U+FEFF) sem código no Windows-1252"_cp},
      {"a byte-order mark inside the text",
       "MOSTRAR \xEF\xBB\xBF\n",
       {},
       0xFEFF,
       1,
       9,
       "Caractere (U+FEFF) sem código no Windows-1252"_cp},
      {"far into a long text",
       longe + "\n" + longe + "\xC3\xA9\xE2\x86\x92",
       {},
       0x2192,
       2,
       102,
       seta},
      {"no UTF-8, asked for", "ab\ncé d\n"_cp, Codificacao::Utf8, std::nullopt, 2, 2,
       "Byte E9 inválido em UTF-8"_cp},
      {"cut short, asked for", "ab\r\n\xC3\xA1\xE2\x86", Codificacao::Utf8, std::nullopt, 2, 2,
       "Byte E2 inválido em UTF-8"_cp},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.descricao);
    std::string bytes = c.bytes;
    try {
      decodificar(bytes, c.pedida);
      ADD_FAILURE() << "no error";
    } catch (const ErroFormato& e) {
      EXPECT_EQ(e.caractere(), c.caractere);
      EXPECT_EQ(e.linha(), c.linha);
      EXPECT_EQ(e.coluna(), c.coluna);
      EXPECT_EQ(e.what(), c.mensagem);
    }
  }
}

TEST(Formato, MensagemComOCaractere) {
  EXPECT_EQ(mensagemsemcodigoutf8(0x2192, true),
            "Caractere \"\xE2\x86\x92\" (U+2192) sem código no Windows-1252");
  EXPECT_EQ(mensagemsemcodigoutf8(0x1F600, true),
            "Caractere \"\xF0\x9F\x98\x80\" (U+1F600) sem código no Windows-1252");
  EXPECT_EQ(mensagemsemcodigoutf8(0x0378, false), "Caractere (U+0378) sem código no Windows-1252");
}

class FormatoEmArquivo : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modelo = ::testing::TempDir() + "lumivara-formato-XXXXXX";
    ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
    pasta_ = modelo;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(pasta_, ec);
  }

  // The bytes of a file written from lines of the system's text in formato.
  std::string gravar(const std::vector<std::string>& linhas, const Formato& formato) {
    const fs::path nome = pasta_ / "texto";
    gravartexto(
        nome,
        [&](const Linhaproduzida& linha) {
          std::string memoria;
          for (const std::string& l : linhas) linha(codificar(l, formato, memoria));
        },
        fimdelinha(formato));
    std::ifstream f(nome, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  fs::path pasta_;
};

// A text written in each format is read back as the same lines and the same
// format, and written again as the same bytes. Every byte of the code page
// but the line ends and Ctrl-Z goes through UTF-8 and back.
TEST_F(FormatoEmArquivo, CadaFormatoVaiEVolta) {
  std::string todos;
  for (int b = 1; b < 256; ++b) {
    if (b != '\r' && b != '\n' && b != 0x1A) todos += static_cast<char>(b);
  }
  const std::vector<std::string> linhas = {"OPÇÕES SN MENU"_cp, "", todos, "VÁPARA FIM"_cp};
  for (const Formato& formato : {kCp1252CrLf, kCp1252Lf, kUtf8CrLf, kUtf8Lf}) {
    SCOPED_TRACE(nome(formato));
    const std::string arquivo = gravar(linhas, formato);
    std::string bytes = arquivo;
    EXPECT_EQ(nome(decodificar(bytes)), nome(formato));
    std::vector<std::string> lidas;
    separarlinhas(bytes, [&](std::string_view l) { lidas.emplace_back(l); });
    EXPECT_EQ(lidas, linhas);
    EXPECT_TRUE(gravar(lidas, formato) == arquivo);
  }
  EXPECT_EQ(gravar({"a", "b"}, kUtf8Lf), "a\nb\n");
  EXPECT_EQ(gravar({"é"_cp}, kUtf8CrLf), "é\r\n");
}

}  // namespace
}  // namespace lumivara
