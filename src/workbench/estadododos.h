// The window "Estado do DOS", beside the main window during a step run and
// after it: where the run is (held at a line, running slowly, ended), the
// controls of the run (Próximo passo, Continuar, Parar and the speed of
// Executar devagar), what the last ESCOLHA returned (its key and the
// ERRORLEVEL number that $SE $ESCOLHA compares, "this or more"), the
// arguments %1 to %9 as DOS has them, and the files on drive C as they
// change. The arguments to start the next run with are typed here too.
#pragma once

#include <QWidget>

#include <filesystem>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class SessaoDoPasso;

class TEstadoDoDos : public QWidget {
  Q_OBJECT

 public:
  explicit TEstadoDoDos(QWidget* parent = nullptr);

  // Shows where sessao is (none: no run yet) and the files under unidadec.
  void mostrar(const SessaoDoPasso* sessao, const std::filesystem::path& unidadec);
  // Shows the files under unidadec, as DOS names them.
  void mostrararquivos(const std::filesystem::path& unidadec);
  // The pause of Executar devagar chosen, in milliseconds for each line.
  int pausa() const;

  QLabel* situacao;
  QLineEdit* parametros;  // the arguments the next run gets
  QSlider* velocidade;    // from slow (left) to as fast as DOS goes (right)
  QLabel* porlinha;
  QPushButton* proximo;
  QPushButton* continuar;
  QPushButton* parar;
  QLabel* escolha;
  QLabel* errorlevel;
  QLabel* argumentos;
  QPlainTextEdit* arquivos;

 signals:
  // The speed changed: a run going slowly takes it at once.
  void velocidademudou(int pausa);
};
