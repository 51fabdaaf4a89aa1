// The project size dialog Ttam: two group boxes, each with one label, for the
// number of lines of the program text (`blinha`) and of the batch listing of
// the last build (`llinha`). The main window fills both labels just before
// showing it. The dialog has no buttons in its title bar and ignores Escape
// and the window manager's close: BitBtn1 is the only way out.
#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

class Ttam : public QDialog {
  Q_OBJECT

 public:
  explicit Ttam(QWidget* parent = nullptr);

  QGroupBox* GroupBox1;
  QLabel* blinha;
  QGroupBox* GroupBox2;
  QLabel* llinha;
  QPushButton* BitBtn1;

 public slots:
  // Escape and close requests end here; they leave the dialog open.
  void reject() override;

 protected:
  void showEvent(QShowEvent* evento) override;
};
