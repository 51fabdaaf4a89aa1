// A step run as the student drives it: it watches the run's CanalDoPasso and
// decides, at each stop DOS reaches, whether DOS waits there (Próximo passo
// lets it go), goes on after a pause (Executar devagar) or goes on at once
// (Continuar). It counts how many times each program line ran, keeps the
// lines in the order they ran, and what the last ESCOLHA returned.
//
// A line that a jump enters in its middle has a stop there too: reached by
// falling through from the line's own start, it is the same visit and goes
// on at once; a line that jumps to itself stops each time round.
// The session starts no DOSBox and ends none: its owner does, so that the
// same session drives the workbench's window and a run without one.
#pragma once

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "translator/passoapasso.h"
#include "workbench/canaldopasso.h"

class QTimer;

class SessaoDoPasso : public QObject {
  Q_OBJECT

 public:
  enum class Ritmo { Passo, Devagar, Continuar };

  // What the last ESCOLHA returned.
  struct Escolha {
    std::size_t linha = 0;  // the program line of its CHOICE
    char tecla = 0;         // the key it stands for; 0 when ERRORLEVEL names none
    int errorlevel = 0;
  };

  // Prepares pasta as the channel of a new run of a program of `linhas`
  // lines, whose step build asks perguntas and stops at paradas, and starts
  // watching it, holding DOS at the first stop. Throws ErroES when pasta
  // cannot be prepared.
  SessaoDoPasso(std::filesystem::path pasta, std::size_t linhas,
                std::vector<lumivara::Pergunta> perguntas, std::vector<lumivara::Parada> paradas,
                QObject* parent = nullptr);

  // Lets the line DOS is held at run, and holds DOS at the next one.
  void passo();
  // From now on every line runs at once, to the end.
  void continuar();
  // From now on each line runs pausa milliseconds after it was reached; 0: at once.
  void devagar(int pausa);
  // Stops watching; what DOS does now is its owner's business.
  void parar();

  Ritmo ritmo() const noexcept { return ritmo_; }
  bool ativa() const noexcept { return ativa_; }
  // Whether DOS waits at a stop for passo().
  bool segurando() const noexcept { return segura_ != 0; }
  // Whether the batch file reached its end.
  bool terminada() const noexcept { return terminada_; }
  // The program line about to run, or that ran last; 0 before the first.
  std::size_t linha() const noexcept { return linha_; }
  // How many times each program line ran (line 1 first).
  const std::vector<std::size_t>& contagens() const noexcept { return contagens_; }
  // The program lines in the order they ran.
  const std::vector<std::size_t>& visitas() const noexcept { return visitas_; }
  int errorlevel() const noexcept { return errorlevel_; }
  const std::vector<std::string>& argumentos() const noexcept { return argumentos_; }
  const std::optional<Escolha>& escolha() const noexcept { return escolha_; }

  // Reads the channel now, as the session's timer does.
  void ler();

 signals:
  // DOS reached line (from 1): held there when segurando().
  void chegou(std::size_t linha);
  // The batch file ended.
  void terminou();

 private:
  void receber(const lumivara::Chegada& c);
  void liberar(std::uint32_t n);

  lumivara::CanalDoPasso canal_;
  std::vector<lumivara::Pergunta> perguntas_;
  std::vector<lumivara::Parada> paradas_;
  QTimer* leitura_;
  QTimer* pausa_;
  Ritmo ritmo_ = Ritmo::Passo;
  int pausams_ = 0;
  bool ativa_ = true;
  bool terminada_ = false;
  bool tudo_ = false;         // every stop is let go
  std::uint32_t segura_ = 0;  // the stop DOS waits at, 0 for none
  std::uint32_t ultima_ = 0;  // the last stop read
  std::size_t linha_ = 0;
  std::size_t anterior_ = 0;  // the line of the last stop read, fused ones too
  std::vector<std::size_t> contagens_;
  std::vector<std::size_t> visitas_;
  int errorlevel_ = 0;
  std::vector<std::string> argumentos_;
  std::optional<Escolha> escolha_;
};
