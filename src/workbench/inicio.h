// Start-up of the workbench. The five windows are created once, in a fixed
// order, and live until the program ends; only the main window is shown.
// Every later action is a menu command of the main window.
#pragma once

#include <memory>

class QTranslator;
class TAboutBox;
class TForm1;
class TForm2;
class TForm3;
class Ttam;

struct Bancada {
  Bancada();
  ~Bancada();

  // Destroyed in the reverse order of creation; Qt's own texts outlive the windows.
  std::unique_ptr<QTranslator> traducao;
  std::unique_ptr<TForm1> Form1;
  std::unique_ptr<TForm2> Form2;
  std::unique_ptr<TForm3> Form3;
  std::unique_ptr<TAboutBox> AboutBox;
  std::unique_ptr<Ttam> tam;
};

// Names the application, installs Qt's own texts (Yes, No, Cancel) in the
// user's language, or in Portuguese (Brazil), creates the five windows and shows
// the main one. The generator is seeded and the application object exists
// before.
std::unique_ptr<Bancada> iniciar();
