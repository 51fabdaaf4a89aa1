// The Criador de programas as a page: the program and its help text, the
// batch file they become (kept up to date while the user types), DOS running
// it, and the menus. Everything the user sees is Portuguese; every command
// has a button reachable from the keyboard.

import {Dos} from './dos.js';
import {lerdocumento, gravardocumento, PADRAO} from './documento.js';
import {paratexto, parabytes} from './cp1252.js';
import {
  carregartexto, colorir, criareditor, criarvisao, diagnosticar, marcarligadas, trocartexto,
} from './editores.js';
import {abrirarquivo, comextensao, salvararquivo, salvarcomdialogo} from './arquivos.js';
import {guardar, recuperar} from './guardado.js';
import {relogio} from './relogio.js';
import {Tradutor} from './tradutor.js';

const $ = (id) => document.getElementById(id);

// Milliseconds after the last keystroke before the batch view is refreshed:
// enough to take a burst of keys (a paste, a held key) as one change.
const ESPERA_DA_VISAO = 10;
// Milliseconds after the last change before the work is kept in the browser.
const ESPERA_DA_GUARDA = 400;

const PROGRAMA = {descricao: 'Código Lumivara (*.lum;*.clu)', extensoes: ['.lum', '.clu']};
const AJUDA = {descricao: 'Arquivos de ajuda do Lumivara (*.aju)', extensoes: ['.aju']};
const LOTE = {descricao: 'Arquivos de lote (*.bat)', extensoes: ['.bat']};
const QUALQUER = {descricao: 'Arquivos de texto', extensoes: ['.txt']};

const agora = relogio();

// The state of the work: texts' names, formats and whether they changed
// since they were last opened or saved; the files of drive C.
const trabalho = {
  nomes: {programa: '', ajuda: ''},
  formatos: {programa: PADRAO, ajuda: PADRAO},
  alterado: {programa: false, ajuda: false},
  arquivos: [],
};

let tradutor = null;
let ultima = null;  // the last translation for the view: {listagem, mapa} or {linha, mensagem, mapa}

// ---- Messages and dialogs

let tempodoaviso = 0;
function avisar(texto) {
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
function mostrar(dialogo) {
  return new Promise((resolver) => {
    dialogo.returnValue = 'cancelar';
    dialogo.addEventListener('close', () => resolver(dialogo.returnValue || 'cancelar'),
                             {once: true});
    dialogo.showModal();
  });
}

// The desktop's error box: a full stop after a message that ends in a
// character above '.'.
async function mostrarerro(mensagem, linha) {
  let texto = mensagem;
  if (texto.length > 0 && texto.charCodeAt(texto.length - 1) > 0x2E) texto += '.';
  if (linha) texto += `\nLinha ${linha}`;
  $('erro-texto').textContent = texto;
  await mostrar($('erro'));
}

// A name for a download, asked in the page: null when cancelled.
async function pedirnome(titulo, sugestao) {
  $('nome-titulo').textContent = titulo;
  $('nome-arquivo').value = sugestao;
  const resposta = await mostrar($('nome'));
  const nome = $('nome-arquivo').value.trim();
  return resposta === 'ok' && nome ? nome : null;
}

// ---- Editors

const ao = (qual) => ({
  mudar() {
    trabalho.alterado[qual] = true;
    document.body.dataset.emdia = 'nao';
    agendarvisao();
    agendarguarda();
  },
  selecionar(view) {
    if (qual === 'programa') ligarprograma(view);
  },
  recusar: avisar,
  rolar: qual === 'programa' ? () => queueMicrotask(colorirvisiveis) : undefined,
});

const programa = criareditor($('programa'), {
  rotulo: 'Programa', onde: 'no programa', classe: 'cm-programa', ao: ao('programa'),
});
const ajuda = criareditor($('ajuda'), {
  rotulo: 'Ajuda do seu programa', onde: 'na ajuda do programa', classe: 'cm-ajuda',
  ao: ao('ajuda'),
});
const lote = criarvisao($('lote'), {rotulo: 'Arquivo de lote', selecionar: ligarlote});
const dos = new Dos($('tela'));

function mostrarnomes() {
  $('nome-programa').textContent = trabalho.nomes.programa ? `(${trabalho.nomes.programa})` : '';
  $('nome-ajuda').textContent = trabalho.nomes.ajuda ? `(${trabalho.nomes.ajuda})` : '';
}

// The translator's input: the editor's lines, each ended by CR LF; the help
// text is none when its editor has no line.
const bytesdoprograma = () => parabytes(programa.state.doc.toString());
function bytesdaajuda() {
  const texto = ajuda.state.doc.toString();
  return texto === '' ? null : parabytes(texto);
}

// The listing's lines as the view shows them (a lone LF inside a line as ␊).
function textodolote(listagem) {
  const linhas = paratexto(listagem).split('\r\u240A');
  linhas.pop();
  return linhas.join('\n');
}

// ---- The batch view, kept up to date

let tempodavisao = 0;
function agendarvisao() {
  clearTimeout(tempodavisao);
  tempodavisao = setTimeout(atualizarvisao, ESPERA_DA_VISAO);
}

// The core's diagnostics as the editors' marks: {programa: [...], ajuda: [...]}.
function marcas(lista) {
  const resultado = {programa: [], ajuda: []};
  for (const d of lista) {
    const view = d.naajuda ? ajuda : programa;
    if (d.linha < 1 || d.linha > view.state.doc.lines) continue;
    const l = view.state.doc.line(d.linha);
    const de = Math.min(l.from + d.coluna - 1, l.to);
    (d.naajuda ? resultado.ajuda : resultado.programa).push({
      from: de, to: Math.min(de + d.tamanho, l.to), source: d.codigo, message: d.mensagem,
      severity: d.gravidade === 'erro' ? 'error' : 'warning',
    });
  }
  return resultado;
}

// Colours the program's lines in view (a line's colours depend on that
// line alone), so that a keystroke on a long program colours a screenful.
function colorirvisiveis() {
  if (!tradutor) return;
  const doc = programa.state.doc;
  const primeira = doc.lineAt(programa.viewport.from);
  const ultimalinha = doc.lineAt(programa.viewport.to);
  const spans = tradutor.colorir(parabytes(doc.sliceString(primeira.from, ultimalinha.to) + '\n'));
  colorir(programa, spans.map((c) => {
    const de = doc.line(primeira.number + c.linha - 1).from + c.coluna - 1;
    return {de, ate: de + c.tamanho, classe: c.classe};
  }));
}

// Milliseconds after the last change before the diagnostics are looked for:
// as a linter waits for a pause in the typing, so that the batch view keeps
// up with every key.
const ESPERA_DOS_DIAGNOSTICOS = 250;
let tempodosdiagnosticos = 0;

function marcardiagnosticos() {
  if (!tradutor) return;
  const bytes = bytesdoprograma();
  const {programa: diagnosticos, ajuda: daajuda} = marcas(tradutor.diagnosticar(bytes, bytesdaajuda()));
  const r = ultima;
  const linha = r && !r.listagem && r.linha && r.linha <= programa.state.doc.lines
    ? programa.state.doc.line(r.linha) : null;
  // The diagnostics explain most failures at their word; the others get a mark of their own.
  if (linha && !diagnosticos.some((d) => d.severity === 'error' && d.from >= linha.from && d.from <= linha.to)) {
    diagnosticos.push({
      from: linha.from, to: linha.to, severity: 'error', source: 'tradução',
      message: `${r.mensagem} (a tradução para nesta linha; o arquivo de lote mostrado é o da última tradução sem erro)`,
    });
  }
  diagnosticar(programa, diagnosticos);
  diagnosticar(ajuda, daajuda);
  // For tests: the view and the marks show the texts as they are now.
  document.body.dataset.emdia = 'sim';
}

function atualizarvisao() {
  if (!tradutor) return;
  const r = tradutor.traduzir(bytesdoprograma(), bytesdaajuda(), agora());
  ultima = r;
  const estado = $('estado-lote');
  colorirvisiveis();
  if (r.listagem) {
    trocartexto(lote, textodolote(r.listagem));
    estado.textContent = `${lote.state.doc.lines} linhas, ${r.listagem.length} bytes.`;
    estado.classList.remove('falha');
  } else {
    estado.textContent = '';
    const botao = document.createElement('button');
    botao.type = 'button';
    botao.textContent = r.linha ? `Erro na linha ${r.linha}: ${r.mensagem}` : `Erro: ${r.mensagem}`;
    botao.addEventListener('click', () => iraolinha(r.linha));
    estado.append(botao);
    estado.classList.add('falha');
  }
  ligarprograma(programa);
  // For tests and measures: how many times the view was made.
  document.body.dataset.traduzido = String(Number(document.body.dataset.traduzido || 0) + 1);
  clearTimeout(tempodosdiagnosticos);
  tempodosdiagnosticos = setTimeout(marcardiagnosticos, ESPERA_DOS_DIAGNOSTICOS);
}

// The batch lines of program line k (from 1), as [first, last] from 1, or null.
function linhasdolote(k) {
  const mapa = ultima?.mapa;
  if (!ultima?.listagem || !mapa || k >= mapa.length || mapa[k] <= mapa[k - 1]) return null;
  return [mapa[k - 1] + 1, mapa[k]];
}

function ligarprograma(view) {
  const k = view.state.doc.lineAt(view.state.selection.main.head).number;
  const faixa = linhasdolote(k);
  marcarligadas(lote, faixa ? [faixa] : [], true);
  marcarligadas(programa, [], false);
}

// The program line that made batch line j (from 1), or 0 for the header and end.
function linhadoprograma(j) {
  const mapa = ultima?.mapa;
  if (!mapa || mapa.length < 2 || j - 1 < mapa[0] || j - 1 >= mapa[mapa.length - 1]) return 0;
  let baixo = 1;
  let alto = mapa.length - 1;
  while (baixo < alto) {
    const meio = (baixo + alto) >> 1;
    if (mapa[meio] <= j - 1) baixo = meio + 1; else alto = meio;
  }
  return baixo;
}

function ligarlote(view) {
  const j = view.state.doc.lineAt(view.state.selection.main.head).number;
  const k = linhadoprograma(j);
  const faixa = k ? linhasdolote(k) : null;
  marcarligadas(lote, faixa ? [faixa] : [], false);
  marcarligadas(programa, k ? [[k, k]] : [], true);
}

// Puts the caret on a program line. After a dialog, the browser hands the
// focus back to the editor with the selection it had, and the editor reads
// that selection a moment later: the caret moves once that is done.
function iraolinha(linha) {
  if (!linha || linha > programa.state.doc.lines) return;
  programa.focus();
  requestAnimationFrame(() => setTimeout(() => {
    const l = programa.state.doc.line(Math.min(linha, programa.state.doc.lines));
    programa.dispatch({selection: {anchor: l.from}, scrollIntoView: true});
  }));
}

// ---- Keeping the work in the browser

let tempodaguarda = 0;
function agendarguarda() {
  clearTimeout(tempodaguarda);
  tempodaguarda = setTimeout(guardaragora, ESPERA_DA_GUARDA);
}

function guardaragora() {
  clearTimeout(tempodaguarda);
  guardar({
    programa: programa.state.doc.toString(),
    ajuda: ajuda.state.doc.toString(),
    nomes: trabalho.nomes,
    formatos: trabalho.formatos,
    alterado: trabalho.alterado,
    arquivos: trabalho.arquivos,
  }).catch((e) => avisar(`O navegador não guardou o trabalho: ${e.message}`));
}

async function restaurar() {
  let guardado;
  try {
    guardado = await recuperar();
  } catch {
    return;
  }
  // Text typed while the browser was still reading its record wins.
  if (!guardado || programa.state.doc.length > 0 || ajuda.state.doc.length > 0) return;
  carregartexto(programa, guardado.programa ?? '');
  carregartexto(ajuda, guardado.ajuda ?? '');
  Object.assign(trabalho.nomes, guardado.nomes);
  Object.assign(trabalho.formatos, guardado.formatos);
  Object.assign(trabalho.alterado, guardado.alterado);
  trabalho.arquivos = guardado.arquivos ?? [];
  tradutor?.definirarquivos(trabalho.arquivos);
  mostrarnomes();
}

// ---- Documents

// The save question before a text is replaced: true to go on. Asked only
// when the program has changes no file holds.
async function podetrocar() {
  if (!trabalho.alterado.programa) return true;
  const resposta = await mostrar($('pergunta'));
  if (resposta === 'cancelar') return false;
  if (resposta === 'nao') return true;
  return salvarprograma();
}

async function salvartexto(qual, tipo, extensao) {
  const view = qual === 'programa' ? programa : ajuda;
  let nome = trabalho.nomes[qual] || `programa${extensao}`;
  if (!salvarcomdialogo()) {
    nome = await pedirnome(qual === 'programa' ? 'Salvar Código Lumivara' : 'Salvar ajuda Lumivara',
                           nome);
    if (nome === null) return false;
    nome = comextensao(nome, extensao, tipo);
  }
  const bytes = gravardocumento(view.state.doc.toString(), trabalho.formatos[qual]);
  try {
    const gravado = await salvararquivo(nome, bytes, tipo);
    if (gravado === null) return false;
    trabalho.nomes[qual] = gravado;
  } catch (e) {
    await mostrarerro(`Não foi possível gravar o arquivo: ${e.message}`);
    return false;
  }
  trabalho.alterado[qual] = false;
  mostrarnomes();
  guardaragora();
  return true;
}

const salvarprograma = () => salvartexto('programa', PROGRAMA, '.lum');
const salvarajuda = () => salvartexto('ajuda', AJUDA, '.aju');

// Puts a document's bytes in an editor, or says why it cannot.
async function carregar(qual, nome, bytes) {
  let documento;
  try {
    documento = lerdocumento(bytes);
  } catch (e) {
    await mostrarerro(`${nome}: ${e.message}`);
    return false;
  }
  const view = qual === 'programa' ? programa : ajuda;
  carregartexto(view, documento.texto, ao(qual));
  trabalho.nomes[qual] = nome;
  trabalho.formatos[qual] = documento.formato;
  trabalho.alterado[qual] = false;
  mostrarnomes();
  guardaragora();
  return true;
}

async function abrir(qual) {
  const tipo = qual === 'programa' ? PROGRAMA : AJUDA;
  const arquivo = await abrirarquivo(tipo);
  if (!arquivo || !(await podetrocar())) return;
  if (await carregar(qual, arquivo.nome, arquivo.bytes)) {
    (qual === 'programa' ? programa : ajuda).focus();
  }
}

async function novo() {
  if (!(await podetrocar())) return;
  carregartexto(programa, '', ao('programa'));
  trabalho.nomes.programa = '';
  trabalho.formatos.programa = PADRAO;
  trabalho.alterado.programa = false;
  mostrarnomes();
  guardaragora();
  programa.focus();
}

async function baixarlote() {
  const r = tradutor.traduzir(bytesdoprograma(), bytesdaajuda(), agora());
  if (!r.listagem) {
    await mostrarerro(r.mensagem, r.linha);
    iraolinha(r.linha);
    return;
  }
  const base = (trabalho.nomes.programa || 'programa').replace(/\.(lum|clu)$/i, '');
  let nome = `${base.toUpperCase()}.BAT`;
  if (!salvarcomdialogo()) {
    nome = await pedirnome('Salvar Arquivo Executável', nome);
    if (nome === null) return;
    nome = comextensao(nome, '.bat', LOTE);
  }
  try {
    await salvararquivo(nome, r.listagem, LOTE);
  } catch (e) {
    await mostrarerro(`Não foi possível gravar o arquivo: ${e.message}`);
  }
}

// ---- Drive C

// A DOS name for a file: upper case, eight letters and three of extension.
function nomedos(nome) {
  const limpo = nome.toUpperCase().replace(/[^A-Z0-9._-]/g, '_');
  const ponto = limpo.lastIndexOf('.');
  const base = (ponto < 0 ? limpo : limpo.slice(0, ponto)).replaceAll('.', '_').slice(0, 8) || 'ARQUIVO';
  const extensao = ponto < 0 ? '' : limpo.slice(ponto + 1).slice(0, 3);
  return extensao ? `${base}.${extensao}` : base;
}

function definirarquivos(arquivos) {
  trabalho.arquivos = arquivos;
  tradutor?.definirarquivos(arquivos);
  mostrardisco();
  agendarvisao();
  guardaragora();
}

function acrescentararquivo(nome, bytes) {
  const dos8 = nomedos(nome);
  definirarquivos([...trabalho.arquivos.filter((a) => a.nome !== dos8), {nome: dos8, bytes}]);
  return dos8;
}

function mostrardisco() {
  const lista = $('disco-lista');
  lista.replaceChildren();
  if (trabalho.arquivos.length === 0) {
    const li = document.createElement('li');
    li.textContent = 'Nenhum arquivo além de PROJETO.BAT.';
    lista.append(li);
  }
  for (const a of trabalho.arquivos) {
    const li = document.createElement('li');
    const nome = document.createElement('span');
    nome.textContent = `C:\\WINDOWS\\${a.nome} (${a.bytes.length} bytes)`;
    const remover = document.createElement('button');
    remover.type = 'button';
    remover.textContent = `Remover ${a.nome}`;
    remover.addEventListener('click', () => {
      definirarquivos(trabalho.arquivos.filter((b) => b !== a));
      $('disco-acrescentar').focus();
    });
    li.append(nome, remover);
    lista.append(li);
  }
}

$('disco-acrescentar').addEventListener('click', async () => {
  const arquivo = await abrirarquivo(QUALQUER);
  if (arquivo) avisar(`${acrescentararquivo(arquivo.nome, arquivo.bytes)} está no disco C.`);
});

// ---- Running in DOS

async function executar() {
  if (!tradutor) return;
  const r = tradutor.traduzir(bytesdoprograma(), bytesdaajuda(), agora(), true);
  if (!r.listagem) {
    await mostrarerro(r.mensagem, r.linha);
    iraolinha(r.linha);
    return;
  }
  const estado = $('estado-dos');
  estado.textContent = 'Iniciando o DOS...';
  try {
    await dos.iniciar(r.listagem, trabalho.arquivos);
  } catch (e) {
    estado.textContent = `O DOS não pôde começar: ${e.message}`;
    return;
  }
  estado.textContent = 'C:\\WINDOWS\\PROJETO.BAT rodando. Clique na tela do DOS para digitar.';
  $('parar').disabled = false;
  $('tela').focus();
}

async function parar() {
  await dos.parar();
  $('parar').disabled = true;
  $('estado-dos').textContent = 'O DOS parou. Aperte Executar para rodar de novo.';
}

$('executar').addEventListener('click', executar);
$('parar').addEventListener('click', parar);

// ---- Examples and help

let exemplos = [];

async function abrirexemplo(exemplo) {
  if (!(await podetrocar())) return;
  const buscar = async (nome) => new Uint8Array(await (await fetch(`exemplos/${nome}`)).arrayBuffer());
  try {
    await carregar('programa', exemplo.programa, await buscar(exemplo.programa));
    if (exemplo.ajuda) {
      await carregar('ajuda', exemplo.ajuda, await buscar(exemplo.ajuda));
    } else {
      carregartexto(ajuda, '', ao('ajuda'));
      trabalho.alterado.ajuda = false;
    }
    for (const apoio of exemplo.apoios) acrescentararquivo(apoio, await buscar(apoio));
  } catch (e) {
    await mostrarerro(`O exemplo não pôde ser aberto: ${e.message}`);
    return;
  }
  programa.focus();
}

async function mostrarajuda() {
  const pre = $('documento-texto');
  if (!pre.textContent) {
    try {
      pre.textContent = await (await fetch('ajuda-lumivara.txt')).text();
    } catch (e) {
      pre.textContent = `A ajuda não pôde ser aberta: ${e.message}`;
    }
  }
  const mostrado = mostrar($('documento'));
  pre.focus();
  await mostrado;
}

// ---- Menus, from a table: [menu, [[item, key, action] or null for a line]]

const MENUS = [
  ['Arquivo', [
    ['Novo', '', novo],
    ['Abrir...', 'Ctrl+O', () => abrir('programa')],
    ['Abrir ajuda...', '', () => abrir('ajuda')],
    ['Salvar como...', 'Ctrl+S', salvarprograma],
    ['Salvar ajuda como...', 'Ctrl+Shift+S', salvarajuda],
    null,
    ['Baixar .BAT', 'Ctrl+E', baixarlote],
    ['Arquivos do disco C...', '', () => { mostrardisco(); mostrar($('disco')); }],
  ]],
  ['Exemplos', []],
  ['Projeto', [
    ['Executar', 'F5', executar],
    ['Parar', 'Shift+F5', parar],
  ]],
  ['Ajuda', [
    ['Ajuda', 'F1', mostrarajuda],
    ['Sobre', '', () => mostrar($('sobre'))],
  ]],
];

const ATALHOS = new Map();

function fecharmenus(exceto) {
  for (const m of document.querySelectorAll('.menu')) {
    if (m === exceto) continue;
    m.querySelector('ul').hidden = true;
    m.querySelector(':scope > button').setAttribute('aria-expanded', 'false');
  }
}

function criarmenu(nome, itens) {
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
    fecharmenus(menu);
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
  lista.addEventListener('keydown', (e) => {
    const o = opcoes();
    const i = o.indexOf(document.activeElement);
    const menus = [...document.querySelectorAll('.menu > button')];
    const j = menus.indexOf(botao);
    if (e.key === 'ArrowDown') o[(i + 1) % o.length].focus();
    else if (e.key === 'ArrowUp') o[(i - 1 + o.length) % o.length].focus();
    else if (e.key === 'Home') o[0].focus();
    else if (e.key === 'End') o[o.length - 1].focus();
    else if (e.key === 'Escape') { fechar(); botao.focus(); } else if (e.key === 'ArrowRight' || e.key === 'ArrowLeft') {
      const outro = menus[(j + (e.key === 'ArrowRight' ? 1 : menus.length - 1)) % menus.length];
      fechar();
      outro.click();
    } else if (e.key === 'Tab') fechar();
    else return;
    if (e.key !== 'Tab') e.preventDefault();
  });

  const acrescentar = (item) => {
    const li = document.createElement('li');
    li.setAttribute('role', 'none');
    if (item === null) {
      li.className = 'separador';
      lista.append(li);
      return;
    }
    const [rotulo, tecla, acao] = item;
    const b = document.createElement('button');
    b.type = 'button';
    b.setAttribute('role', 'menuitem');
    const texto = document.createElement('span');
    texto.textContent = rotulo;
    b.append(texto);
    if (tecla) {
      const k = document.createElement('kbd');
      k.textContent = tecla;
      b.append(k);
      b.setAttribute('aria-keyshortcuts', tecla.replace('Ctrl', 'Control'));
      ATALHOS.set(tecla, acao);
    }
    b.addEventListener('click', () => {
      fechar();
      acao();
    });
    li.append(b);
    lista.append(li);
  };
  itens.forEach(acrescentar);
  menu.acrescentar = acrescentar;
  return menu;
}

const menus = new Map(MENUS.map(([nome, itens]) => [nome, criarmenu(nome, itens)]));
$('menus').append(...menus.values());
document.addEventListener('click', (e) => {
  if (!e.target.closest('.menu')) fecharmenus();
});

function tecla(e) {
  const partes = [];
  if (e.ctrlKey || e.metaKey) partes.push('Ctrl');
  if (e.shiftKey) partes.push('Shift');
  if (e.altKey) partes.push('Alt');
  partes.push(e.key.length === 1 ? e.key.toUpperCase() : e.key);
  return partes.join('+');
}

document.addEventListener('keydown', (e) => {
  // DOS takes its own keys (F5 included) while its screen has the focus;
  // Shift+F5 still stops it.
  const nome = tecla(e);
  if (e.target === $('tela') && dos.rodando && nome !== 'Shift+F5') return;
  const acao = ATALHOS.get(nome);
  if (!acao || document.querySelector('dialog[open]')) return;
  e.preventDefault();
  acao();
});

// ---- Start

const pertodofim = () => trabalho.alterado.programa || trabalho.alterado.ajuda;
window.addEventListener('beforeunload', (e) => {
  guardaragora();
  if (pertodofim()) {
    e.preventDefault();
    e.returnValue = '';
  }
});
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') guardaragora();
});

function mostrarrelogio() {
  const {data, hora} = agora();
  $('relogio').textContent = `${data} ${hora}`;
}
mostrarrelogio();
setInterval(mostrarrelogio, 1000);

async function carregarexemplos() {
  try {
    exemplos = await (await fetch('exemplos/indice.json')).json();
  } catch {
    exemplos = [];
  }
  const menu = menus.get('Exemplos');
  for (const exemplo of exemplos) {
    menu.acrescentar([exemplo.programa, '', () => abrirexemplo(exemplo)]);
  }
}

// Milliseconds from the start of the page's load to the editor taking keys
// and to the translator loaded.
const medidas = {editor: 0, tradutor: 0};

async function iniciar() {
  programa.focus();
  document.body.dataset.pronto = 'editor';
  medidas.editor = performance.now();
  const restaurado = restaurar();
  carregarexemplos();
  try {
    tradutor = await Tradutor.carregar();
  } catch (e) {
    $('estado-lote').textContent = `O tradutor não pôde ser carregado: ${e.message}`;
    return;
  }
  await restaurado;
  tradutor.definirarquivos(trabalho.arquivos);
  // What was restored counts as the work it was: its changed marks stay.
  atualizarvisao();
  document.body.dataset.pronto = 'tradutor';
  medidas.tradutor = performance.now();
}

iniciar();

// For tests and the curious: the page's parts.
globalThis.lumivara = {programa, ajuda, lote, dos, trabalho, medidas};
