/*
 * Grades a class, from finding the programs to comparing them with one another. corrigir first
 * translates the entries on the calling thread, then lets worker threads run the student and case
 * pairs, and looks for near copies once the workers have been joined. A student's position is the
 * key that ties the results, listings, counters and similarity pairs together, so the order must
 * not change in between. What the workers update in common is guarded by one mutex, and the next
 * task comes from an atomic counter.
 */
#include "corrigir/turma.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>

#include "corrigir/comparacao.h"
#include "util/arquivo.h"
#include "util/cp1252.h"
#include "util/erro.h"
#include "util/formato.h"
#include "util/gravacao.h"
#include "util/literal1252.h"

namespace lumivara {
namespace {

std::string minusculas(std::string s) {
  for (char& c : s) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  return s;
}

bool programa(const std::filesystem::path& p) {
  const std::string ext = minusculas(p.extension().string());
  return ext == ".lum" || ext == ".clu";
}

// A program as the near-copy check sees it: each line upper case, without
// blanks and without its comment, empty lines left out.
std::vector<std::string> normalizado(std::string_view texto) {
  std::vector<std::string> linhas;
  partirlinhas(texto, [&](std::string_view l) {
    std::string s;
    std::size_t i = 0;
    while (i < l.size()) {
      const std::size_t fim = std::min(l.find(' ', i), l.size());
      const std::string_view palavra = l.substr(i, fim - i);
      // Only a "|" standing alone between blanks starts the comment: "x := 1 | nota" becomes
      // "X:=1".
      if (palavra == "|") break;
      for (char c : palavra) s += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
      i = fim + 1;
    }
    s.erase(std::remove(s.begin(), s.end(), '\t'), s.end());
    if (!s.empty()) linhas.push_back(std::move(s));
  });
  return linhas;
}

// 2 * the longest common run of lines / all the lines.
double proporcao(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  // Two empty programs would divide zero by zero; they count as unlike.
  if (a.empty() && b.empty()) return 0;
  // Two rows of the table are enough, since a cell needs only its left, upper and upper-left
  // neighbours. Column 0 stays 0 in both.
  std::vector<std::size_t> anterior(b.size() + 1), atual(b.size() + 1);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Common lines must come in the same order but need not be adjacent. With 3 and 5 lines, 3
      // of them common, the result is 2 * 3 / 8 = 0.75.
      atual[j] = a[i - 1] == b[j - 1] ? anterior[j - 1] + 1 : std::max(anterior[j], atual[j - 1]);
    }
    std::swap(anterior, atual);
  }
  // The last swap left the final row in anterior.
  return 2.0 * static_cast<double>(anterior[b.size()]) / static_cast<double>(a.size() + b.size());
}

}  // namespace

std::vector<Entrega> acharentregas(const std::vector<std::filesystem::path>& pastas) {
  std::vector<Entrega> entregas;
  for (const auto& pasta : pastas) {
    std::vector<std::filesystem::path> arquivos;
    std::error_code ec;
    // A file named directly is taken whatever its extension; the filter on .lum and .clu applies
    // to folders, whose subfolders are not entered.
    if (std::filesystem::is_regular_file(pasta, ec)) {
      arquivos.push_back(pasta);
    } else {
      for (const auto& e : std::filesystem::directory_iterator(pasta)) {
        if (e.is_regular_file() && programa(e.path())) arquivos.push_back(e.path());
      }
    }
    // A directory is listed in no fixed order; sorting keeps student positions, and so the
    // reports, the same from run to run.
    std::sort(arquivos.begin(), arquivos.end());
    for (const auto& p : arquivos) {
      Entrega e;
      e.programa = p;
      e.nome = p.filename().string();
      const std::string raiz = minusculas(p.stem().string());
      std::filesystem::path pai = p.parent_path();
      // A bare file name has an empty parent path, which cannot be listed.
      if (pai.empty()) pai = ".";
      for (const auto& a : std::filesystem::directory_iterator(pai, ec)) {
        // The help file is matched by stem without regard to case, so PROVA.AJU goes with
        // prova.lum.
        if (a.is_regular_file() && minusculas(a.path().extension().string()) == ".aju" &&
            minusculas(a.path().stem().string()) == raiz) {
          e.ajuda = a.path();
        }
      }
      entregas.push_back(std::move(e));
    }
  }
  return entregas;
}

// k counts from 1 to n, and n must be at least 1. Each entry falls in exactly one part: with n =
// 3, a remainder of 0 belongs to part 1.
std::vector<Entrega> parte(const std::vector<Entrega>& entregas, std::size_t k, std::size_t n) {
  std::vector<Entrega> minha;
  for (const Entrega& e : entregas) {
    // FNV-1a of the name: the same part on every machine, whoever else is in the class.
    std::uint64_t h = 14695981039346656037ull;
    // Taken as unsigned char, accented bytes hash alike whether or not char is signed.
    for (unsigned char c : e.nome) h = (h ^ c) * 1099511628211ull;
    if (h % n == k - 1) minha.push_back(e);
  }
  return minha;
}

Correcao corrigir(const std::vector<Entrega>& entregas, const Casos& casos, Executor& executor,
                  const Opcoes& opcoes) {
  Correcao correcao;
  std::vector<std::string> listagens;
  for (const Entrega& e : entregas) {
    ResultadoDoAluno r;
    r.entrega = e;
    r.lote = nomedolote(e.nome);
    // A listing is stored even when the translation fails, so that listagens keeps the same
    // positions as alunos.
    listagens.push_back(traduzirentrega(r, casos, opcoes.pagina));
    if (r.erro.empty()) r.casos.resize(casos.casos.size());
    correcao.alunos.push_back(std::move(r));
  }

  struct RodadaDoCaso {
    std::size_t aluno;
    std::size_t caso;
  };
  std::vector<RodadaDoCaso> tarefas;
  std::vector<std::size_t> restantes(entregas.size(), 0);
  for (std::size_t a = 0; a < correcao.alunos.size(); ++a) {
    if (!correcao.alunos[a].erro.empty()) continue;
    for (std::size_t c = 0; c < casos.casos.size(); ++c) tarefas.push_back({a, c});
    restantes[a] = casos.casos.size();
  }

  std::mutex trava;
  Andamento progresso;
  progresso.total = entregas.size();
  std::vector<bool> falhou(entregas.size(), false);
  for (std::size_t a = 0; a < correcao.alunos.size(); ++a) {
    // Students without a run, such as those whose translation failed, are counted now, because no
    // worker will reach them.
    if (restantes[a] == 0) {
      ++progresso.feitos;
      ++progresso.falhas;
    }
  }
  if (opcoes.progresso) opcoes.progresso(progresso);

  std::atomic<std::size_t> proxima{0};
  auto trabalhar = [&] {
    for (;;) {
      // The atomic increment gives each index to one worker only; an index past the end sends the
      // worker home.
      const std::size_t i = proxima++;
      if (i >= tarefas.size()) return;
      const RodadaDoCaso t = tarefas[i];
      const Caso& caso = casos.casos[t.caso];
      ResultadoDoAluno& aluno = correcao.alunos[t.aluno];
      Rodada rodada;
      // One folder per student and case, such as 2-3 for the second student's third case, keeps
      // parallel runs apart.
      rodada.pasta =
          opcoes.trabalho / (std::to_string(t.aluno + 1) + "-" + std::to_string(t.caso + 1));
      rodada.comando = aluno.lote + (caso.argumentos.empty() ? "" : " " + caso.argumentos);
      rodada.teclas = caso.teclas;
      rodada.prazo = caso.prazo;
      rodada.em850 = opcoes.pagina == PaginaDoLote::Dos850;
      ResultadoDoCaso resultado;
      std::string aviso;
      // An exception leaving a thread would end the whole program, so it becomes a failure of this
      // case and the other runs go on.
      try {
        prepararunidade(rodada.pasta / "c", aluno.entrega, aluno.lote, listagens[t.aluno], caso);
        ResultadoDaRodada rodou = executor.rodar(rodada);
        aviso = std::move(rodou.aviso);
        resultado = avaliarcaso(caso, rodou, rodada.pasta / "c");
      } catch (const std::exception& e) {
        resultado.falhas.push_back("não foi possível preparar a rodada: "_cp +
                                   std::string(e.what()));
      }
      std::error_code ec;
      // Done before taking the lock, so that a slow removal does not hold up the other workers; an
      // error here is ignored.
      std::filesystem::remove_all(rodada.pasta, ec);
      // Covers the results, the counters and the progress callback, whose calls from workers thus
      // come one at a time. falhou needs it even for different students, since vector<bool> packs
      // its flags into shared words.
      std::lock_guard guarda(trava);
      if (!aviso.empty()) correcao.aviso = std::move(aviso);
      aluno.casos[t.caso] = std::move(resultado);
      // A student counts as failed once, at the first failing case, which may be before all of the
      // student's cases are done.
      if (!aluno.casos[t.caso].passou && !falhou[t.aluno]) {
        falhou[t.aluno] = true;
        ++progresso.falhas;
      }
      if (--restantes[t.aluno] == 0) {
        ++progresso.feitos;
      }
      if (opcoes.progresso) opcoes.progresso(progresso);
    }
  };
  std::vector<std::thread> fios;
  // At least one worker starts, even with tarefas at 0.
  for (std::size_t n = 0; n < std::max<std::size_t>(1, opcoes.tarefas); ++n)
    fios.emplace_back(trabalhar);
  // The workers use this function's locals by reference, so they must end before it goes on.
  for (auto& f : fios) f.join();

  if (opcoes.semelhanca)
    correcao.semelhancas = semelhantes(correcao.alunos, opcoes.semelhancaminima);
  return correcao;
}

std::vector<Semelhanca> semelhantes(const std::vector<ResultadoDoAluno>& alunos, double minima) {
  std::vector<std::vector<std::string>> normais;
  for (const auto& a : alunos) normais.push_back(normalizado(a.programa));
  std::vector<Semelhanca> pares;
  for (std::size_t i = 0; i < alunos.size(); ++i) {
    // Starting at i + 1 compares each pair once and no program with itself.
    for (std::size_t j = i + 1; j < alunos.size(); ++j) {
      const double p = proporcao(normais[i], normais[j]);
      if (p >= minima) pares.push_back({i, j, p});
    }
  }
  // Most alike first; the stable sort leaves pairs of equal proportion in class order.
  std::stable_sort(pares.begin(), pares.end(),
                   [](const auto& x, const auto& y) { return x.proporcao > y.proporcao; });
  return pares;
}

}  // namespace lumivara
