// The questions the workbench asks in message boxes. Their buttons carry
// Portuguese texts of their own, so a box reads the same whether or not Qt's
// translations are installed; tests still find a button by its standard role.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace lumivara {

// A question with Sim, Não and Cancelar: caption "Pergunta", no icon, Sim the
// default; Escape and the box's close button count as Cancelar. Returns
// QMessageBox::Yes, No or Cancel.
int perguntar(QWidget* dono, const QString& texto, const QString& nome);

// Asks before the file arquivo is replaced, as a save dialog of the platform
// does: its title, a warning, Sim and Não with Não the default. True for Sim.
bool confirmarsubstituicao(QWidget* dono, const QString& titulo, const QString& arquivo);

// Asks before a save that changes more of a file than its text shows (see
// MudancasAoSalvar): caption "Pergunta", a warning, the changes under texto,
// Sim and Não with Não the default. True for Sim.
bool confirmarmudancas(QWidget* dono, const QString& texto, const QString& mudancas);

// Tells, once a file is open, what saving it back would change: an
// information box "aviso" with OK, the changes under texto.
void avisarmudancas(QWidget* dono, const QString& texto, const QString& mudancas);

}  // namespace lumivara
