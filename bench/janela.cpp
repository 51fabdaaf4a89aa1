// The reference of the start-up figure: a bare Qt window showing one
// QPlainTextEdit, ending as soon as the event loop is idle after showing it.
#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTimer>

int main(int argc, char* argv[]) {
  QApplication aplicacao(argc, argv);
  QMainWindow janela;
  janela.setCentralWidget(new QPlainTextEdit(&janela));
  janela.show();
  QTimer::singleShot(0, &aplicacao, &QCoreApplication::quit);
  return aplicacao.exec();
}
