// Projeto › Conferir com casos...: the student runs the program in the
// editors against a teacher's cases file before handing it in, with the
// grader lumivara-corrigir runs, and reads the same per-case report the
// teacher will read: each case passed or failed, with the keys, what was
// expected and what the screen showed side by side. The runs take seconds
// each, so they go on a thread of their own and the window stays usable.
#pragma once

#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "corrigir/executor.h"
#include "translator/paginadolote.h"

// What is checked: the program's text and its help (Windows-1252, lines
// ended by CR LF), the name it would be handed in as, and the folder of its
// other files (empty: none).
struct Entregue {
  std::string programa;
  std::string ajuda;
  std::string nome = "programa.lum";
  std::filesystem::path pasta;
  lumivara::PaginaDoLote pagina = lumivara::PaginaDoLote::Windows1252;
};

class TConferir : public QWidget {
  Q_OBJECT

 public:
  // executor makes the runs' executor (DOSBox by default), on the thread.
  explicit TConferir(QWidget* parent = nullptr,
                     std::function<std::unique_ptr<lumivara::Executor>()> executor = {});
  ~TConferir() override;

  // Grades entregue against the cases file casos; the report replaces the
  // text when done (the signal pronto). A grading under way is not doubled.
  void conferir(const std::filesystem::path& casos, Entregue entregue);
  bool conferindo() const noexcept { return conferindo_; }

  QTextBrowser* relatorio;
  QPushButton* escolher;  // picks a cases file and grades with it

  // What the window grades when escolher is clicked.
  std::function<Entregue()> entregue;

 signals:
  void pronto();

 private:
  void mostrar(const QString& html);

  std::function<std::unique_ptr<lumivara::Executor>()> executor_;
  std::thread trabalho_;
  bool conferindo_ = false;
};
