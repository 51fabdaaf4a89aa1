// What the batch view tells a screen reader. Its state line (N linhas, M
// bytes, or the failure) changes with every key, so it is no live region: a
// screen reader would read it after each one. Instead, after a pause in the
// typing (when the program's diagnostics come, at the end of the linter's
// pause), the page says the state once each time it changes between made and
// failed, or from one failure to another: "Erro na linha 3: ...", or that the
// batch file is made again with its size. The line stays on the page to read
// on demand.

import {setDiagnosticsEffect} from '@codemirror/lint';
import {ViewPlugin} from '@codemirror/view';

// regiao: the polite live region; estado(): the batch view's state as
// {chave, texto} (or null before the first translation), chave 'feito' for
// any batch file made and the same for the same failure. Read, not made:
// the state is that of the translation the diagnostics were found with.
// Nothing is said while the batch file is made, as when the page opens.
export function anunciodolote(regiao, estado) {
  let dita = 'feito';
  return ViewPlugin.define(() => ({
    update(u) {
      if (!u.transactions.some((tr) => tr.effects.some((e) => e.is(setDiagnosticsEffect)))) return;
      const agora = estado();
      if (!agora || agora.chave === dita) return;
      dita = agora.chave;
      regiao.textContent = agora.texto;
    },
  }));
}
