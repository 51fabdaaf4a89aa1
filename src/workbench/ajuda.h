// The help window TForm3: the help object, an icon labelled "Ajuda", and a
// label pointing at it. A double-click on the object (or Enter or Space while
// it has the focus) closes the window and asks, through documento(), for the
// help document, which the main window shows in a window of its own
// (TDocumentoAjuda), so that no other program is needed to read it.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QString>

class QLabel;

// The help object: draws the icon with "Ajuda" under it and asks for the help
// document on a double-click (or Enter or Space while it has the focus).
class TObjetoAjuda : public QFrame {
  Q_OBJECT

 public:
  explicit TObjetoAjuda(QWidget* parent = nullptr);

  // Asks for the document.
  void abrir();

 signals:
  void aberto();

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

 signals:
  // The help document is asked for; the window has closed.
  void documento();

 protected:
  void showEvent(QShowEvent* evento) override;
};
