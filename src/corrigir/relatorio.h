// The reports of a grading, all in Portuguese and UTF-8: the terminal's
// (one line per student, then the totals), CSV (one row per student and
// case), JSON (everything), one self-contained HTML page for the class, and
// the two lines of a VPL evaluation for one student.
#pragma once

#include <string>

#include "corrigir/casos.h"
#include "corrigir/turma.h"

namespace lumivara {

std::string relatorioterminal(const Correcao& correcao, const Casos& casos);
std::string relatoriocsv(const Correcao& correcao, const Casos& casos);
std::string relatoriojson(const Correcao& correcao, const Casos& casos);
std::string relatoriohtml(const Correcao& correcao, const Casos& casos);
// "Grade :=>>" with the points of 0 to 10 and "Comment :=>>" lines.
std::string relatoriovpl(const Correcao& correcao, const Casos& casos);

// What a run's end was, for the reports.
std::string descricaodofim(Fim fim);

}  // namespace lumivara
