// Qt's own texts (the buttons of its dialogs, its file dialog, the context
// menus of its text boxes) in the user's language, from the translations
// Debian installs with Qt. The workbench speaks Portuguese (Brazil), so that
// is the language when the user's has no translation: a C or English-less
// locale must not leave a beginner with English buttons.
#pragma once

class QLocale;
class QTranslator;

namespace lumivara {

// Loads into tradutor Qt's texts for local, else for Portuguese (Brazil).
// False when neither is installed.
bool carregartraducao(QTranslator& tradutor, const QLocale& local);

}  // namespace lumivara
