// The line under a program or help editor that says, while the editor has
// the focus, how the keyboard leaves it: there Tab inserts a tab, as on the
// desktop, and Esc and then Tab goes on to the next part of the page. The
// line is one of CodeMirror's panels, shown by the style only while its
// editor has the focus, and it is the editor's description for a screen
// reader, which reads it as the editor is reached.

import {EditorView, showPanel} from '@codemirror/view';

export const DICA_DO_TAB = 'Tab insere uma tabulação. Para sair do quadro pelo teclado, aperte Esc e depois Tab.';

let editores = 0;

export function dicadotab() {
  const id = `dica-do-tab-${++editores}`;
  return [
    showPanel.of(() => {
      const dom = document.createElement('div');
      dom.className = 'cm-dica-do-tab';
      dom.id = id;
      dom.textContent = DICA_DO_TAB;
      return {dom, top: false};
    }),
    EditorView.contentAttributes.of({'aria-describedby': id}),
  ];
}
