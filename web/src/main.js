// The Criador de programas as a page: the program and its help text, the
// batch file they become (kept up to date while the user types), DOS running
// it, and the menus. Everything the user sees is Portuguese; every command
// has a button reachable from the keyboard.

import {Guia} from './ajudadapagina.js';
import {anunciodolote} from './anunciodolote.js';
import {abrirarquivo, abrirarquivos, comextensao, salvararquivo, salvarcomdialogo} from './arquivos.js';
import {ligarconferencia} from './conferir.js';
import {mensagemsemcodigo, parabytes} from './cp1252.js';
import {avisar, mostrar, pedirnome} from './dialogos.js';
import {lerdocumento, gravardocumento, PADRAO} from './documento.js';
import {Dos} from './dos.js';
import {
  carregartexto, criareditor, criarvisao, EditorView, marcarpasso, pedircores, pedirrevisao,
} from './editores.js';
import {guardar, Posse, recuperar} from './guardado.js';
import {criarmenus, nomedatecla} from './menus.js';
import './foco.js';
import {CONTINUAR, DEVAGAR, PASSO, Passos} from './passos.js';
import {relogio} from './relogio.js';
import {responderaodos} from './respostas.js';
import {Tradutor} from './tradutor.js';
import {VisaoDoLote} from './visaodolote.js';

const $ = (id) => document.getElementById(id);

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
  // Executar and Baixar .BAT write code page 850, and DOS runs with it and
  // the Brazilian keyboard, unless the user turned it off (kept by the browser).
  acentos: localStorage.getItem('lumivara-acentos') !== 'nao',
};

let tradutor = null;
let carregado = null;  // the promise of the translator

// ---- Messages

// The desktop's error box, its text as the core writes it: the message, with
// a full stop where the desktop puts one, and the line under it. Before the
// core has loaded (or if it could not), the message alone.
async function mostrarerro(mensagem, linha = 0, explicacao = '') {
  await carregado?.catch(() => null);
  const texto = tradutor ? tradutor.textodoerro(mensagem, linha)
                         : `${mensagem}${linha ? `\nLinha ${linha}` : ''}`;
  // A "veja a seção N" of the explanation opens the help there.
  guia.preencher($('erro-texto'), explicacao ? `${texto}\n\n${explicacao}` : texto, tradutor);
  await mostrar($('erro'));
}

// A failed translation's error box, with the Portuguese explanation of the
// diagnostic that marks its line, when one does, under the desktop's text.
async function mostrarfalha(r) {
  const doc = programa.state.doc;
  const linha = r.linha && r.linha <= doc.lines ? doc.line(r.linha) : null;
  const explicacao = linha && diagnosticos().programa.find((d) =>
    d.severity === 'error' && d.source !== 'tradução' && d.from >= linha.from && d.from <= linha.to);
  await mostrarerro(r.mensagem, r.linha, explicacao?.message ?? '');
}

// ---- Editors and the batch view

// Which change of the texts or of drive C the diagnostics shown are of, in
// each editor; the page is up to date when both are of the last.
const revisao = {geracao: 0, pedida: {programa: -1, ajuda: -1}, feita: {programa: -1, ajuda: -1}};

function mudou() {
  ++revisao.geracao;
  document.body.dataset.emdia = 'nao';
}

const ao = (qual) => ({
  mudar() {
    trabalho.alterado[qual] = true;
    mudou();
    // The other editor's diagnostics read this text too.
    pedirrevisao(qual === 'programa' ? ajuda : programa);
    visao.agendar();
    agendarguarda();
  },
  selecionar() {
    if (qual === 'programa') visao.ligarprograma();
    // Where the cursor is comes back after a reload.
    agendarguarda();
  },
  recusar: (mensagem) => avisar(`${mensagem}.`),
  revisado() {
    revisao.feita[qual] = revisao.pedida[qual];
    // For tests: the view and the marks show the texts as they are now.
    if (revisao.feita.programa === revisao.geracao && revisao.feita.ajuda === revisao.geracao) {
      document.body.dataset.emdia = 'sim';
    }
  },
});

// The core's diagnostics of both texts, as the editors' marks: {programa:
// [...], ajuda: [...]}; kept for the texts and files they were found for,
// as each editor's linter asks them.
let achados = null;
function diagnosticos() {
  const pa = programa.state.doc;
  const aj = ajuda.state.doc;
  if (achados?.programa === pa && achados.ajuda === aj && achados.arquivos === trabalho.arquivos &&
      achados.acentos === trabalho.acentos) {
    return achados.marcas;
  }
  const marcas = {programa: [], ajuda: []};
  for (const d of tradutor.diagnosticar(bytesdoprograma(), bytesdaajuda(), trabalho.acentos)) {
    const doc = d.naajuda ? aj : pa;
    if (d.linha < 1 || d.linha > doc.lines) continue;
    const l = doc.line(d.linha);
    const de = Math.min(l.from + d.coluna - 1, l.to);
    (d.naajuda ? marcas.ajuda : marcas.programa).push({
      from: de, to: Math.min(de + d.tamanho, l.to), source: d.codigo, message: d.mensagem,
      severity: d.gravidade === 'erro' ? 'error' : 'warning', renderMessage: mensagemcomligacoes,
    });
  }
  // The diagnostics explain most failures at their word; the others get a mark of their own.
  const r = visao.emdia();
  const linha = r && !r.listagem && r.linha && r.linha <= pa.lines ? pa.line(r.linha) : null;
  if (linha && !marcas.programa.some((d) => d.severity === 'error' && d.from >= linha.from && d.from <= linha.to)) {
    marcas.programa.push({
      from: linha.from, to: linha.to, severity: 'error', source: 'tradução',
      message: `${r.mensagem} (a tradução para nesta linha; o arquivo de lote mostrado é o da última tradução sem erro)`,
    });
  }
  achados = {programa: pa, ajuda: aj, arquivos: trabalho.arquivos, acentos: trabalho.acentos, marcas};
  return marcas;
}

// A diagnostic's message as its tooltip shows it, its "veja a seção N" a
// link to the help (a method of each diagnostic, which CodeMirror calls on it).
function mensagemcomligacoes() {
  return guia.preencher(document.createElement('span'), this.message, tradutor);
}

// The linter of an editor: its part of the diagnostics, none before the core.
const diagnosticar = (qual) => () => {
  revisao.pedida[qual] = tradutor ? revisao.geracao : -1;
  return tradutor ? diagnosticos()[qual] : [];
};

// The words of a refused character are the core's, as the desktop's; until
// it is loaded, the code page's own.
const palavras = {
  colagem: (recusados, linhas) => tradutor?.mensagemdacolagem(recusados, linhas) ??
    mensagemsemcodigo(recusados[0].caractere, `na linha ${recusados[0].linha} do texto colado`),
  digitacao: (caractere, onde) => tradutor?.mensagemdadigitacao(caractere, onde) ??
    mensagemsemcodigo(caractere, onde),
};

const programa = criareditor($('programa'), {
  rotulo: 'Programa', onde: 'no programa', classe: 'cm-programa', ao: ao('programa'), palavras,
  vezes: true,
  diagnosticar: diagnosticar('programa'),
  colorir: (texto) => tradutor?.colorir(parabytes(texto)) ?? null,
  extras: anunciodolote($('anuncio-lote'), () => visao.anuncio()),
});
const ajuda = criareditor($('ajuda'), {
  rotulo: 'Ajuda do seu programa', onde: 'na ajuda do programa', classe: 'cm-ajuda',
  ao: ao('ajuda'), palavras, diagnosticar: diagnosticar('ajuda'),
});
const lote = criarvisao($('lote'), {rotulo: 'Arquivo de lote', selecionar: () => visao.ligarlote()});
const visao = new VisaoDoLote({
  lote, programa, estado: $('estado-lote'), iraolinha, tradutor: () => tradutor,
  traduzir: () => tradutor.traduzir(bytesdoprograma(), bytesdaajuda(), agora()),
});
const dos = new Dos($('tela'));
responderaodos(dos, () => tradutor);
// And where each editor was scrolled to.
for (const view of [programa, ajuda]) view.scrollDOM.addEventListener('scroll', () => agendarguarda(), {passive: true});

// The diagnostics of both editors found again, after the linter's pause
// (drive C's files changed, or the core came).
function revisartudo() {
  mudou();
  pedirrevisao(programa);
  pedirrevisao(ajuda);
}

function mostrarnomes() {
  $('nome-programa').textContent = trabalho.nomes.programa ? `(${trabalho.nomes.programa})` : '';
  $('nome-ajuda').textContent = trabalho.nomes.ajuda ? `(${trabalho.nomes.ajuda})` : '';
}

// The translator's input: the editor's lines, each ended by CR LF; the help
// text is none when its editor has no line.
function bytesdoprograma() {
  return parabytes(programa.state.doc.toString());
}
function bytesdaajuda() {
  const texto = ajuda.state.doc.toString();
  return texto === '' ? null : parabytes(texto);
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

// For tests, as data-guardado: 'nao' while a change waits to be kept, 'sim'
// once the browser holds the work as it is, 'erro' when it did not keep it.
let tempodaguarda = 0;
let guardapendente = false;
let guardas = 0;
function agendarguarda() {
  clearTimeout(tempodaguarda);
  guardapendente = true;
  document.body.dataset.guardado = 'nao';
  tempodaguarda = setTimeout(guardaragora, ESPERA_DA_GUARDA);
}

// Where the user was in an editor: the cursor and the first line in view.
function lugar(view) {
  const {anchor, head} = view.state.selection.main;
  return {anchor, head, topo: view.lineBlockAtHeight(view.scrollDOM.scrollTop).from};
}

function irpara(view, l) {
  const tamanho = view.state.doc.length;
  if (!l || l.anchor > tamanho || l.head > tamanho || l.topo > tamanho) return;
  view.dispatch({
    selection: {anchor: l.anchor, head: l.head},
    effects: EditorView.scrollIntoView(l.topo, {y: 'start'}),
  });
}

function guardaragora() {
  clearTimeout(tempodaguarda);
  if (!posse.dona) return;
  guardapendente = false;
  document.body.dataset.guardado = 'nao';
  const esta = ++guardas;
  const ultima = () => esta === guardas && !guardapendente;
  guardar({
    programa: programa.state.doc.toString(),
    ajuda: ajuda.state.doc.toString(),
    lugares: {programa: lugar(programa), ajuda: lugar(ajuda)},
    nomes: trabalho.nomes,
    formatos: trabalho.formatos,
    alterado: trabalho.alterado,
    arquivos: trabalho.arquivos,
  }).then(() => {
    if (ultima()) document.body.dataset.guardado = 'sim';
  }, (e) => {
    document.body.dataset.guardado = 'erro';
    avisar(`O navegador não guardou o trabalho: ${e.message}`);
  });
}

// The tab that keeps the work, and the others, which say so and can take it.
// Only a tab that kept the work can lose it, however late the browser tells
// a tab whether it keeps it.
let iniciada = false;
let foidona = false;
const posse = new Posse((dona) => {
  const faixa = $('outra-aba');
  faixa.hidden = dona;
  if (dona) foidona = true;
  if (!dona) {
    $('outra-aba-texto').textContent = foidona
      ? 'Outra aba passou a guardar o trabalho: o que for feito aqui não fica mais guardado no navegador.'
      : 'A página está aberta em outra aba, que guarda o trabalho: o que for feito aqui não fica guardado no navegador.';
  } else if (iniciada) {
    guardaragora();
  }
});
$('tomar-trabalho').addEventListener('click', () => posse.pedir(true));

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
  irpara(programa, guardado.lugares?.programa);
  irpara(ajuda, guardado.lugares?.ajuda);
  Object.assign(trabalho.nomes, guardado.nomes);
  Object.assign(trabalho.formatos, guardado.formatos);
  Object.assign(trabalho.alterado, guardado.alterado);
  trabalho.arquivos = guardado.arquivos ?? [];
  tradutor?.definirarquivos(trabalho.arquivos);
  mostrarnomes();
}

// ---- Documents

// The save question before texts are replaced (quais: 'programa', 'ajuda'):
// true to go on. Asked for each of them that has changes no file holds.
const PERGUNTAS = {
  programa: ['Deseja salvar as alterações?', () => salvarprograma()],
  ajuda: ['Deseja salvar as alterações da ajuda do programa?', () => salvarajuda()],
};
async function podetrocar(...quais) {
  for (const qual of quais) {
    if (!trabalho.alterado[qual]) continue;
    const [pergunta, salvar] = PERGUNTAS[qual];
    $('pergunta-texto').textContent = pergunta;
    const resposta = await mostrar($('pergunta'));
    if (resposta === 'cancelar') return false;
    if (resposta === 'sim' && !(await salvar())) return false;
  }
  return true;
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
  const c = documento.ctrlz;
  if (c && c.depois > 0) {
    avisar(`${nome}: o texto termina no Ctrl-Z (byte 26) da linha ${c.linha}, coluna ${c.coluna}; ` +
           `os ${c.depois} bytes depois dele não foram lidos.`);
  }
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
  if (!arquivo || !(await podetrocar(qual))) return;
  if (await carregar(qual, arquivo.nome, arquivo.bytes)) {
    (qual === 'programa' ? programa : ajuda).focus();
  }
}

async function novo() {
  if (!(await podetrocar('programa'))) return;
  carregartexto(programa, '', ao('programa'));
  trabalho.nomes.programa = '';
  trabalho.formatos.programa = PADRAO;
  trabalho.alterado.programa = false;
  mostrarnomes();
  guardaragora();
  programa.focus();
}

async function baixarlote() {
  const r = tradutor.traduzir(bytesdoprograma(), bytesdaajuda(), agora(), false, trabalho.acentos);
  if (!r.listagem) {
    await mostrarfalha(r);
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
  visao.agendar();
  revisartudo();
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

// Translates the texts as they are and starts DOS by iniciar(translation),
// which gives false when a later start took its place (a double click): a
// failed translation is shown at its line, a DOS that cannot start is said,
// and a conference under way ends first, as one run goes at a time. True
// when DOS started.
async function iniciardos(iniciar) {
  if (!tradutor) return false;
  const r = tradutor.traduzir(bytesdoprograma(), bytesdaajuda(), agora(), true, trabalho.acentos);
  if (!r.listagem) {
    await mostrarfalha(r);
    iraolinha(r.linha);
    return false;
  }
  conferencia.parar();
  const estado = $('estado-dos');
  estado.textContent = 'Iniciando o DOS...';
  $('parar').disabled = false;
  try {
    return await iniciar(r);
  } catch (e) {
    estado.textContent = `O DOS não pôde começar: ${e.message}`;
    return false;
  }
}

async function executar() {
  const iniciado = await iniciardos((r) => {
    passos.parar();
    return dos.iniciar(r.listagem, trabalho.arquivos, {acentos: trabalho.acentos});
  });
  if (!iniciado) return;
  $('estado-dos').textContent = 'C:\\WINDOWS\\PROJETO.BAT rodando. Clique na tela do DOS para digitar.';
  $('tela').focus();
}

async function parar() {
  $('parar').disabled = true;
  conferencia.parar();
  const parando = dos.parar();
  const vez = dos.vez;
  await parando;
  // Unless an Executar came meanwhile.
  if (dos.vez === vez) $('estado-dos').textContent = 'O DOS parou. Aperte Executar para rodar de novo.';
}

// Projeto › Conferir com casos...: the editors' program against the teacher's cases.
const conferencia = ligarconferencia({
  modulo: () => tradutor?.modulo, parardos: () => dos.parar(), abrir: abrirarquivos, mostrar,
  entregue: () => ({
    programa: bytesdoprograma(), ajuda: bytesdaajuda(), arquivos: trabalho.arquivos,
    nome: trabalho.nomes.programa || 'programa.lum', acentos: trabalho.acentos,
  }),
});

$('executar').addEventListener('click', executar);
$('parar').addEventListener('click', parar);

// ---- Passo a passo

// The keys of the stepping (and Parar), which the page takes even from
// DOS's screen.
const TECLAS_DO_PASSO = new Set(['Ctrl+F5', 'F10', 'F9', 'Ctrl+Shift+F5', 'Shift+F5']);
dos.dapagina = (e) => TECLAS_DO_PASSO.has(nomedatecla(e));
dos.aoreter = () => {
  if (passos.ativo) $('estado-dos').textContent = 'O programa não espera tecla agora: F10 dá o próximo passo.';
};

const passos = new Passos({dos, mostrar: mostrarpasso});

// Starts a step run of the texts as they are: modo PASSO stops at every
// line, DEVAGAR goes on after the pause set beside the button.
async function passoapasso(modo = PASSO) {
  const iniciado = await iniciardos((r) => {
    $('estado-do-dos').hidden = false;
    return passos.iniciar({
      passo: tradutor.passoapasso(Passos.forma(tradutor.apagareco)), mapa: r.mapa,
      arquivos: trabalho.arquivos, acentos: trabalho.acentos, modo, espera: Number($('espera').value),
    });
  });
  if (iniciado) $('tela').focus();
}

// Próximo passo: the next line, or the first, when no step run is under way.
function proximopasso() {
  if (passos.ativo) passos.proximo();
  else passoapasso(PASSO);
}

function mostrarespera() {
  const ms = Number($('espera').value);
  $('espera-texto').textContent = ms === 0 ? 'nenhuma' : `${(ms / 1000).toLocaleString('pt-BR')} s`;
  passos.definirespera(ms);
}
$('espera').addEventListener('input', mostrarespera);
mostrarespera();

const VERBOS = {[PASSO]: 'parado antes da linha', [DEVAGAR]: 'rodando devagar: linha', [CONTINUAR]: 'continuando: linha'};

// Draws a step run: the line about to run in the program and its batch
// lines, the counts, the buttons and Estado do DOS.
function mostrarpasso(e) {
  marcarpasso(programa, e.atual ? [e.atual, e.atual] : null, e.vezes);
  marcarpasso(lote, e.lote);
  $('continuar').disabled = !e.rodando;
  const doc = programa.state.doc;
  const texto = e.atual && e.atual <= doc.lines ? doc.line(e.atual).text : '';
  if (e.rodando && e.atual) {
    $('estado-dos').textContent = `Passo a passo: ${VERBOS[e.modo]} ${e.atual}. ` +
      (e.modo === PASSO ? 'F10: próximo passo; F9: continuar.' : '');
  } else if (!e.rodando && e.caminho.length > 0) {
    $('estado-dos').textContent = `Fim do passo a passo: ${e.caminho.length} passos; ` +
      'ao lado dos números, quantas vezes cada linha rodou.';
  }
  $('ed-linha').textContent = e.atual ? `${e.atual}: ${texto}` : '-';
  const c = e.escolha;
  $('ed-escolha').textContent = c
    ? `tecla ${c.tecla} na linha ${c.linha} (teclas ${c.teclas}): $ESCOLHA ${c.errorlevel}, ` +
      `ERRORLEVEL ${c.errorlevel}; $SE $ESCOLHA n vale para n de 1 a ${c.errorlevel}`
    : 'nenhuma ainda';
  const lista = $('ed-arquivos');
  lista.replaceChildren();
  if (e.arquivos.length === 0) lista.textContent = 'nenhum arquivo além de PROJETO.BAT';
  e.arquivos.forEach((a, i) => {
    const item = document.createElement('span');
    item.textContent = `${i ? ', ' : ''}${a.nome} (${a.tamanho} bytes${a.novo ? ', mudou' : ''})`;
    if (a.novo) item.className = 'novo';
    lista.append(item);
  });
  // For tests and measures: the steps shown so far.
  document.body.dataset.passos = String(e.caminho.length);
  document.body.dataset.passo = String(e.atual);
}

$('passo').addEventListener('click', () => passoapasso(PASSO));
$('proximo').addEventListener('click', proximopasso);
$('continuar').addEventListener('click', () => passos.continuar());
$('devagar').addEventListener('click', () => passoapasso(DEVAGAR));

// The code page of Executar and Baixar .BAT: 850 (the accents as DOS shows
// them) or Windows-1252, the bytes of the editors.
function trocaracentos() {
  trabalho.acentos = !trabalho.acentos;
  localStorage.setItem('lumivara-acentos', trabalho.acentos ? 'sim' : 'nao');
  revisartudo();
}

// ---- Examples and help

let exemplos = [];

async function abrirexemplo(exemplo) {
  if (!(await podetrocar('programa', 'ajuda'))) return;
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

// The help document as it applies to the page, its sections linked; the
// core reads it, once loaded.
const guia = new Guia({
  dialogo: $('documento'), conteudo: $('documento-texto'), mostrar,
  tradutor: async () => tradutor ?? (await carregado),
});
const mostrarajuda = () => guia.abrir();

// ---- Menus, from a table: [menu, [[item, key, action] or null for a line]]

const menus = criarmenus($('menus'), [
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
    null,
    ['Passo a passo', 'Ctrl+F5', () => passoapasso(PASSO)],
    ['Próximo passo', 'F10', proximopasso],
    ['Continuar', 'F9', () => passos.continuar()],
    ['Executar devagar', 'Ctrl+Shift+F5', () => passoapasso(DEVAGAR)],
    null,
    ['Conferir com casos...', '', () => conferencia.abrir()],
    null,
    ['Acentos para o DOS (CP 850)', 'Ctrl+D', trocaracentos, () => trabalho.acentos],
  ]],
  ['Ajuda', [
    ['Ajuda', 'F1', mostrarajuda],
    ['Sobre', '', () => mostrar($('sobre'))],
  ]],
]);

document.addEventListener('keydown', (e) => {
  // DOS takes its own keys (F5 included) while its screen has the focus;
  // Shift+F5 still stops it, and the stepping's keys still step.
  const nome = nomedatecla(e);
  if (e.target === $('tela') && dos.rodando && !TECLAS_DO_PASSO.has(nome)) return;
  const acao = menus.atalho(nome);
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
  for (const exemplo of exemplos) {
    menus.acrescentar('Exemplos', [exemplo.programa, '', () => abrirexemplo(exemplo), null, exemplo.titulo]);
  }
}

// Milliseconds from the start of the page's load to the editor taking keys
// and to the translator loaded.
const medidas = {editor: 0, tradutor: 0};

async function iniciar() {
  programa.focus();
  document.body.dataset.pronto = 'editor';
  medidas.editor = performance.now();
  posse.pedir();
  const restaurado = restaurar();
  carregarexemplos();
  carregado = Tradutor.carregar();
  try {
    tradutor = await carregado;
  } catch (e) {
    $('estado-lote').textContent = `O tradutor não pôde ser carregado: ${e.message}`;
    return;
  }
  await restaurado;
  tradutor.definirarquivos(trabalho.arquivos);
  // What was restored counts as the work it was: its changed marks stay.
  visao.atualizar();
  pedircores(programa);
  revisartudo();
  iniciada = true;
  document.body.dataset.pronto = 'tradutor';
  medidas.tradutor = performance.now();
}

iniciar();

// Offline from the next load on: the worker beside the page stores its files.
navigator.serviceWorker?.register('sw.js').catch(() => {});

// For tests and the curious: the page's parts.
globalThis.lumivara = {programa, ajuda, lote, dos, passos, trabalho, medidas, EditorView, conferencia, mostrarerro};
