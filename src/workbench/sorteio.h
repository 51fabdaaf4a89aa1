// The random draw of the document commands. The save of the question ("Deseja
// salvar as alterações?") gives the program ".lum" or ".clu" at random, as the
// workbench always has: both are program files, and users have both, so the
// draw is kept rather than "fixed" to one extension.
#pragma once

namespace lumivara {

// Seeds the generator of sortearbit from the clock; called once at start-up.
void semeargerador();
// 0 or 1 with equal chance.
int sortearbit();

}  // namespace lumivara
