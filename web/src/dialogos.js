// The page's messages and modal dialogs: a notice that goes away by itself,
// a dialog that resolves with the button that closed it, and the name asked
// for a download.

const $ = (id) => document.getElementById(id);

let tempodoaviso = 0;
// Shows texto in the notice line for a few seconds.
export function avisar(texto) {
  const aviso = $('aviso');
  aviso.textContent = texto;
  aviso.hidden = false;
  clearTimeout(tempodoaviso);
  tempodoaviso = setTimeout(() => { aviso.hidden = true; }, 6000);
}

// Enter in a dialog acts when the key comes up, not down: a dialog closed on
// the way down hands the focus back to an editor, which would then take the
// key's character (a line break over the selection).
for (const dialogo of document.querySelectorAll('dialog')) {
  let apertado = null;
  dialogo.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter' || !e.target.closest('form')) return;
    e.preventDefault();
    apertado = e.target;
  });
  dialogo.addEventListener('keyup', (e) => {
    if (e.key !== 'Enter' || apertado !== e.target) return;
    apertado = null;
    const botao = e.target.tagName === 'BUTTON' ? e.target : dialogo.querySelector('button[value="ok"]');
    if (e.target.tagName === 'INPUT' && !e.target.reportValidity()) return;
    botao?.click();
  });
}

// Shows a modal dialog and resolves with the value of the button that closed
// it ('cancelar' for Escape).
export function mostrar(dialogo) {
  return new Promise((resolver) => {
    dialogo.returnValue = 'cancelar';
    dialogo.addEventListener('close', () => resolver(dialogo.returnValue || 'cancelar'),
                             {once: true});
    dialogo.showModal();
  });
}

// A name for a download, asked in the page: null when cancelled.
export async function pedirnome(titulo, sugestao) {
  $('nome-titulo').textContent = titulo;
  $('nome-arquivo').value = sugestao;
  const resposta = await mostrar($('nome'));
  const nome = $('nome-arquivo').value.trim();
  return resposta === 'ok' && nome ? nome : null;
}
