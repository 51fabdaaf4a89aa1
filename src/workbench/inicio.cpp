#include "workbench/inicio.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QTranslator>

#include "workbench/ajuda.h"
#include "workbench/executar.h"
#include "workbench/aparencia.h"
#include "workbench/caixadeerro.h"
#include "workbench/principal.h"
#include "workbench/sobre.h"
#include "workbench/tamanho.h"
#include "workbench/traducao.h"

Bancada::Bancada() = default;
Bancada::~Bancada() = default;

std::unique_ptr<Bancada> iniciar() {
  // The title is the application's name; no display name is set, since Qt
  // would append that to every window caption.
  QCoreApplication::setApplicationName(lumivara::titulodaaplicacao());
  QGuiApplication::setDesktopFileName(QStringLiteral("lumivara"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("lumivara")));
  lumivara::prepararfontes();

  auto bancada = std::make_unique<Bancada>();
  bancada->traducao = std::make_unique<QTranslator>();
  if (lumivara::carregartraducao(*bancada->traducao, QLocale()))
    QCoreApplication::installTranslator(bancada->traducao.get());
  bancada->Form1 = std::make_unique<TForm1>();
  bancada->Form2 = std::make_unique<TForm2>();
  bancada->Form3 = std::make_unique<TForm3>();
  bancada->AboutBox = std::make_unique<TAboutBox>();
  bancada->tam = std::make_unique<Ttam>();
  bancada->Form1->definirjanelas(bancada->Form2.get(), bancada->Form3.get(),
                                 bancada->AboutBox.get(), bancada->tam.get());
  bancada->Form1->show();
  return bancada;
}
