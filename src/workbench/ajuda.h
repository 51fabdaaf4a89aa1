// The help window TForm3: the help object, an icon labelled "Ajuda", and a
// label pointing at it. A double-click on the object writes the help document
// that ships inside the program (the Qt resource ":/ajuda-lumivara.txt") to a
// file of the user's own and opens that file in the system's program for text
// files. The document is written afresh on every opening, so an edited or
// damaged copy never stands in for it.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QString>

#include <functional>

class QLabel;

// The help object: draws the icon with "Ajuda" under it and opens the help
// document on a double-click (or Enter or Space while it has the focus).
class TObjetoAjuda : public QFrame {
  Q_OBJECT

 public:
  explicit TObjetoAjuda(QWidget* parent = nullptr);

  // Writes the document out and hands its file to TForm3::abridor. Throws
  // ErroBancada when the file cannot be written or opened.
  void abrir();

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void mouseDoubleClickEvent(QMouseEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
};

class TForm3 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* parent = nullptr);

  TObjetoAjuda* OleContainer1;
  QLabel* Label1;

  // Opens a text file in the system's program for text files: the program
  // named in $LUMIVARA_ABRIDOR (split as QProcess::splitCommand does, the
  // file's path added as last argument), otherwise the desktop's handler.
  // Throws ErroBancada when nothing opens it. Tests replace it.
  static std::function<void(const QString& arquivo)> abridor;
  static void abrirnosistema(const QString& arquivo);

  // Writes the help document to the user's data folder and returns its path.
  static QString gravardocumento();

 protected:
  void showEvent(QShowEvent* evento) override;
};
