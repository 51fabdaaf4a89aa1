// Grading one program, piece by piece, as a class's grading and the page's
// Conferir do it alike: the program translated as F5 translates it, with the
// diagnostics of lumivara-compilar; the drive C and the capture's drive Y of
// each run; and each case's result, from what the run showed and what it
// left on drive C. The results of a student and of a class, which the
// reports read, are here too.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "corrigir/casos.h"
#include "corrigir/executor.h"
#include "corrigir/tela.h"
#include "translator/diagnosticos.h"
#include "translator/paginadolote.h"

namespace lumivara {

// One student's program.
struct Entrega {
  std::filesystem::path programa;
  std::optional<std::filesystem::path> ajuda;  // the help text of the same name
  std::string nome;                            // the file's name, as the report shows it (UTF-8)
};

struct ResultadoDoCaso {
  bool passou = false;
  double pontos = 0;
  std::vector<std::string> falhas;  // why not, in Portuguese (Windows-1252)
  Tela tela;
  double segundos = 0;
};

struct ResultadoDoAluno {
  Entrega entrega;
  std::string lote;      // the 8.3 name it ran under
  std::string programa;  // the program's text (Windows-1252)
  std::vector<Diagnostico> diagnosticos;
  std::string erro;  // why it was not run (a failed translation, a TEXTO outside), Windows-1252
  std::vector<ResultadoDoCaso> casos;  // one per case, in order; empty when not run
  double pontos() const;
  std::size_t aprovados() const;
  std::size_t avisos() const;
};

struct Semelhanca {
  std::size_t a = 0;  // indices into the results
  std::size_t b = 0;
  double proporcao = 0;  // 0 to 1
};

struct Correcao {
  std::vector<ResultadoDoAluno> alunos;
  std::vector<Semelhanca> semelhancas;
  std::string aviso;  // why DOSBox ran unconfined, if it did (Windows-1252)
};

// The 8.3 name DOS runs a program's batch file under: its name's letters and
// digits, without accents, upper case, at most eight ("MARIACLA.BAT").
std::string nomedolote(std::string_view nome);

// The listing of r's program (r.entrega), or none with the reason in r.erro;
// the program's text and diagnostics go in r. TEXTO reads only inside the
// program's folder and the case's files.
std::string traduzirentrega(ResultadoDoAluno& r, const Casos& casos, PaginaDoLote pagina);

// Puts on drive C (the folder c) the program's other files, the case's files
// and the listing as lote.
void prepararunidade(const std::filesystem::path& c, const Entrega& entrega,
                     const std::string& lote, const std::string& listagem, const Caso& caso);

// Puts the capture's files in rodada.pasta / "y": the program, the keys and
// the batch file that runs rodada.comando; with nolugar, the host reads the
// log on drive Y, where it is written, instead of moving it out of DOS's reach.
void prepararcaptura(const Rodada& rodada, bool nolugar = false);

// The result of a case from its run and its drive C (the folder c) after it.
ResultadoDoCaso avaliarcaso(const Caso& caso, const ResultadoDaRodada& rodada,
                            const std::filesystem::path& c);

}  // namespace lumivara
