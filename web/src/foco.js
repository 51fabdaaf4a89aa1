// Where the focus goes when a dialog closes: back where the user was before
// it opened. The browser gives it back to the element that had it, but a
// dialog opened from a menu item had it on that item, which the menu hides as
// it runs the item, and the focus then falls to the page's body, from where
// a keyboard user must Tab back through the whole page. The page instead
// gives it to the last element that had it and can take it again: in the
// dialog still open below, or outside the menus.

// The elements that had the focus, the last one last.
const recentes = [];
const LEMBRADOS = 16;

document.addEventListener('focusin', (e) => {
  const i = recentes.indexOf(e.target);
  if (i >= 0) recentes.splice(i, 1);
  recentes.push(e.target);
  if (recentes.length > LEMBRADOS) recentes.shift();
});

// Whether the focus can be given to el now: in the page, shown, in no closed
// dialog and in no menu.
function podereceber(el) {
  return el.isConnected && el !== document.body && !el.closest('dialog:not([open]), .menus, [hidden]') &&
         el.getClientRects().length > 0;
}

// A dialog's close event does not bubble: it is seen on its way down.
document.addEventListener('close', (e) => {
  if (!(e.target instanceof HTMLDialogElement)) return;
  if (document.activeElement && podereceber(document.activeElement)) return;
  const volta = recentes.findLast(podereceber);
  volta?.focus({preventScroll: true});
}, true);
