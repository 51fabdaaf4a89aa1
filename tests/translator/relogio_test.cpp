// relogiodosistema: the instant (SOURCE_DATE_EPOCH or now), the time zone and
// the LC_TIME formats, read from the environment on every call.
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "translator/relogio.h"
#include "util/literal1252.h"

using lumivara::operator""_cp;

namespace {

using lumivara::DataHora;
using lumivara::relogiodosistema;

constexpr std::array variaveis = {"SOURCE_DATE_EPOCH", "TZ",   "LC_ALL",
                                  "LC_TIME",           "LANG", "LOCPATH"};

// Sets the environment a case asks for and puts the test process's back.
class Relogio : public ::testing::Test {
 protected:
  void SetUp() override {
    for (std::size_t i = 0; i < variaveis.size(); ++i) {
      const char* v = std::getenv(variaveis[i]);
      if (v != nullptr) salvas_[i] = v;
      unsetenv(variaveis[i]);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < variaveis.size(); ++i) {
      if (salvas_[i]) {
        setenv(variaveis[i], salvas_[i]->c_str(), 1);
      } else {
        unsetenv(variaveis[i]);
      }
    }
    tzset();
  }
  // Each variable given as NAME=value; a missing one is unset.
  static void ambiente(const std::vector<std::string>& definicoes) {
    for (const char* v : variaveis) unsetenv(v);
    for (const std::string& d : definicoes) {
      auto igual = d.find('=');
      setenv(d.substr(0, igual).c_str(), d.substr(igual + 1).c_str(), 1);
    }
  }

  std::array<std::optional<std::string>, variaveis.size()> salvas_;
};

TEST_F(Relogio, LocaleCEmDiaMesAnoEVinteEQuatroHoras) {
  struct Caso {
    std::vector<std::string> ambiente;
    const char* data;
    const char* hora;
  };
  const Caso casos[] = {
      {{"SOURCE_DATE_EPOCH=983783742", "TZ=UTC", "LC_ALL=C"}, "05/03/2001", "09:15:42"},
      {{"SOURCE_DATE_EPOCH=0", "TZ=UTC", "LC_ALL=POSIX"}, "01/01/1970", "00:00:00"},
      {{"SOURCE_DATE_EPOCH=1700000000", "TZ=UTC", "LC_ALL=C"}, "14/11/2023", "22:13:20"},
      // The zone moves the date back over midnight.
      {{"SOURCE_DATE_EPOCH=983750400", "TZ=<-03>3", "LC_ALL=C"}, "04/03/2001", "21:00:00"},
      // LC_ALL before LC_TIME before LANG, empty values skipped.
      {{"SOURCE_DATE_EPOCH=983783742", "TZ=UTC", "LC_TIME=C", "LANG=pt_BR.UTF-8"},
       "05/03/2001",
       "09:15:42"},
      {{"SOURCE_DATE_EPOCH=983783742", "TZ=UTC", "LC_ALL=", "LC_TIME=", "LANG="},
       "05/03/2001",
       "09:15:42"},
      {{"SOURCE_DATE_EPOCH=983783742", "TZ=UTC"}, "05/03/2001", "09:15:42"},
      {{"SOURCE_DATE_EPOCH=983783742", "TZ=UTC", "LC_ALL=C.UTF-8"}, "05/03/2001", "09:15:42"},
      // A locale that is not installed leaves the process in C as well.
      {{"SOURCE_DATE_EPOCH=983783742", "TZ=UTC", "LC_ALL=xx_YY.UTF-8"}, "05/03/2001", "09:15:42"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(::testing::PrintToString(caso.ambiente));
    ambiente(caso.ambiente);
    DataHora agora = relogiodosistema()();
    EXPECT_EQ(agora.data, caso.data);
    EXPECT_EQ(agora.hora, caso.hora);
  }
}

// A value that is no whole decimal integer is ignored: the clock reads now.
TEST_F(Relogio, EpocaMalFormadaUsaAHoraAtual) {
  auto hoje = [] {
    std::time_t t = std::time(nullptr);
    std::tm partes{};
    gmtime_r(&t, &partes);
    char texto[16];
    std::strftime(texto, sizeof texto, "%d/%m/%Y", &partes);
    return std::string(texto);
  };
  for (const char* valor : {"", "12abc", " 5", "+5", "99999999999999999999999"}) {
    SCOPED_TRACE(valor);
    ambiente({std::string("SOURCE_DATE_EPOCH=") + valor, "TZ=UTC", "LC_ALL=C"});
    std::string antes = hoje();
    std::string data = relogiodosistema()().data;
    EXPECT_TRUE(data == antes || data == hoje()) << data;
  }
}

// Building a listing must not switch the whole process to the user's locale.
TEST_F(Relogio, NaoMudaOLocaleDoProcesso) {
  std::string antes = setlocale(LC_ALL, nullptr);
  ambiente({"SOURCE_DATE_EPOCH=983783742", "TZ=UTC", "LC_ALL=C.UTF-8"});
  relogiodosistema()();
  EXPECT_EQ(setlocale(LC_ALL, nullptr), antes);
}

// Regional formats, compiled with localedef into a private folder; skipped
// where localedef or the locale sources are not installed.
TEST_F(Relogio, FormatosRegionaisEmWindows1252) {
  struct Caso {
    const char* fonte;
    const char* conjunto;
    std::string_view data;
    const char* hora;
  };
  const Caso casos[] = {
      {"pt_BR", "UTF-8", "05/03/2001", "09:15:42"},
      {"en_US", "UTF-8", "03/05/2001", "09:15:42 AM"},
      // "mán" (Monday) has a Windows-1252 byte, whatever the locale's set.
      {"is_IS", "UTF-8", "mán  5.mar 2001"_cp, "09:15:42"},
      {"is_IS", "ISO-8859-1", "mán  5.mar 2001"_cp, "09:15:42"},
      // Hangul has none: each character becomes one '?'.
      {"ko_KR", "UTF-8", "2001? 03? 05?", "09? 15? 42?"},
  };
  // Kept in the build folder: compiling a locale takes a second or two.
  const std::filesystem::path pasta = LUMIVARA_LOCALES;
  std::filesystem::create_directories(pasta);
  int compilados = 0;
  for (const Caso& caso : casos) {
    std::string nome = std::string(caso.fonte) + "." + caso.conjunto;
    SCOPED_TRACE(nome);
    std::string comando = "localedef -i " + std::string(caso.fonte) + " -f " + caso.conjunto +
                          " '" + (pasta / nome).string() + "' >/dev/null 2>&1";
    if (!std::filesystem::exists(pasta / nome / "LC_TIME")) {
      (void)std::system(comando.c_str());  // warnings give a non-zero status
    }
    if (!std::filesystem::exists(pasta / nome / "LC_TIME")) continue;
    ++compilados;
    ambiente(
        {"SOURCE_DATE_EPOCH=983783742", "TZ=UTC", "LOCPATH=" + pasta.string(), "LC_ALL=" + nome});
    DataHora agora = relogiodosistema()();
    EXPECT_EQ(agora.data, caso.data);
    EXPECT_EQ(agora.hora, caso.hora);
  }
  if (compilados == 0) GTEST_SKIP() << "localedef or the locale sources are missing";
}

}  // namespace
