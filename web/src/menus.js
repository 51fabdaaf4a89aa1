// The page's menu bar, made from a table as the desktop's: each menu a button
// that opens its list of items, each item a button with its action and, when
// it has one, its key (shown beside it and taken anywhere in the page). The
// keyboard moves as in a desktop menu: the arrows within a menu and to the
// next, Home and End, Escape back to the menu's button, Tab out.

// [menu, [[item, key, action, marcado, descricao] or null for a line]]: see
// criarmenus; an item with marcado (a function) is checkable, checked when it
// gives true; one with descricao shows it under its name.

function fecharmenus(pai, exceto) {
  for (const m of pai.querySelectorAll('.menu')) {
    if (m === exceto) continue;
    m.querySelector('ul').hidden = true;
    m.querySelector(':scope > button').setAttribute('aria-expanded', 'false');
  }
}

function criarmenu(pai, nome, itens, atalhos) {
  const menu = document.createElement('div');
  menu.className = 'menu';
  const botao = document.createElement('button');
  botao.type = 'button';
  botao.textContent = nome;
  botao.setAttribute('aria-haspopup', 'menu');
  botao.setAttribute('aria-expanded', 'false');
  const lista = document.createElement('ul');
  lista.setAttribute('role', 'menu');
  lista.setAttribute('aria-label', nome);
  lista.hidden = true;
  menu.append(botao, lista);

  const opcoes = () => [...lista.querySelectorAll('button')];
  const abrirmenu = (foco) => {
    fecharmenus(pai, menu);
    lista.hidden = false;
    botao.setAttribute('aria-expanded', 'true');
    const o = opcoes();
    o[foco === 'ultimo' ? o.length - 1 : 0]?.focus();
  };
  const fechar = () => {
    lista.hidden = true;
    botao.setAttribute('aria-expanded', 'false');
  };
  botao.addEventListener('click', () => (lista.hidden ? abrirmenu() : fechar()));
  botao.addEventListener('keydown', (e) => {
    if (e.key === 'ArrowDown') { e.preventDefault(); abrirmenu(); }
    if (e.key === 'ArrowUp') { e.preventDefault(); abrirmenu('ultimo'); }
  });

  // The keys inside an open menu: where the focus goes for each.
  const teclas = {
    ArrowDown: (o, i) => o[(i + 1) % o.length].focus(),
    ArrowUp: (o, i) => o[(i - 1 + o.length) % o.length].focus(),
    Home: (o) => o[0].focus(),
    End: (o) => o[o.length - 1].focus(),
    Escape: () => { fechar(); botao.focus(); },
    ArrowRight: () => vizinho(1),
    ArrowLeft: () => vizinho(-1),
  };
  const vizinho = (passo) => {
    const menus = [...pai.querySelectorAll('.menu > button')];
    const outro = menus[(menus.indexOf(botao) + passo + menus.length) % menus.length];
    fechar();
    outro.click();
  };
  lista.addEventListener('keydown', (e) => {
    if (e.key === 'Tab') {
      fechar();
      return;
    }
    const acao = teclas[e.key];
    if (!acao) return;
    const o = opcoes();
    acao(o, o.indexOf(document.activeElement));
    e.preventDefault();
  });

  const acrescentar = (item) => {
    const li = document.createElement('li');
    li.setAttribute('role', 'none');
    if (item === null) {
      li.className = 'separador';
      lista.append(li);
      return;
    }
    const [rotulo, tecla, acao, marcado, descricao] = item;
    const b = document.createElement('button');
    b.type = 'button';
    b.setAttribute('role', marcado ? 'menuitemcheckbox' : 'menuitem');
    const marcar = () => marcado && b.setAttribute('aria-checked', String(marcado()));
    marcar();
    const texto = document.createElement('span');
    texto.textContent = rotulo;
    b.append(texto);
    if (descricao) {
      const d = document.createElement('small');
      d.className = 'descricao';
      d.textContent = descricao;
      b.append(d);
    }
    if (tecla) {
      const k = document.createElement('kbd');
      k.textContent = tecla;
      b.append(k);
      b.setAttribute('aria-keyshortcuts', tecla.replace('Ctrl', 'Control'));
      atalhos.set(tecla, () => {
        acao();
        marcar();
      });
    }
    b.addEventListener('click', () => {
      fechar();
      acao();
      marcar();
    });
    li.append(b);
    lista.append(li);
  };
  itens.forEach(acrescentar);
  return {elemento: menu, acrescentar};
}

// A key event's name as the menus write keys: "Ctrl+Shift+S", "F5".
export function nomedatecla(e) {
  const partes = [];
  if (e.ctrlKey || e.metaKey) partes.push('Ctrl');
  if (e.shiftKey) partes.push('Shift');
  if (e.altKey) partes.push('Alt');
  partes.push(e.key.length === 1 ? e.key.toUpperCase() : e.key);
  return partes.join('+');
}

// Builds the menus of tabela in pai. Gives {acrescentar(menu, item)} to add
// an item to a menu later, and atalho(nome), the action of a key's name.
export function criarmenus(pai, tabela) {
  const atalhos = new Map();
  const menus = new Map(tabela.map(([nome, itens]) => [nome, criarmenu(pai, nome, itens, atalhos)]));
  pai.append(...[...menus.values()].map((m) => m.elemento));
  document.addEventListener('click', (e) => {
    if (!e.target.closest('.menu')) fecharmenus(pai);
  });
  return {
    acrescentar: (menu, item) => menus.get(menu).acrescentar(item),
    atalho: (nome) => atalhos.get(nome),
  };
}
