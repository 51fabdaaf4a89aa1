// The run window TForm2: after "&Executar F5" has written the batch file it
// shows one object for that file (the file's icon and name) under the label
// "Duplo-clique ali para executar:". A double-click starts the file outside
// the workbench without waiting for it (lancador.h says how); a right-click
// offers "Executar" and "Editar". The object takes the focus when the window
// opens, so that the keyboard runs the file too: Enter and the context menu
// key start it as a double-click does. Each run replaces the object. While
// the DOSBox the object started runs, running again brings that DOSBox's
// window forward (janeladefora.h) instead of starting a second one, and says
// so when its window cannot be found.
#pragma once

#include <QDialog>
#include <QFrame>

#include <filesystem>

#include "translator/paginadolote.h"
#include "workbench/janeladefora.h"

class QAction;
class QLabel;
class QMenu;

// The container of the linked file; empty until the first run.
class TObjetoLote : public QFrame {
  Q_OBJECT

 public:
  explicit TObjetoLote(QWidget* parent = nullptr);

  // Drops any earlier object and holds arquivo, written in code page pagina.
  void ligar(const std::filesystem::path& arquivo,
             lumivara::PaginaDoLote pagina = lumivara::PaginaDoLote::Windows1252);
  bool vazio() const { return arquivo_.empty(); }
  const std::filesystem::path& arquivo() const { return arquivo_; }
  lumivara::PaginaDoLote pagina() const { return pagina_; }
  // The name shown under the icon.
  QString nome() const;

  // The object's verbs, also offered by the right-click menu.
  QAction* Executar;
  QAction* Editar;

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void mouseDoubleClickEvent(QMouseEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  void contextMenuEvent(QContextMenuEvent* evento) override;

 private:
  void executar();
  void editar();

  // A box of the run window, objectName nome.
  void avisar(const QString& texto, const QString& nome);

  std::filesystem::path arquivo_;
  lumivara::PaginaDoLote pagina_ = lumivara::PaginaDoLote::Windows1252;
  QMenu* menu_;
  // The DOSBox the object started last, and its window's class.
  lumivara::ProcessoDeFora processo_;
  QString classe_;
};

class TForm2 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  QLabel* Label1;
  TObjetoLote* OleContainer1;

 protected:
  void showEvent(QShowEvent* evento) override;
};
